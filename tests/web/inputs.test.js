// The ways into the page's device besides the mouse, the game keys and touches, on its virtual
// clock (?test): a game controller, the front panel's keys, the menu from the keyboard, the
// launcher without a mouse, and the zoom. Where the desktop's simulator has the same input, the
// page's device is held against it after the same steps.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { onSite, at, play, control, print, step, compare, fakePad, pad } = require("./support");

const site = onSite();
const noSound = "(no sound)";
// The page's repeat, which the simulator is told.
const pageRepeat = ["autorepeat 500 33", async () => {}];
const down = (key) => (p) => p.keyboard.down(key);
const up = (key) => (p) => p.keyboard.up(key);
const pressMouse = (name) => async (p) => p.mouse.move(...(await at(p, ...control[name]))).then(() => p.mouse.down());

// ---- A game controller ----------------------------------------------------------------------
// Start, Back and the right shoulder are GAME A, GAME B and TIME; the d-pad and the stick the
// arrows, held with the device's own repeats (the stick lets go only below 30 % of its travel);
// south and east CTRL; a controller pulled out lets go of what it held.
const padGames = [
  ["Start starts Game A; the d-pad, south and east, and the stick held, released when it is pulled out", [
    pageRepeat, step.clock, step.only(pad.plug(true)),
    ["mouse down gamea", pad.button("start", true)], step.wait(300), ["mouse up gamea", pad.button("start", false)],
    step.wait(7000),
    ["key down right", pad.button("right", true)], step.wait(100), ["key up right", pad.button("right", false)],
    ["key down ctrl", pad.button("south", true)], step.wait(50), ["key up ctrl", pad.button("south", false)],
    step.wait(400),
    ["key down ctrl", pad.button("east", true)], step.wait(50), ["key up ctrl", pad.button("east", false)],
    ["key down left", pad.stick(-0.9)], step.wait(1200),
    step.only(pad.stick(-0.4)), step.wait(300),
    ["key up left", pad.plug(false)], step.wait(300),
  ]],
  ["the right shoulder is TIME and Back starts Game B; the stick pushed right, then let go", [
    pageRepeat, step.clock, step.only(pad.plug(true)),
    ["mouse down time", pad.button("shoulder", true)], step.wait(200), ["mouse up time", pad.button("shoulder", false)],
    step.wait(1000),
    ["mouse down gameb", pad.button("back", true)], step.wait(200), ["mouse up gameb", pad.button("back", false)],
    step.wait(7000),
    ["key down right", pad.stick(0.8)], step.wait(700), ["key up right", pad.stick(0.1)], step.wait(200),
  ]],
];
for (const [name, steps] of padGames) {
  test(`a game controller: ${name}`, async () => {
    await site.onPage(`${site.server.url}?test`, { setup: fakePad }, async (page) => {
      await play(page, noSound);
      await compare(page, steps, noSound);
    });
  });
}

test("a controller is read once a frame only while a standard one is connected and the device shown", async () => {
  await site.onPage(`${site.server.url}?test`, { setup: fakePad }, async (page) => {
    const asked = () => page.evaluate(async () => {
      const before = window.framesAsked;
      await testPad.frames(3);
      return window.framesAsked - before;
    });
    // Before PLAY nothing is read: Start pressed and let go there does nothing.
    await pad.plug(true)(page);
    await pad.button("start", true)(page);
    await pad.button("start", false)(page);
    assert.equal(await asked(), 0);
    await play(page, noSound);
    assert.ok(await asked() >= 2);
    await compare(page, [], noSound);
    await pad.plug(false)(page);
    assert.equal(await asked(), 0);
    // A controller of no standard layout is not read at all.
    await pad.plug(true, "")(page);
    assert.equal(await asked(), 0);
  });
});

