#!/usr/bin/env node
// The site's figures in headless Chromium against `python3 -m http.server`: navigation to the
// launcher drawn, how late the page's timer runs come in play and at the clock, the page's CPU
// then, and the sizes.
// usage: node bench/web/web_bench.js [SITE] [SECONDS]   (SECONDS of each measure in play and at the
// clock, 20 by default, 0 for none; puppeteer-core comes from tests/web: npm ci there)
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { browser, play, click, teachPlayer } = require("../../tests/web/support");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const seconds = Number(process.argv[3] ?? 20);
const NAVIGATIONS = 11;

// The server the README's command runs, on a free port of the loopback.
function serve(site) {
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site],
                       { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.stdout.on("data", function listen(chunk) {
      const port = /port (\d+)/.exec(chunk.toString());
      if (!port) return;
      server.stdout.off("data", listen);
      server.stdout.resume();
      resolve({ url: `http://127.0.0.1:${port[1]}/`, close: () => server.kill() });
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const ms = (v) => `${v.toFixed(2)} ms`;

// Navigation to the launcher shown (the loading box comes before it). Each in a context of its
// own, so nothing is cached from the run before.
async function navigation(chromium, url) {
  const times = [];
  for (let i = 0; i < NAVIGATIONS; ++i) {
    const context = await chromium.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 800, height: 700 });
    await page.goto(url);
    times.push(await page.evaluate(() => new Promise((resolve) => {
      const seen = () => {
        const launcher = document.getElementById("launcher");
        if (!launcher.hidden && !launcher.classList.contains("booting")) requestAnimationFrame(() => resolve(performance.now()));
        else setTimeout(seen, 5);
      };
      seen();
    })));
    await context.close();
  }
  return times.sort((a, b) => a - b);
}

// The CPU time of Chromium's processes so far, in seconds, by process.
async function cpuTimes(session) {
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  return new Map(processInfo.map((p) => [p.id, { type: p.type, cpu: p.cpuTime }]));
}

// `seconds` of the page as it is, with `during` acting meanwhile: the lateness of its runs,
// the renderer's share of a core, all of Chromium's, and the page's main thread's.
async function measure(page, session, during = async () => {}, late = true) {
  if (late) await page.evaluate(() => kbTest.lateness());
  const metrics = await page.createCDPSession();
  await metrics.send("Performance.enable");
  const task = async () => (await metrics.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const before = await cpuTimes(session), taskBefore = await task(), start = Date.now();
  await during(start + seconds * 1000);
  const rest = start + seconds * 1000 - Date.now();
  if (rest > 0) await sleep(rest);
  const after = await cpuTimes(session), taskAfter = await task(), wall = (Date.now() - start) / 1000;
  const lateness = late ? (await page.evaluate(() => kbTest.lateness())).sort((a, b) => a - b) : [0];
  let renderer = 0, all = 0;
  for (const [id, p] of after) {
    const spent = p.cpu - (before.get(id)?.cpu ?? 0);
    all += spent;
    if (p.type === "renderer") renderer = Math.max(renderer, spent);
  }
  return { runs: lateness.length, p50: quantile(lateness, 0.5), p99: quantile(lateness, 0.99), max: lateness[lateness.length - 1],
           renderer: (100 * renderer) / wall, all: (100 * all) / wall, main: (100 * (taskAfter - taskBefore)) / wall };
}

// A simple player inside the page, as the desktop's benchmark has one inside the program: the
// tests' player, every tenth of a second. The bench starts a new Game B when a game has ended.
function startPlayer() {
  window.kbPlayer = setInterval(kbPlayerStep, 100);
}

async function player(page, until) {
  await teachPlayer(page);
  await page.evaluate(startPlayer);
  while (Date.now() < until - 2500) {
    await sleep(2000);
    if (/InGame=0/.test(await page.evaluate(() => kbTest.print("state")))) await click(page, "gameb");
  }
  await page.evaluate(() => clearInterval(window.kbPlayer));
}

async function inPlayAndAtClock(chromium, session, url, entry) {
  for (const p of await chromium.pages()) await p.close();
  const page = await chromium.newPage();
  await page.setViewport({ width: 800, height: 700 });
  await page.goto(`${url}?bench`);
  await page.waitForSelector("html[data-ready]");
  await play(page, entry);
  await click(page, "gameb");
  // Past the intro, into play.
  await sleep(7000);
  const inPlay = await measure(page, session, (until) => player(page, until));
  await click(page, "acl");
  await click(page, "time");
  await sleep(1000);
  const atClock = await measure(page, session);
  await page.close();
  return { inPlay, atClock };
}

// The peer a page of this kind is held against: a canvas of the device's size with a 150 ms timer
// redrawing a few rectangles and, with sound, a short WebAudio buffer started every 300 ms.
function peerPage(sound) {
  return `<!doctype html><canvas width="329" height="580"></canvas><script>
    const context = document.querySelector("canvas").getContext("2d");
    let n = 0;
    setInterval(() => {
      for (let i = 0; i < 4; ++i) {
        context.fillStyle = (n + i) % 2 ? "#203040" : "#d0c8a0";
        context.fillRect(40 + i * 60, 100 + (n % 5) * 20, 30, 12);
      }
      ++n;
    }, 150);
    if (${sound}) {
      const audio = new AudioContext({ sampleRate: 22050 });
      const buffer = audio.createBuffer(1, 2205, 22050);
      buffer.getChannelData(0).forEach((_, i, d) => { d[i] = 0.1 * Math.sin(i / 5); });
      setInterval(() => {
        const source = audio.createBufferSource();
        source.buffer = buffer;
        source.connect(audio.destination);
        source.start();
      }, 300);
    }
  </script>`;
}

async function peer(chromium, session, sound) {
  for (const p of await chromium.pages()) await p.close();
  const page = await chromium.newPage();
  await page.setViewport({ width: 800, height: 700 });
  await page.setContent(peerPage(sound));
  await sleep(2000);
  const m = await measure(page, session, async () => {}, false);
  await page.close();
  return m;
}

function sizes() {
  let total = 0;
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, e.name);
      if (e.isDirectory()) walk(file);
      else total += fs.statSync(file).size;
    }
  };
  walk(site);
  // The code as built, beside the site, and as the site holds it (gzipped, the page's script in
  // with the module's).
  const built = path.join(site, "../src/web/code");
  const code = ["kernobrevo.wasm", "kernobrevo.js"].map((f) => fs.statSync(path.join(built, f)).size);
  const shipped = ["kernobrevo.wasm.gz", "code.js.gz"].map((f) => fs.statSync(path.join(site, f)).size);
  return { total, wasm: code[0], js: code[1], shipped: shipped[0] + shipped[1] };
}

