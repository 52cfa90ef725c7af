// The page's tests at the sizes of phones, laptops and monitors (sizes.test.js and
// monitor_sizes.test.js, which run side by side), on its virtual clock (?test): the view it chooses
// and how large it shows the game, the touch areas a finger hits, touches beside a control's
// middle, a finger sliding across the pad, long presses beside a control, and the launcher whole.
// Where a touch stands for the simulator's input, the page's device is held against the native
// simulator's after the same steps, with the prints between them that prove each press.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { play, simulate } = require("./support");

const noSound = "(no sound)";

// [name, viewport, view chosen]: phones (their views less the browser's bars) and monitors.
const sizes = [
  ["390×844@3", { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true }, "screen"],
  ["375×553@2", { width: 375, height: 553, deviceScaleFactor: 2, hasTouch: true }, "screen"],
  ["360×640@3", { width: 360, height: 640, deviceScaleFactor: 3, hasTouch: true }, "screen"],
  ["844×390@3", { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true }, "screen"],
  ["844×340@3", { width: 844, height: 340, deviceScaleFactor: 3, hasTouch: true }, "screen"],
  ["1280×800", { width: 1280, height: 800 }, "device"],
  ["1920×1080", { width: 1920, height: 1080 }, "device"],
  ["2560×1440", { width: 2560, height: 1440 }, "device"],
];
// The liquid-crystal area of the device.
const LCD = { x: 72, y: 136, w: 185, h: 105 };

// The page's box of a device box, from the points of its corner pixels.
async function onPage(page, box) {
  return page.evaluate((b) => {
    const [x0, y0] = kbTest.point(b.x, b.y), [x1, y1] = kbTest.point(b.x + b.w - 1, b.y + b.h - 1);
    const half = (x1 - x0) / (b.w - 1) / 2;
    return { x: x0 - half, y: y0 - half, w: x1 - x0 + 2 * half, h: y1 - y0 + 2 * half };
  }, box);
}

const areas = async (page) => Object.fromEntries((await page.evaluate(() => kbTest.touchAreas())).map((a) => [a.name, a]));
const middle = (b) => [b.x + b.w / 2, b.y + b.h / 2];

// A desktop's size is measured as a mouse sees it; its touches with touch emulation on and the
// device view kept, as a touch laptop that chose it.
const withTouch = (viewport) => ({ ...viewport, hasTouch: true });
const keepDeviceView = () => localStorage.setItem("Orvane/KernoBrevo/View", "device");


