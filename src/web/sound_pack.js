// The 38 samples in one file, as the page fetches them: every WAV file whole, its 16-bit samples
// stored as the differences between neighbours, low bytes of every file first and then the high
// bytes, which gzip packs to about half of the files' size where it packs the files themselves
// to three quarters. Decoding gives the files byte for byte; the device reads them as it reads
// the files of a sound folder. Little-endian:
//   "KBSNDS01", u32 count; per file: u16 name length, the name (UTF-8), u32 head bytes,
//   u32 samples, u32 tail bytes; then every file's head, the low plane, the high plane, and
//   every file's tail. A file is its head, its samples, its tail.
// Linked into kernobrevo.js ahead of the module (as Module.kbSoundPack), and required by the
// packer and the tests under node.
(function (exports) {
  "use strict";
  const MAGIC = "KBSNDS01";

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
    const total = files.reduce((sum, f) => sum + f.samples, 0);
    const low = take(total), high = take(total);
    let k = 0;
    for (const f of files) {
      let previous = 0;
      for (let s = 0; s < f.samples; ++s, ++k) {
        previous = (previous + (low[k] | (high[k] << 8))) & 0xffff;
        f.bytes[f.head + 2 * s] = previous & 0xff;
        f.bytes[f.head + 2 * s + 1] = previous >> 8;
      }
    }
    for (const f of files) f.bytes.set(take(f.tail), f.head + 2 * f.samples);
    if (at !== bytes.length) throw new Error("the sound pack runs on past its end");
    return files.map(({ name, bytes: b }) => ({ name, bytes: b }));
  }

  exports.decode = decode;
  exports.MAGIC = MAGIC;
})(typeof Module !== "undefined" ? (Module["kbSoundPack"] = {}) : module.exports);
