// The device's 1x picture on the canvas at any size, sharp: each piece of a view is scaled by
// nearest neighbour to the whole multiple at or above its size in device pixels, then reduced
// smoothly to that size; at a whole multiple that is the picture's own pixels, each a square.
// The multiple is kept per piece, so that a change repaints only the pixels it touches. A piece
// shown at 1x device pixels (the device on an ordinary monitor) takes the device's frame as it
// is, with no copy between.
// The liquid-crystal area has a small canvas of its own over the large one, and the changes
// within it are drawn there alone: a canvas the browser shows holds a copy of what it showed
// last, and a change copies the whole canvas it is drawn on, so the game's changes, all on its
// screen, cost a copy of the screen and not of the device.
"use strict";

const KbDrawing = (target, lcd) => {
  // Where a piece is drawn: the canvas, and its top-left corner on the device's canvas.
  const whole = { context: target.getContext("2d"), x: 0, y: 0 };
  const small = { context: lcd.getContext("2d"), x: 0, y: 0, piece: null, src: null };
  let view = null, ratio = 1, pieces = [];
  // The device's frame (ImageData), and a 1x canvas of it for the pieces that scale it.
  let frame = null, needsPicture = false;
  const picture = document.createElement("canvas");
  picture.width = KbViews.WIDTH;
  picture.height = KbViews.HEIGHT;
  const pictureContext = picture.getContext("2d");

  // A piece on the canvas in device pixels, and how it is reached from the 1x picture.
  function prepare({ src, dst }) {
    const x = Math.round(dst.x * ratio), y = Math.round(dst.y * ratio);
    const w = Math.round((dst.x + dst.w) * ratio) - x, h = Math.round((dst.y + dst.h) * ratio) - y;
    const scale = w / src.w;
    const whole = Math.abs(scale - Math.round(scale)) < 1e-6 && h === src.h * Math.round(scale);
    const piece = { src, x, y, w, h, scale, whole, multiple: Math.max(1, Math.ceil(scale - 1e-6)), larger: null,
                    asIs: whole && Math.round(scale) === 1 };
    if (!whole) {
      piece.larger = document.createElement("canvas");
      piece.larger.width = src.w * piece.multiple;
      piece.larger.height = src.h * piece.multiple;
      piece.largerContext = piece.larger.getContext("2d");
      piece.largerContext.imageSmoothingEnabled = false;
    }
    return piece;
  }

  // The view, at `ratio` device pixels a CSS pixel: the canvas sized to it and drawn whole
  // from the device's frame.
  function show(v, r, from) {
    view = v;
    ratio = r;
    target.width = Math.round(v.width * r);
    target.height = Math.round(v.height * r);
    target.style.width = `${target.width / r}px`;
    target.style.height = `${target.height / r}px`;
    pieces = v.pieces.map(prepare);
    needsPicture = pieces.some((p) => !p.asIs);
    placeSmall();
    const context = whole.context;
    context.clearRect(0, 0, target.width, target.height);
    if (v.background) {
      context.fillStyle = v.background;
      context.fillRect(0, 0, target.width, target.height);
    }
    // The copper line around a piece, a CSS pixel and a half wide.
    context.fillStyle = v.rim;
    for (const rim of v.rims) {
      const b = Math.max(1, Math.round(ratio * 1.5));
      context.fillRect(Math.round(rim.x * r) - b, Math.round(rim.y * r) - b,
                       Math.round(rim.w * r) + 2 * b, Math.round(rim.h * r) + 2 * b);
    }
    paint(from, 0, 0, KbViews.WIDTH, KbViews.HEIGHT);
  }

  // The small canvas over the piece that shows the liquid-crystal area: the device pixels it
  // takes (the area and one pixel round, which a smooth reduction blends into it), on the canvas
  // pixels they are drawn to. The page places it over the large canvas at `small.x, small.y`.
  function placeSmall() {
    const area = KbViews.LCD;
    const piece = pieces.find(({ src }) => area.x >= src.x && area.y >= src.y && area.x + area.w <= src.x + src.w &&
                                            area.y + area.h <= src.y + src.h);
    small.piece = piece || null;
    lcd.hidden = !piece;
    if (!piece) return;
    const { src } = piece;
    const from = { x: Math.max(src.x, area.x - 1), y: Math.max(src.y, area.y - 1) };
    const to = { x: Math.min(src.x + src.w, area.x + area.w + 1), y: Math.min(src.y + src.h, area.y + area.h + 1) };
    small.src = { x: from.x, y: from.y, w: to.x - from.x, h: to.y - from.y };
    const s = piece.w / src.w;
    small.x = Math.max(piece.x, Math.floor(piece.x + (from.x - src.x) * s));
    small.y = Math.max(piece.y, Math.floor(piece.y + (from.y - src.y) * s));
    lcd.width = Math.min(piece.x + piece.w, Math.ceil(piece.x + (to.x - src.x) * s)) - small.x;
    lcd.height = Math.min(piece.y + piece.h, Math.ceil(piece.y + (to.y - src.y) * s)) - small.y;
    lcd.style.left = `${small.x / ratio}px`;
    lcd.style.top = `${small.y / ratio}px`;
    lcd.style.width = `${lcd.width / ratio}px`;
    lcd.style.height = `${lcd.height / ratio}px`;
  }

  const meets = (a, x, y, w, h) => x < a.x + a.w && a.x < x + w && y < a.y + a.h && a.y < y + h;
  const within = (a, x, y, w, h) => x >= a.x && y >= a.y && x + w <= a.x + a.w && y + h <= a.y + a.h;

  // What changed of the device's frame, in its pixels, painted again wherever the view shows it:
  // on the small canvas where it shows it (or a neighbour it blends in), and on the large one
  // unless the small one covers it all.
  function paint(from, x, y, w, h) {
    frame = from;
    if (!view) return;
    if (needsPicture) pictureContext.putImageData(frame, 0, 0, x, y, w, h);
    // A change within the area reaches no canvas pixel beyond the small canvas, even blended.
    const covered = small.piece && within(KbViews.LCD, x, y, w, h);
    for (const piece of pieces) {
      const { src } = piece;
      const left = Math.max(x, src.x), top = Math.max(y, src.y);
      const right = Math.min(x + w, src.x + src.w), bottom = Math.min(y + h, src.y + src.h);
      if (right <= left || bottom <= top) continue;
      const box = [left - src.x, top - src.y, right - left, bottom - top];
      if (piece !== small.piece || !covered) paintPiece(whole, piece, ...box);
      if (piece === small.piece && meets(small.src, left - 1, top - 1, right - left + 2, bottom - top + 2))
        paintPiece(small, piece, ...box);
    }
  }

  // A box of a piece (in its own 1x pixels) painted again on a canvas.
  function paintPiece(on, piece, bx, by, bw, bh) {
    const { src, scale } = piece;
    const { context } = on;
    const px = piece.x - on.x, py = piece.y - on.y;
    if (piece.asIs) {
      context.putImageData(frame, px - src.x, py - src.y, src.x + bx, src.y + by, bw, bh);
      return;
    }
    if (piece.whole) {
      const dx = px + bx * scale, dy = py + by * scale;
      context.imageSmoothingEnabled = false;
      context.clearRect(dx, dy, bw * scale, bh * scale);
      context.drawImage(picture, src.x + bx, src.y + by, bw, bh, dx, dy, bw * scale, bh * scale);
      return;
    }
    const m = piece.multiple;
    piece.largerContext.clearRect(bx * m, by * m, bw * m, bh * m);
    piece.largerContext.drawImage(picture, src.x + bx, src.y + by, bw, bh, bx * m, by * m, bw * m, bh * m);
    // The smooth reduction reads the neighbours of each pixel: one more all round is repainted.
    const left = Math.max(px, Math.floor(px + (bx - 1) * scale));
    const top = Math.max(py, Math.floor(py + (by - 1) * scale));
    const right = Math.min(px + piece.w, Math.ceil(px + (bx + bw + 1) * scale));
    const bottom = Math.min(py + piece.h, Math.ceil(py + (by + bh + 1) * scale));
    context.save();
    context.beginPath();
    context.rect(left, top, right - left, bottom - top);
    context.clip();
    context.clearRect(left, top, right - left, bottom - top);
    if (view.background) {
      context.fillStyle = view.background;
      context.fillRect(left, top, right - left, bottom - top);
    }
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "medium";
    context.drawImage(piece.larger, px, py, piece.w, piece.h);
    context.restore();
  }

  // A box of the canvas as it is shown, the small canvas over the large.
  function shown(x, y, w, h) {
    const part = document.createElement("canvas");
    part.width = w;
    part.height = h;
    const context = part.getContext("2d");
    context.drawImage(target, x, y, w, h, 0, 0, w, h);
    if (small.piece) {
      context.clearRect(small.x - x, small.y - y, lcd.width, lcd.height);
      context.drawImage(lcd, small.x - x, small.y - y);
    }
    return part;
  }

  const placed = () => pieces.map(({ src, x, y, w, h, multiple }) => ({ src, x, y, w, h, multiple }));
  return { show, paint, shown, pieces: placed };
};
