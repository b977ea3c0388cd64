// Starts Quindelo on the page and says in German when it cannot start or
// has ended. A file of its own, not inline, so that a host may forbid inline
// script (Content-Security-Policy: script-src 'self' 'wasm-unsafe-eval').
"use strict";
(() => {
  const screen = document.getElementById("screen");
  const hint = document.getElementById("hint");
  const message = document.getElementById("message");
  const text = document.getElementById("message-text");
  const restart = document.getElementById("restart");

  let said = false;
  const say = (line, offerRestart) => {
    if (said) {
      return;
    }
    said = true;
    screen.hidden = true;
    hint.hidden = true;
    message.hidden = false;
    text.textContent = line;
    restart.hidden = !offerRestart;
  };
  restart.addEventListener("click", () => location.reload());

  if (typeof WebAssembly !== "object") {
    say("Dieser Browser kann kein WebAssembly ausführen, daher läuft Quindelo hier nicht.", false);
    return;
  }
  // The visitor reads what went wrong in German; the technical detail, in
  // English and for a developer, goes to the console.
  let loaded = false;
  const failed = (detail) => {
    if (said) {
      return;
    }
    if (detail) {
      console.error("Quindelo:", detail);
    }
    say(loaded ? "Quindelo ist mit einem Fehler beendet worden."
               : "Quindelo konnte nicht geladen werden. Versuchen Sie es später noch einmal.",
        true);
  };
  // A script the host did not deliver leaves its name undefined; the
  // browser has already said which request failed.
  const missing = [
    ["quindelo.js", typeof window.createQuindelo],
    ["qtloader.js", typeof window.qtLoad],
  ].filter(([, type]) => type !== "function");
  if (missing.length > 0) {
    failed(missing.map(([file]) => file + " did not load").join(", "));
    return;
  }
  // Once the program runs, its files are kept for the next start, with the
  // line gone too (sw.js); only then, so that on a slow line the first start
  // has the line to itself. A browser without service workers, or one that
  // refuses them (a private window), fetches the page anew each time.
  const keepFiles = () => {
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register("sw.js").catch((error) =>
        console.warn("Quindelo: the page's files are not kept for the next start:", String(error)));
    }
  };
  qtLoad({
    // The program's title comes from its file name, as on the desktop.
    thisProgram: "quindelo",
    qt: {
      entryFunction: window.createQuindelo,
      containerElements: [screen],
      // The program brings its fonts along; the browser's are not asked for.
      localFonts: { familiesCollection: "NoFontFamilies" },
      onLoaded: () => {
        loaded = true;
        message.hidden = true;
        hint.hidden = false;
        keepFiles();
      },
      onExit: (exit) => {
        if (exit.crashed) {
          failed(exit.text);
        } else {
          say("Quindelo ist beendet.", true);
        }
      },
    },
  }).catch((error) => failed(error && error.message ? error.message : String(error)));
})();
