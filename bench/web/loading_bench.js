#!/usr/bin/env node
// The site's loading on a slow network: Chromium's own emulation of Slow 3G and Fast 3G (its
// DevTools presets) on every request of a first visit, served by `python3 -m http.server`. From
// navigation: the first paint and how long after the first byte it came, the launcher on the
// screen, and the device on the screen after a PLAY pressed (with a sound) as soon as the
// launcher shows; the requests and the bytes the page fetched until then.
// usage: node bench/web/loading_bench.js [SITE] [ROUNDS]   (3 rounds by default)
"use strict";
const path = require("node:path");
const { browser } = require("../../tests/web/support");
const { serve } = require("./web_bench");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const rounds = Number(process.argv[3] ?? 3);

// As DevTools defines them: bytes a second, and the latency added to each request.
const networks = {
  "Slow 3G": { latency: 2000, downloadThroughput: (500 * 1000) / 8 * 0.8, uploadThroughput: (500 * 1000) / 8 * 0.8 },
  "Fast 3G": { latency: 562.5, downloadThroughput: (1.6 * 1000 * 1000) / 8 * 0.9, uploadThroughput: (750 * 1000) / 8 * 0.9 },
};
const goals = { "Slow 3G": [8000, 20000], "Fast 3G": [2500, 4000] };

// Before the page's own scripts: when the launcher and the device first show, on the page's clock;
// PLAY pressed with a sound the moment the launcher shows.
function watchAndPlay() {
  window.kbSeen = {};
  const look = () => {
    const launcher = document.getElementById("launcher"), device = document.getElementById("device");
    if (launcher && !window.kbSeen.launcher && !launcher.classList.contains("booting") && !launcher.hidden) {
      window.kbSeen.launcher = performance.now();
      const list = document.getElementById("sound");
      list.value = "0";
      list.dispatchEvent(new Event("change"));
      document.getElementById("play").click();
    }
    if (device && !window.kbSeen.device && !device.hidden) window.kbSeen.device = performance.now();
  };
  new MutationObserver(look).observe(document, { subtree: true, childList: true, attributes: true });
}

async function visit(chromium, url, network) {
  const context = await chromium.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 800, height: 700 });
    const session = await page.createCDPSession();
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", { offline: false, ...network });
    let requests = 0, bytes = 0;
    const counting = { on: true };
    session.on("Network.requestWillBeSent", () => { if (counting.on) ++requests; });
    session.on("Network.loadingFinished", (e) => { if (counting.on) bytes += e.encodedDataLength; });
    await page.evaluateOnNewDocument(watchAndPlay);
    await page.goto(url, { waitUntil: "domcontentloaded", timeout: 120000 });
    await page.waitForFunction(() => window.kbSeen && window.kbSeen.device, { timeout: 120000, polling: 50 });
    counting.on = false;
    return { requests, bytes, ...(await page.evaluate(() => {
      const navigation = performance.getEntriesByType("navigation")[0];
      const paint = performance.getEntriesByName("first-paint")[0];
      // Under the emulation the response's start is its headers, long before its body: the
      // page marks where its first bytes are read.
      const first = performance.getEntriesByName("kb-first-bytes")[0];
      return { firstByte: first ? first.startTime : navigation.responseStart, paint: paint.startTime, launcher: kbSeen.launcher, device: kbSeen.device };
    })) };
  } finally {
    await context.close();
  }
}

const range = (values, unit = " ms", digits = 0) => {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v) => v.toFixed(digits);
  return `${f(sorted[Math.floor(sorted.length / 2)])}${unit} (${f(sorted[0])}-${f(sorted[sorted.length - 1])})`;
};

async function main() {
  const server = await serve(site);
  const chromium = await browser();
  try {
    for (const [name, network] of Object.entries(networks)) {
      const runs = [];
      for (let i = 0; i < rounds; ++i) runs.push(await visit(chromium, server.url, network));
      const [launcherGoal, deviceGoal] = goals[name];
      console.log(`${name}, ${rounds} first visits: first paint ${range(runs.map((r) => r.paint))}, ` +
                  `${range(runs.map((r) => r.paint - r.firstByte))} after the first byte (goal <= 100 ms); ` +
                  `launcher ${range(runs.map((r) => r.launcher))} (goal <= ${launcherGoal} ms); ` +
                  `device after PLAY at once ${range(runs.map((r) => r.device))} (goal <= ${deviceGoal} ms); ` +
                  `${range(runs.map((r) => r.requests), " requests")} (goal <= 10), ` +
                  `${range(runs.map((r) => r.bytes / 1000), " kB", 1)}`);
    }
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
