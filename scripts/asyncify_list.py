"""Makes the list of functions Asyncify instruments on the web page
(web/asyncify-only.txt) from what the recording build saw on the stack.

The recording build (scripts/build-web.sh record) instruments everything,
keeps the functions' names and logs the WebAssembly frames each time Asyncify
unwinds the stack: that happens only while a box's exec() waits. "record"
runs the page tests over it in an engine and keeps the stacks the console
got; "write" turns the stacks of one or more engines into the list.

Usage: asyncify_list.py record PAGE_FOLDER STACKS_JSON [--engine chromium|firefox|webkit]
       asyncify_list.py write PAGE_FOLDER LIST STACKS_JSON...
"""

import importlib
import json
import os
import re
import sys
import unittest

# How the console's line starts (web/asyncify-record.js).
PREFIX = "Asyncify unwinds: "

# The functions binaryen's optimiser makes by merging similar ones: named
# "byn$mgfn-shared$..." when Asyncify runs, but left out of the finished
# module's name section, so that a frame of one has no name. Such a frame
# stands in the list as this family.
MERGED = "byn$mgfn-shared$*"

# Families: where one function was seen, its relatives stand on the stack on
# another route, with another Qt's options or in another Qt: a box's and a
# dialog's methods, the event loops and dispatcher, the line edit's and the
# buttons' handlers, the shortcut map, the platform's window and web glue,
# the program's own code; and templates whose instantiations carry lambdas
# and signatures (the slot objects, std::function's holders, embind's
# invokers), and the functions the optimiser merges. A family goes into the
# list only where a function seen on the stack belongs to it.
FAMILIES = [
    "QAbstractButton::*",
    "QAbstractButtonPrivate::*",
    "QDialog::*",
    "QEventDispatcherWasm::*",
    "QEventLoop::*",
    "QGuiApplicationPrivate::process*",
    "QLineEdit::*",
    "QMessageBox::*",
    "QMetaObject::activate*",
    "QPushButton::*",
    "QShortcutMap::*",
    "QWidgetLineControl::*",
    "QWidgetWindow::*",
    "QtPrivate::FunctorCall*",
    "QtPrivate::QCallableObject*",
    "bool*QWindowSystemInterface::handle*",
    MERGED,
    "dom::DataTransfer::*",
    "dynCall_*",
    "qstdweb::*",
    "quindelo::*",
    "std::__2::__function::__func*",
]

# What a line with a "*" may hold as written: emscripten reads ".", "#" and
# "?" as a space, "&" and ",", joins the lines with commas for binaryen,
# whose parsing pairs "<" with ">" across them, and such lines with
# brackets or spaces were seen to match nothing (docs/platform-notes.md);
# all else becomes a "*".
PLAIN = re.compile(r"[A-Za-z0-9_:$&*~=+\-!%|^]")


