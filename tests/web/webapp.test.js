// The page as an app a phone keeps: installable, kept for play with no network, replaced by a
// new build at the next visit and never mixing two; the sounds' pack; mute; the keyboard kept
// on the device; one lit menu item; pictures kept square at any pixel ratio; and what an audit
// (axe-core) finds in each state the page shows.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { site: builtSite, serve, onSite, open, play, click, print, at } = require("./support");

const site = onSite();
const repo = path.resolve(__dirname, "../..");
const sounds = path.join(path.dirname(process.env.KB_SIM || path.join(repo, "build/ci/run/kernobrevo-sim")), "SOUND");

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

test("the sound pack, unpacked by the page, gives every WAV file of the sound folder byte for byte", async () => {
  await site.onPage(`${site.server.url}?test`, {}, async (page) => {
    await play(page);
    const names = fs.readdirSync(sounds).sort();
    assert.equal(names.length, 38);
    const unpacked = await page.evaluate(async (list) => {
      const hex = (d) => [...new Uint8Array(d)].map((b) => b.toString(16).padStart(2, "0")).join("");
      const out = {};
      for (const name of list) out[name] = hex(await crypto.subtle.digest("SHA-256", kbTest.soundFile(name)));
      return out;
    }, names);
    for (const name of names) assert.equal(unpacked[name], sha256(fs.readFileSync(path.join(sounds, name))), name);
  });
});

// A copy of the built site, served on its own, that a test may turn into a new build.
function copySite() {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "kb-site-"));
  fs.cpSync(builtSite, copy, { recursive: true });
  return copy;
}
// A new build of the copy: index.html marked `build`, and its service worker made again.
function rebuild(copy, build) {
  const index = path.join(copy, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<head>", `<head>\n<meta name="kb-build" content="${build}">`));
  execFileSync("cmake", [`-DSITE=${copy}`, `-DTEMPLATE=${path.join(repo, "src/web/sw.js.in")}`,
                         "-P", path.join(repo, "src/web/make_service_worker.cmake")]);
}
const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name="kb-build"]')?.content ?? "first");
const kept = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
// Waits for the page to run on `build`; when it does not, says where the workers stood.
async function onBuild(page, build) {
  try {
    await page.waitForFunction((b) => document.querySelector('meta[name="kb-build"]')?.content === b, { timeout: 20000, polling: 100 }, build);
  } catch (error) {
    const workers = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const state = (w) => w && w.state;
      return JSON.stringify({ installing: state(r?.installing), waiting: state(r?.waiting), active: state(r?.active),
                              controlled: navigator.serviceWorker.controller !== null });
    }).catch((e) => `unknown: ${e.message}`);
    throw new Error(`the page is not on build ${build} after 20 s; workers ${workers}`, { cause: error });
  }
  await page.waitForSelector("html[data-ready]");
}

