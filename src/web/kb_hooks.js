// What the device borrows from its host, unless the host (the page's test mode, or a test)
// lends its own: the clocks, and a store of the three integers in localStorage. A storage
// that throws (a private window, a full quota, none at all under node) leaves the game playable
// with its defaults: the values are then kept in memory, and the console says once why.
Module["kbHooks"] = Module["kbHooks"] || {};
(function (hooks) {
  var day = 86400000;
  if (!hooks.localMsOfDay)
    hooks.localMsOfDay = function () {
      var t = new Date();
      return ((t.getHours() * 60 + t.getMinutes()) * 60 + t.getSeconds()) * 1000 + t.getMilliseconds();
    };
  if (!hooks.utcMsOfDay)
    hooks.utcMsOfDay = function () {
      return Date.now() % day;
    };
  if (!hooks.epochMs)
    hooks.epochMs = function () {
      return Date.now();
    };
  // A best score is stored while holding a lock that every tab of the site shares, so that two
  // tabs ending their games at once keep the higher. A tab sees another's write only once the
  // browser has passed it on, a few milliseconds later, and the lock does not wait for that: so
  // the lock is held a while after the write, for the next holder to read it. With no Web Locks
  // (an old browser, node) the work runs at once, as a store with one writer needs.
  var settle = 100;
  if (!hooks.whileLocked)
    hooks.whileLocked = function (work) {
      var locks = globalThis.navigator && globalThis.navigator.locks;
      if (!locks || typeof locks.request !== "function") return work();
      locks.request("Orvane/KernoBrevo/store", function () {
        work();
        return new Promise(function (resolve) {
          setTimeout(resolve, settle);
        });
      }).catch(function (error) {
        console.warn("kernobrevo: the store's lock could not be taken (" + error + ")");
        work();
      });
    };
  if (hooks.get && hooks.set) return;

  var prefix = "Orvane/KernoBrevo/";
  var memory = {};
  var reported = false;
  function fallBack(error) {
    if (!reported) {
      reported = true;
      console.warn("kernobrevo: the best scores and the sound choice are not stored (" +
                   error + "); the game goes on with what it holds in memory");
    }
  }
  // The stored spelling of a name: the exact one if there is one, else the first that matches
  // without regard to case.
  function keyOf(storage, name) {
    var exact = prefix + name;
    if (storage.getItem(exact) !== null) return exact;
    var wanted = exact.toLowerCase();
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (key !== null && key.toLowerCase() === wanted) return key;
    }
    return null;
  }
  function memoryKey(name) {
    return name.toLowerCase();
  }
  hooks.get = function (name) {
    try {
      var storage = globalThis.localStorage;
      if (!storage) throw new Error("this host has no localStorage");
      var key = keyOf(storage, name);
      return key === null ? null : storage.getItem(key);
    } catch (error) {
      fallBack(error);
      var held = memory[memoryKey(name)];
      return held === undefined ? null : held;
    }
  };
  hooks.set = function (name, text) {
    memory[memoryKey(name)] = text;
    try {
      var storage = globalThis.localStorage;
      if (!storage) throw new Error("this host has no localStorage");
      storage.setItem(keyOf(storage, name) || prefix + name, text);
    } catch (error) {
      fallBack(error);
    }
  };
})(Module["kbHooks"]);
