// The page around the game: reads the game's options from the address, checks for WebGL 2, shows
// the download, mounts the browser's storage as the game's data folder before the game starts and
// copies the folder back into it when asked and when the page goes away.
"use strict";

(function () {
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");

  function failed(text) {
    loading.classList.add("failed");
    loading.style.display = "flex";
    message.textContent = text;
  }

  if (!document.createElement("canvas").getContext("webgl2")) {
    failed("This browser cannot run Nitro Yard: it has no WebGL 2. Try a current Chrome, Firefox or Safari, " +
      "with hardware acceleration switched on.");
    return;
  }

  // "?scene=Game%20Play&autopilot&seed=3" is "--scene 'Game Play' --autopilot --seed 3"; "script=NAME"
  // runs the input script NAME served beside this page.
  const args = [];
  let script = null;
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (key === "script") {
      // A name beside the page only: nothing from another site, no way up out of the folder.
      if (!/^[A-Za-z0-9_.\/-]+$/.test(value) || value.split("/").includes("..") || value.startsWith("/")) {
        failed("The script name \"" + value + "\" is not a file beside this page.");
        return;
      }
      script = value;
      args.push("--script", "/scripts/" + value.replace(/\//g, "_"));
      continue;
    }
    args.push("--" + key);
    if (value !== "") {
      args.push(value);
    }
  }

  let persisting = false;
  let persistAgain = false;
  function persist() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) {
        console.error("nitroyard: the data folder could not be kept in the browser's storage: " + error);
      }
      if (persistAgain) {
        persistAgain = false;
        persist();
      }
    });
  }

  const canvas = document.getElementById("canvas");
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    nyPersist: persist,
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
        message.textContent = "Loading… " + Math.round(Number(m[2]) / 1048576 * 10) / 10 + " MB";
      } else if (!text) {
        fill.style.width = "100%";
      }
    },
    preRun: [function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      addRunDependency("data");
      FS.syncfs(true, function (error) {
        if (error) {
          console.error("nitroyard: the saved data could not be read from the browser's storage: " + error);
        }
        removeRunDependency("data");
      });
      if (script) {
        addRunDependency("script");
        fetch(script).then(function (response) {
          if (!response.ok) {
            throw new Error("HTTP " + response.status);
          }
          return response.text();
        }).then(function (text) {
          FS.mkdirTree("/scripts");
          FS.writeFile("/scripts/" + script.replace(/\//g, "_"), text);
          removeRunDependency("script");
        }).catch(function (error) {
          console.error("nitroyard: the script " + script + " could not be loaded: " + error.message);
          removeRunDependency("script");
        });
      }
    }],
    onRuntimeInitialized: function () {
      loading.style.display = "none";
      canvas.focus();
    },
    onAbort: function (what) {
      failed("Nitro Yard stopped: " + what);
    },
  };

  addEventListener("pagehide", persist);

  // For the page's tests and for bug reports: what the running game shows, as a script's
  // expectations see it ("where", "text", "active", "pref"; see src/app/web/main_web.cpp).
  window.nitroyard = {
    query: function (what, path) {
      return Module.ccall("ny_query", "string", ["string", "string"], [what, path]);
    },
  };

  // Sound may start only on a tap, and a phone's browser gives the whole screen only then too.
  function firstTouch() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") {
      sdl.audioContext.resume();
    }
    const root = document.documentElement;
    if (matchMedia("(pointer: coarse)").matches && !document.fullscreenElement && root.requestFullscreen) {
      // Whole-screen, and held sideways where the browser lets a page ask for it.
      root.requestFullscreen({ navigationUI: "hide" }).then(function () {
        if (screen.orientation && screen.orientation.lock) {
          return screen.orientation.lock("landscape");
        }
        return undefined;
      }).catch(function () {});
    }
  }
  // A phone's back gesture or key walks the browser's history: one step of it stays on the page and
  // reaches the game as Escape, the way back out of a panel (the game's own back key).
  history.pushState({ nitroyard: true }, "");
  addEventListener("popstate", function () {
    history.pushState({ nitroyard: true }, "");
    for (const type of ["keydown", "keyup"]) {
      window.dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true }));
    }
  });

  addEventListener("pointerdown", firstTouch);
  addEventListener("keydown", firstTouch);

  function start() {
    const game = document.createElement("script");
    game.src = "nitroyard.js";
    game.onerror = function () { failed("The game could not be downloaded. Reload the page to try again."); };
    document.body.appendChild(game);
  }

  // One game per saved progress, as on a desktop: a second tab of this page would write over the
  // first one's cash. The lock is the browser's own and goes with the tab that holds it.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("nitroyard-data", { ifAvailable: true }, function (lock) {
      if (!lock) {
        failed("Nitro Yard is already open in another tab or window of this browser. Close it there, then reload.");
        return undefined;
      }
      start();
      return new Promise(function () {});  // held while the page lives
    });
  } else {
    start();
  }
})();
