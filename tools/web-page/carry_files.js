#!/usr/bin/env node
// Writes the site's page with files of the site carried at its end, each in base64 in a script
// element that runs nothing (index.html's loader reads them), where the page holds the comment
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
const elements = carried.map((file) => {
  const base64 = fs.readFileSync(file).toString("base64");
  return `<script type="application/octet-stream" data-file="${path.basename(file)}">${base64}</script>`;
});
fs.writeFileSync(out, text.replace(MARK, elements.join("\n")));
