// Where a finger lands, in either view: every control takes at least a square a finger hits
// (the pictures stay as they are), a touch within several controls' reach goes to the nearest,
// and a touch near a control but in no one's reach does nothing, so that a long press there
// (which opens the menu) is never a slip off a control in the middle of a game.
"use strict";

const KbTouch = (() => {
  // The least a control takes each way, in CSS pixels: the guidelines' finger.
  const REACH = 44;
  // A long press opens the menu only this far from every control.
  const CLEAR = 24;
  // The movement pad with its two arrows either side; its middle divides left from right.
  const PAD = { x: 50, y: 442, w: 66, h: 63, middle: 83 };

  function grown(box, least) {
    const w = Math.max(box.w, least), h = Math.max(box.h, least);
    return { x: box.x - (w - box.w) / 2, y: box.y - (h - box.h) / 2, w, h };
  }

  function distance(box, x, y) {
    const dx = Math.max(box.x - x, 0, x - (box.x + box.w));
    const dy = Math.max(box.y - y, 0, y - (box.y + box.h));
    return Math.hypot(dx, dy);
  }

  // The controls' pictures and touch areas on the canvas of `view`: each control the view
  // shows, with the piece the view gives it, or else its picture, grown to the least a finger
  // takes. `controls` are {name, box} in device pixels.
  function areas(view, controls) {
    const out = [];
    for (const { name, box } of controls) {
      const picture = KbViews.onCanvas(view, box);
      if (!picture) continue;
      const piece = KbViews.pieceOf(view, name);
      out.push({ name, picture, area: grown(piece ? piece.dst : picture, REACH) });
    }
    return out;
  }

  // What a touch at (x, y) of the canvas reaches: the control (of those whose area holds the
  // point, the one whose picture is nearest), and whether it is clear of every control, where a
  // long press opens the menu.
  function find(list, x, y) {
    let target = null, nearest = Infinity, clear = true;
    for (const control of list) {
      const d = distance(control.picture, x, y);
      if (d < CLEAR) clear = false;
      if (d < nearest && distance(control.area, x, y) === 0) {
        nearest = d;
        target = control;
      }
    }
    return { target, clear: clear && !target };
  }

  // The pad's middle on the canvas: a finger left of it holds the left arrow, right of it the
  // right one, and one that slides across it rocks the pad over.
  function padMiddle(view) {
    const box = KbViews.onCanvas(view, { x: PAD.middle, y: PAD.y, w: 1, h: 1 });
    return box ? box.x : null;
  }

  return { REACH, CLEAR, PAD, areas, find, padMiddle };
})();