// ---- The front panel's keys -----------------------------------------------------------------
// A key held is the button held; to the game it is also a key it does not read, which stops a
// held key's repeat (the simulator's key 254).
const panelKey = (name, key) => [`key down 254\nmouse down ${name}`, down(key)];
const unread = (key) => ["key down 254", down(key)];
const panelKeys = [
  ["A is GAME A: held, the best score; released, Game A starts", [
    pageRepeat, step.clock, panelKey("gamea", "a"), step.wait(400), ["mouse up gamea", up("a")], step.wait(8000),
  ]],
  ["B with Shift is GAME B, and the platform's repeats of it count for nothing", [
    pageRepeat, step.clock, unread("Shift"), panelKey("gameb", "b"), step.only(down("b")), step.wait(400),
    ["mouse up gameb", up("b")], step.only(up("Shift")), step.wait(8000),
  ]],
  ["T is TIME with CTRL held, whose repeat it stops", [
    pageRepeat, step.clock, ["key down ctrl", down("Control")], step.wait(600), panelKey("time", "t"), step.wait(300),
    ["mouse up time", up("t")], step.wait(600), ["key up ctrl", up("Control")], step.wait(2000),
  ]],
  ["R is ACL: it resets a game", [
    pageRepeat, step.clock, step.click("gamea"), step.wait(8000), panelKey("acl", "r"), step.wait(100),
    ["mouse up acl", up("r")], step.wait(500),
  ]],
];
for (const [name, steps] of panelKeys) {
  test(`the front panel's keys: ${name}`, async () => {
    await site.onPage(`${site.server.url}?test`, {}, async (page) => {
      await play(page, noSound);
      await compare(page, steps, noSound);
    });
  });
}

// ---- The menu from the keyboard ---------------------------------------------------------------
// The menu key and Shift+F10 open the menu at the device's centre, but not while a front-panel
// button is held (by a key or the mouse); in the menu up and down go from item to item.
const menuKeys = [
  ["the menu key", null, ["ContextMenu"], true],
  ["Shift+F10", null, ["Shift", "F10"], true],
  ["F10 alone", null, ["F10"], false],
  ["the menu key while A holds GAME A", down("a"), ["ContextMenu"], false],
  ["Shift+F10 while the mouse holds TIME", pressMouse("time"), ["Shift", "F10"], false],
];
for (const [name, before, keys, opens] of menuKeys) {
  test(`${name} ${opens ? "opens" : "does not open"} the menu`, async () => {
    await site.onPage(`${site.server.url}?test`, {}, async (page) => {
      await play(page, noSound);
      if (before) await before(page);
      const chord = async () => {
        for (const key of keys) await page.keyboard.down(key);
        for (const key of [...keys].reverse()) await page.keyboard.up(key);
      };
      await chord();
      const shown = () => page.$eval("#menu", (m) => !m.hidden);
      assert.equal(await shown(), opens);
      if (!opens) return;
      const [menu, device] = await page.evaluate(() => [document.getElementById("menu"), document.getElementById("device")]
        .map((e) => e.getBoundingClientRect().toJSON()));
      assert.deepEqual([menu.left, menu.top], [device.left + device.width / 2, device.top + device.height / 2]);
      await page.keyboard.press("Escape");
      assert.equal(await shown(), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), "device");
      await chord();
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      assert.equal(await shown(), false);
      assert.equal(await page.$eval("#about", (a) => a.hidden), false);
    });
  });
}

