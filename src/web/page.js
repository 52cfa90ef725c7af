// The page around the device: the launcher, the canvas and its zoom, the keys, the mouse and
// touches, game controllers, the timers on the page's clock, the sound over WebAudio, the menu
// and the About box, the readout for screen readers and the recording. The device itself is the
// WebAssembly module (kernobrevo.js); this file only carries things to and fro.
"use strict";

(() => {
  // The device's size, as the module gives it (its picture's box).
  let WIDTH = 0, HEIGHT = 0;
  const query = new URLSearchParams(location.search);
  const test = query.has("test");
  // With ?bench the page keeps how late each of its wake-ups came, for bench/web.
  const lateness = query.has("bench") ? [] : null;
  // With ?record the run is recorded from the start, and offered below the device.
  const record = query.has("record");
  const $ = (id) => document.getElementById(id);

  // The device's C interface (web_device.h).
  const Control = { gamea: 0, gameb: 1, time: 2, acl: 3, alarm: 4, movement: 5, hit: 6, screen: 7, base: 8 };
  const Mouse = { down: 0, up: 1, move: 2 };
  const Answer = { menu: 1 };
  const Sound = { open: 1, load: 2, play: 3, stop: 4, free: 5, close: 6 };
  const MIDDLE = -2e9;

  const VK_CONTROL = 17, VK_LEFT = 37, VK_RIGHT = 39, VK_APPS = 93, VK_F10 = 121;
  const gameKeys = { Control: VK_CONTROL, ArrowLeft: VK_LEFT, ArrowRight: VK_RIGHT };
  const menuKeys = { F1: "about", F2: "readme", F3: "whatsnew", F4: "manual", Escape: "exit" };
  // "=" is the + key of the layouts that put + on Shift.
  const zoomKeys = { "+": 1, "=": 1, "-": -1 };
  const LONG_PRESS = 600;

  let M = null;            // the module
  let ended = false;
  let frame = null;        // the device's frame, as ImageData
  const canvas = $("device");
  const drawing = KbDrawing(canvas, $("lcd"));

  // ---- The clock the timers run on ----------------------------------------------------------
  const start = performance.now();
  const clockNow = () => performance.now() - start;
  let wake = null;
  let wakeFor = -1;

  function rearm() {
    if (test || ended) return;
    const due = M._kb_next_due();
    if (due < 0) {
      clearTimeout(wake);
      wake = null;
      return;
    }
    if (wake !== null && wakeFor === due) return;
    clearTimeout(wake);
    wakeFor = due;
    wake = setTimeout(fire, Math.max(0, Math.ceil(due - clockNow())));
  }

  // A wake-up due within 4 ms is armed from a task of its own: armed from the timer's own
  // callback, it would be a nested timeout, which the browser holds back to 4 ms after a few.
  // One due later is armed at once, which spares the page a task a wake-up.
  const NESTED_LEAST = 4;
  const rearmer = new MessageChannel();
  rearmer.port1.onmessage = () => rearm();

  function fire() {
    wake = null;
    if (lateness && lateness.length < 1e6) lateness.push(clockNow() - wakeFor);
    catchUp(clockNow());
    if (ended) return;
    const due = M._kb_next_due();
    if (due >= 0 && due - clockNow() < NESTED_LEAST) rearmer.port2.postMessage(0);
    else rearm();
  }

  // A wake-up, however late it comes (a tab in the background, whose timers the browser holds
  // back): every overdue timer runs once, now, as in a desktop program stopped and continued.
  function catchUp(now) {
    M._kb_catch_up(now);
    settle();
  }

  // The page's own delays (the long press): on the page's clock, or with ?test on the virtual
  // one, where kbTest.wait runs them at their time, after the device's runs of that time.
  const delays = new Set();
  function later(action, ms) {
    if (!test) return setTimeout(action, ms);
    const delay = { action, due: M._kb_now() + ms };
    delays.add(delay);
    return delay;
  }
  function cancel(delay) {
    if (test) delays.delete(delay);
    else clearTimeout(delay);
  }
  function waitVirtually(ms) {
    const until = M._kb_now() + ms;
    for (;;) {
      const next = [...delays].filter((d) => d.due <= until).sort((a, b) => a.due - b.due)[0];
      if (!next) break;
      handle(() => M._kb_wait(next.due - M._kb_now()));
      delays.delete(next);
      next.action();
    }
    handle(() => M._kb_wait(until - M._kb_now()));
  }

  // Every entry into the device: the timers are brought to the present first, so that what the
  // handler starts counts from now, and the screen and the sound follow it.
  function handle(action) {
    if (ended || !M) return undefined;
    if (!test) M._kb_catch_up(clockNow());
    const result = action();
    settle();
    rearm();
    return result;
  }

  // ---- The screen -----------------------------------------------------------------------------
  // The canvas reads the device's frame where it lies, in the module's memory; a grown memory
  // is a new buffer, and the view is made again.
  function frameNow() {
    if (!frame || frame.data.buffer !== M.HEAPU8.buffer)
      frame = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, M._kb_frame(), WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
    return frame;
  }
  function draw(x, y, w, h) {
    drawing.paint(frameNow(), x, y, w, h);
  }

  // One put of the box around every change on the screen, and one of the box around the rest (a
  // control's picture): a put costs the browser about as much for a few pixels as for many, but
  // a box spanning both would repaint the device's canvas and the screen's for a press of HIT.
  function settle() {
    const boxes = M._kb_settle();
    const around = [[WIDTH, HEIGHT, 0, 0], [WIDTH, HEIGHT, 0, 0]];
    const { x: lx, y: ly, w: lw, h: lh } = KbViews.LCD;
    for (let i = 0; i < boxes; ++i) {
      const x = M._kb_box(i, 0), y = M._kb_box(i, 1), r = x + M._kb_box(i, 2), b = y + M._kb_box(i, 3);
      const a = around[x >= lx && y >= ly && r <= lx + lw && b <= ly + lh ? 0 : 1];
      a[0] = Math.min(a[0], x);
      a[1] = Math.min(a[1], y);
      a[2] = Math.max(a[2], r);
      a[3] = Math.max(a[3], b);
    }
    for (const [left, top, right, bottom] of around)
      if (right > left && bottom > top) draw(left, top, right - left, bottom - top);
    playSounds();
    announce();
  }

  // The readout as a screen reader says it, told when it has settled on a new text.
  const readout = $("readout");
  function announce() {
    if (canvas.hidden) return;
    const at = M._kb_readout_change();
    if (at) readout.textContent = M.UTF8ToString(at);
  }

  // The view (views.js) and its size: the device at the size the player chose with + and -, or
  // the largest quarter step that fits the window until one is chosen (and the largest that
  // fits when the one chosen does not); or the screen alone, as large as the window allows.
  let times = 1;
  let view = KbViews.deviceView(1);
  const recordBar = $("record");
  // The window's CSS pixels, less what is shown below the device.
  function room() {
    const below = recordBar.hidden ? 0 : recordBar.offsetHeight;
    return [innerWidth, innerHeight - below];
  }
  function fit() {
    KbViews.fitLauncher($("launcher"), coarse.matches);
    if (!M) return;
    const [width, height] = room();
    const fits = M._kb_fitting_size(width, height);
    const chosen = M._kb_stored_zoom();
    times = chosen ? Math.min(chosen, fits) : fits;
    view = viewName() === "screen" ? KbViews.screenView(width, height) : KbViews.deviceView(times);
    document.body.dataset.view = view.name;
    drawing.show(view, window.devicePixelRatio || 1, frameNow());
    placeTools();
  }
  addEventListener("resize", fit);
  function zoom(step) {
    if (view.name === "device" && M._kb_zoom_step(times, step, ...room())) fit();
  }

  // The view chosen with the view button or V, kept; until then the screen view on a touch
  // screen where the device's own screen would be shown under 300 CSS pixels wide (a phone),
  // the device view everywhere else.
  const coarse = matchMedia("(pointer: coarse)");
  coarse.addEventListener("change", fit);
  const VIEW = "View";
  function viewName() {
    const kept = M.kbHooks.get(VIEW);
    if (kept === "screen" || kept === "device") return kept;
    const [width, height] = room();
    return coarse.matches && KbViews.LCD.w * M._kb_fitting_size(width, height) < 300 ? "screen" : "device";
  }
  function switchView() {
    M.kbHooks.set(VIEW, view.name === "screen" ? "device" : "screen");
    fit();
  }

  // The tools: the view and full-screen buttons, in the view's corner for them, or the window's.
  const tools = $("tools");
  function placeTools() {
    const r = canvas.getBoundingClientRect();
    const at = view.tools;
    tools.style.right = at ? `${innerWidth - r.right + at.right}px` : "8px";
    tools.style.top = at ? `${r.top + at.top}px` : "8px";
    $("view-button").setAttribute("aria-label", view.name === "screen" ? "Show the whole device" : "Show the screen alone");
    $("view-button").dataset.view = view.name;
  }
  // A browser without the Fullscreen API for the page (a phone's that keeps it for videos) shows
  // no button for it.
  $("fullscreen-button").hidden = !document.fullscreenEnabled;
  function fullScreen() {
    if (!document.fullscreenEnabled) return;
    const done = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    if (done) done.catch((error) => console.warn("kernobrevo: no full screen:", error.message));
  }
  document.addEventListener("fullscreenchange", () => {
    $("fullscreen-button").setAttribute("aria-pressed", String(!!document.fullscreenElement));
  });
  for (const [id, action] of [["view-button", switchView], ["fullscreen-button", fullScreen]])
    $(id).addEventListener("click", () => {
      action();
      if (!canvas.hidden) canvas.focus();
    });
  const toolKeys = { v: switchView, f: fullScreen, m: muteKey };

  // The canvas's point of an event, in CSS pixels from its top-left.
  function onCanvas(event) {
    const r = canvas.getBoundingClientRect();
    return [event.clientX - r.left, event.clientY - r.top];
  }
  // The device point under an event, or null where the view shows nothing of the device.
  function toDevice(event) {
    return KbViews.toDevice(view, ...onCanvas(event));
  }

  function showPicture(canvasId, name) {
    const at = M.ccall("kb_picture_rgba", "number", ["string"], [name]);
    if (!at) return;
    const w = M.ccall("kb_picture_width", "number", ["string"], [name]);
    const h = M.ccall("kb_picture_height", "number", ["string"], [name]);
    const target = $(canvasId);
    target.width = w;
    target.height = h;
    target.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(M.HEAPU8.slice(at, at + w * h * 4).buffer), w, h), 0, 0);
  }

  // ---- Sound: the calls the device queued, over WebAudio ------------------------------------
  let audio = null;
  let silentWhy = null;    // why PLAY found no output, until the first sound says it
  let channels = 0;
  const buffers = new Map();
  const playing = new Set();
  // As the desktop closes its output after a quiet spell, the page suspends its own: an output
  // left running wakes the page every few milliseconds while nothing sounds.
  const QUIET_SPELL = 3000;
  let quiet = null;

  // PLAY is the user's gesture that lets the page make sound. With no output to open (no
  // WebAudio at all, or none that starts) the game goes on silently.
  function openAudio() {
    try {
      // At the desktop's mix rate the samples need no resampling, and the output costs least.
      try {
        audio = new AudioContext({ sampleRate: 22050 });
      } catch (error) {
        audio = new AudioContext();
      }
      audio.resume();
      hush();
    } catch (error) {
      audio = null;
      silentWhy = (error && error.message) || String(error);
    }
  }

  function hush() {
    clearTimeout(quiet);
    quiet = setTimeout(() => { if (playing.size === 0) audio.suspend(); }, QUIET_SPELL);
  }

  function resumeAudio() {
    clearTimeout(quiet);
    if (audio.state === "suspended") audio.resume();
  }

  function playSounds() {
    const calls = M._kb_take_sound_calls();
    for (let i = 0; i < calls; ++i) {
      const op = M._kb_sound_call(i, 0), value = M._kb_sound_call(i, 1);
      if (op === Sound.open) channels = value;
      else if (op === Sound.load) load(value);
      else if (op === Sound.play) play(value);
      else if (op === Sound.stop) stopAll();
      else if (op === Sound.free) { forget(value); buffers.delete(value); }
      else if (op === Sound.close) { stopAll(); buffers.clear(); }
    }
  }

  function load(handle) {
    const at = M._kb_sample_data(handle);
    if (!audio || !at) return;
    const frames = M._kb_sample_frames(handle), count = M._kb_sample_channels(handle);
    const pcm = new Int16Array(M.HEAPU8.buffer, at, frames * count);
    const buffer = audio.createBuffer(count, frames, 22050);
    for (let c = 0; c < count; ++c) {
      const out = buffer.getChannelData(c);
      for (let f = 0; f < frames; ++f) out[f] = pcm[f * count + c] / 32768;
    }
    buffers.set(handle, buffer);
  }

  function play(handle) {
    if (muted) return;
    if (silentWhy !== null) {
      // Said once, at the first sound, in the desktop's words.
      console.warn(`kernobrevo: no sound output was found (${silentWhy}); the game is silent`);
      silentWhy = null;
    }
    const buffer = buffers.get(handle);
    // With every channel busy the request is dropped, as the mixer drops it.
    if (!audio || !buffer || playing.size >= channels) return;
    resumeAudio();
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.handle = handle;
    source.onended = () => {
      playing.delete(source);
      if (playing.size === 0) hush();
    };
    playing.add(source);
    source.start();
  }

  function forget(handle) {
    for (const source of [...playing]) if (source.handle === handle) { source.stop(); playing.delete(source); }
  }

  function stopAll() {
    for (const source of playing) source.stop();
    playing.clear();
  }

  // Mute is the page's alone: the stored sound choice stays as PLAY left it. Muted, the calls
  // are dropped as they come, and what sounds stops.
  let muted = false;
  const muteButton = $("mute");
  function toggleMute() {
    muted = !muted;
    muteButton.setAttribute("aria-pressed", String(muted));
    if (muted && audio) stopAll();
  }
  // M mutes where the button would: not in "(no sound)", where there is nothing to mute.
  function muteKey() {
    if (!muteButton.hidden) toggleMute();
  }
  muteButton.addEventListener("click", () => {
    toggleMute();
    canvas.focus();
  });

  function beep() {
    try {
      if (!audio) openAudio();
      if (!audio) return;
      resumeAudio();
      hush();
      const tone = audio.createOscillator(), gain = audio.createGain();
      tone.frequency.value = 880;
      gain.gain.value = 0.1;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (error) {
      console.warn("kernobrevo: no beep:", error);
    }
  }

  // ---- The samples: one pack, unpacked into the module's files, where the bank reads them ------
  // A pack the server does not give leaves the folder empty, and the bank finds it broken.
  // Decoded as soon as it is in, while the pictures may still be coming.
  function decodeSamples(module, pack) {
    if (!pack) return [];
    try {
      return module.kbSoundPack.decode(pack);
    } catch (error) {
      console.error("kernobrevo:", error);
      return [];
    }
  }
  function unpackSamples(samples) {
    M.FS.mkdirTree("SOUND");
    for (const file of samples) M.FS.writeFile(`SOUND/${file.name}`, file.bytes);
  }

  // ---- The launcher -----------------------------------------------------------------------
  const list = $("sound"), playButton = $("play");

  // The launcher's picture, from its own pack (picture_pack.h): little-endian 0xAARRGGBB.
  function showLauncherPicture(pack) {
    const view = new DataView(pack.buffer, pack.byteOffset, pack.byteLength);
    const at = 14 + view.getUint16(12, true);
    const w = view.getUint16(at, true), h = view.getUint16(at + 2, true);
    const rgba = new Uint8ClampedArray(w * h * 4);
    for (let p = 0; p < w * h; ++p)
      for (const [to, from] of [[0, 2], [1, 1], [2, 0], [3, 3]]) rgba[p * 4 + to] = pack[at + 4 + p * 4 + from];
    const target = $("piccina");
    target.width = w;
    target.height = h;
    target.getContext("2d").putImageData(new ImageData(rgba, w, h), 0, 0);
  }

  function showLauncher(module, picture) {
    if (picture) showLauncherPicture(picture);
    const stored = module._kb_stored_sound_mode();
    list.value = stored >= 0 && stored <= 2 ? String(stored) : "";
    playButton.disabled = list.value === "";
    $("launcher").classList.remove("booting");
    list.focus();
  }

  list.addEventListener("change", () => { if (list.value !== "") playButton.disabled = false; });

  // The launcher with the keyboard alone, as the desktop's: the list has the keyboard, up and
  // down choose (from no choice, down takes the first), and Enter or Space there press PLAY
  // (Space does not open the list); Tab goes on to the links, where Space opens one as Enter does.
  const entries = [...list.options].filter((o) => o.value !== "");
  list.addEventListener("keydown", (event) => {
    if (event.altKey) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      if (!event.repeat && !playButton.disabled) playButton.click();
      return;
    }
    const at = entries.findIndex((o) => o.value === list.value);
    const to = { ArrowDown: Math.min(at + 1, entries.length - 1), ArrowUp: at > 0 ? at - 1 : at,
                 Home: 0, End: entries.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    if (to < 0 || to === at) return;
    list.value = entries[to].value;
    list.dispatchEvent(new Event("change"));
  });
  for (const link of [$("web-link"), $("mail-link")])
    link.addEventListener("keydown", (event) => {
      if (event.key !== " ") return;
      event.preventDefault();
      if (!event.repeat) link.click();
    });

  // PLAY may come before the device's pictures and the sounds: the box shows them arriving,
  // and the device starts once they are in.
  let played = false;
  let deviceIn = null;
  playButton.addEventListener("click", async () => {
    if (played || list.value === "") return;
    played = true;
    kbLoading.started();
    const entry = Number(list.value);
    if (entry !== 2) openAudio();
    if (!M) kbLoading.showRest(entry !== 2 ? "Loading the device and its sounds" : "Loading the device");
    if (!(await deviceIn)) return;
    kbLoading.hide();
    const loaded = handle(() => M._kb_play(entry));
    if (!loaded) {
      fail();
      return;
    }
    $("launcher").hidden = true;
    canvas.hidden = false;
    muteButton.hidden = entry === 2;
    recordBar.hidden = !record;
    tools.hidden = false;
    fit();
    canvas.focus();
    announce();
    if (polling === null) pollPads();
  });

  // What the desktop does with a broken install: the one message, and the program ends.
  function fail() {
    $("launcher").hidden = true;
    canvas.hidden = true;
    $("message-text").textContent = M ? M.UTF8ToString(M._kb_sound_folder_broken_message())
                                      : "Sound folder unproperly installed. Read instructions then reinstall.";
    $("message").hidden = false;
    $("message-ok").focus();
    end();
  }
  $("message-ok").addEventListener("click", () => { $("message").hidden = true; $("ended").hidden = false; });
  $("again").addEventListener("click", () => location.reload());

  function end() {
    ended = true;
    clearTimeout(wake);
    wake = null;
  }

  // ---- The menu and the About box -------------------------------------------------------------
  const menu = $("menu");
  let fotoShown = false;
  const actions = {
    about: () => {
      // Its picture is drawn when it is first wanted, not while the page starts.
      if (!fotoShown) showPicture("foto", "Im_Foto");
      fotoShown = true;
      $("about").hidden = false;
      $("about").querySelector(".close").focus();
    },
    readme: () => open("readme.txt", "_blank"),
    whatsnew: () => open("whatsnew.txt", "_blank"),
    // A manual the server does not have fails silently, as the shell's open does.
    manual: () => fetch("Manual.EXE", { method: "HEAD" }).then((r) => { if (r.ok) open("Manual.EXE", "_blank"); }, () => {}),
    hiscore: () => { handle(() => M._kb_reset_hiscores()); beep(); },
    exit: () => {
      handle(() => M._kb_exit());
      end();
      canvas.hidden = true;
      tools.hidden = true;
      muteButton.hidden = true;
      $("about").hidden = true;
      $("ended").hidden = false;
    },
  };

  // Whatever takes the keyboard from the device releases its held keys.
  canvas.addEventListener("blur", () => handle(() => M._kb_release_keys()));

  function openMenu(x, y) {
    handle(() => M._kb_release_keys());
    menu.hidden = false;
    menu.style.left = `${Math.min(x, innerWidth - menu.offsetWidth)}px`;
    menu.style.top = `${Math.min(y, innerHeight - menu.offsetHeight)}px`;
    menu.tabIndex = -1;
    menu.focus();
  }
  function closeMenu() {
    menu.hidden = true;
    if (!canvas.hidden) canvas.focus();
  }
  function choose(item) {
    closeMenu();
    actions[item.dataset.item]();
  }
  menu.addEventListener("pointermove", (event) => {
    const item = event.target.closest("[data-item]");
    if (item && document.activeElement !== item) item.focus();
  });
  menu.addEventListener("click", (event) => {
    const item = event.target.closest("[data-item]");
    if (item) choose(item);
  });
  // Up and down go from item to item, round (from none, down takes the first and up the last),
  // Enter or Space choose the item, X is Exit's letter.
  const items = [...menu.querySelectorAll("[data-item]")];
  for (const item of items) item.tabIndex = -1;
  menu.addEventListener("keydown", (event) => {
    event.preventDefault();
    if (event.key === "Escape") {
      closeMenu();
      return;
    }
    const at = items.indexOf(document.activeElement);
    if (event.key === "ArrowDown") items[(at + 1) % items.length].focus();
    else if (event.key === "ArrowUp") items[(Math.max(at, 0) + items.length - 1) % items.length].focus();
    else if ((event.key === "Enter" || event.key === " ") && at >= 0) choose(items[at]);
    else if (event.key.toLowerCase() === "x") choose(menu.querySelector('[data-item="exit"]'));
  });
  // The menu key's own context menu comes after the key, when the page's menu has the keyboard.
  menu.addEventListener("contextmenu", (event) => event.preventDefault());
  document.addEventListener("pointerdown", (event) => { if (!menu.hidden && !menu.contains(event.target)) closeMenu(); }, true);
  $("about").querySelector(".close").addEventListener("click", () => { $("about").hidden = true; canvas.focus(); });

  // ---- Keys -----------------------------------------------------------------------------------
  const physical = new Map();
  const physicalOf = (code) => {
    if (!physical.has(code)) physical.set(code, physical.size + 1);
    return physical.get(code);
  };

  // The virtual-key code of a key as the front panel and the menu read it (panel_keys.h): a
  // letter is its capital, whatever else is held (CTRL is the hammer).
  function panelCode(event) {
    if (event.key === "ContextMenu") return VK_APPS;
    if (event.key === "F10") return VK_F10;
    return event.key.length === 1 ? event.key.toUpperCase().charCodeAt(0) : -1;
  }

  canvas.addEventListener("keydown", (event) => {
    const vk = gameKeys[event.key];
    if (vk !== undefined) {
      event.preventDefault();
      // The platform's repeats are dropped: the device makes its own.
      if (!event.repeat) handle(() => M._kb_key(1, vk, physicalOf(event.code)));
      return;
    }
    const item = menuKeys[event.key];
    if (item) {
      event.preventDefault();
      // A menu key is a press all the same: it stops a held key's repeat.
      handle(() => M._kb_key(1, -1, 0));
      actions[item]();
      return;
    }
    // A front-panel key is the button held, and the platform's repeats of it count for nothing;
    // a zoom key is one step a press. To the game either is a key it does not read.
    const code = panelCode(event), button = M._kb_panel_button(code), step = zoomKeys[event.key];
    const tool = event.altKey || event.metaKey ? undefined : toolKeys[event.key.toLowerCase()];
    if (button >= 0 || step || tool) event.preventDefault();
    if (event.repeat) return;
    handle(() => {
      M._kb_key(1, -1, 0);
      if (button >= 0) M._kb_panel_key(1, button);
    });
    if (step) zoom(step);
    if (tool) tool();
    if (M._kb_menu_from_keyboard(code, event.shiftKey)) {
      const r = canvas.getBoundingClientRect();
      openMenu(r.left + r.width / 2, r.top + r.height / 2);
    }
  });
  canvas.addEventListener("keyup", (event) => {
    const vk = gameKeys[event.key];
    if (vk !== undefined) {
      event.preventDefault();
      handle(() => M._kb_key(0, vk, physicalOf(event.code)));
      return;
    }
    const button = M._kb_panel_button(panelCode(event));
    if (button < 0) return;
    event.preventDefault();
    handle(() => M._kb_panel_key(0, button));
  });

  // A press on the page beside the device leaves the keyboard on it: only the page's own
  // controls (a button, a link, the menu, the About box) take it.
  document.addEventListener("mousedown", (event) => {
    if (canvas.hidden || event.target === canvas) return;
    if (event.target.closest("button, a, select, #menu, #about, #message")) return;
    event.preventDefault();
    canvas.focus();
  });

  // ---- The mouse, and touches -------------------------------------------------------------------
  const BUTTONS = [0, 2, 1]; // the page's button numbers: left, middle, right
  const touches = new Map();
  let longPress = null;

  function box(control) {
    return { x: M._kb_control_box(control, 0), y: M._kb_control_box(control, 1),
             w: M._kb_control_box(control, 2), h: M._kb_control_box(control, 3) };
  }

  function mouse(action, control, button, x, y) {
    const b = box(control);
    return handle(() => M._kb_mouse(action, control, button, x - b.x, y - b.y, 0));
  }

  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  // The mouse reaches the device's own points; where the view shows none (around the screen
  // view's pieces), the device's body, as beside its controls.
  function mouseAt(event) {
    const point = toDevice(event);
    if (!point) return [Control.base, MIDDLE, MIDDLE];
    return [M._kb_control_at(...point), ...point];
  }

  canvas.addEventListener("pointerdown", (event) => {
    canvas.focus();
    event.preventDefault();
    if (event.pointerType === "touch") {
      touchDown(event);
      return;
    }
    canvas.setPointerCapture(event.pointerId);
    const [control, x, y] = mouseAt(event);
    mouse(Mouse.down, control, BUTTONS[event.button] ?? 0, x, y);
  });

  canvas.addEventListener("pointerup", (event) => {
    event.preventDefault();
    if (event.pointerType === "touch") {
      touchUp(event);
      return;
    }
    const [control, x, y] = mouseAt(event);
    const answer = mouse(Mouse.up, control, BUTTONS[event.button] ?? 0, x, y);
    if (answer === Answer.menu) openMenu(event.clientX, event.clientY);
  });

  canvas.addEventListener("pointercancel", (event) => { if (event.pointerType === "touch") touchUp(event); });
  canvas.addEventListener("pointermove", (event) => { if (event.pointerType === "touch") touchMove(event); });

  // What a finger can reach in the view shown (touch.js).
  const touchControls = [["pad", null], ["hit", Control.hit], ["gamea", Control.gamea], ["gameb", Control.gameb],
                         ["time", Control.time], ["acl", Control.acl], ["alarm", Control.alarm]];
  function touchAreas() {
    return KbTouch.areas(view, touchControls.map(([name, control]) => ({ name, box: control === null ? KbTouch.PAD : box(control) })));
  }
  const padKey = (x) => (x < KbTouch.padMiddle(view) ? VK_LEFT : VK_RIGHT);
  function pressKey(touch, key) {
    touch.key = key;
    touch.physical = physicalOf(`touch-${key}`);
    handle(() => M._kb_key(1, key, touch.physical));
  }

  // A finger on the pad or on HIT is the key held; on a front-panel button it is the left
  // button; held still clear of every control, it opens the menu.
  function touchDown(event) {
    canvas.setPointerCapture(event.pointerId);
    const [x, y] = onCanvas(event);
    const { target, clear } = KbTouch.find(touchAreas(), x, y);
    const touch = {};
    const control = target && Object.fromEntries(touchControls)[target.name];
    if (target && target.name === "pad") {
      touch.pad = true;
      pressKey(touch, padKey(x));
    } else if (control === Control.hit) {
      pressKey(touch, VK_CONTROL);
    } else if (control !== undefined && control !== null && control <= Control.acl) {
      touch.control = control;
      handle(() => M._kb_mouse(Mouse.down, control, 0, MIDDLE, MIDDLE, 0));
    } else if (clear) {
      cancel(longPress);
      longPress = later(() => { longPress = null; openMenu(event.clientX, event.clientY); }, LONG_PRESS);
      touch.waits = true;
    }
    touches.set(event.pointerId, touch);
  }

  // A finger sliding on the pad rocks it over as it crosses the middle: one arrow let go, the
  // other pressed.
  function touchMove(event) {
    const touch = touches.get(event.pointerId);
    if (!touch || !touch.pad) return;
    const key = padKey(onCanvas(event)[0]);
    if (key === touch.key) return;
    handle(() => M._kb_key(0, touch.key, touch.physical));
    pressKey(touch, key);
  }

  function touchUp(event) {
    const touch = touches.get(event.pointerId);
    if (!touch) return;
    touches.delete(event.pointerId);
    if (touch.key !== undefined) handle(() => M._kb_key(0, touch.key, touch.physical));
    else if (touch.control !== undefined) handle(() => M._kb_mouse(Mouse.up, touch.control, 0, MIDDLE, MIDDLE, 0));
    else if (touch.waits) {
      cancel(longPress);
      longPress = null;
    }
  }

  // ---- Game controllers ---------------------------------------------------------------------
  // A controller of the standard layout reports the state of its controls, read once a frame
  // while one is connected and the device is shown (with none, nothing is polled): its buttons
  // by the device's numbers of them (pad_mapping.h: the d-pad's left and right, south and east,
  // Start, Back, the right shoulder), then the left stick's x axis. The device makes the
  // presses, releases and repeats of what the state means.
  const PAD_BUTTONS = [14, 15, 0, 1, 9, 8, 5];
  const pads = new Map(); // by the controller's index: the state last given to the device
  let polling = null;

  function padState(pad) {
    const state = PAD_BUTTONS.map((b) => (pad.buttons[b] && pad.buttons[b].pressed ? 1 : 0));
    const x = pad.axes.length ? pad.axes[0] : 0;
    state.push(Math.max(-32768, Math.min(32767, Math.round(x < 0 ? x * 32768 : x * 32767))));
    return state;
  }

  function pollPads() {
    polling = null;
    if (pads.size === 0 || ended || canvas.hidden) return;
    polling = requestAnimationFrame(pollPads);
    const connected = navigator.getGamepads();
    for (const [index, given] of pads) {
      const pad = connected[index];
      if (!pad) continue;
      const state = padState(pad);
      if (state.every((value, control) => value === given[control])) continue;
      pads.set(index, state);
      handle(() => state.forEach((value, control) => {
        if (value !== given[control]) M._kb_pad(index, control, value);
      }));
    }
  }

  addEventListener("gamepadconnected", (event) => {
    if (event.gamepad.mapping !== "standard") return;
    pads.set(event.gamepad.index, new Array(PAD_BUTTONS.length + 1).fill(0));
    if (polling === null) pollPads();
  });
  addEventListener("gamepaddisconnected", (event) => {
    if (!pads.delete(event.gamepad.index)) return;
    if (!canvas.hidden) handle(() => M._kb_pad_removed(event.gamepad.index));
    if (pads.size === 0 && polling !== null) {
      cancelAnimationFrame(polling);
      polling = null;
    }
  });

  // ---- The recording ------------------------------------------------------------------------
  // The script so far, closed with the lines that print the state it has come to; after Exit,
  // the whole run.
  const recordLink = $("record-link");
  let recordingUrl = null;
  recordLink.addEventListener("click", () => {
    const at = ended ? M._kb_recording() : handle(() => M._kb_recording());
    if (recordingUrl) URL.revokeObjectURL(recordingUrl);
    recordingUrl = URL.createObjectURL(new Blob([M.UTF8ToString(at)], { type: "text/plain" }));
    recordLink.href = recordingUrl;
  });

  // ---- Start ------------------------------------------------------------------------------
  // The launcher as soon as the module and its picture are in; the device once its pictures
  // and the sounds are (index.html fetches them all).
  async function boot() {
    const wasm = await kbLoading.file("kernobrevo.wasm.gz");
    if (!wasm) throw new Error("kernobrevo.wasm.gz is missing");
    const module = await KernoBrevo({ wasmBinary: wasm });
    const picture = await kbLoading.file("launcher.bin.gz");
    await kbLoading.ready;
    kbLoading.hide();
    showLauncher(module, picture);
    fit();
    deviceIn = startDevice(module);
    await deviceIn;
  }

  async function startDevice(module) {
    let sounds = null;
    const samples = kbLoading.file("sounds.bin.gz").then((pack) => decodeSamples(module, (sounds = pack)));
    const [pack, unpacked] = await Promise.all([kbLoading.file("pictures.bin.gz"), samples]);
    M = module;
    [WIDTH, HEIGHT] = [M._kb_control_box(Control.base, 2), M._kb_control_box(Control.base, 3)];
    const at = pack ? M._malloc(pack.length) : 0;
    if (pack) M.HEAPU8.set(pack, at);
    const started = pack && M._kb_start(at, pack.length, test ? 1 : 0);
    if (at) M._free(at);
    if (!started) {
      fail();
      return false;
    }
    // The desktop's usual repeat, as the device names it.
    M._kb_set_repeat(M._kb_usual_repeat(0), M._kb_usual_repeat(1));
    if (record) M._kb_record();
    M._kb_settle();
    draw(0, 0, WIDTH, HEIGHT);
    fit();
    unpackSamples(unpacked);
    if (sounds) kbLoading.keep();
    rearm();
    exposeTests();
    document.documentElement.dataset.ready = "1";
    return true;
  }

  // What a test reads of the device; with ?test the device also runs on a virtual clock that
  // the test moves, as the simulator's does.
  function exposeTests() {
    window.kbTest = {
      print: (what) => M.UTF8ToString(M.ccall("kb_print", "number", ["string"], [what])),
      // The page's point of the middle of device pixel (x, y) in the view shown, or null.
      point: (x, y) => {
        const b = KbViews.onCanvas(view, { x, y, w: 1, h: 1 });
        const r = canvas.getBoundingClientRect();
        return b && [r.left + b.x + b.w / 2, r.top + b.y + b.h / 2];
      },
      view: () => view.name,
      // The pieces of the view on the canvas, in its pixels, and a box of the canvas as it is
      // shown (the screen's canvas over it), as a PNG or as RGBA.
      pieces: () => drawing.pieces(),
      canvasPng: (x, y, w, h) => drawing.shown(x, y, w, h).toDataURL("image/png"),
      canvasRgba: (x, y, w, h) => Array.from(drawing.shown(x, y, w, h).getContext("2d").getImageData(0, 0, w, h).data),
      // The controls' pictures and touch areas on the page.
      touchAreas: () => {
        const r = canvas.getBoundingClientRect();
        const page = (b) => ({ x: r.left + b.x, y: r.top + b.y, w: b.w, h: b.h });
        return touchAreas().map(({ name, picture, area }) => ({ name, picture: page(picture), area: page(area) }));
      },
    };
    if (lateness) window.kbTest.lateness = () => lateness.splice(0);
    if (!test) return;
    Object.assign(window.kbTest, {
      clock: (h, m, s, ms) => M._kb_set_clock(h, m, s, ms),
      now: () => M._kb_now(),
      wait: waitVirtually,
      trace: (on) => M._kb_trace(on),
      takeTrace: () => M.UTF8ToString(M._kb_take_trace()),
      // The page's wake-up comes `ms` late, as in a tab in the background.
      stall: (ms) => catchUp(M._kb_now() + ms),
      // A file of the module's sound folder, as the bank reads it.
      soundFile: (name) => M.FS.readFile(`SOUND/${name}`),
    });
  }

  boot().catch((error) => {
    console.error("kernobrevo:", error);
    fail();
  });
})();
