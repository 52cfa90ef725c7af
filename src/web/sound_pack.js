// The 38 samples in one file, as the page fetches them: every WAV file whole, its 16-bit samples
// coded as a lossless audio coder codes them, which takes them to a quarter of their size
// where gzip of the files gives three quarters. A file's samples go in blocks; each block is
// predicted from the samples before it (a fixed polynomial of order 0 to 4, or quantised linear
// prediction coefficients), and what the prediction misses is Rice-coded, the block cut into
// partitions that each choose their own parameter. Decoding gives the files byte for byte; the
// device reads them as it reads the files of a sound folder. Little-endian:
//   "KBSNDS02", u32 count; per file: u16 name length, the name (UTF-8), u32 head bytes,
//   u32 samples, u32 tail bytes; then every file's head, u32 bytes of the coded samples and
//   the coded samples, and every file's tail. A file is its head, its samples, its tail.
// The coded samples are one bit stream, most significant bit first; per file, 4 bits of log2 of
// its block size; per block, 3 bits of method (0-4: the fixed order, 5: coefficients, then
// 7 bits of order - 1, 4 bits of precision - 1, 5 bits of shift and the coefficients, each its
// precision's bits in two's complement), 3 bits of the partition order p, and per partition of
// (block size >> p) samples 5 bits of the Rice parameter, 24 at most (31: every residual is 0),
// and its residuals, zigzagged, as a unary quotient (zeros ended by a one) and the parameter's
// low bits.
// The samples before a file's first are 0; a block's prediction reaches back into the blocks
// before it.
// Linked into kernobrevo.js ahead of the module (as Module.kbSoundPack), and required by the
// packer and the tests under node.
(function (exports) {
  "use strict";
  const MAGIC = "KBSNDS02";
  const METHOD_BITS = 3, LPC = 5, LPC_ORDER_BITS = 7, PRECISION_BITS = 4, SHIFT_BITS = 5;
  const PARTITION_ORDER_BITS = 3, RICE_BITS = 5, ALL_ZERO = 31, BLOCK_BITS = 4;
  const MAX_RICE = 24; // the bit reader's most at once
  const FIXED = [[], [1], [2, -1], [3, -3, 1], [4, -6, 4, -1]];

  // The prediction of s[n] from the samples before it, exactly as the packer made it: whole
  // numbers below 2^53 in doubles, so no sum is rounded.
  function predict(s, n, coefficients, shift) {
    let sum = 0;
    for (let j = 0; j < coefficients.length; ++j) sum += coefficients[j] * (n > j ? s[n - 1 - j] : 0);
    return shift ? Math.floor(sum / 2 ** shift) : sum;
  }

  // The same, once every sample it reaches back to is in the file: the page's hot loop.
  // Every partial sum is a whole number below 2^53, so the order of the additions changes
  // nothing, and four run side by side.
  function predictFrom(s, n, coefficients, shift) {
    const order = coefficients.length, whole = order & ~3;
    let a = 0, b = 0, c = 0, d = 0, j = 0;
    for (; j < whole; j += 4) {
      a += coefficients[j] * s[n - 1 - j];
      b += coefficients[j + 1] * s[n - 2 - j];
      c += coefficients[j + 2] * s[n - 3 - j];
      d += coefficients[j + 3] * s[n - 4 - j];
    }
    for (; j < order; ++j) a += coefficients[j] * s[n - 1 - j];
    const sum = a + b + c + d;
    return shift ? Math.floor(sum / 2 ** shift) : sum;
  }

  function bitReader(bytes) {
    const b = new Uint8Array(bytes.length + 8);
    b.set(bytes);
    let at = 0; // in bits
    const word = () => {
      const i = at >>> 3;
      return (((b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]) << (at & 7)) >>> 0;
    };
    const bits = (n) => {
      if (n === 0) return 0;
      const v = word() >>> (32 - n);
      at += n;
      return v;
    };
    // Counts the zeros up to the next one, and steps past that one.
    const unary = () => {
      let zeros = 0;
      for (;;) {
        if (at >= 8 * bytes.length) throw new Error("the sound pack is cut short");
        const valid = 32 - (at & 7), lead = Math.clz32(word());
        if (lead < valid) {
          at += lead + 1;
          return zeros + lead;
        }
        zeros += valid;
        at += valid;
      }
    };
    return { bits, unary, end: () => at };
  }

  function decodeSamples(r, count) {
    const s = new Int16Array(count);
    const blockSize = 1 << r.bits(BLOCK_BITS);
    for (let start = 0; start < count; start += blockSize) {
      const length = Math.min(blockSize, count - start);
      const method = r.bits(METHOD_BITS);
      let coefficients, shift = 0;
      if (method === LPC) {
        const taps = r.bits(LPC_ORDER_BITS) + 1, precision = r.bits(PRECISION_BITS) + 1;
        shift = r.bits(SHIFT_BITS);
        coefficients = new Int32Array(taps);
        for (let j = 0; j < taps; ++j) coefficients[j] = (r.bits(precision) << (32 - precision)) >> (32 - precision);
      } else if (method < FIXED.length) {
        coefficients = FIXED[method];
      } else {
        throw new Error("the sound pack has an unknown block");
      }
      const order = coefficients.length, partitionSize = blockSize >> r.bits(PARTITION_ORDER_BITS);
      const history = s; // the samples decoded so far, of this file
      for (let p = 0; p < length; p += partitionSize) {
        const k = r.bits(RICE_BITS), end = Math.min(length, p + partitionSize);
        if (k > MAX_RICE && k !== ALL_ZERO) throw new Error("the sound pack has an unknown partition");
        for (let i = p; i < end; ++i) {
          let residual = 0;
          if (k !== ALL_ZERO) {
            const u = r.unary() * 2 ** k + r.bits(k);
            residual = u % 2 ? -(u + 1) / 2 : u / 2;
          }
          const n = start + i;
          history[n] = (n >= order ? predictFrom(history, n, coefficients, shift) : predict(history, n, coefficients, shift)) + residual;
        }
      }
    }
    return s;
  }

  function decode(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let at = 0;
    const need = (n) => {
      if (at + n > bytes.length) throw new Error("the sound pack is cut short");
    };
    const u16 = () => (need(2), (at += 2), view.getUint16(at - 2, true));
    const u32 = () => (need(4), (at += 4), view.getUint32(at - 4, true));
    const take = (n) => (need(n), (at += n), bytes.subarray(at - n, at));
    if (new TextDecoder().decode(take(MAGIC.length)) !== MAGIC) throw new Error("not a sound pack");
    const files = [];
    for (let i = u32(); i > 0; --i) {
      const name = new TextDecoder().decode(take(u16()));
      files.push({ name, head: u32(), samples: u32(), tail: u32() });
    }
    for (const f of files) {
      f.bytes = new Uint8Array(f.head + 2 * f.samples + f.tail);
      f.bytes.set(take(f.head));
    }
    const r = bitReader(take(u32()));
    for (const f of files) {
      const s = decodeSamples(r, f.samples);
      for (let i = 0; i < s.length; ++i) {
        f.bytes[f.head + 2 * i] = s[i] & 0xff;
        f.bytes[f.head + 2 * i + 1] = (s[i] >> 8) & 0xff;
      }
    }
    for (const f of files) f.bytes.set(take(f.tail), f.head + 2 * f.samples);
    if (at !== bytes.length) throw new Error("the sound pack runs on past its end");
    return files.map(({ name, bytes: b }) => ({ name, bytes: b }));
  }

  exports.decode = decode;
  exports.predict = predict;
  exports.MAGIC = MAGIC;
  exports.format = { METHOD_BITS, LPC, LPC_ORDER_BITS, PRECISION_BITS, SHIFT_BITS, PARTITION_ORDER_BITS, RICE_BITS, ALL_ZERO, BLOCK_BITS, MAX_RICE, FIXED };
})(typeof Module !== "undefined" ? (Module["kbSoundPack"] = {}) : module.exports);
