// The site in Debian's Firefox ESR, driven over WebDriver BiDi: the pixel test, and a game
// played from the keyboard alone, held against the native simulator after the same keys.
"use strict";
const { test } = require("node:test");
const { onSite, firefox, play, sameShot, step, compare } = require("./support");

const site = onSite(firefox);
const onPage = (body) => site.onPage(`${site.server.url}?test`, {}, body);

test("Firefox: the canvas shows the simulator's shot to the pixel after the same inputs at the same time", async () => {
  await onPage(sameShot);
});

const key = (line, name, down) => [line, (p) => (down ? p.keyboard.down(name) : p.keyboard.up(name))];
const stroke = (name, arrow, ms) => [key(`key down ${name}`, arrow, true), step.wait(ms), key(`key up ${name}`, arrow, false)];

test("Firefox: a game of Game B from the keyboard alone plays as the simulator's", async () => {
  await onPage(async (page) => {
    await play(page, "(no sound)");
    await compare(page, [
      ["autorepeat 500 33", async () => {}], step.clock,
      ["key down 254\nmouse down gameb", (p) => p.keyboard.down("b")], step.wait(300),
      ["mouse up gameb", (p) => p.keyboard.up("b")], step.wait(7500),
      ...stroke("left", "ArrowLeft", 700), step.wait(300), ...stroke("ctrl", "Control", 50), step.wait(900),
      ...stroke("right", "ArrowRight", 120), step.wait(400), ...stroke("right", "ArrowRight", 900), step.wait(200),
      ...stroke("ctrl", "Control", 60), step.wait(2500), ...stroke("left", "ArrowLeft", 80), step.wait(5000),
    ], "(no sound)");
  });
});
