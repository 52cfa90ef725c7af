#!/usr/bin/env node
// Writes the page's sound pack (src/web/sound_pack.js reads it) from a sound folder: every file
// of it, whole. Of a WAV file whose samples are 16-bit PCM, the samples are coded; of any other
// file, all of it is its head. Every choice the format leaves (a file's block size, a block's
// predictor and partitions, a partition's parameter) is made by counting the bits it costs.
// usage: node pack_sounds.js SOUND_DIR FILE
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { MAGIC, predict, format: F } = require("../../src/web/sound_pack.js");

const BLOCK_SIZES = [1024, 2048, 4096, 8192];
const LPC_ORDERS = [2, 4, 8, 12, 16, 24, 32, 48, 64, 96, 128];
const PRECISIONS = [13, 15];
const MAX_RICE = F.MAX_RICE;
const FINEST_PARTITION = 1 << 4; // no partition is smaller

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

class BitWriter {
  constructor() {
    this.bytes = [];
    this.current = 0;
    this.used = 0;
  }
  bits(n, value) {
    for (let i = n - 1; i >= 0; --i) this.bit(Math.floor(value / 2 ** i) % 2);
  }
  bit(b) {
    this.current = (this.current << 1) | b;
    if (++this.used === 8) {
      this.bytes.push(this.current);
      this.current = this.used = 0;
    }
  }
  unary(zeros) {
    for (let i = 0; i < zeros; ++i) this.bit(0);
    this.bit(1);
  }
  finish() {
    if (this.used) this.bytes.push(this.current << (8 - this.used));
    return Buffer.from(this.bytes);
  }
}

const zigzag = (r) => (r < 0 ? -2 * r - 1 : 2 * r);

// Linear prediction coefficients of every order up to `order` (Levinson-Durbin on the block's
// windowed autocorrelation), or null where the block is silent.
function lpcCoefficients(x, order) {
  const n = x.length, w = new Float64Array(n);
  for (let i = 0; i < n; ++i) w[i] = x[i] * (0.5 - 0.5 * Math.cos((2 * Math.PI * (i + 0.5)) / n));
  const r = new Float64Array(order + 1);
  for (let lag = 0; lag <= order; ++lag) {
    let sum = 0;
    for (let i = lag; i < n; ++i) sum += w[i] * w[i - lag];
    r[lag] = sum;
  }
  if (r[0] === 0) return null;
  const all = [];
  let a = [], error = r[0];
  for (let m = 1; m <= order; ++m) {
    let acc = r[m];
    for (let j = 1; j < m; ++j) acc -= a[j - 1] * r[m - j];
    const k = acc / error;
    const next = a.map((c, j) => c - k * a[m - 2 - j]);
    next.push(k);
    a = next;
    error *= 1 - k * k;
    all[m] = a.slice();
    if (error <= 0) break;
  }
  return all;
}

function quantise(a, precision) {
  const top = Math.max(...a.map(Math.abs));
  if (!(top > 0)) return null;
  const limit = 2 ** (precision - 1) - 1;
  let shift = Math.min(2 ** F.SHIFT_BITS - 1, precision - 1 - Math.max(0, Math.ceil(Math.log2(top + 1e-9))));
  if (shift < 0) return null;
  const q = a.map((c) => Math.max(-limit - 1, Math.min(limit, Math.round(c * 2 ** shift))));
  return { coefficients: q, shift, precision };
}

// The cheapest Rice coding of a block's residuals: its partition order, each partition's
// parameter, and the bits in all.
function riceChoice(u, blockSize) {
  const finest = Math.ceil(u.length / FINEST_PARTITION);
  const costs = [];
  for (let p = 0; p < finest; ++p) {
    const c = new Float64Array(MAX_RICE + 2);
    let allZero = true;
    for (let i = p * FINEST_PARTITION; i < Math.min(u.length, (p + 1) * FINEST_PARTITION); ++i) {
      if (u[i]) allZero = false;
      for (let k = 0, v = u[i]; k <= MAX_RICE; ++k, v >>>= 1) c[k] += v + 1 + k;
    }
    c[MAX_RICE + 1] = allZero ? 0 : Infinity;
    costs.push(c);
  }
  let best = null;
  const maxOrder = Math.min(2 ** F.PARTITION_ORDER_BITS - 1, Math.log2(blockSize / FINEST_PARTITION));
  for (let order = 0; order <= maxOrder; ++order) {
    const size = blockSize >> order, per = size / FINEST_PARTITION;
    let bits = F.PARTITION_ORDER_BITS;
    const ks = [];
    for (let p = 0; p * size < u.length; ++p) {
      const sum = new Float64Array(MAX_RICE + 2);
      for (let f = p * per; f < Math.min(finest, (p + 1) * per); ++f) for (let k = 0; k <= MAX_RICE + 1; ++k) sum[k] += costs[f][k];
      let k = MAX_RICE + 1;
      for (let j = 0; j <= MAX_RICE; ++j) if (sum[j] < sum[k]) k = j;
      bits += F.RICE_BITS + sum[k];
      ks.push(k === MAX_RICE + 1 ? F.ALL_ZERO : k);
    }
    if (!best || bits < best.bits) best = { bits, order, ks };
  }
  return best;
}

