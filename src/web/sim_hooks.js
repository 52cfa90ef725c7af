// The script driver's host under node: the picture pack beside the script, and the settings as
// the desktop's store keeps them (the [General] values of Orvane/KernoBrevo.conf below
// $XDG_CONFIG_HOME, else ~/.config), read at the start; what the run writes stays in memory.
Module["kbPicturesPath"] = require("path").join(__dirname, "kernobrevo-sim.pictures");
Module["kbHooks"] = Module["kbHooks"] || {};
(function (hooks) {
  var fs = require("fs"), path = require("path"), os = require("os");
  var folder = process.env.XDG_CONFIG_HOME || path.join(os.homedir(), ".config");
  var values = {};
  try {
    var text = fs.readFileSync(path.join(folder, "Orvane", "KernoBrevo.conf"), "utf8");
    var general = true;
    text.split(/\r?\n/).forEach(function (line) {
      if (/^\s*\[/.test(line)) general = /^\s*\[General\]\s*$/.test(line);
      var at = line.indexOf("=");
      if (!general || at < 0) return;
      var name = line.slice(0, at).trim().toLowerCase();
      if (!(name in values)) values[name] = line.slice(at + 1).trim();
    });
  } catch (error) {
    // No stored settings: every value is its default.
  }
  hooks.get = function (name) {
    var held = values[name.toLowerCase()];
    return held === undefined ? null : held;
  };
  hooks.set = function (name, text) {
    values[name.toLowerCase()] = text;
  };
})(Module["kbHooks"]);