async function withCopy(body) {
  const copy = copySite();
  const server = await serve(new Set(), copy);
  const context = await site.chromium.createBrowserContext();
  try {
    await body(copy, server, context);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// The page as built carries the launcher's code and picture; the page without them (as the
// source tree has it) fetches them: either way the launcher and the device come.
for (const [what, page, fetched] of [
  ["as built, fetching only the files it does not carry", null, ["kernobrevo.wasm.gz", "pictures.bin.gz", "sounds.bin.gz"]],
  ["without the files it carries, fetching them", path.join(repo, "src/web/index.html"),
   ["code.js.gz", "kernobrevo.wasm.gz", "launcher.bin.gz", "pictures.bin.gz", "sounds.bin.gz"]],
]) {
  test(`the page loads and plays ${what}`, async () => {
    await withCopy(async (copy, server, context) => {
      if (page) fs.copyFileSync(page, path.join(copy, "index.html"));
      const asked = [];
      const tab = await context.newPage();
      tab.on("request", (r) => asked.push(new URL(r.url()).pathname.slice(1)));
      await tab.goto(`${server.url}?test`);
      await tab.waitForSelector("html[data-ready]", { timeout: 20000 });
      await play(tab);
      assert.equal(await tab.$eval("#device", (d) => d.hidden), false);
      assert.deepEqual(asked.filter((name) => name.endsWith(".gz")).sort(), fetched);
      assert.equal(await tab.evaluate(() => document.querySelectorAll("script[data-file]").length), 0);
    });
  });
}

test("after one visit the game starts and plays with sound when the server is gone", async () => {
  await withCopy(async (copy, server, context) => {
    const page = await open(context, `${server.url}?test`);
    assert.equal(await kept(page), true);
    server.close();
    const messages = [];
    page.on("console", (m) => messages.push(m.text()));
    await page.reload();
    await page.waitForSelector("html[data-ready]");
    await play(page);
    assert.equal(await page.$eval("#device", (d) => d.hidden), false);
    await click(page, "gamea");
    await page.evaluate(() => kbTest.wait(8000));
    assert.match(await print(page, "state"), /InGame=1/);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    assert.deepEqual(messages.filter((m) => /error|fail/i.test(m)), []);
  });
});

test("a new build replaces the kept one at the next visit, and a page in play finishes on its own", async () => {
  await withCopy(async (copy, server, context) => {
    const page = await open(context, `${server.url}?test`);
    await kept(page);
    // Found while the launcher shows: the page loads again, on the new build.
    rebuild(copy, "second");
    await page.reload();
    await onBuild(page, "second");
    // Found in play: the page goes on with its build, the new one waits for the next visit.
    await play(page);
    rebuild(copy, "third");
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      while (!registration.waiting) await new Promise((resolve) => setTimeout(resolve, 20));
    });
    await click(page, "gamea");
    await page.evaluate(() => kbTest.wait(8000));
    assert.equal(await buildOf(page), "second");
    assert.match(await print(page, "state"), /InGame=1/);
    // The next visit: the tab closed and the page opened again. (A reload of a tab that was in
    // play is not one: Chromium may hold the new build's take-over back for as long as the tab
    // stays, over 40 s in loaded runs, and the page goes on with the build it has.)
    const url = page.url();
    await page.close();
    const next = await open(context, url);
    await onBuild(next, "third");
    const caches = await next.evaluate(() => caches.keys());
    assert.equal(caches.length, 1, `one build kept: ${caches}`);
    const build = /BUILD = "(\w+)"/.exec(fs.readFileSync(path.join(copy, "sw.js"), "utf8"))[1];
    assert.deepEqual(caches, [`kernobrevo-${build}`]);
  });
});

test("a new build waits while another tab runs the old one, and takes over once that tab closes", async () => {
  await withCopy(async (copy, server, context) => {
    const page = await open(context, `${server.url}?test`);
    await kept(page);
    const other = await open(context, `${server.url}?test`);
    rebuild(copy, "second");
    await page.reload();
    await page.waitForSelector("html[data-ready]");
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null), { timeout: 20000, polling: 100 });
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
    assert.equal(await buildOf(page), "first");
    await other.close();
    await onBuild(page, "second");
  });
});

// In the browser's own context: a context made for a test is like a private window, where
// Chromium offers no install.
test("Chromium finds the page installable: a manifest with its icons and a worker", async () => {
  const page = await open(site.chromium, site.server.url);
  try {
    await kept(page);
    const session = await page.createCDPSession();
    const { errors } = await session.send("Page.getAppManifest");
    assert.deepEqual(errors, []);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors.map((e) => e.errorId), []);
  } finally {
    await page.close();
  }
});

// The stored sound choice, as the store keeps it.
const storedChoice = (page) => page.evaluate(() => localStorage.getItem("Orvane/KernoBrevo/SoundMode"));

// Counts the sounds the page starts, before the page's own scripts run.
function countSounds() {
  window.soundsStarted = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    ++window.soundsStarted;
    return start.apply(this, args);
  };
}

test("mute (its button or M) silences the page and leaves the stored sound choice alone", async () => {
  await site.onPage(`${site.server.url}?test`, { setup: countSounds }, async (page) => {
    await play(page);
    const choice = await storedChoice(page);
    assert.equal(await page.$eval("#mute", (b) => b.hidden), false);
    await page.keyboard.press("m");
    assert.equal(await page.$eval("#mute", (b) => b.getAttribute("aria-pressed")), "true");
    assert.equal(await page.evaluate(() => document.activeElement.id), "device");
    const before = await page.evaluate(() => window.soundsStarted);
    await click(page, "gamea");
    await page.evaluate(() => kbTest.wait(8000));
    assert.equal(await page.evaluate(() => window.soundsStarted), before, "no sound while muted");
    await page.click("#mute");
    assert.equal(await page.$eval("#mute", (b) => b.getAttribute("aria-pressed")), "false");
    assert.equal(await page.evaluate(() => document.activeElement.id), "device");
    await page.keyboard.down("Control");
    await page.evaluate(() => kbTest.wait(50));
    await page.keyboard.up("Control");
    await page.evaluate(() => kbTest.wait(500));
    assert.ok(await page.evaluate(() => window.soundsStarted) > before, "sounds again once unmuted");
    assert.equal(await storedChoice(page), choice);
  });
  await site.onPage(`${site.server.url}?test`, {}, async (page) => {
    await play(page, "(no sound)");
    assert.equal(await page.$eval("#mute", (b) => b.hidden), true);
  });
});

