#!/usr/bin/env node
// Writes the site's page with files of the site carried at its end, each in a script element
// that runs nothing (index.html's loader reads them), where the page holds the comment
// "<!-- carried files -->".
// usage: node carry_files.js PAGE OUT FILE...
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const MARK = "<!-- carried files -->";
const [page, out, ...carried] = process.argv.slice(2);
if (!page || !out) {
  console.error("usage: carry_files.js PAGE OUT FILE...");
  process.exit(2);
}
const text = fs.readFileSync(page, "utf8");
if (!text.includes(MARK)) {
  console.error(`carry_files.js: ${page} has no ${MARK}`);
  process.exit(1);
}
// Seven bits of the file a character, most significant first, the last padded with zeros: a
// page's text holds any character but NUL and CR (the parser changes those) and, inside a
// script element, "<" (which could end it); those three go as U+0100 onwards, two bytes each.
// An eighth more than the file, where base64 takes a third more.
function sevenBits(bytes) {
  const out = [];
  let acc = 0, bits = 0;
  const put = (v) => out.push(String.fromCharCode(v === 0 || v === 13 || v === 60 ? 0x100 + v : v));
  for (const b of bytes) {
    acc = ((acc << 8) | b) & 0x7fff;
    bits += 8;
    while (bits >= 7) put((acc >> (bits -= 7)) & 0x7f);
  }
  if (bits) put((acc << (7 - bits)) & 0x7f);
  return out.join("");
}

const elements = carried.map((file) => {
  const bytes = fs.readFileSync(file);
  return `<script type="application/octet-stream" data-file="${path.basename(file)}" data-bytes="${bytes.length}">` +
         `${sevenBits(bytes)}</script>`;
});
fs.writeFileSync(out, text.replace(MARK, () => elements.join("\n")));
