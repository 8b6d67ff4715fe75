// The page around the game: checks what the browser can do, sizes the canvas, loads the
// game, and offers the test hooks (window.valcrest) the README describes.
"use strict";

(() => {
  const DESIGN_WIDTH = 640;
  const DESIGN_HEIGHT = 1136;

  const BUILD = document.currentScript.dataset.build;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const progress = document.getElementById("progress");
  const loadingText = document.getElementById("loading-text");
  const failure = document.getElementById("failure");

  let failed = false;
  let started = false;
  let leaving = false;
  function fail(message) {
    if (failed) return;
    failed = true;
    loading.hidden = true;
    canvas.hidden = true;
    document.getElementById("failure-text").textContent = message;
    failure.hidden = false;
    readyReject(new Error(message));
  }
  document.getElementById("retry").addEventListener("click", () => location.reload());

  let readyResolve, readyReject;
  const ready = new Promise((resolve, reject) => {
    readyResolve = resolve;
    readyReject = reject;
  });
  ready.catch(() => {});  // a failure is shown on the page

  // The parts of the screen a notch or a rounded corner may cover.
  const safeProbe = document.createElement("div");
  safeProbe.style.cssText =
    "position:fixed;visibility:hidden;pointer-events:none;" +
    "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
  document.body.appendChild(safeProbe);
  function safeInsets() {
    const style = getComputedStyle(safeProbe);
    const px = (v) => parseFloat(v) || 0;
    return { top: px(style.paddingTop), right: px(style.paddingRight), bottom: px(style.paddingBottom), left: px(style.paddingLeft) };
  }

  // The largest box of the game's shape that fits the safe part of the page, in device
  // pixels; in landscape it stands in the middle with bars on both sides.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const inset = safeInsets();
    const areaWidth = Math.max(1, window.innerWidth - inset.left - inset.right);
    const areaHeight = Math.max(1, window.innerHeight - inset.top - inset.bottom);
    const maxWidth = Math.max(9, Math.floor(areaWidth * ratio));
    const maxHeight = Math.max(16, Math.floor(areaHeight * ratio));
    let height = maxHeight;
    let width = Math.floor((height * DESIGN_WIDTH) / DESIGN_HEIGHT);
    if (width > maxWidth) {
      width = maxWidth;
      height = Math.floor((width * DESIGN_HEIGHT) / DESIGN_WIDTH);
    }
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
    canvas.style.left = `${inset.left + (areaWidth - width / ratio) / 2}px`;
    canvas.style.top = `${inset.top + (areaHeight - height / ratio) / 2}px`;
    return { width, height };
  }

  function webglAvailable() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  function pageArguments(size) {
    const args = ["--size", `${size.width}x${size.height}`];
    const data = params.get("data");
    if (data !== null) args.push("--data", data);
    const clock = params.get("clock");
    if (clock !== null) args.push("--clock", clock);
    if (params.get("autoplay") === "1") args.push("--autoplay");
    if (params.get("hold") === "1") args.push("--hold");
    const lang = params.get("lang") || (navigator.language || "en").slice(0, 2).toLowerCase();
    args.push("--lang", lang);
    return args;
  }

  // Browsers start sound only after a gesture: the first touch, click or key resumes it.
  function resumeAudio() {
    const sdl = window.Module && window.Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state !== "running") context.resume().catch(() => {});
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, resumeAudio, true);
  // A locked phone or a call suspends the page's sound; coming back brings it back (or the
  // next touch does, where the browser insists on one).
  document.addEventListener("visibilitychange", () => {
    if (!document.hidden) resumeAudio();
  });

  // Fullscreen on the first touch, where the browser grants it (only from a gesture).
  let askedFullscreen = false;
  window.addEventListener(
    "pointerup",
    (e) => {
      if (askedFullscreen || e.pointerType !== "touch") return;
      askedFullscreen = true;
      const root = document.documentElement;
      if (root.requestFullscreen && !document.fullscreenElement)
        root.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
    },
    true,
  );

  // Touches are the game's alone: no scrolling, zooming or mouse events made up from them
  // (those would be a second tap).
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
    canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  let nextScript = 1;
  const scripts = new Map();

  function readOutput(path) {
    const FS = window.Module.FS;
    try {
      if (path.endsWith(".json")) return JSON.parse(FS.readFile(path, { encoding: "utf8" }));
      const bytes = FS.readFile(path);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    } catch (e) {
      return null;
    } finally {
      try {
        FS.unlink(path);
      } catch (e) {}
    }
  }

  window.valcrest = {
    ready,
    // The same JSON as the desktop program's dump.
    dump() {
      return JSON.parse(window.Module.UTF8ToString(window.Module._valcrest_dump()));
    },
    // Runs desktop script commands with fixed 1/60 s frames. Resolves to { status, message,
    // files }, where files maps each dump to its JSON and each screenshot to base64 PNG.
    script(text) {
      return ready.then(
        () =>
          new Promise((resolve) => {
            const id = nextScript++;
            scripts.set(id, resolve);
            const M = window.Module;
            const size = M.lengthBytesUTF8(text) + 1;
            const at = M._malloc(size);
            M.stringToUTF8(text, at, size);
            M._valcrest_script(id, at);
            M._free(at);
          }),
      );
    },
    // Resolves once the saved game in the browser's storage holds every save made so far.
    async saved() {
      await ready;
      while (window.Module._valcrest_saving()) await new Promise((r) => setTimeout(r, 20));
    },
    // Frame intervals (ms) measured by the game since the last call.
    frameIntervals() {
      return JSON.parse(window.Module.UTF8ToString(window.Module._valcrest_frame_intervals()));
    },
  };

  function start(size) {
    window.Module = {
      canvas,
      arguments: pageArguments(size),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      setStatus(text) {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
        if (m) {
          const share = Number(m[1]) / Number(m[2]);
          progress.style.width = `${Math.round(share * 100)}%`;
          const mb = (n) => (Number(n) / 1048576).toFixed(1);
          loadingText.textContent = `Loading… ${mb(m[1])} of ${mb(m[2])} MB`;
        }
      },
      // Every file of this build is asked for with the build's hash, so that the service worker
      // never hands this page a file of another build.
      locateFile: (path, prefix) => `${prefix}${path}?v=${BUILD}`,
      onAbort: (what) => fail(`The game stopped: ${what}. Reload the page to try again.`),
      // Back on the title: leave the page, as the program quits elsewhere.
      valcrestQuit() {
        leaving = true;
        if (history.length > 2) history.go(-2);
        else fail("Thanks for playing.");
      },
      valcrestStarted() {
        started = true;
        loading.hidden = true;
        canvas.focus();
        readyResolve();
      },
      valcrestFailed: (message) => fail(`The game could not start: ${message}.`),
      valcrestScriptDone(id, json) {
        const result = JSON.parse(json);
        const files = {};
        for (const path of result.files || []) files[path.replace(/^\//, "")] = readOutput(path);
        result.files = files;
        const resolve = scripts.get(id);
        scripts.delete(id);
        if (resolve) resolve(result);
      },
    };

    const script = document.createElement("script");
    script.src = `valcrest.js?v=${BUILD}`;
    script.onerror = () => fail("The game could not be downloaded. Check the connection and try again.");
    document.body.appendChild(script);

    window.addEventListener("resize", () => {
      const s = layout();
      if (window.Module._valcrest_resize) window.Module._valcrest_resize(s.width, s.height);
    });
    // The phone's Back (the system gesture, the browser's button) is the game's Back key: one
    // history entry of our own stays pushed, and going back from it presses Back.
    history.pushState({ valcrest: true }, "");
    window.addEventListener("popstate", () => {
      if (leaving) return;
      history.pushState({ valcrest: true }, "");
      if (window.Module._valcrest_back) window.Module._valcrest_back();
    });
    // A hidden page is a phone's background: the game pauses and saves.
    document.addEventListener("visibilitychange", () => {
      if (window.Module._valcrest_set_hidden) window.Module._valcrest_set_hidden(document.hidden ? 1 : 0);
    });
    // Until the game runs, any uncaught error is a failed download or start (the data
    // download reports its failure this way).
    window.addEventListener("error", () => {
      if (!started) fail("The game could not be downloaded. Check the connection and try again.");
    });
  }

  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run WebAssembly, which the game needs. Try a current browser.");
    return;
  }
  if (!webglAvailable()) {
    fail("This browser cannot draw with WebGL, which the game needs. Turn on hardware acceleration or try another browser.");
    return;
  }

  // Offline play and installing: the service worker keeps this build's files. A visit to a
  // kept build looks for a newer one while it plays (soon after the start, then every half
  // hour and whenever the page comes back); the next visit plays that.
  if ("serviceWorker" in navigator)
    navigator.serviceWorker
      .register("sw.js")
      .then(async (registration) => {
        await ready;
        const look = () => {
          if (registration.active && !registration.installing && !registration.waiting)
            registration.update().catch(() => {});  // offline: next time
        };
        for (const delay of [1000, 4000]) setTimeout(look, delay);
        setInterval(look, 30 * 60 * 1000);
        document.addEventListener("visibilitychange", () => {
          if (!document.hidden) look();
        });
      })
      .catch((e) => console.log(`No offline copy: ${e}`));

  const size = layout();
  const dataName = params.get("data") || "valcrest";
  // One tab per saved game: a second one would write over the first one's saves.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks
      .request(`valcrest-saved-game:${dataName}`, { ifAvailable: true }, (lock) => {
        if (!lock) {
          fail("Valcrest is already open in another tab or window of this browser. Play there, or close it and try again.");
          return undefined;
        }
        start(size);
        return new Promise(() => {});  // held while the page lives
      })
      .catch((e) => fail(`The game could not start: ${e}.`));
  } else {
    start(size);
  }
})();
