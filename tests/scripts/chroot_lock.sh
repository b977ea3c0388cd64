#!/usr/bin/env bash
# Two checkouts share one cache folder, and so one Debian 13 chroot. One
# whose lists differ makes the chroot anew only once the command the other
# runs in it has ended, never under it; two commands of the same tree run in
# it side by side. mmdebstrap is a stand-in here that makes a chroot of a few
# of the machine's own programs and logs when it made one.
# Usage: chroot_lock.sh (as root: chroot and mounts)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in mount chroot unshare flock ldd; do
    if [ "$(id -u)" -ne 0 ] || ! command -v "$tool" >/dev/null; then
        echo "skipped: needs root, mount, chroot, unshare, flock and ldd (the machine, not a chroot)"
        exit 77
    fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/chroot-lock.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir -p "$work/bin" "$work/cache"
cat >"$work/bin/mmdebstrap" <<'STAND_IN'
#!/usr/bin/env bash
# The target follows the suite; the chroot holds sh, env, sleep and date.
set -euo pipefail
while [ "$1" != trixie ]; do shift; done
target=$2
mkdir -p "$target/etc"
for program in sh env sleep date; do
    path=$(command -v "$program")
    for file in "$path" $(ldd "$path" | grep -o '/[^ ]*'); do
        mkdir -p "$target$(dirname "$file")"
        cp -L "$file" "$target$file"
    done
done
echo "$(date +%s.%N)" >>"$QUINDELO_TEST_MADE"
STAND_IN
chmod +x "$work/bin/mmdebstrap"
export PATH=$work/bin:$PATH XDG_CACHE_HOME=$work/cache QUINDELO_TEST_MADE=$work/made

# Two trees: the second's lists have one line more.
for tree in a b; do
    mkdir -p "$work/$tree/scripts"
    cp "$root/scripts/debian13-chroot.sh" "$root/scripts/deps.sh" "$work/$tree/scripts/"
done
echo "# another tree's lists" >>"$work/b/scripts/deps.sh"

chroot_of() {
    local tree=$1
    shift
    "$work/$tree/scripts/debian13-chroot.sh" "$@"
}

# holds A OP B: whether the comparison of the two numbers holds.
holds() {
    awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"
}

chroot_of a make
[ "$(wc -l <"$work/made")" -eq 1 ] || fail "the first make made $(wc -l <"$work/made") chroots"

# Tree a runs a command that lasts 3 s; the tree is at its own path inside.
chroot_of a run sh -c "date +%s.%N >$work/a/began; sleep 3; date +%s.%N >$work/a/ended" &
long=$!
for _ in $(seq 100); do
    [ -s "$work/a/began" ] && break
    sleep 0.05
done
[ -s "$work/a/began" ] || fail "tree a's command never began"

# The same tree's second command does not wait for the first.
started=$(date +%s.%N)
chroot_of a run sh -c true
took=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
holds "$took" "<" 2 || fail "a second command of the same tree waited $took s"

# The other tree's making waits for tree a's command to end.
chroot_of b make
wait "$long" || fail "tree a's command ended with $?"
[ "$(wc -l <"$work/made")" -eq 2 ] || fail "tree b's make made $(($(wc -l <"$work/made") - 1)) chroots, not 1"
made=$(tail -n 1 "$work/made")
ended=$(cat "$work/a/ended" 2>/dev/null || echo 0)
holds "$made" ">=" "$ended" ||
    fail "tree b made the chroot at $made, before tree a's command ended at $ended"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "ok"
