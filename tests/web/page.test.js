// What else a person meets on the page, on its virtual clock (?test): a tab left in the
// background, the touch screen's pad and long press, Exit, and a browser that gives no sound.
// Where the desktop has the same behaviour, the page's device is held against the native
// simulator's after the same inputs.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { onSite, at, play, control, click, print, step, compare } = require("./support");

const site = onSite();
const onPage = site.onPage;
const touchScreen = { viewport: { width: 400, height: 700, hasTouch: true } };

// A tab in the background gets its wake-up late, by however long it was away; the page then
// runs every overdue timer once, as a desktop program stopped and continued does. Between
// games, where nothing counts the runs, the device stands then as after that time in full, from
// the wake-up after (the clock that came back by itself shows a millisecond after it is on).
const away = [
  ["the clock, for an hour", [step.clock, step.click("time"), step.wait(1000)], 3600000],
  // The readout turns at the clock's ticks, a second apart from its return: away for ten and a
  // half minutes, both show the same minute.
  ["a game over, for ten and a half minutes", [step.clock, step.click("gamea"), step.wait(60000)], 630000],
];
for (const [name, steps, ms] of away) {
  test(`a tab in the background catches up on its return: ${name}`, async () => {
    await onPage(`${site.server.url}?test`, {}, async (page) => {
      await play(page, "(no sound)");
      await compare(page, steps, "(no sound)", [`wait ${ms + 1}`, (p) => p.evaluate((m) => {
        kbTest.stall(m);
        kbTest.wait(1);
      }, ms)]);
    });
  });
}

test("in play, a tab back from the background runs each overdue timer once, then goes on", async () => {
  await onPage(`${site.server.url}?test`, {}, async (page) => {
    await play(page, "(no sound)");
    await click(page, "gamea");
    await page.evaluate(() => kbTest.wait(8000));
    const enabled = (await print(page, "timers")).match(/\w+(?==on\/)/g);
    const runs = await page.evaluate(() => {
      const now = kbTest.now();
      kbTest.trace(true);
      kbTest.stall(5000);
      return { at: now + 5000, lines: kbTest.takeTrace().split("\n").filter((l) => l.startsWith("timer ")) };
    });
    assert.deepEqual(runs.lines.map((line) => line.split(" ")[1]), runs.lines.map(() => `@${runs.at}`));
    assert.deepEqual(runs.lines.map((line) => line.split(" ")[2]), enabled);
    await page.evaluate(() => kbTest.wait(1000));
    assert.match(await print(page, "state"), /InGame=1/);
  });
});

// A finger held on the pad or on HIT is the key held, with the desktop's repeats (500 ms,
// then 30 a second); the page's steps are the same as the simulator's key presses.
const touch = (name) => async (p) => p.touchscreen.touchStart(...(await at(p, ...control[name])));
const held = [
  ["the pad's left arrow", "left", "padLeft"],
  ["the pad's right arrow", "right", "padRight"],
  ["HIT", "ctrl", "hit"],
];
for (const [name, key, spot] of held) {
  test(`a finger held on ${name} is ${key} held, with its repeats`, async () => {
    await onPage(`${site.server.url}?test`, touchScreen, async (page) => {
      await play(page, "(no sound)");
      await compare(page, [["autorepeat 500 33", async () => {}], step.clock, step.click("gamea"), step.wait(7000),
                           [`key down ${key}`, touch(spot)], step.wait(1200),
                           [`key up ${key}`, (p) => p.touchscreen.touchEnd()], step.wait(300)], "(no sound)");
    });
  });
}

// Held still on the device away from its controls (its screen, which either view shows), a
// finger opens the menu after 600 ms.
for (const [ms, shown] of [[599, false], [600, true]]) {
  test(`a touch held ${ms} ms on the device ${shown ? "opens" : "does not open"} the menu`, async () => {
    await onPage(`${site.server.url}?test`, touchScreen, async (page) => {
      await play(page, "(no sound)");
      await page.touchscreen.touchStart(...(await at(page, 164, 188)));
      await page.evaluate((m) => kbTest.wait(m), ms);
      assert.equal(await page.$eval("#menu", (m) => !m.hidden), shown);
      await page.touchscreen.touchEnd();
      await page.evaluate(() => kbTest.wait(1000));
      assert.equal(await page.$eval("#menu", (m) => !m.hidden), shown);
    });
  });
}

test("Exit switches the device off and offers to start again, with the choice kept", async () => {
  await onPage(`${site.server.url}?test`, {}, async (page) => {
    await play(page, "(no sound)");
    await page.mouse.move(...(await at(page, 160, 60)));
    await page.mouse.down({ button: "right" });
    await page.mouse.up({ button: "right" });
    await page.click('#menu [data-item="exit"]');
    assert.equal(await page.$eval("#device", (d) => d.hidden), true);
    assert.equal(await page.$eval("#ended", (e) => e.hidden), false);
    await Promise.all([page.waitForNavigation(), page.click("#again")]);
    await page.waitForSelector("html[data-ready]");
    assert.deepEqual(await page.$eval("#sound", (s) => [s.options[s.selectedIndex].text, document.getElementById("play").disabled]),
                     ["(no sound)", false]);
  });
});

// No WebAudio at all, or one that will not start: one line on the console at the first sound,
// in the desktop's words, and the game plays on silently, the same game.
const noAudio = {
  "no WebAudio": () => { delete window.AudioContext; delete window.webkitAudioContext; },
  "a WebAudio that cannot start": () => {
    window.AudioContext = class { constructor() { throw new DOMException("no audio device", "NotSupportedError"); } };
  },
};
for (const [name, breakAudio] of Object.entries(noAudio)) {
  test(`with ${name} the game says so once and plays silently`, async () => {
    const messages = [];
    await onPage(`${site.server.url}?test`, { messages, setup: breakAudio }, async (page) => {
      await play(page, "Windows MM");
      assert.deepEqual(messages, []);
      await compare(page, [step.clock, step.click("gamea"), step.wait(7000), ["key down ctrl", (p) => p.keyboard.down("Control")],
                           step.wait(500)], "Windows MM");
    });
    assert.equal(messages.length, 1, messages.join("\n"));
    assert.match(messages[0], /^kernobrevo: no sound output was found \(.+\); the game is silent$/);
  });
}
