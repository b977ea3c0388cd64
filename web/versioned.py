"""Names one version of the web page's files by their contents and writes
the list that its service worker keeps.

The program's files (page.js, Qt's loader, quindelo.js and its .wasm) get
the start of their SHA-256 in their names: quindelo.js then names the .wasm
it loads by that name, and index.html the scripts, so that no browser and no
cache in between can put one version's script beside another's .wasm, and a
host may let them be kept for as long as a browser likes. The entry
(index.html), the manifest and the icons keep their names, which browsers
and installed apps ask for. sw.js gets every file of the version with its
hash, and the version, a hash of them all, which names the set it keeps.

A folder whose files carry a hash already is named anew from its contents,
so that a changed file makes a new version of a built page.

Usage: versioned.py PAGE_FOLDER
"""

import hashlib
import json
import os
import re
import sys

DIGITS = 16
# Named by their contents, each after the ones whose names it holds.
NAMED = ["quindelo.wasm", "quindelo.js", "qtloader.js", "page.js"]
# Kept under their own names.
KEPT = ["index.html", "quindelo.webmanifest", "quindelo.png", "quindelo-192.png",
        "quindelo-512.png"]
# Which names each file holds, all of which must be found in it.
REFERS = {
    "quindelo.js": ["quindelo.wasm"],
    "index.html": ["quindelo.js", "qtloader.js", "page.js"],
}
WORKER = "sw.js"


def pattern(name):
    """NAME, or NAME with a hash before its extension."""
    stem, extension = name.rsplit(".", 1)
    return re.compile(rf"(?<![\w.-]){re.escape(stem)}(?:\.[0-9a-f]{{{DIGITS}}})?\.{extension}(?![\w.-])")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:DIGITS]


def find(folder, name):
    found = [f for f in os.listdir(folder) if pattern(name).fullmatch(f)]
    if len(found) != 1:
        raise SystemExit(f"versioned.py: {folder} holds {found or 'no'} for {name}")
    return found[0]


def refer(name, data, named):
    """DATA of file NAME with the names it holds made the current ones."""
    if name not in REFERS:
        return data
    text = data.decode("utf-8")
    for target in REFERS.get(name, []):
        text, count = pattern(target).subn(named[target], text)
        if count == 0:
            raise SystemExit(f"versioned.py: {name} no longer names {target}")
    return text.encode("utf-8")


def version(folder):
    named = {}
    hashes = {}
    for name in NAMED + KEPT:
        old = find(folder, name)
        with open(os.path.join(folder, old), "rb") as f:
            data = refer(name, f.read(), named)
        hash = digest(data)
        new = name
        if name in NAMED:
            stem, extension = name.rsplit(".", 1)
            new = f"{stem}.{hash}.{extension}"
        with open(os.path.join(folder, new), "wb") as f:
            f.write(data)
        if old != new:
            os.remove(os.path.join(folder, old))
        named[name] = new
        hashes[new] = hash
    files = dict(sorted(hashes.items()))
    whole = digest(json.dumps(files).encode())
    path = os.path.join(folder, WORKER)
    with open(path, encoding="utf-8") as f:
        worker = f.read()
    listed = "const FILES = {\n" + "".join(f'  "{n}": "{h}",\n' for n, h in files.items()) + "};"
    worker, found_version = re.subn(r'^const VERSION = "[0-9a-f]*";$', f'const VERSION = "{whole}";',
                                    worker, flags=re.M)
    worker, found_files = re.subn(r"^const FILES = \{.*?\};$", lambda _: listed, worker,
                                  flags=re.M | re.S)
    if (found_version, found_files) != (1, 1):
        raise SystemExit(f"versioned.py: {path} has no one VERSION and FILES to write")
    with open(path, "w", encoding="utf-8") as f:
        f.write(worker)
    return whole, named


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    print("version", version(sys.argv[1])[0])
