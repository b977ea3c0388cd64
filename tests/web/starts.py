"""Starts Quindelo's web page many times in one engine, several browsers at
once, each start in a fresh browser, and counts the starts that fail: the
page's process crashed, the page's code stopped with a runtime error, or the
window never came up. A fault that shows in one start of fifty needs some
hundreds of them to be told from none.

Usage: starts.py PAGE_FOLDER [--engine E] [--starts N] [--parallel K] [--hold S] [--as-tested]

Each start opens the page as the page tests do (the window drawn, the
keyboard in it, the files kept), lets the clock run HOLD seconds, then asks
the page once more and reads its console. A failed start keeps its folder
(screenshot, console, the browser's log) and the summary names it.
"""

import argparse
import collections
import multiprocessing
import os
import sys
import time

import browser
from browser import Failure
from engines import add_engine_argument, session_class


def one_start(job):
    index, page_folder, engine, hold, as_tested = job
    Session = session_class(engine, tests=as_tested)
    began = time.monotonic()
    outcome, detail, folder = "ok", "", None
    try:
        with Session(page_folder, f"start{index}") as page:
            folder = page.folder
            try:
                page.open(timeout=60)
                time.sleep(hold)
                # The page still answers, and its console holds no error.
                errors = page.errors()
                if errors:
                    outcome, detail = "error", "; ".join(text for _, text in errors)[:300]
            except Failure as failure:
                outcome, detail = "failure", str(failure)[:300]
            if outcome != "ok" and page.navigated_at is not None:
                detail = f"{time.monotonic() - page.navigated_at:.1f} s after the navigation: {detail}"
            page.failed = outcome != "ok"
    except Failure as failure:
        outcome, detail = "failure", f"start: {failure}"[:300]
    except Exception as error:  # noqa: BLE001 (a driver that stops answering: one start, not the run)
        outcome, detail = "failure", f"{type(error).__name__}: {error}"[:300]
    log = os.path.join(folder, "webkit.log") if folder else ""
    if os.path.exists(log):
        with open(log, errors="replace") as f:
            if "WebProcess CRASHED" in f.read():
                outcome = "crash"
    if outcome == "error" and "RuntimeError" in detail:
        outcome = "wasm-error"
    return index, outcome, detail, time.monotonic() - began, folder if outcome != "ok" else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page", help="the page's folder (build/web)")
    add_engine_argument(parser)
    parser.add_argument("--starts", type=int, default=200)
    parser.add_argument("--parallel", type=int, default=4)
    parser.add_argument("--hold", type=float, default=3.0, help="seconds the page runs after its start")
    parser.add_argument("--as-tested", action="store_true",
                        help="the engine as the page tests set it up, not as shipped")
    args = parser.parse_args()
    print(f"Engine: {session_class(args.engine, args.as_tested).describe()}; {args.starts} starts, "
          f"{args.parallel} at once", flush=True)
    jobs = [(i, os.path.abspath(args.page), args.engine, args.hold, args.as_tested)
            for i in range(args.starts)]
    counts = collections.Counter()
    began = time.monotonic()
    with multiprocessing.get_context("spawn").Pool(args.parallel) as pool:
        for index, outcome, detail, seconds, folder in pool.imap_unordered(one_start, jobs):
            counts[outcome] += 1
            done = sum(counts.values())
            if done % 100 == 0:
                print(f"{done} starts, {done - counts['ok']} failed", flush=True)
            if outcome != "ok":
                print(f"start {index}: {outcome} after {seconds:.0f} s: {detail} (kept {folder})", flush=True)
    failed = args.starts - counts["ok"]
    print(f"{failed} of {args.starts} starts failed ({dict(counts)}) in {time.monotonic() - began:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
