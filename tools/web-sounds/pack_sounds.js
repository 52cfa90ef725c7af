#!/usr/bin/env node
// Writes the page's sound pack (src/web/sound_pack.js reads it) from a sound folder: every file
// of it, whole. Of a WAV file whose samples are 16-bit PCM, the samples go into the planes; of
// any other file, all of it is its head.
// usage: node pack_sounds.js SOUND_DIR FILE
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { MAGIC } = require("../../src/web/sound_pack.js");

// Where a 16-bit PCM WAV file's samples lie: [start, end) of the data chunk, or null.
function samplesOf(b) {
  if (b.length < 12 || b.toString("latin1", 0, 4) !== "RIFF" || b.toString("latin1", 8, 12) !== "WAVE") return null;
  let pcm16 = false;
  for (let at = 12; at + 8 <= b.length;) {
    const id = b.toString("latin1", at, at + 4), size = b.readUInt32LE(at + 4), body = at + 8;
    if (body + size > b.length) return null;
    if (id === "fmt " && size >= 16) pcm16 = b.readUInt16LE(body) === 1 && b.readUInt16LE(body + 14) === 16;
    if (id === "data") return pcm16 ? [body, body + size - (size % 2)] : null;
    at = body + size + (size % 2);
  }
  return null;
}

function pack(folder) {
  const names = fs.readdirSync(folder).filter((n) => fs.statSync(path.join(folder, n)).isFile()).sort();
  const files = names.map((name) => {
    const bytes = fs.readFileSync(path.join(folder, name));
    const [start, end] = samplesOf(bytes) || [bytes.length, bytes.length];
    return { name, bytes, start, end };
  });
  const u32 = (v) => { const b = Buffer.alloc(4); b.writeUInt32LE(v); return b; };
  const u16 = (v) => { const b = Buffer.alloc(2); b.writeUInt16LE(v); return b; };
  const parts = [Buffer.from(MAGIC, "latin1"), u32(files.length)];
  for (const f of files) {
    const name = Buffer.from(f.name, "utf8");
    parts.push(u16(name.length), name, u32(f.start), u32((f.end - f.start) / 2), u32(f.bytes.length - f.end));
  }
  for (const f of files) parts.push(f.bytes.subarray(0, f.start));
  const deltas = files.map((f) => {
    const d = new Uint16Array((f.end - f.start) / 2);
    let previous = 0;
    for (let s = 0; s < d.length; ++s) {
      const v = f.bytes.readUInt16LE(f.start + 2 * s);
      d[s] = (v - previous) & 0xffff;
      previous = v;
    }
    return d;
  });
  for (const plane of [(v) => v & 0xff, (v) => v >> 8]) for (const d of deltas) parts.push(Buffer.from(Uint8Array.from(d, plane)));
  for (const f of files) parts.push(f.bytes.subarray(f.end));
  return Buffer.concat(parts);
}

if (process.argv.length !== 4) {
  console.error("usage: pack_sounds.js SOUND_DIR FILE");
  process.exit(2);
}
fs.writeFileSync(process.argv[3], pack(process.argv[2]));
