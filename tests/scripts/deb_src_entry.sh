#!/usr/bin/env bash
# The deb-src entry that scripts/build-windows.sh adds is made from apt's own
# entries: each fake apt folder below has deb entries in one of apt's two
# forms, and apt itself must read the entry made from them as source indices
# of the same mirror, suites and keyring. The build script names no host.
# Usage: deb_src_entry.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/deb-src-entry.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# sources_of NAME: the Sources indices apt would fetch with the entry made
# from the fake folder NAME, one "URI" a line, sorted.
sources_of() {
    local dir=$work/$1
    mkdir -p "$dir/made" "$dir/lists"
    "$root/scripts/deb-src-entry.sh" "$dir/etc" bookworm >"$dir/made/deb-src.sources"
    apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/made" \
        -o Dir::State::Lists="$dir/lists" -o Debug::NoLocking=1 --print-uris update 2>&1 |
        sed -n "s|^'\([^']*/source/Sources\)\.[a-z0-9]*'.*|\1|p" | sort
}

# check NAME WANT...: the entry made from NAME gives exactly these indices.
check() {
    local name=$1 got want
    shift
    got=$(sources_of "$name")
    want=$(printf '%s\n' "$@" | sort)
    [ "$got" = "$want" ] || fail "$name: apt would fetch [$got], not [$want]; the entry: $(cat "$work/$name/made/deb-src.sources")"
}

# A Debian 12 machine's deb822 file on a mirror, beside a vendor's entry for
# another suite, a vendor's entry for the release without main, and a
# disabled entry.
mkdir -p "$work/deb822/etc/sources.list.d"
cat >"$work/deb822/etc/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
# a comment
URIs: http://mirror.invalid/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.invalid/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://old.invalid/debian
Suites: bookworm
Components: main
Enabled: no
SOURCES
cat >"$work/deb822/etc/sources.list.d/vendor.sources" <<'SOURCES'
Types: deb
URIs: http://vendor.invalid/node
Suites: nodistro
Components: main

Types: deb
URIs: http://vendor.invalid/linux/debian
Suites: bookworm
Components: stable
SOURCES
check deb822 \
    http://mirror.invalid/debian/dists/bookworm/main/source/Sources \
    http://mirror.invalid/debian/dists/bookworm/contrib/source/Sources \
    http://mirror.invalid/debian/dists/bookworm-updates/main/source/Sources \
    http://mirror.invalid/debian/dists/bookworm-updates/contrib/source/Sources \
    http://mirror.invalid/debian-security/dists/bookworm-security/main/source/Sources
grep -qx 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' "$work/deb822/made/deb-src.sources" ||
    fail "deb822: the entry does not keep the keyring: $(cat "$work/deb822/made/deb-src.sources")"

# The one-line form, with options, a commented-out deb-src line and a
# vendor's line.
mkdir -p "$work/one-line/etc/sources.list.d"
cat >"$work/one-line/etc/sources.list" <<'LIST'
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.invalid/debian bookworm main
# deb-src http://mirror.invalid/debian bookworm main
deb http://mirror.invalid/debian-security bookworm-security main
LIST
echo 'deb [signed-by=/etc/apt/keyrings/vendor.gpg] http://vendor.invalid/debian bookworm stable' \
    >"$work/one-line/etc/sources.list.d/vendor.list"
check one-line \
    http://mirror.invalid/debian/dists/bookworm/main/source/Sources \
    http://mirror.invalid/debian-security/dists/bookworm-security/main/source/Sources
grep -qx 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' "$work/one-line/made/deb-src.sources" ||
    fail "one-line: the entry does not keep the keyring: $(cat "$work/one-line/made/deb-src.sources")"

# A keyring written out in the entry itself stays whole.
mkdir -p "$work/inline-key/etc/sources.list.d"
cat >"$work/inline-key/etc/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://mirror.invalid/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZq1234
 -----END PGP PUBLIC KEY BLOCK-----
SOURCES
"$root/scripts/deb-src-entry.sh" "$work/inline-key/etc" bookworm >"$work/inline-key.sources"
sed -n '/^Signed-By:/,$p' "$work/inline-key/etc/sources.list.d/debian.sources" >"$work/inline-key.want"
sed -n '/^Signed-By:/,$p' "$work/inline-key.sources" | cmp -s - "$work/inline-key.want" ||
    fail "inline-key: the written-out keyring is not kept: $(cat "$work/inline-key.sources")"

# Nothing for the release: no entry at all.
mkdir -p "$work/none/etc/sources.list.d"
echo 'deb http://mirror.invalid/debian bullseye main' >"$work/none/etc/sources.list"
made=$("$root/scripts/deb-src-entry.sh" "$work/none/etc" bookworm)
[ -z "$made" ] || fail "none: an entry from another release's suite: $made"

if grep -En '[a-z]+://' "$root/scripts/build-windows.sh"; then
    fail "scripts/build-windows.sh names a host"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: deb-src entries from apt's own entries"