// ---- The launcher without a mouse ---------------------------------------------------------------
test("the launcher works from the keyboard alone, as the desktop's", async () => {
  await site.onPage(site.server.url, {}, async (page, context) => {
    const focused = () => page.evaluate(() => document.activeElement.id);
    const chosen = () => page.$eval("#sound", (s) => (s.value === "" ? null : s.options[s.selectedIndex].text));
    assert.equal(await focused(), "sound");
    // Nothing to press while PLAY waits for a choice.
    for (const key of ["Enter", " "]) await page.keyboard.press(key);
    assert.equal(await page.$eval("#launcher", (l) => l.hidden), false);
    const choices = [["ArrowUp", null], ["ArrowDown", "Windows MM"], ["ArrowDown", "DirectSound"],
                     ["ArrowDown", noSound], ["ArrowDown", noSound], ["ArrowUp", "DirectSound"],
                     ["Home", "Windows MM"], ["End", noSound]];
    for (const [key, entry] of choices) {
      await page.keyboard.press(key);
      assert.equal(await chosen(), entry, key);
    }
    const tabs = [["Tab", "web-link"], ["Tab", "mail-link"], ["Shift+Tab", "web-link"], ["Shift+Tab", "sound"], ["Tab", "web-link"]];
    for (const [keys, id] of tabs) {
      const shift = keys.startsWith("Shift");
      if (shift) await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      if (shift) await page.keyboard.up("Shift");
      assert.equal(await focused(), id, keys);
    }
    const opened = context.waitForTarget((t) => t.url().startsWith("https://www.orvane.example/"), { timeout: 30000 });
    await page.keyboard.press(" ");
    await opened;
    await page.bringToFront();
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    await page.keyboard.press("Enter");
    assert.equal(await page.$eval("#device", (d) => d.hidden), false);
    assert.equal(await focused(), "device");
    assert.match(await print(page, "state"), /SoundOn=0/);
    // The choice kept, Space presses PLAY at once.
    await page.reload();
    await page.waitForSelector("html[data-ready]");
    assert.equal(await chosen(), noSound);
    await page.keyboard.press(" ");
    assert.equal(await page.$eval("#device", (d) => d.hidden), false);
  });
});

// ---- The zoom -------------------------------------------------------------------------------
// With no choice stored the page shows the largest quarter step that fits; + and - step it by a
// quarter (one step a press) and store it; from then on it is the size shown, or the largest
// that fits when that is smaller. A whole size kept before reads as it did.
test("+ and - step the device's size by quarters, which is kept, and the largest that fits bounds it", async () => {
  const large = { width: 1400, height: 2400 }; // 4× fits
  await site.onPage(`${site.server.url}?test`, { viewport: large }, async (page) => {
    const keys = (...names) => async () => {
      for (const name of names) await page.keyboard.press(name);
    };
    const held = (name) => async () => {
      await page.keyboard.down(name);
      await page.keyboard.down(name);
      await page.keyboard.up(name);
    };
    const withCtrl = (name) => async () => {
      await page.keyboard.down("Control");
      await page.keyboard.press(name);
      await page.keyboard.up("Control");
    };
    // The page hears of a new size at the next rendering, before that frame's callbacks.
    const viewport = (size) => async () => {
      await page.setViewport(size);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    };
    const reload = async () => {
      await page.reload();
      await page.waitForSelector("html[data-ready]");
      await play(page, noSound);
    };
    const keptBefore = async () => {
      await page.evaluate(() => localStorage.setItem("Orvane/KernoBrevo/Zoom", "3"));
      await reload();
    };
    const course = [
      ["none chosen", async () => {}, 4, null],
      ["-", keys("-"), 3.75, "375"],
      ["- held", held("-"), 3.5, "350"],
      ["a reload", reload, 3.5, "350"],
      ["= and +", keys("=", "+"), 4, "4"],
      ["+ at 4", keys("+"), 4, "4"],
      ["a smaller window", viewport({ width: 800, height: 1250 }), 2, "4"],
      ["+ in it", keys("+"), 2, "4"],
      ["the window as large again", viewport(large), 4, "4"],
      ["- with CTRL held", withCtrl("-"), 3.75, "375"],
      ["a whole size kept before", keptBefore, 3, "3"],
    ];
    await play(page, noSound);
    for (const [name, act, times, stored] of course) {
      await act();
      // The canvas is whole device pixels, the nearest to the size.
      const width = await page.$eval("#device", (d) => d.getBoundingClientRect().width);
      assert.ok(Math.abs(width - 329 * times) <= 0.5, `${name}: ${width}`);
      assert.equal(await page.evaluate(() => localStorage.getItem("Orvane/KernoBrevo/Zoom")), stored, name);
    }
    // The mouse reaches the device's own points at any multiple.
    await pressMouse("gamea")(page);
    assert.match(await print(page, "buttons"), /Puls_GameA=hidden/);
    await page.mouse.up();
    assert.match(await print(page, "buttons"), /Puls_GameA=shown/);
  });
});
