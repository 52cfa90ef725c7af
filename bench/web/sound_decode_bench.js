#!/usr/bin/env node
// How long the page takes to unpack the sound pack, in headless Chromium at full speed and with
// the CPU held back four and six times (DevTools' throttling, the phone-like settings): the time
// it takes from the bytes' arrival to the device.
// usage: node bench/web/sound_decode_bench.js [SITE] [ROUNDS]   (5 rounds by default)
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { browser } = require("../../tests/web/support");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const rounds = Number(process.argv[3] ?? 5);
const decoder = fs.readFileSync(path.join(root, "src/web/sound_pack.js"), "utf8");
const pack = zlib.gunzipSync(fs.readFileSync(path.join(site, "sounds.bin.gz")));

(async () => {
  const chromium = await browser();
  try {
    const page = await chromium.newPage();
    const cdp = await page.createCDPSession();
    await page.evaluate(`var Module = {}; ${decoder}`);
    await page.evaluate((b64) => {
      window.kbPack = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    }, pack.toString("base64"));
    for (const rate of [1, 4, 6]) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate });
      const times = [];
      for (let r = 0; r < rounds; ++r) {
        times.push(await page.evaluate(() => {
          const start = performance.now();
          Module.kbSoundPack.decode(window.kbPack);
          return performance.now() - start;
        }));
      }
      times.sort((a, b) => a - b);
      const ms = (v) => v.toFixed(0);
      console.log(`CPU ÷${rate}: ${pack.length} bytes unpacked in ${ms(times[times.length >> 1])} ms ` +
                  `(${ms(times[0])}-${ms(times[times.length - 1])}) over ${rounds} rounds`);
    }
  } finally {
    await chromium.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
