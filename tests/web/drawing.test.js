// The picture on the canvas at every size: at whole multiples of the device's pixels the
// native simulator's shot, each pixel a square; between them, the shot scaled by nearest
// neighbour to the whole multiple above, then reduced smoothly, held against ImageMagick's
// reference of that method; and in the screen view the screen's own pixels, scaled the same way.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { onSite, play, simulate, click } = require("./support");

const site = onSite();
const noSound = "(no sound)";
// A game under way: the dog moved, a stroke made.
const game = [
  ["autorepeat 500 33", async () => {}],
  ["clock 10:00:00.000", (p) => p.evaluate(() => kbTest.clock(10, 0, 0, 0))],
  ["mouse down gamea\nmouse up gamea", (p) => click(p, "gamea")],
  ["wait 7000", (p) => p.evaluate(() => kbTest.wait(7000))],
  ["key down left", (p) => p.keyboard.down("ArrowLeft")],
  ["wait 700", (p) => p.evaluate(() => kbTest.wait(700))],
  ["key up left", (p) => p.keyboard.up("ArrowLeft")],
  ["wait 1234", (p) => p.evaluate(() => kbTest.wait(1234))],
];

// The native shot after the game, as a PNG file, handed to `body`.
function withShot(body) {
  const { rgba } = simulate([`select ${noSound}`, "play", ...game.map(([line]) => line)].join("\n"));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "kb-draw-"));
  try {
    const shot = path.join(work, "shot.png");
    execFileSync("convert", ["-size", "329x580", "-depth", "8", "rgba:-", shot], { input: rgba });
    return body(shot);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}
const pixelsOf = (args, input) => execFileSync("convert", [...args, "-depth", "8", "rgba:-"], { input, maxBuffer: 1 << 28 });

// The canvas's box as RGBA, after the game.
async function canvasBox(page, box) {
  const png = await page.evaluate((b) => kbTest.canvasPng(b.x, b.y, b.w, b.h), box);
  return pixelsOf(["png:-"], Buffer.from(png.split(",")[1], "base64"));
}

// Where either is opaque: the number of pixels that differ, and the mean difference of a
// colour channel (0 to 255).
// A channel this far off (of 255) is a pixel seen to differ.
const FAR = 32;
// With `region` ({width, x, y, w, h} of images `width` wide), only there.
function compare(a, b, region = null) {
  assert.equal(a.length, b.length);
  let differ = 0, sum = 0, n = 0, far = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i + 3] === 0 && b[i + 3] === 0) continue;
    if (region) {
      const x = (i / 4) % region.width, y = Math.floor(i / 4 / region.width);
      if (x < region.x || y < region.y || x >= region.x + region.w || y >= region.y + region.h) continue;
    }
    let d = 0, most = 0;
    for (let c = 0; c < 4; ++c) {
      d += Math.abs(a[i + c] - b[i + c]);
      most = Math.max(most, Math.abs(a[i + c] - b[i + c]));
    }
    if (d) ++differ;
    if (most > FAR) ++far;
    sum += d / 4;
    ++n;
  }
  return { differ, mean: sum / n, far: far / n };
}

async function played(page) {
  await play(page, noSound);
  for (const [, act] of game) await act(page);
}

const keepSize = (size) => `localStorage.setItem("Orvane/KernoBrevo/Zoom", "${Number.isInteger(size) ? size : Math.round(size * 100)}")`;

// At whole multiples of the device pixels, whatever the CSS size and the device pixel ratio,
// every pixel of the shot is a square of them.
const whole = [
  ["2× on a monitor", { width: 800, height: 1200 }, "2"],
  ["1× at a device pixel ratio of 3", { width: 400, height: 700, deviceScaleFactor: 3 }, "1"],
  ["1.5× at a device pixel ratio of 2", { width: 600, height: 900, deviceScaleFactor: 2 }, "1.5"],
];
for (const [name, viewport, size] of whole) {
  test(`the canvas at ${name} is the shot scaled by whole pixels`, async () => {
    await site.onPage(`${site.server.url}?test`, { viewport, setup: keepSize(size) }, async (page) => {
      await played(page);
      const [piece] = await page.evaluate(() => kbTest.pieces());
      const multiple = Number(size) * (viewport.deviceScaleFactor || 1);
      assert.deepEqual([piece.w, piece.h], [329 * multiple, 580 * multiple]);
      const canvas = await canvasBox(page, piece);
      withShot((shot) => {
        const reference = pixelsOf([shot, "-filter", "point", "-resize", `${multiple * 100}%`]);
        assert.equal(compare(canvas, reference).differ, 0);
      });
    });
  });
}

// Between whole multiples the shot is scaled by nearest neighbour to the multiple above, then
// reduced smoothly. The reference is ImageMagick's of that method (a point resize to the
// multiple, then a triangle filter to the size): the canvas is within a small tolerance of it,
// a mean difference of a channel of at most 1.5 (of 255) where either is opaque, and at most
// 1.5 % of the screen's pixels a channel more than 32 off. A plain smooth resize of the shot
// (the blur this method avoids) fails that tolerance, as the test shows it would see.
const MEAN = 1.5, SEEN = 0.015;
const within = (d) => d.mean <= MEAN && d.far <= SEEN;
const sharp = (shot, multiple, w, h) => pixelsOf([shot, "-filter", "point", "-resize", `${multiple * 100}%`,
                                                  "-filter", "triangle", "-resize", `${w}x${h}!`]);
