// What the browser tests share: a static server of the site on a free port of the loopback,
// headless Chromium driven over the DevTools protocol, the native simulator's runs of the steps
// a test takes on the page, and a player inside the page.
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const site = process.env.KB_SITE || path.resolve(__dirname, "../../build/web/site");
const sim = process.env.KB_SIM || path.resolve(__dirname, "../../build/ci/run/kernobrevo-sim");
const simJs = process.env.KB_SIM_JS || path.resolve(__dirname, "../../build/web/kernobrevo-sim.js");
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".css": "text/css", ".png": "image/png", ".txt": "text/plain", ".webmanifest": "application/manifest+json" };

// `refuse` names files the server answers 404 for, as if they were missing; `root` is the folder
// served, the built site unless told.
function serve(refuse = new Set(), root = site) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(root, name);
    if (refuse.has(name) || !file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => {
      server.close();
      server.closeAllConnections();
    } })));
}

// Debian's Firefox ESR, driven over WebDriver BiDi, in a profile of its own.
async function firefox() {
  return puppeteer.launch({ browser: "firefox", protocol: "webDriverBiDi", headless: true,
                            executablePath: process.env.KB_FIREFOX || "/usr/bin/firefox-esr" });
}

async function browser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kb-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`, "--autoplay-policy=no-user-gesture-required"];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const b = await puppeteer.launch({ executablePath: process.env.KB_CHROMIUM || "/usr/bin/chromium",
                                     headless: true, args });
  const close = b.close.bind(b);
  b.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return b;
}

// The site served and a browser (Chromium unless `launch` starts another), for the tests of a
// file: `.server` and `.chromium` once its tests run; `.onPage(url, options, body)` gives `body`
// the page in a browser context of its own (and the context), so that no best score, sound
// choice or zoom stored by one test is found by another.
function onSite(launch = browser) {
  const { before, after } = require("node:test");
  const site = {};
  before(async () => {
    site.server = await serve();
    site.chromium = await launch();
  });
  after(async () => {
    await site.chromium.close();
    site.server.close();
  });
  site.onPage = async (url, options, body) => {
    const context = await site.chromium.createBrowserContext();
    try {
      await body(await open(context, url, options), context);
    } finally {
      await context.close();
    }
  };
  return site;
}

// The page loaded and ready, in a browser or a browser context; `messages` collects its
// console, and `setup` runs before each document's own scripts.
async function open(b, url, { viewport = { width: 800, height: 700 }, messages = [], setup = null } = {}) {
  const page = await b.newPage();
  page.on("console", (m) => messages.push(m.text()));
  page.on("pageerror", (e) => messages.push(`pageerror: ${e.message}`));
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForSelector("html[data-ready]", { timeout: 20000 });
  return page;
}

// A point of the device, in its own pixels, on the page: the middle of that pixel in the view
// the page shows.
async function at(page, x, y) {
  const point = await page.evaluate((px, py) => kbTest.point(px, py), x, y);
  assert.ok(point, `the view shows device point ${x}, ${y}`);
  return point;
}

async function play(page, entry = "Windows MM") {
  const value = await page.$eval("#sound", (s, text) => [...s.options].find((o) => o.text === text).value, entry);
  await page.select("#sound", value);
  await page.click("#play");
  await page.waitForFunction(() => !document.getElementById("device").hidden || !document.getElementById("message").hidden);
}

// The middles of the front panel's controls and of the pad's arrows, in the device's pixels.
const control = { gamea: [184, 451], gameb: [214, 451], time: [244, 451], acl: [166, 482], hit: [246, 491],
                  padLeft: [60, 473], padRight: [106, 473] };
async function click(page, name) {
  await page.mouse.move(...(await at(page, ...control[name])));
  await page.mouse.down();
  await page.mouse.up();
}
const print = (page, what) => page.evaluate((w) => kbTest.print(w), what);

// The native simulator's run of a script, in a copy of its run folder with settings of its own,
// and its shot after the script; with `underNode`, the site's script driver's run, which takes no
// shot.
function simulate(script, { underNode = false } = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "kb-sim-"));
  try {
    fs.cpSync(path.join(path.dirname(sim), "SOUND"), path.join(work, "SOUND"), { recursive: true });
    const shot = path.join(work, "shot.png");
    const [program, args] = underNode ? [process.execPath, [simJs]] : [sim, []];
    const out = execFileSync(program, args, { cwd: work, input: underNode ? script : `${script}\nshot ${shot}\n`,
                                              env: { ...process.env, XDG_CONFIG_HOME: work } }).toString();
    if (underNode) return { out };
    const rgba = execFileSync("convert", [shot, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 24 });
    return { out, rgba };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// Steps of a test: the simulator's lines, and what the page does for them.
const press = (name) => async (p) => p.mouse.move(...(await at(p, ...control[name]))).then(() => p.mouse.down());
const step = {
  clock: ["clock 10:00:00.000", (p) => p.evaluate(() => kbTest.clock(10, 0, 0, 0))],
  wait: (ms) => [`wait ${ms}`, (p) => p.evaluate((m) => kbTest.wait(m), ms)],
  click: (name) => [`mouse down ${name}\nmouse up ${name}`, (p) => click(p, name)],
  mouseDown: (name) => [`mouse down ${name}`, press(name)],
  mouseUp: (name) => [`mouse up ${name}`, (p) => p.mouse.up()],
  // What the page does that the simulator has no line for.
  only: (act) => ["# on the page alone", act],
};
const prints = ["state", "lit", "readout", "timers"];

// The native simulator's prints and the page's after the same steps; `last` is the page's own
// last step, for the simulator's `lastLine`.
async function compare(page, steps, entry, [lastLine, last] = [null, null]) {
  const native = simulate([`select ${entry}`, "play", ...steps.map(([line]) => line), ...(lastLine ? [lastLine] : []),
                           ...prints.map((p) => `print ${p}`)].join("\n"));
  for (const [, act] of steps) await act(page);
  if (last) await last(page);
  const printed = [];
  for (const what of prints) printed.push(await print(page, what));
  assert.equal(printed.join("\n") + "\n", native.out);
}

async function canvasPixels(page) {
  return Buffer.from(await page.evaluate(() => kbTest.canvasRgba(0, 0, 329, 580)));
}

// Pixels differ only where both are transparent (the canvas keeps no colour there).
function differences(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i + 3] === 0 && b[i + 3] === 0) continue;
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) ++count;
  }
  return count;
}

// The pixel test's steps: the simulator's lines, and what the page does for them.
const shotGame = [
  ["clock 10:00:00.000", (p) => p.evaluate(() => kbTest.clock(10, 0, 0, 0))],
  ["autorepeat 500 33", async () => {}],
  ["mouse down gamea", async (p) => p.mouse.move(...(await at(p, 184, 451))).then(() => p.mouse.down())],
  ["mouse up gamea", (p) => p.mouse.up()],
  ["wait 7000", (p) => p.evaluate(() => kbTest.wait(7000))],
  ["key down left", (p) => p.keyboard.down("ArrowLeft")],
  ["wait 700", (p) => p.evaluate(() => kbTest.wait(700))],
  ["key up left", (p) => p.keyboard.up("ArrowLeft")],
  ["wait 300", (p) => p.evaluate(() => kbTest.wait(300))],
  ["key down ctrl", (p) => p.keyboard.down("Control")],
  ["wait 50", (p) => p.evaluate(() => kbTest.wait(50))],
  ["key up ctrl", (p) => p.keyboard.up("Control")],
  ["wait 1234", (p) => p.evaluate(() => kbTest.wait(1234))],
];

// The pixel test, in any browser: after the same inputs at the same virtual time the page prints
// what the native simulator prints, and its canvas is the simulator's shot to the pixel.
async function sameShot(page) {
  await play(page);
  const native = simulate(["select Windows MM", "play", ...shotGame.map(([line]) => line),
                           ...prints.map((p) => `print ${p}`)].join("\n"));
  for (const [, act] of shotGame) await act(page);
  const printed = [];
  for (const what of prints) printed.push(await print(page, what));
  assert.equal(printed.join("\n") + "\n", native.out);
  const pixels = await canvasPixels(page);
  assert.equal(pixels.length, native.rgba.length);
  assert.equal(differences(pixels, native.rgba), 0);
}

// A tenth of a second of a simple player, run inside the page through its own key handlers (the
// tests' player and the bench's): a stroke made the tenth before is let go; else to the column
// whose note stands lowest in reach (row 4, else row 3), and a stroke when the dog is under a
// note in row 4 with the hammer ready.
function playerStep() {
  const canvas = document.getElementById("device");
  const key = (type, name) => canvas.dispatchEvent(new KeyboardEvent(type, { key: name, code: name === "Control" ? "ControlLeft" : name }));
  if (window.kbPlayerStrikes) {
    key("keyup", "Control");
    window.kbPlayerStrikes = false;
    return;
  }
  const state = kbTest.print("state");
  if (!/InGame=1 ControlsOn=1/.test(state)) return;
  const lit = kbTest.print("lit");
  const note = (c, row) => new RegExp(`\\bIm_Nota${c}${row}\\b`).test(lit);
  let target = 0;
  for (const row of [4, 3]) {
    for (let c = 1; c <= 4 && !target; ++c) if (note(c, row)) target = c;
    if (target) break;
  }
  const at = Number(/KernoPos=(\d)/.exec(state)[1]);
  if (!target) return;
  if (target !== at) {
    const arrow = target < at ? "ArrowLeft" : "ArrowRight";
    key("keydown", arrow);
    key("keyup", arrow);
  } else if (note(target, 4) && /HammerArmed=1/.test(state)) {
    key("keydown", "Control");
    window.kbPlayerStrikes = true;
  }
}
// Gives the page the player, as kbPlayerStep().
const teachPlayer = (page) => page.evaluate(`window.kbPlayerStep = ${playerStep}`);

// The player on the page's virtual clock, for `ms` of play.
async function playFor(page, ms) {
  await teachPlayer(page);
  await page.evaluate((ms) => {
    for (let t = 0; t < ms; t += 100) {
      kbTest.wait(100);
      kbPlayerStep();
    }
  }, ms);
}

// Runs before the page's own scripts (open's `setup`): a game controller of the standard layout
// that the test holds, as navigator.getGamepads gives it while it is plugged in, and the frames
// the page asks for, counted.
function fakePad() {
  const pad = { index: 0, id: "Test pad", mapping: "standard", connected: true, timestamp: 0, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  let plugged = false;
  Object.defineProperty(Navigator.prototype, "getGamepads", { configurable: true,
                                                              value: () => [plugged ? pad : null, null, null, null] });
  const frame = window.requestAnimationFrame.bind(window);
  window.framesAsked = 0;
  window.requestAnimationFrame = (f) => {
    ++window.framesAsked;
    return frame(f);
  };
  window.testPad = {
    plug(on, mapping = "standard") {
      pad.mapping = mapping;
      plugged = on;
      const event = new Event(on ? "gamepadconnected" : "gamepaddisconnected");
      event.gamepad = pad;
      dispatchEvent(event);
    },
    // Buttons by the standard layout's numbers, and the left stick's x; then two frames, by
    // when the page has read them.
    async set({ buttons = {}, x }) {
      for (const [b, on] of Object.entries(buttons)) pad.buttons[b] = { pressed: on, touched: on, value: on ? 1 : 0 };
      if (x !== undefined) pad.axes[0] = x;
      await window.testPad.frames(2);
    },
    frames: (n) => new Promise((resolve) => {
      const next = (k) => (k ? frame(() => next(k - 1)) : resolve());
      next(n);
    }),
  };
}
// Steps on the controller, for the tests' step lists.
const PAD = { left: 14, right: 15, south: 0, east: 1, start: 9, back: 8, shoulder: 5 };
const pad = {
  plug: (on, mapping) => (p) => p.evaluate((o, m) => testPad.plug(o, m), on, mapping),
  button: (name, on) => (p) => p.evaluate((b, o) => testPad.set({ buttons: { [b]: o } }), PAD[name], on),
  stick: (x) => (p) => p.evaluate((v) => testPad.set({ x: v }), x),
};

module.exports = { site, serve, browser, firefox, sameShot, onSite, open, at, play, simulate, control, click, print, step, prints, compare,
                   playFor, teachPlayer, fakePad, pad };