async function main() {
  const server = await serve(site);
  const chromium = await browser();
  try {
    const session = await chromium.target().createCDPSession();
    const s = sizes();
    console.log(`site ${(s.total / 1e6).toFixed(2)} MB (goal <= 2 MB); .wasm + .js ${((s.wasm + s.js) / 1e3).toFixed(1)} kB ` +
                `(${(s.wasm / 1e3).toFixed(1)} + ${(s.js / 1e3).toFixed(1)}; goal <= 600 kB), ` +
                `${(s.shipped / 1e3).toFixed(1)} kB as the site holds them`);
    const nav = await navigation(chromium, server.url);
    console.log(`navigation to the launcher drawn, ${NAVIGATIONS} runs: median ${ms(quantile(nav, 0.5))}, ` +
                `${ms(nav[0])}-${ms(nav[nav.length - 1])} (goal <= 300 ms)`);
    for (const entry of seconds > 0 ? ["Windows MM", "(no sound)"] : []) {
      const { inPlay, atClock } = await inPlayAndAtClock(chromium, session, server.url, entry);
      for (const [what, m] of [["Game B in play", inPlay], ["the clock", atClock]])
        console.log(`${what}, ${entry}, ${seconds} s: ${m.runs} runs late p50 ${ms(m.p50)} p99 ${ms(m.p99)} ` +
                    `max ${ms(m.max)} (goal p99 <= 2 ms); CPU of a core: renderer ${m.renderer.toFixed(2)} %, ` +
                    `main thread ${m.main.toFixed(2)} %, all of Chromium ${m.all.toFixed(2)} % (goal < 2 %)`);
      // The peer just after, in the same browser, with sound as the game had it.
      const p = await peer(chromium, session, entry !== "(no sound)");
      console.log(`the peer page, ${entry === "(no sound)" ? "silent" : "with sound"}, ${seconds} s: CPU of a core: ` +
                  `renderer ${p.renderer.toFixed(2)} %, main thread ${p.main.toFixed(2)} %; the game in play ` +
                  `${(inPlay.renderer / p.renderer).toFixed(2)}x the peer's renderer (goal <= 1.0x)`);
    }
  } finally {
    await chromium.close();
    server.close();
  }
}

if (require.main === module)
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
module.exports = { startPlayer, serve };
