// The device's 1x picture on the canvas at any size, sharp: each piece of a view is scaled by
// nearest neighbour to the whole multiple at or above its size in device pixels, then reduced
// smoothly to that size; at a whole multiple that is the picture's own pixels, each a square.
// The multiple is kept per piece, so that a change repaints only the pixels it touches. A piece
// shown at 1x device pixels (the device on an ordinary monitor) takes the device's frame as it
// is, with no copy between.
"use strict";

const KbDrawing = (target) => {
  const context = target.getContext("2d");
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

  // What changed of the device's frame, in its pixels, painted again wherever the view shows it.
  function paint(from, x, y, w, h) {
    frame = from;
    if (!view) return;
    if (needsPicture) pictureContext.putImageData(frame, 0, 0, x, y, w, h);
    for (const piece of pieces) {
      const { src } = piece;
      const left = Math.max(x, src.x), top = Math.max(y, src.y);
      const right = Math.min(x + w, src.x + src.w), bottom = Math.min(y + h, src.y + src.h);
      if (right > left && bottom > top) paintPiece(piece, left - src.x, top - src.y, right - left, bottom - top);
    }
  }

  // A box of a piece (in its own 1x pixels) painted again.
  function paintPiece(piece, bx, by, bw, bh) {
    const { src, scale } = piece;
    if (piece.asIs) {
      context.putImageData(frame, piece.x - src.x, piece.y - src.y, src.x + bx, src.y + by, bw, bh);
      return;
    }
    if (piece.whole) {
      const dx = piece.x + bx * scale, dy = piece.y + by * scale;
      context.imageSmoothingEnabled = false;
      context.clearRect(dx, dy, bw * scale, bh * scale);
      context.drawImage(picture, src.x + bx, src.y + by, bw, bh, dx, dy, bw * scale, bh * scale);
      return;
    }
    const m = piece.multiple;
    piece.largerContext.clearRect(bx * m, by * m, bw * m, bh * m);
    piece.largerContext.drawImage(picture, src.x + bx, src.y + by, bw, bh, bx * m, by * m, bw * m, bh * m);
    // The smooth reduction reads the neighbours of each pixel: one more all round is repainted.
    const left = Math.max(piece.x, Math.floor(piece.x + (bx - 1) * scale));
    const top = Math.max(piece.y, Math.floor(piece.y + (by - 1) * scale));
    const right = Math.min(piece.x + piece.w, Math.ceil(piece.x + (bx + bw + 1) * scale));
    const bottom = Math.min(piece.y + piece.h, Math.ceil(piece.y + (by + bh + 1) * scale));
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
    context.drawImage(piece.larger, piece.x, piece.y, piece.w, piece.h);
    context.restore();
  }

  const placed = () => pieces.map(({ src, x, y, w, h, multiple }) => ({ src, x, y, w, h, multiple }));
  return { show, paint, pieces: placed };
};
