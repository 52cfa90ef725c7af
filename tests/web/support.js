// What the browser tests share: a static server of the site on a free port of the loopback, and
// headless Chromium driven over the DevTools protocol.
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const site = process.env.KB_SITE || path.resolve(__dirname, "../../build/web/site");
const sim = process.env.KB_SIM || path.resolve(__dirname, "../../build/ci/run/kernobrevo-sim");
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".css": "text/css", ".png": "image/png", ".wav": "audio/wav", ".txt": "text/plain" };

// `refuse` names files the server answers 404 for, as if they were missing.
function serve(refuse = new Set()) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, name);
    if (refuse.has(name) || !file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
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

// The site served and a browser, for the tests of a file: `.server` and `.chromium` once its
// tests run.
function onSite() {
  const { before, after } = require("node:test");
  const site = {};
  before(async () => {
    site.server = await serve();
    site.chromium = await browser();
  });
  after(async () => {
    await site.chromium.close();
    site.server.close();
  });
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

// A point of the device, in its own pixels, on the page.
async function at(page, x, y) {
  const box = await (await page.$("#device")).boundingBox();
  return [box.x + ((x + 0.5) * box.width) / 329, box.y + ((y + 0.5) * box.height) / 580];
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

// The native simulator's run of a script, in a copy of its run folder with settings of its own.
function simulate(script) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "kb-sim-"));
  try {
    fs.cpSync(path.join(path.dirname(sim), "SOUND"), path.join(work, "SOUND"), { recursive: true });
    const shot = path.join(work, "shot.png");
    const out = execFileSync(sim, [], { cwd: work, input: `${script}\nshot ${shot}\n`,
                                        env: { ...process.env, XDG_CONFIG_HOME: work } }).toString();
    const rgba = execFileSync("convert", [shot, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 24 });
    return { out, rgba };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

module.exports = { site, serve, browser, onSite, open, at, play, simulate, control, click, print };
