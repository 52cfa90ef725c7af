// What the browser tests share: a static server of the site on a free port of the loopback, and
// headless Chromium driven over the DevTools protocol.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const site = process.env.KB_SITE || path.resolve(__dirname, "../../build/web/site");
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

// The page loaded and ready; `messages` collects its console.
async function open(b, url, { viewport = { width: 800, height: 700 }, messages = [] } = {}) {
  const page = await b.newPage();
  page.on("console", (m) => messages.push(m.text()));
  page.on("pageerror", (e) => messages.push(`pageerror: ${e.message}`));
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

module.exports = { site, serve, browser, open, at, play };
