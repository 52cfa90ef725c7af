// The page's pictures in docs/, drawn again from a built site (after `npm ci` in tests/web):
//   node tools/page-pictures/page_pictures.js [SITE]
// A phone's screen view in the middle of a game of Game A, on the page's virtual clock.
"use strict";
const path = require("node:path");
const root = path.resolve(__dirname, "../..");
if (process.argv[2]) process.env.KB_SITE = path.resolve(process.argv[2]);
const { serve, browser, open, play, click, playFor } = require(path.join(root, "tests/web/support"));

(async () => {
  const server = await serve();
  const chromium = await browser();
  try {
    const page = await open(chromium, `${server.url}?test`,
                            { viewport: { width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true } });
    await play(page, "(no sound)");
    await page.evaluate(() => kbTest.clock(10, 0, 0, 0));
    await click(page, "gamea");
    await page.evaluate(() => kbTest.wait(7000));
    await playFor(page, 9000);
    await page.screenshot({ path: path.join(root, "docs/page-screen-view.png") });
  } finally {
    await chromium.close();
    server.close();
  }
})();
