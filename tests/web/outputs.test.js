// What the page gives out besides the picture and the sound: the readout told to screen readers,
// and with ?record the run as a script of the simulator's protocol, downloaded, which replays in
// the native simulator and in the site's script driver to the page's own state.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { onSite, play, simulate, click, print, playFor, fakePad, pad } = require("./support");

const site = onSite();
const noSound = "(no sound)";
const wait = (page, ms) => page.evaluate((m) => kbTest.wait(m), ms);
async function hold(page, key, ms) {
  await page.keyboard.down(key);
  await wait(page, ms);
  await page.keyboard.up(key);
}

test("the canvas has a name and a description, and the live region tells the readout when its text changes", async () => {
  await site.onPage(`${site.server.url}?test`, {}, async (page) => {
    // What the region is told, each time, from the start.
    await page.evaluate(() => {
      window.told = [];
      new MutationObserver((records) => {
        for (const r of records) for (const n of r.addedNodes) window.told.push(n.data);
      }).observe(document.getElementById("readout"), { childList: true });
    });
    const told = () => page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(window.told.splice(0)))));
    assert.deepEqual(await told(), []);
    await play(page, noSound);
    const canvas = await page.accessibility.snapshot({ root: await page.$("#device") });
    assert.deepEqual([canvas.role, canvas.name], ["application", "Kerno (Brevo) Simulator"]);
    assert.match(canvas.description, /^A handheld game\. Left and Right arrows move the dog/);
    assert.deepEqual(await page.$eval("#readout", (r) => [r.getAttribute("aria-live"), r.getBoundingClientRect().width]),
                     ["polite", 1]);
    assert.deepEqual(await told(), ["Reset, 12:00 AM"]);

    await page.evaluate(() => kbTest.clock(10, 0, 0, 0));
    await page.keyboard.down("t");
    assert.deepEqual(await told(), ["Alarm 12:00 PM"]);
    await page.keyboard.up("t");
    // The clock's first tick draws the time a millisecond after the release, and it ticks a
    // second apart from there: the text changes once a minute.
    await wait(page, 1000);
    assert.deepEqual(await told(), ["10:00 AM"]);
    await wait(page, 58000);
    assert.deepEqual(await told(), []);
    await wait(page, 2000);
    assert.deepEqual(await told(), ["10:01 AM"]);

    await page.keyboard.down("a");
    assert.deepEqual(await told(), ["Best score 0"]);
    await page.keyboard.up("a");
    assert.deepEqual(await told(), ["Score 0"]);
    await playFor(page, 40000);
    const scores = await told();
    const score = Number(/Score=(\d+)/.exec(await print(page, "state"))[1]);
    assert.ok(score > 0);
    assert.equal(scores.at(-1), `Score ${score}`);
    // Each told once, in the order the score rose, though the screen changed all the while.
    const numbers = scores.map((s) => Number(/^Score (\d+)$/.exec(s)[1]));
    assert.deepEqual(numbers, [...new Set(numbers)].sort((a, b) => a - b));
    assert.equal(await page.$eval("#record", (r) => r.hidden), true);
  });
});

// The page's downloads, kept in a folder of the test's: `take(act)` does `act` in the page and
// gives the file it downloaded, with its name, and what `act` answered.
async function downloads(page, context) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kb-downloads-"));
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true,
                                                  browserContextId: context.id });
  const take = async (act) => {
    const begun = new Promise((resolve) => cdp.once("Browser.downloadWillBegin", resolve));
    const done = new Promise((resolve) => {
      const progress = (e) => {
        if (e.state !== "completed") return;
        cdp.off("Browser.downloadProgress", progress);
        resolve(e);
      };
      cdp.on("Browser.downloadProgress", progress);
    });
    const answer = await page.evaluate(act);
    const [{ suggestedFilename }, { filePath }] = await Promise.all([begun, done]);
    return { name: suggestedFilename, text: fs.readFileSync(filePath, "utf8"), answer };
  };
  return { take, close: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

// The link's download and the page's own state, in one task: nothing runs between them.
const downloadWithState = () => {
  document.getElementById("record-link").click();
  return ["state", "lit"].map((what) => kbTest.print(what));
};

// A recording downloaded replays in the native simulator and under node to the state the page
// was in when the link was pressed (and, by the simulator's shot, to its picture).
async function assertReplays(page, { name, text, answer: ended }, { pixels = false } = {}) {
  assert.equal(name, "kernobrevo-recording.txt");
  assert.match(text, /^# Kerno \(Brevo\), a game recorded as it was played/);
  // The page's key repeat, as the recording has it: the desktop's usual, 500 ms then 30 a second.
  assert.match(text, /\nautorepeat 500 33\n/);
  assert.match(text, /\nprint state\nprint lit\n$/);
  const native = simulate(text);
  assert.deepEqual(native.out.trimEnd().split("\n"), ended);
  assert.equal(simulate(text, { underNode: true }).out, native.out);
  if (!pixels) return;
  const canvas = Buffer.from(await page.evaluate(() => kbTest.canvasRgba(0, 0, 329, 580)));
  let differ = 0;
  for (let i = 0; i < canvas.length; i += 4)
    if (canvas[i + 3] || native.rgba[i + 3]) differ += canvas.compare(native.rgba, i, i + 4, i, i + 4) !== 0;
  assert.equal(differ, 0);
}

test("with ?record a game on the virtual clock, downloaded, replays to the page's state; after Exit, the whole run", async () => {
  await site.onPage(`${site.server.url}?test&record`, { setup: fakePad }, async (page, context) => {
    const files = await downloads(page, context);
    try {
      assert.equal(await page.$eval("#record", (r) => r.hidden), true);
      await play(page, noSound);
      assert.equal(await page.$eval("#record", (r) => r.hidden), false);
      await page.evaluate(() => kbTest.clock(10, 0, 0, 0));
      // The front panel's key, the player's keys, a controller, the mouse, and a wake-up as late as
      // a tab's back from the background, whose overdue runs all come as they fell due.
      await hold(page, "a", 300);
      await playFor(page, 20000);
      await pad.plug(true)(page);
      await pad.button("right", true)(page);
      await wait(page, 700);
      await pad.button("right", false)(page);
      await click(page, "hit");
      await page.evaluate(() => kbTest.stall(1500));
      await playFor(page, 10000);
      await assertReplays(page, await files.take(downloadWithState), { pixels: true });

      // The recording goes on; Exit closes it.
      await playFor(page, 5000);
      await hold(page, "t", 200);
      await page.keyboard.press("Escape");
      assert.equal(await page.$eval("#ended", (e) => e.hidden), false);
      await assertReplays(page, await files.take(downloadWithState));
    } finally {
      files.close();
    }
  });
});

test("with ?record a run in real time, downloaded, replays to the page's state", async () => {
  await site.onPage(`${site.server.url}?record`, {}, async (page, context) => {
    const files = await downloads(page, context);
    try {
      await play(page, noSound);
      const state = () => print(page, "state");
      await page.keyboard.down("a");
      await page.waitForFunction(() => /Best score/.test(document.getElementById("readout").textContent));
      await page.keyboard.up("a");
      // Into the intro, its timers running on the page's clock as it wakes.
      const started = await print(page, "lit");
      await page.waitForFunction((lit) => kbTest.print("lit") !== lit, {}, started);
      await page.keyboard.down("ArrowRight");
      await page.keyboard.up("ArrowRight");
      assert.match(await state(), /InGame=1/);
      await assertReplays(page, await files.take(downloadWithState));
    } finally {
      files.close();
    }
  });
});
