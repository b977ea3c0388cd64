"""Cuts a Qt translation (.qm) down to the contexts named, so that a program
carries only the texts it can show; --list prints each context's messages
and bytes.

Usage: qm_cut.py IN.qm OUT.qm CONTEXT...
       qm_cut.py --list IN.qm

A .qm file is a magic number and tagged blocks: the messages one after
another, each a run of tagged fields (source text, context, comment,
translations); a table of (hash of source text and comment, offset of the
message) sorted by hash, which QTranslator searches; and the language and
plural rules. The kept messages are written in their order with the table
made anew for their new offsets. The table of contexts, a shortcut that
only lets QTranslator say no sooner, is left out: without it every lookup
goes to the hash table.
"""

import struct
import sys

MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
CONTEXTS, HASHES, MESSAGES = 0x2F, 0x42, 0x69
END, OBSOLETE1, CONTEXT, OBSOLETE2 = 1, 5, 7, 9


def blocks(data):
    if data[:16] != MAGIC:
        raise SystemExit("not a Qt translation (.qm): wrong magic number")
    at, found = 16, []
    while at < len(data):
        tag, size = data[at], struct.unpack(">I", data[at + 1:at + 5])[0]
        found.append((tag, data[at + 5:at + 5 + size]))
        at += 5 + size
    if at != len(data):
        raise SystemExit("a block runs past the end of the file")
    return found


def messages(block):
    """Each message's offset, its bytes and its context (None if none)."""
    at = 0
    while at < len(block):
        start, context = at, None
        while True:
            tag = block[at]
            at += 1
            if tag == END:
                break
            if tag == OBSOLETE1:
                at += 4
                continue
            if tag == OBSOLETE2:
                continue
            size = struct.unpack(">I", block[at:at + 4])[0]
            at += 4
            if size == 0xFFFFFFFF:
                size = 0
            if tag == CONTEXT:
                context = block[at:at + size].decode("utf-8")
            at += size
        yield start, block[start:at], context


def cut(data, keep):
    found = blocks(data)
    table = dict(found)
    hashes = table.get(HASHES, b"")
    hash_of = {}
    for i in range(0, len(hashes), 8):
        value, offset = struct.unpack(">II", hashes[i:i + 8])
        hash_of.setdefault(offset, []).append(value)
    kept, entries = bytearray(), []
    for offset, message, context in messages(table[MESSAGES]):
        if context in keep:
            for value in hash_of.get(offset, []):
                entries.append((value, len(kept)))
            kept += message
    entries.sort()
    out = bytearray(MAGIC)
    for tag, block in found:
        if tag == CONTEXTS:
            continue
        if tag == HASHES:
            block = b"".join(struct.pack(">II", *entry) for entry in entries)
        elif tag == MESSAGES:
            block = bytes(kept)
        out += struct.pack(">BI", tag, len(block)) + block
    return bytes(out)


def contexts(data):
    sizes = {}
    for _, message, context in messages(dict(blocks(data))[MESSAGES]):
        count, size = sizes.get(context, (0, 0))
        sizes[context] = (count + 1, size + len(message))
    return sizes


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--list":
        with open(args[1], "rb") as qm:
            sizes = contexts(qm.read())
        for context, (count, size) in sorted(sizes.items(), key=lambda item: -item[1][1]):
            print(f"{size:>8} {count:>5}  {context}")
        return
    if len(args) < 3:
        raise SystemExit(__doc__.split("\n\n")[1])
    with open(args[0], "rb") as qm:
        data = qm.read()
    missing = set(args[2:]) - set(contexts(data))
    if missing:
        raise SystemExit(f"{args[0]} has no context {', '.join(sorted(missing))}")
    with open(args[1], "wb") as out:
        out.write(cut(data, set(args[2:])))


if __name__ == "__main__":
    main()
