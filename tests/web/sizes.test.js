// The page at the sizes of phones (sizes_cases.js), and what every size shares: the screen view
// laid out whole, the launcher whole from the smallest viewport up, and the view and full-screen
// keys and buttons.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { onSite, play } = require("./support");
const { sizes, noSound, sizeTests } = require("./sizes_cases");

const site = onSite();
sizeTests(site, ([, viewport]) => viewport.hasTouch);

// The screen view at every size, chosen or not: its pieces whole on the canvas, none over another.
const keepScreenView = () => localStorage.setItem("Orvane/KernoBrevo/View", "screen");
for (const [name, viewport] of [...sizes, ["320×480", { width: 320, height: 480 }], ["1024×768", { width: 1024, height: 768 }]]) {
  test(`${name}: the screen view's pieces lie apart, whole on the canvas`, async () => {
    await site.onPage(`${site.server.url}?test`, { viewport, setup: keepScreenView }, async (page) => {
      await play(page, noSound);
      const [pieces, canvas] = await page.evaluate(() => [kbTest.pieces(), [document.getElementById("device").width,
                                                                            document.getElementById("device").height]]);
      assert.equal(pieces.length, 7);
      for (const [i, a] of pieces.entries()) {
        assert.ok(a.x >= 0 && a.y >= 0 && a.x + a.w <= canvas[0] && a.y + a.h <= canvas[1], JSON.stringify(a));
        for (const b of pieces.slice(i + 1))
          assert.ok(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y,
                    `${JSON.stringify(a.src)} over ${JSON.stringify(b.src)}`);
      }
    });
  });
}

// The launcher from the smallest viewport up, landscape too.
for (const viewport of [{ width: 320, height: 480 }, { width: 480, height: 320 }, { width: 568, height: 320 }]) {
  test(`${viewport.width}×${viewport.height}: the launcher is whole`, async () => {
    await site.onPage(site.server.url, { viewport: { ...viewport, hasTouch: true } }, async (page) => {
      const box = await page.$eval("#launcher", (l) => l.getBoundingClientRect().toJSON());
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width && box.bottom <= viewport.height, JSON.stringify(box));
    });
  });
}

// V and the view button switch views, and the choice is kept; F asks for the full screen and
// leaves it again.
test("V and the view button switch views and the choice is kept; F goes to full screen and back", async () => {
  await site.onPage(`${site.server.url}?test`, { viewport: sizes[0][1] }, async (page) => {
    await play(page, noSound);
    const shown = () => page.evaluate(() => kbTest.view());
    assert.equal(await shown(), "screen");
    await page.keyboard.press("v");
    assert.equal(await shown(), "device");
    await page.reload();
    await page.waitForSelector("html[data-ready]");
    await play(page, noSound);
    assert.equal(await shown(), "device");
    const button = await page.$eval("#view-button", (b) => b.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    assert.equal(await shown(), "screen");
    assert.equal(await page.evaluate(() => document.activeElement.id), "device");
    await page.keyboard.press("f");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press("f");
    await page.waitForFunction(() => document.fullscreenElement === null);
  });
});