// The tests of the sizes `which` picks, on `site` (support's onSite).
function sizeTests(site, which) {
  for (const [name, viewport, chosen] of sizes.filter(which)) {
    test(`${name}: the view chosen shows the game large, and every control takes a finger`, async () => {
      await site.onPage(`${site.server.url}?test`, { viewport }, async (page) => {
        // With sound, so that mute joins the view and full-screen buttons.
        await play(page);
        assert.equal(await page.evaluate(() => kbTest.view()), chosen);
        const { width, height } = viewport;
        if (chosen === "device") {
          const device = await page.$eval("#device", (d) => d.getBoundingClientRect().toJSON());
          assert.ok(device.height >= 0.85 * height, `the device is ${device.height} of ${height} high`);
          assert.ok(device.top >= 0 && device.bottom <= height && device.left >= 0 && device.right <= width);
        } else {
          const lcd = await onPage(page, LCD);
          if (height > width) assert.ok(lcd.w >= 0.9 * width, `the screen is ${lcd.w} of ${width} wide`);
          else assert.ok(lcd.h >= 0.6 * height, `the screen is ${lcd.h} of ${height} high`);
          assert.ok(lcd.x >= 0 && lcd.y >= 0 && lcd.x + lcd.w <= width && lcd.y + lcd.h <= height);
        }
        const found = await areas(page);
        for (const control of ["pad", "hit", "gamea", "gameb", "time", "acl"]) {
          const { area } = found[control];
          assert.ok(area.w >= 44 && area.h >= 44, `${control}: ${area.w} × ${area.h}`);
          assert.ok(area.x >= 0 && area.y >= 0 && area.x + area.w <= width && area.y + area.h <= height, control);
        }
        // Every tool is a finger's square, on the screen and over no control's picture.
        const tools = await page.$$eval("#tools button:not([hidden])", (list) => list.map((b) => b.getBoundingClientRect().toJSON()));
        assert.equal(tools.length, 3, "the view, full-screen and mute buttons");
        for (const tool of tools) {
          assert.ok(tool.width >= 44 && tool.height >= 44 && tool.left >= 0 && tool.right <= width && tool.top >= 0);
          for (const { picture } of Object.values(found))
            assert.ok(tool.right <= picture.x || tool.left >= picture.x + picture.w ||
                      tool.bottom <= picture.y || tool.top >= picture.y + picture.h, "a tool covers a control");
        }
      });
    });

    // Touches 6 px beside the middles of the buttons press them, as the simulator's presses do;
    // a finger put on the pad's right arrow and slid over its middle to the left holds right,
    // then left.
    test(`${name}: touches beside the buttons' middles press them, and a finger sliding on the pad rocks it`, async () => {
      const touchViewport = withTouch(viewport);
      await site.onPage(`${site.server.url}?test`, { viewport: touchViewport, setup: chosen === "device" ? keepDeviceView : null },
                        async (page) => {
        await play(page, noSound);
        assert.equal(await page.evaluate(() => kbTest.view()), chosen);
        const found = await areas(page);
        const lines = ["autorepeat 500 33", "clock 10:00:00.000"];
        const acts = [(p) => p.evaluate(() => kbTest.clock(10, 0, 0, 0))];
        const printed = [];
        const wait = (ms) => {
          lines.push(`wait ${ms}`);
          acts.push((p) => p.evaluate((m) => kbTest.wait(m), ms));
        };
        const report = (what) => {
          lines.push(`print ${what}`);
          acts.push(async (p) => printed.push(await p.evaluate((w) => kbTest.print(w), what)));
        };
        const touch = (line, point) => {
          lines.push(line);
          acts.push((p) => p.touchscreen.touchStart(...point));
        };
        const lift = (line) => {
          lines.push(line);
          acts.push((p) => p.touchscreen.touchEnd());
        };
        const offsets = [[0, -6], [0, 6], [-6, 0], [6, 0]];
        for (const [dx, dy] of offsets) {
          for (const control of ["time", "gamea", "gameb", "acl"]) {
            const [x, y] = middle(found[control].picture);
            touch(`mouse down ${control}`, [x + dx, y + dy]);
            wait(100);
            report(control === "acl" ? "state" : "buttons");
            lift(`mouse up ${control}`);
            wait(100);
            report("readout");
          }
        }
        // A game, and the pad rocked from right to left by one finger.
        const pad = found.pad.picture;
        const [, padY] = middle(pad);
        touch("mouse down gamea", middle(found.gamea.picture));
        wait(100);
        lift("mouse up gamea");
        wait(7000);
        report("state");
        touch("key down right", [pad.x + pad.w * 0.8, padY]);
        wait(700);
        report("state");
        lines.push("key up right\nkey down left");
        acts.push((p) => p.touchscreen.touchMove(pad.x + pad.w * 0.2, padY));
        wait(1500);
        report("state");
        lift("key up left");
        wait(300);
        report("state");
        const native = simulate([`select ${noSound}`, "play", ...lines].join("\n"));
        for (const act of acts) await act(page);
        assert.equal(printed.join("\n") + "\n", native.out);
        // The dog went right while the pad was right, and back left once it was rocked over (a
        // jump under way ends first).
        const at = [...native.out.matchAll(/KernoPos=(\d)/g)].slice(-4).map((m) => Number(m[1]));
        assert.ok(at[1] > at[0] && at[3] < Math.max(at[1], at[2]), `the dog at ${at}`);
      });
    });

    // In the middle of a game, a finger held 700 ms 1 to 6 px beside a control opens no menu:
    // it presses the control, or it is too near one to be taken for a long press.
    test(`${name}: a finger held beside a control in a game opens no menu`, async () => {
      await site.onPage(`${site.server.url}?test`, { viewport: withTouch(viewport), setup: chosen === "device" ? keepDeviceView : null },
                        async (page) => {
        await play(page, noSound);
        const found = await areas(page);
        const start = async () => {
          await page.touchscreen.tap(...middle(found.gamea.picture));
          await page.evaluate(() => kbTest.wait(7000));
        };
        await start();
        for (const control of ["pad", "hit", "gamea", "gameb", "time", "acl"]) {
          const b = found[control].picture;
          for (const off of [1, 6]) {
            const spots = [[b.x - off, b.y + b.h / 2], [b.x + b.w + off, b.y + b.h / 2],
                           [b.x + b.w / 2, b.y - off], [b.x + b.w / 2, b.y + b.h + off]];
            for (const spot of spots) {
              await page.touchscreen.touchStart(...spot);
              await page.evaluate(() => kbTest.wait(700));
              const menu = await page.$eval("#menu", (m) => !m.hidden);
              await page.touchscreen.touchEnd();
              assert.equal(menu, false, `${control}, ${off} px: ${spot}`);
            }
          }
          if (!/InGame=1/.test(await page.evaluate(() => kbTest.print("state")))) await start();
        }
      });
    });

    test(`${name}: the launcher is whole, and PLAY takes a tap`, async () => {
      const touchScreen = Boolean(viewport.hasTouch);
      await site.onPage(`${site.server.url}?test`, { viewport }, async (page) => {
        const [launcher, playButton] = await page.$$eval(["#launcher", "#play"].join(","),
                                                         (list) => list.map((e) => e.getBoundingClientRect().toJSON()));
        for (const box of [launcher, playButton])
          assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width && box.bottom <= viewport.height,
                    JSON.stringify(box));
        const caption = await page.$eval("#launcher .caption", (c) => c.getBoundingClientRect().toJSON());
        assert.ok(caption.top >= 0);
        await page.select("#sound", "2");
        const at = [playButton.left + playButton.width / 2, playButton.top + playButton.height / 2];
        // PLAY takes a finger's square around its middle, however small the launcher is scaled.
        const reach = await page.evaluate(([x, y]) => [[0, -21], [0, 21], [-21, 0], [21, 0]].map(([dx, dy]) =>
          document.elementFromPoint(x + dx, y + dy)?.id), at);
        assert.deepEqual(reach, ["play", "play", "play", "play"]);
        if (touchScreen) await page.touchscreen.tap(...at);
        else await page.mouse.click(...at);
        assert.equal(await page.$eval("#device", (d) => d.hidden), false);
      });
    });
  }
}

module.exports = { sizes, noSound, sizeTests };
