// The device compiled to WebAssembly, under node with the script driver, prints byte for byte
// what the native simulator prints (each scenario's expected lines) for every scenario of
// tests/sim that uses only the driver's commands.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const root = path.resolve(__dirname, "../..");
const driver = process.env.KB_SIM_JS || path.join(root, "build/web/kernobrevo-sim.js");
const sim = process.env.KB_SIM || path.join(root, "build/ci/run/kernobrevo-sim");
const scenarios = path.join(root, "tests/sim/scenarios");

// What only the desktop's windows answer: the menu and its keys, the window, the stored
// settings' print, the screen's size, pictures and zoom.
const desktopOnly = /^\s*(menu|shot|screen|zoom|print\s+(window|settings)|key\s+down\s+(f[1-4]|esc))(\s|$)/;

const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "kb-sim-js-")), "kernobrevo-sim");
fs.writeFileSync(wrapper, `#!/bin/sh\nexec node ${JSON.stringify(driver)} "$@"\n`, { mode: 0o755 });

for (const name of fs.readdirSync(scenarios).filter((f) => f.endsWith(".sim")).sort()) {
  const lines = fs.readFileSync(path.join(scenarios, name), "utf8").split("\n");
  const script = lines.filter((l) => !l.startsWith(">") && !l.startsWith("#"));
  if (script.some((l) => desktopOnly.test(l))) continue;
  test(`under node: ${name}`, () => {
    const run = spawnSync("bash", [path.join(root, "tests/sim/run_scenario.sh"), wrapper,
                                   path.dirname(sim), path.join(scenarios, name)], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stdout + run.stderr);
  });
}

// One verdict: every script of the table the simulator and --replay refuse, the driver refuses at
// the same line with the same words (tests/sim/refused_scripts_test.cpp runs the other two).
const refused = fs.readFileSync(path.join(root, "tests/sim/refused_scripts.tsv"), "utf8").split("\n")
  .filter((row) => row && !row.startsWith("#")).map((row) => row.split("\t"));
test("under node: the scripts the simulator refuses, refused alike", () => {
  assert.ok(refused.length > 0);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "kb-sim-js-"));
  try {
    fs.cpSync(path.join(path.dirname(sim), "SOUND"), path.join(work, "SOUND"), { recursive: true });
    for (const [script, error] of refused) {
      const run = spawnSync(process.execPath, [driver], { cwd: work, encoding: "utf8",
                                                          input: script.replaceAll("\\n", "\n") + "\n" });
      assert.equal(run.status, 2, script);
      assert.equal(run.stderr, `kernobrevo-sim: ${error}\n`, script);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

// A last line with no newline was cut short (a full disk, a killed writer): the script ends
// before it, as in the simulator and --replay.
test("under node: a cut last line ends the script", () => {
  const run = spawnSync(process.execPath, [driver], { cwd: path.dirname(sim), encoding: "utf8",
                                                      input: "print readout\nkey up" });
  assert.equal(run.stderr, "");
  assert.equal(run.status, 0);
  assert.equal(run.stdout, "readout 1200\n");
});
