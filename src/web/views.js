// The two ways the page shows the device: the whole device at a size, or the screen alone with
// the front panel's controls around it, cut from the device's own picture and sized for thumbs.
// A view is a list of pieces, each a box of the device picture (1x pixels) and the box on the
// canvas (CSS pixels) it is drawn to; points go back through the same pieces, so that the mouse
// and touches reach the device's own points in either view.
"use strict";

const KbViews = (() => {
  const WIDTH = 329, HEIGHT = 580;
  // The liquid-crystal area, and the screen's black glass around it.
  const LCD = { x: 72, y: 136, w: 185, h: 105 };
  const GLASS = { x: 69, y: 133, w: 191, h: 111 };
  // The copper line the device draws around its glass.
  const RIM = "#a38b6f";
  // The front panel's dark plastic, behind the controls.
  const PANEL = "#36353b";
  // The controls with their printed names, as the screen view shows them.
  const CUTS = {
    pad: { x: 46, y: 438, w: 74, h: 70 },
    hit: { x: 222, y: 470, w: 49, h: 52 },
    gamea: { x: 169, y: 435, w: 30, h: 25 },
    gameb: { x: 199, y: 435, w: 30, h: 25 },
    time: { x: 229, y: 435, w: 30, h: 25 },
    acl: { x: 156, y: 472, w: 38, h: 20 },
  };
  const ROW = ["gamea", "gameb", "time", "acl"];
  const rowWidth = ROW.reduce((sum, name) => sum + CUTS[name].w, 0);
  // The tool buttons' square (the full-screen and view buttons), the least a finger hits well.
  const TOOL = 44;
  const GAP = 12;

  const contains = (b, x, y) => x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
  const scaled = (src, x, y, s) => ({ x, y, w: src.w * s, h: src.h * s });

  function view(name, width, height, pieces, extra = {}) {
    return { name, width, height, pieces, rims: [], background: null, tools: null, ...extra };
  }

  // The whole device at `size` CSS pixels a device pixel.
  function deviceView(size) {
    const box = { x: 0, y: 0, w: WIDTH * size, h: HEIGHT * size };
    return view("device", box.w, box.h, [{ name: "device", src: { x: 0, y: 0, w: WIDTH, h: HEIGHT }, dst: box }]);
  }

  // Portrait: the tools on top, the screen across the width, the four buttons in a row, and the
  // pad and HIT at the bottom where the thumbs are.
  function portrait(width, height, margin) {
    const top = margin + TOOL + margin;
    const s = Math.min((width - 2 * margin) / GLASS.w, (height * 0.45) / GLASS.h);
    const glass = scaled(GLASS, (width - GLASS.w * s) / 2, top, s);
    const below = glass.y + glass.h + GAP;
    const c = Math.min((width - 2 * margin - 3 * GAP) / rowWidth,
                       (height - margin - below - GAP) / (CUTS.gamea.h + CUTS.pad.h), 4);
    const padY = height - margin - CUTS.pad.h * c;
    const pieces = [{ name: "screen", src: GLASS, dst: glass },
                    { name: "pad", src: CUTS.pad, dst: scaled(CUTS.pad, margin, padY, c) },
                    { name: "hit", src: CUTS.hit,
                      dst: scaled(CUTS.hit, width - margin - CUTS.hit.w * c, padY + ((CUTS.pad.h - CUTS.hit.h) * c) / 2, c) }];
    const rowY = below + (padY - below - CUTS.gamea.h * c) / 2;
    const spare = (width - 2 * margin - rowWidth * c) / (ROW.length + 1);
    let x = margin + spare;
    for (const name of ROW) {
      pieces.push({ name, src: CUTS[name], dst: scaled(CUTS[name], x, rowY + ((CUTS.gamea.h - CUTS[name].h) * c) / 2, c) });
      x += CUTS[name].w * c + spare;
    }
    return { pieces, tools: { right: margin, top: margin } };
  }

  // Landscape: the pad on the left, the screen in the middle with the four buttons below it,
  // HIT on the right, the tools in the corner above it.
  function landscape(width, height, margin) {
    const c = Math.min(4, height / 140, width / 300);
    // The room between the pad and HIT, which are not as wide as each other.
    const left = margin + CUTS.pad.w * c + GAP, between = width - margin - CUTS.hit.w * c - GAP - left;
    const s = Math.min((height - 2 * margin - GAP - CUTS.gamea.h * c) / GLASS.h, between / GLASS.w);
    const block = GLASS.h * s + GAP + CUTS.gamea.h * c;
    const glass = scaled(GLASS, left + (between - GLASS.w * s) / 2, (height - block) / 2, s);
    const pieces = [{ name: "screen", src: GLASS, dst: glass },
                    { name: "pad", src: CUTS.pad, dst: scaled(CUTS.pad, margin, (height - CUTS.pad.h * c) / 2, c) },
                    { name: "hit", src: CUTS.hit,
                      dst: scaled(CUTS.hit, width - margin - CUTS.hit.w * c, (height - CUTS.hit.h * c) / 2, c) }];
    const rowY = glass.y + glass.h + GAP;
    const spare = Math.min(GAP * 2, (glass.w - rowWidth * c) / (ROW.length - 1));
    let x = glass.x + glass.w / 2 - (rowWidth * c + spare * (ROW.length - 1)) / 2;
    for (const name of ROW) {
      pieces.push({ name, src: CUTS[name], dst: scaled(CUTS[name], x, rowY + ((CUTS.gamea.h - CUTS[name].h) * c) / 2, c) });
      x += CUTS[name].w * c + spare;
    }
    return { pieces, tools: { right: margin, top: margin } };
  }

  // The screen alone, as large as the room allows, with the controls around it.
  function screenView(width, height) {
    const margin = Math.max(4, Math.round(Math.min(width, height) * 0.02));
    const { pieces, tools } = height >= width ? portrait(width, height, margin) : landscape(width, height, margin);
    return view("screen", width, height, pieces, { rims: [pieces[0].dst], rim: RIM, background: PANEL, tools });
  }

  // The device point under a point of the canvas (CSS pixels from its top-left), or null where
  // the view shows nothing of the device.
  function toDevice(v, x, y) {
    for (const { src, dst } of v.pieces)
      if (contains(dst, x, y))
        return [Math.floor(src.x + ((x - dst.x) * src.w) / dst.w), Math.floor(src.y + ((y - dst.y) * src.h) / dst.h)];
    return null;
  }

  // A box of the device on the canvas, through the piece that shows its top-left corner; null
  // when the view does not show it.
  function onCanvas(v, box) {
    for (const { src, dst } of v.pieces) {
      if (!contains(src, box.x, box.y)) continue;
      const s = dst.w / src.w;
      return { x: dst.x + (box.x - src.x) * s, y: dst.y + (box.y - src.y) * s, w: box.w * s, h: box.h * s };
    }
    return null;
  }

  // The view's own piece for a control, if it gives it one: then the whole piece is its to touch.
  const pieceOf = (v, name) => v.pieces.find((p) => p.name === name) || null;

  // The launcher's window, whole in any viewport: smaller where it does not fit, and larger on a
  // touch screen, up to twice, for the fingers.
  function fitLauncher(element, coarse) {
    element.style.scale = "";
    const margin = 8;
    const w = element.offsetWidth, h = element.offsetHeight;
    if (!w || !h) return;
    const s = Math.min(coarse ? 2 : 1, (innerWidth - 2 * margin) / w, (innerHeight - 2 * margin) / h);
    element.style.scale = s === 1 ? "" : String(s);
  }

  return { WIDTH, HEIGHT, LCD, deviceView, screenView, toDevice, onCanvas, pieceOf, fitLauncher };
})();