// The block's cheapest coding: every fixed order, and the coefficients of several orders and
// precisions, each tried on the block's real samples.
function codeBlock(s, start, length, blockSize) {
  const block = s.subarray(start, start + length);
  const candidates = F.FIXED.map((coefficients, method) => ({ method, coefficients, shift: 0, headBits: 0 }));
  const lpc = lpcCoefficients(block, Math.min(LPC_ORDERS[LPC_ORDERS.length - 1], length - 1));
  if (lpc) {
    for (const order of LPC_ORDERS) {
      if (!lpc[order]) continue;
      for (const precision of PRECISIONS) {
        const q = quantise(lpc[order], precision);
        if (q) candidates.push({ method: F.LPC, ...q, headBits: F.LPC_ORDER_BITS + F.PRECISION_BITS + F.SHIFT_BITS + order * precision });
      }
    }
  }
  let best = null;
  for (const c of candidates) {
    const u = new Uint32Array(length);
    let fits = true;
    for (let i = 0; i < length; ++i) {
      const z = zigzag(s[start + i] - predict(s, start + i, c.coefficients, c.shift));
      fits = fits && z < 2 ** 31;
      u[i] = z;
    }
    if (!fits) continue; // a prediction so far off is never the cheapest
    const rice = riceChoice(u, blockSize);
    const bits = F.METHOD_BITS + c.headBits + rice.bits;
    if (!best || bits < best.bits) best = { ...c, u, rice, bits };
  }
  return best;
}

function codeFile(s) {
  let best = null;
  for (const blockSize of BLOCK_SIZES) {
    const blocks = [];
    let bits = F.BLOCK_BITS;
    for (let start = 0; start < s.length; start += blockSize) {
      const b = codeBlock(s, start, Math.min(blockSize, s.length - start), blockSize);
      blocks.push(b);
      bits += b.bits;
    }
    if (!best || bits < best.bits) best = { blockSize, blocks, bits };
  }
  return best;
}

function writeFile(w, coded) {
  w.bits(F.BLOCK_BITS, Math.log2(coded.blockSize));
  for (const b of coded.blocks) {
    w.bits(F.METHOD_BITS, b.method);
    if (b.method === F.LPC) {
      w.bits(F.LPC_ORDER_BITS, b.coefficients.length - 1);
      w.bits(F.PRECISION_BITS, b.precision - 1);
      w.bits(F.SHIFT_BITS, b.shift);
      for (const c of b.coefficients) w.bits(b.precision, c < 0 ? c + 2 ** b.precision : c);
    }
    w.bits(F.PARTITION_ORDER_BITS, b.rice.order);
    const size = coded.blockSize >> b.rice.order;
    b.rice.ks.forEach((k, p) => {
      w.bits(F.RICE_BITS, k);
      if (k === F.ALL_ZERO) return;
      for (let i = p * size; i < Math.min(b.u.length, (p + 1) * size); ++i) {
        w.unary(Math.floor(b.u[i] / 2 ** k));
        w.bits(k, b.u[i] % 2 ** k);
      }
    });
  }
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
  const w = new BitWriter();
  for (const f of files) {
    const s = new Int16Array((f.end - f.start) / 2);
    for (let i = 0; i < s.length; ++i) s[i] = f.bytes.readInt16LE(f.start + 2 * i);
    writeFile(w, codeFile(s));
  }
  const coded = w.finish();
  parts.push(u32(coded.length), coded);
  for (const f of files) parts.push(f.bytes.subarray(f.end));
  return Buffer.concat(parts);
}

if (require.main === module) {
  if (process.argv.length !== 4) {
    console.error("usage: pack_sounds.js SOUND_DIR FILE");
    process.exit(2);
  }
  fs.writeFileSync(process.argv[3], pack(process.argv[2]));
}
module.exports = { pack, codeFile };