const blurred = (shot, w, h) => pixelsOf([shot, "-filter", "triangle", "-resize", `${w}x${h}!`]);
// The screen's pixel art, where sharp and blurred differ most, in an image of the device `width` wide.
function lcdOf(width) {
  const s = width / 329;
  return { width, x: Math.ceil(72 * s), y: Math.ceil(136 * s), w: Math.floor(185 * s), h: Math.floor(105 * s) };
}
for (const size of ["1.5", "2.75"]) {
  test(`the canvas at ${size}× is the shot made sharp at the whole multiple above, then reduced`, async () => {
    await site.onPage(`${site.server.url}?test`, { viewport: { width: 1200, height: 1800 }, setup: keepSize(size) }, async (page) => {
      await played(page);
      const [piece] = await page.evaluate(() => kbTest.pieces());
      assert.deepEqual([piece.w, piece.h, piece.multiple], [Math.round(329 * size), Math.round(580 * size), Math.ceil(size)]);
      const canvas = await canvasBox(page, piece);
      withShot((shot) => {
        const reference = sharp(shot, piece.multiple, piece.w, piece.h), blur = blurred(shot, piece.w, piece.h);
        const near = { mean: compare(canvas, reference).mean, far: compare(canvas, reference, lcdOf(piece.w)).far };
        const far = { mean: compare(canvas, blur).mean, far: compare(canvas, blur, lcdOf(piece.w)).far };
        assert.ok(within(near), `the sharp reference is off by ${JSON.stringify(near)}`);
        assert.ok(!within(far), `a plain smooth resize is off by only ${JSON.stringify(far)}`);
      });
    });
  });
}

// The screen view shows the screen's own pixels (its glass, with the liquid-crystal area in it),
// scaled as the device view scales them.
for (const [name, viewport] of [["390×844@3", { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true }],
                                ["844×340@3", { width: 844, height: 340, deviceScaleFactor: 3, hasTouch: true }]]) {
  test(`${name}: the screen view's screen is the shot's screen, scaled the same way`, async () => {
    await site.onPage(`${site.server.url}?test`, { viewport }, async (page) => {
      await played(page);
      assert.equal(await page.evaluate(() => kbTest.view()), "screen");
      const screen = (await page.evaluate(() => kbTest.pieces()))[0];
      const canvas = await canvasBox(page, screen);
      withShot((shot) => {
        const { x, y, w, h } = screen.src;
        const glass = execFileSync("convert", [shot, "-crop", `${w}x${h}+${x}+${y}`, "+repage", "png:-"]);
        const near = compare(canvas, pixelsOf(["png:-", "-filter", "point", "-resize", `${screen.multiple * 100}%`,
                                               "-filter", "triangle", "-resize", `${screen.w}x${screen.h}!`], glass));
        assert.ok(within(near), `the screen is off by ${JSON.stringify(near)}`);
      });
    });
  });
}

// The game's changes are drawn on the screen's own canvas over the device's: after a game, what
// the page shows is, pixel for pixel, the view drawn whole afresh (a resize draws it so), and
// the screen's canvas lies over the very canvas pixels it stands for.
const views = [
  ["1× on a monitor", { width: 800, height: 700 }, null],
  ["2× on a monitor", { width: 800, height: 1200 }, "2"],
  ["1.5× at a device pixel ratio of 2", { width: 600, height: 900, deviceScaleFactor: 2 }, "1.5"],
  ["2.75× on a monitor", { width: 1200, height: 1800 }, "2.75"],
  ["the screen view at 390×844@3", { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true }, null],
  ["the screen view at 844×340@3", { width: 844, height: 340, deviceScaleFactor: 3, hasTouch: true }, null],
];
for (const [name, viewport, size] of views) {
  test(`${name}: the changes drawn on the screen's canvas are the view drawn whole`, async () => {
    await site.onPage(`${site.server.url}?test`, { viewport, ...(size ? { setup: keepSize(size) } : {}) }, async (page) => {
      await played(page);
      const shown = () => page.evaluate(() => {
        const c = document.getElementById("device");
        return kbTest.canvasRgba(0, 0, c.width, c.height);
      });
      const changed = await shown();
      await page.evaluate(() => dispatchEvent(new Event("resize")));
      const afresh = await shown();
      assert.equal(changed.length, afresh.length);
      assert.equal(compare(changed, afresh).differ, 0);
      const place = await page.evaluate(() => {
        const device = document.getElementById("device").getBoundingClientRect();
        const lcd = document.getElementById("lcd"), box = lcd.getBoundingClientRect(), r = devicePixelRatio;
        return { hidden: lcd.hidden, x: (box.x - device.x) * r, y: (box.y - device.y) * r, w: box.width * r, h: box.height * r,
                 width: lcd.width, height: lcd.height, point: kbTest.point(72, 136), origin: [device.x, device.y] };
      });
      assert.equal(place.hidden, false);
      assert.deepEqual([place.w, place.h].map(Math.round), [place.width, place.height]);
      // The area's top-left device pixel, on the page, lies within the screen's canvas.
      const [px, py] = place.point;
      const r = viewport.deviceScaleFactor || 1;
      const inside = (px - place.origin[0]) * r, insideY = (py - place.origin[1]) * r;
      assert.ok(inside >= place.x && inside < place.x + place.w && insideY >= place.y && insideY < place.y + place.h,
                JSON.stringify(place));
    });
  });
}
