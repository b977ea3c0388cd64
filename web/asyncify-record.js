// Linked only into the recording build (QUINDELO_ASYNCIFY_RECORD, made by
// scripts/asyncify-list.sh), never into the page: each time Asyncify starts
// to unwind the stack, the console gets the WebAssembly frames on it, one
// line per distinct stack, which scripts/asyncify_list.py reads. A frame is
// its function's index, "#123", as all three engines give it.
"use strict";
{
  // Every frame down to the browser's event, not the engine's first ten.
  Error.stackTraceLimit = Infinity;
  const seen = new Set();
  // Firefox under a driver goes on past the stack into the code that
  // scheduled the running callback, from a line "setTimeout handler*..."
  // (the cause, a "*", the frame) on: that part is not on the stack.
  const onStack = (lines) => {
    const cause = lines.findIndex((line) => /^[A-Za-z][A-Za-z. ]*\*/.test(line));
    return cause < 0 ? lines : lines.slice(0, cause);
  };
  const frames = (stack) =>
    onStack(stack.split("\n"))
      .map((line) => {
        const index = /wasm-function\[(\d+)\]/.exec(line);
        return index ? `#${index[1]}` : null;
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