def leb128(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def function_names(wasm):
    """The function names of a .wasm's name section, by index."""
    if wasm[:4] != b"\0asm":
        raise ValueError("not a WebAssembly module")
    at = 8
    while at < len(wasm):
        section = wasm[at]
        size, at = leb128(wasm, at + 1)
        end = at + size
        if section == 0:
            length, start = leb128(wasm, at)
            if wasm[start:start + length] == b"name":
                return _names_subsection(wasm, start + length, end)
        at = end
    raise ValueError("the module has no name section (built without --profiling-funcs?)")


def _names_subsection(wasm, at, end):
    while at < end:
        kind = wasm[at]
        size, at = leb128(wasm, at + 1)
        if kind == 1:
            names = {}
            count, at = leb128(wasm, at)
            for _ in range(count):
                index, at = leb128(wasm, at)
                length, at = leb128(wasm, at)
                names[index] = wasm[at:at + length].decode("utf-8", "replace")
                at += length
            return names
        at += size
    return {}


def stack_names(stacks, names):
    """The functions on the recorded stacks, whose frames "#N" are the
    functions' indexes (MERGED where the name section has no name)."""
    return {names.get(int(frame.lstrip("#")), MERGED) for stack in stacks for frame in stack}


def matches(pattern, name):
    """Asyncify's match: "*" stands for any run of characters, the rest as
    it is, over the whole name."""
    return re.fullmatch(".*".join(map(re.escape, pattern.split("*"))), name) is not None


def pattern_of(name):
    """NAME as a line of the list that matches it: a name free of a "*" and
    of what emscripten would read as another character goes in as it is
    (binaryen looks such a name up as it is); otherwise every character
    binaryen or emscripten would change becomes a "*". The number binaryen
    puts after a name that two functions share ("f()_123") goes, as it may
    differ from build to build."""
    name, numbered = re.subn(r"(\)|\]|const)_[0-9]+$", r"\1*", name)
    if not numbered and "*" not in name and not re.search(r"[.#?,<>]", name):
        return name
    return re.sub(r"\*+", "*", "".join(c if PLAIN.match(c) else "*" for c in name))


def make_list(seen, families=FAMILIES):
    """The list's lines for the names SEEN: each family that holds one of
    them, and every other name as pattern_of makes it."""
    taken = {family for family in families if any(matches(family, name) for name in seen)}
    lines = set(taken)
    for name in seen:
        if not any(matches(family, name) for family in taken):
            lines.add(pattern_of(name))
    missing = [name for name in seen if not any(matches(line, name) for line in lines)]
    if missing:
        raise ValueError(f"the list would miss {missing}")
    return sorted(lines)


def read_stacks(path):
    with open(path) as file:
        return json.load(file)


def record(page, out, engine):
    """Runs every page test over the recording build in ENGINE and writes
    the distinct stacks the console got as JSON; fails if a test fails, as
    a route not taken would leave its functions out."""
    tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web")
    sys.path.insert(0, tests)
    import browser
    import page_test

    page_test.PAGE = os.path.abspath(page)
    page_test.ENGINE = engine
    page_test.Session = importlib.import_module(page_test.ENGINES[engine]).Session
    stacks = set()
    close = browser.Page.close

    def keeping_stacks(self, failed):
        for _, text in self.console():
            if text.startswith(PREFIX):
                stacks.add(text[len(PREFIX):])
        close(self, failed)

    browser.Page.close = keeping_stacks
    print(f"Engine: {page_test.Session.describe()}", flush=True)
    suite = unittest.defaultTestLoader.loadTestsFromModule(page_test)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    # A test that failed once is run once more (a busy machine makes a wait
    # run out now and then); one that fails again stops the recording.
    again = [test for test, _ in result.failures + result.errors]
    if again:
        print(f"Once more: {' '.join(test.id() for test in again)}", flush=True)
        result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(again))
    if not result.wasSuccessful():
        sys.exit(f"asyncify_list.py: the page tests failed in {engine}; no stacks written")
    if not stacks:
        sys.exit(f"asyncify_list.py: no stack recorded in {engine} (not the recording build?)")
    with open(out, "w") as file:
        json.dump(sorted(json.loads(s) for s in stacks), file, indent=0)
    print(f"{len(stacks)} distinct stacks from {engine} in {out}")


def write(page, out, stack_files):
    with open(os.path.join(page, "quindelo.wasm"), "rb") as wasm:
        names = function_names(wasm.read())
    seen = set()
    for path in stack_files:
        seen |= stack_names(read_stacks(path), names)
    lines = make_list(seen)
    with open(out, "w") as file:
        file.write("".join(line + "\n" for line in lines))
    print(f"{len(seen)} functions seen on the stack, {len(lines)} lines in {out}")


def main(argv):
    if len(argv) >= 4 and argv[1] == "record":
        engine = "chromium"
        if len(argv) == 6 and argv[4] == "--engine":
            engine = argv[5]
        elif len(argv) != 4:
            sys.exit(__doc__)
        record(argv[2], argv[3], engine)
    elif len(argv) >= 5 and argv[1] == "write":
        write(argv[2], argv[3], argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
