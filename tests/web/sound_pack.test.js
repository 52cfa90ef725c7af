// The sound pack's coder on the samples that push it to its edges: every folder packed and
// unpacked gives its files back byte for byte.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pack } = require("../../tools/web-sounds/pack_sounds.js");
const { decode } = require("../../src/web/sound_pack.js");

function wav(samples, { extra = Buffer.alloc(0), oddByte = false } = {}) {
  const data = Buffer.alloc(2 * samples.length + (oddByte ? 1 : 0));
  samples.forEach((v, i) => data.writeInt16LE(v, 2 * i));
  const fmt = Buffer.alloc(16);
  fmt.writeUInt16LE(1, 0); // PCM
  fmt.writeUInt16LE(1, 2);
  fmt.writeUInt32LE(22050, 4);
  fmt.writeUInt32LE(44100, 8);
  fmt.writeUInt16LE(2, 12);
  fmt.writeUInt16LE(16, 14);
  const chunk = (id, body) => {
    const head = Buffer.alloc(8);
    head.write(id, 0, "latin1");
    head.writeUInt32LE(body.length, 4);
    return Buffer.concat([head, body, body.length % 2 ? Buffer.alloc(1) : Buffer.alloc(0)]);
  };
  const body = Buffer.concat([Buffer.from("WAVE"), chunk("fmt ", fmt), chunk("data", data), extra]);
  return Buffer.concat([Buffer.from("RIFF"), Buffer.from(Uint32Array.of(body.length).buffer), body]);
}

const range = (n, f) => Array.from({ length: n }, (_, i) => f(i));
let seed = 7;
const noise = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31), (seed >> 8) % 65536) - 32768;

const folders = {
  "silence, and a file with no samples": { "a.wav": wav(range(5000, () => 0)), "b.wav": wav([]) },
  "full-scale swings every sample, that no predictor follows": {
    "a.wav": wav(range(9000, (i) => (i % 2 ? 32767 : -32768))),
    "b.wav": wav(range(3000, (i) => (i % 3 ? -32768 : 32767))),
  },
  "white noise across the whole range": { "a.wav": wav(range(10000, noise)) },
  "tones that the high orders predict, cut at no block boundary": {
    "a.wav": wav(range(12345, (i) => Math.round(20000 * Math.sin(i / 7) + 9000 * Math.sin(i / 2.3)))),
    "b.wav": wav(range(3, (i) => 1000 * i)),
  },
  "a tail after the samples, an odd data byte, and a file that is no WAV": {
    "a.wav": wav(range(700, (i) => (i * 37) % 4000), { extra: Buffer.from("LISTxxxx") }),
    "b.wav": wav(range(200, (i) => i), { oddByte: true }),
    "readme.txt": Buffer.from("not a sound\n"),
  },
};

for (const [what, files] of Object.entries(folders)) {
  test(`the sound pack gives back every file byte for byte: ${what}`, () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kb-sounds-"));
    try {
      for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
      const unpacked = decode(new Uint8Array(pack(folder)));
      assert.deepEqual(unpacked.map((f) => f.name), Object.keys(files).sort());
      for (const f of unpacked) assert.ok(Buffer.from(f.bytes).equals(files[f.name]), f.name);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
}

test("a sound pack cut short is refused, not read past its end", () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kb-sounds-"));
  try {
    fs.writeFileSync(path.join(folder, "a.wav"), wav(range(4000, noise)));
    const whole = new Uint8Array(pack(folder));
    for (const cut of [10, whole.length >> 1, whole.length - 1]) assert.throws(() => decode(whole.subarray(0, cut)), /cut short/);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