test("after PLAY a click beside the device leaves the keyboard on it, with its ring shown", async () => {
  await site.onPage(`${site.server.url}?test`, { viewport: { width: 1000, height: 800 } }, async (page) => {
    await play(page, "(no sound)");
    await click(page, "gamea");
    await page.evaluate(() => kbTest.wait(8000));
    const box = await (await page.$("#device")).boundingBox();
    for (const [x, y] of [[20, 20], [box.x - 30, box.y + box.height / 2], [box.x + box.width + 30, 700]]) {
      await page.mouse.click(x, y);
      assert.equal(await page.evaluate(() => document.activeElement.id), "device", `after a click at ${x},${y}`);
    }
    assert.notEqual(await page.$eval("#device", (d) => getComputedStyle(d).outlineStyle), "none");
    const from = /KernoPos=(\d)/.exec(await print(page, "state"))[1];
    await page.keyboard.down("ArrowLeft");
    await page.evaluate(() => kbTest.wait(700));
    await page.keyboard.up("ArrowLeft");
    await page.evaluate(() => kbTest.wait(300));
    assert.notEqual(/KernoPos=(\d)/.exec(await print(page, "state"))[1], from);
  });
});

test("one menu item is lit at a time, whether the mouse or the keys moved last", async () => {
  await site.onPage(`${site.server.url}?test`, {}, async (page) => {
    await play(page, "(no sound)");
    await page.mouse.click(...(await at(page, 160, 100)), { button: "right" });
    await page.waitForSelector("#menu:not([hidden])");
    const lit = () => page.$$eval("#menu [role=menuitem]", (items) =>
      items.filter((i) => getComputedStyle(i).backgroundColor === "rgb(10, 36, 106)").map((i) => i.dataset.item));
    const item = await (await page.$('#menu [data-item="readme"]')).boundingBox();
    await page.mouse.move(item.x + 10, item.y + item.height / 2);
    assert.deepEqual(await lit(), ["readme"]);
    await page.keyboard.press("ArrowDown");
    assert.deepEqual(await lit(), ["whatsnew"]);
    await page.keyboard.press("ArrowDown");
    assert.deepEqual(await lit(), ["manual"]);
  });
});

// At a pixel ratio of 3 each picture's pixel is a 3 × 3 square of one colour on the screen.
async function squarePixels(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  const shot = await page.screenshot({ clip: { x: box.x, y: box.y, width: 40, height: 40 }, encoding: "binary" });
  const rgba = execFileSync("convert", ["png:-", "-depth", "8", "rgba:-"], { input: shot, maxBuffer: 1 << 24 });
  let mixed = 0;
  for (let y = 0; y < 120; y += 3)
    for (let x = 0; x < 120; x += 3)
      for (let i = 0; i < 9; ++i) {
        const a = (y * 120 + x) * 4, b = ((y + Math.floor(i / 3)) * 120 + x + (i % 3)) * 4;
        if (rgba.readUInt32LE(a) !== rgba.readUInt32LE(b)) {
          ++mixed;
          break;
        }
      }
  return mixed;
}

test("the launcher's picture and the About photo are drawn with square pixels at a pixel ratio of 3", async () => {
  await site.onPage(site.server.url, { viewport: { width: 900, height: 900, deviceScaleFactor: 3 } }, async (page) => {
    assert.equal(await squarePixels(page, "#piccina"), 0);
    await play(page, "(no sound)");
    await page.keyboard.press("F1");
    await page.waitForSelector("#about:not([hidden])");
    assert.equal(await squarePixels(page, "#foto"), 0);
  });
});

// axe-core's audit of the page as it stands.
async function audit(page) {
  await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  const { violations } = await page.evaluate(() => axe.run(document));
  return violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

test("axe-core finds nothing on the launcher, the device, the open menu, the About box and the device switched off", async () => {
  await site.onPage(`${site.server.url}?test`, {}, async (page) => {
    const found = { launcher: await audit(page) };
    await play(page);
    found.device = await audit(page);
    await page.mouse.click(...(await at(page, 160, 100)), { button: "right" });
    await page.waitForSelector("#menu:not([hidden])");
    found.menu = await audit(page);
    await page.keyboard.press("Escape");
    await page.keyboard.press("F1");
    await page.waitForSelector("#about:not([hidden])");
    found.about = await audit(page);
    await page.click("#about .close");
    await page.keyboard.press("Escape");
    await page.waitForSelector("#ended:not([hidden])");
    found.off = await audit(page);
    assert.deepEqual(found, { launcher: [], device: [], menu: [], about: [], off: [] });
  });
});
