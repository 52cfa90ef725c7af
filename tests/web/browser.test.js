// The site in headless Chromium: the same pixels as the desktop's simulator after the same
// inputs at the same virtual time, and what a person does in real time.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { serve, onSite, open, at, play, simulate, control, click, print, sameShot } = require("./support");

const site = onSite();

test("the canvas shows the simulator's shot to the pixel after the same inputs at the same time", async () => {
  const page = await open(site.chromium, `${site.server.url}?test`);
  await sameShot(page);
  await page.close();
});


test("in real time the clock's readout follows the page's clock", async () => {
  const page = await open(site.chromium, site.server.url);
  await play(page, "(no sound)");
  await click(page, "time");
  // The clock shows from its first tick, a millisecond after the release.
  await page.waitForFunction(() => kbTest.print("readout") !== "readout 1200");
  for (let tries = 0; ; ++tries) {
    const [readout, expected] = await page.evaluate(() => {
      const t = new Date();
      const h = t.getHours() % 12 || 12, m = t.getMinutes();
      return [kbTest.print("readout"), `readout ${h < 10 ? "_" : Math.floor(h / 10)}${h % 10}${Math.floor(m / 10)}${m % 10}`];
    });
    // A minute may turn between the two readings.
    if (readout === expected || tries === 3) {
      assert.equal(readout, expected);
      break;
    }
  }
  await page.close();
});

test("a best score stored under any spelling survives a reload", async () => {
  const page = await open(site.chromium, site.server.url);
  await page.evaluate(() => localStorage.setItem("Orvane/KernoBrevo/hiscorea", "57"));
  await page.reload();
  await page.waitForSelector("html[data-ready]");
  await play(page, "(no sound)");
  await page.mouse.move(...(await at(page, ...control.gamea)));
  await page.mouse.down();
  assert.match(await print(page, "readout"), /57$/);
  await page.mouse.up();
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

test("a touch on HIT is CTRL held: the hammer strikes", async () => {
  const page = await open(site.chromium, `${site.server.url}?test`, { viewport: { width: 400, height: 700, hasTouch: true } });
  await play(page, "(no sound)");
  await click(page, "gamea");
  await page.evaluate(() => kbTest.wait(7000));
  await page.touchscreen.touchStart(...(await at(page, ...control.hit)));
  assert.match(await print(page, "buttons"), /Puls_Hit=hidden/);
  assert.match(await print(page, "lit"), /Im_Kerno\dHdown/);
  await page.touchscreen.touchEnd();
  assert.match(await print(page, "buttons"), /Puls_Hit=shown/);
  await page.close();
});

test("a storage that throws leaves the game playable and says once why", async () => {
  const page = await site.chromium.newPage();
  const messages = [];
  page.on("console", (m) => messages.push(m.text()));
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "localStorage", {
    get() { throw new DOMException("The storage is not available", "SecurityError"); } }));
  await page.goto(`${site.server.url}?test`);
  await page.waitForSelector("html[data-ready]");
  await play(page, "(no sound)");
  await click(page, "gamea");
  await page.evaluate(() => kbTest.wait(7000));
  assert.match(await print(page, "state"), /InGame=1/);
  assert.equal(messages.filter((m) => m.includes("are not stored")).length, 1);
  await page.close();
});

// What the desktop does with a broken install, whichever file of the site is missing.
for (const missing of ["sounds.bin.gz", "pictures.bin.gz"]) {
  test(`without ${missing} the page says the install is broken and ends`, async () => {
    const broken = await serve(new Set([missing]));
    const page = await site.chromium.newPage();
    await page.goto(broken.url);
    await page.waitForFunction(() => document.documentElement.dataset.ready || !document.getElementById("message").hidden);
    if (await page.$eval("#message", (m) => m.hidden)) await play(page);
    assert.equal(await page.$eval("#message-text", (m) => m.textContent),
                 "Sound folder unproperly installed. Read instructions then reinstall.");
    assert.equal(await page.$eval("#device", (d) => d.hidden), true);
    await page.close();
    broken.close();
  });
}
