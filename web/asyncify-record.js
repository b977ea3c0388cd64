// Linked only into the recording build (QUINDELO_ASYNCIFY_RECORD, made by
// scripts/asyncify-list.sh), never into the page: each time Asyncify starts
// to unwind the stack, the console gets the WebAssembly frames on it, one
// line per distinct stack, which scripts/asyncify-list.py reads. A frame is
// its function's index, "#123", where the engine gives one, else its name.
"use strict";
{
  // Every frame down to the browser's event, not the engine's first ten.
  Error.stackTraceLimit = Infinity;
  const seen = new Set();
  const frames = (stack) =>
    stack
      .split("\n")
      .map((line) => {
        const index = /wasm-function\[(\d+)\]/.exec(line);
        if (index) {
          return `#${index[1]}`;
        }
        // WebKit: "name@[wasm code]".
        const named = /^(.*)@\[wasm code\]$/.exec(line.trim());
        return named ? named[1] : null;
      })
      .filter((frame) => frame !== null);
  const handleSleep = Asyncify.handleSleep;
  Asyncify.handleSleep = function (startAsync) {
    const stack = Asyncify.state === Asyncify.State.Normal ? new Error().stack : null;
    const result = handleSleep.call(this, startAsync);
    if (stack !== null && Asyncify.state === Asyncify.State.Unwinding) {
      const line = JSON.stringify(frames(stack));
      if (!seen.has(line)) {
        seen.add(line);
        console.info(`Asyncify unwinds: ${line}`);
      }
    }
    return result;
  };
}
