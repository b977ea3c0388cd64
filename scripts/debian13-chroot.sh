#!/usr/bin/env bash
# A Debian 13 (trixie) chroot for building and testing on the newer release
# while the machine itself stays on Debian 12. Root only.
#
# Usage: scripts/debian13-chroot.sh make
#        scripts/debian13-chroot.sh run COMMAND [ARG...]
#        scripts/debian13-chroot.sh scratch MMDEBSTRAP-OPTION...
#        scripts/debian13-chroot.sh path
#
# make: builds the chroot once with mmdebstrap into the cache folder
#   (${XDG_CACHE_HOME:-~/.cache}/quindelo/trixie-chroot), from the archive and
#   with the keyring this machine's own apt uses; it is built anew when its
#   package list, scripts/deps.sh (whose lists are installed into it), the
#   archive or this script's making of it changes.
#   QUINDELO_CHROOT_PACKAGES names extra packages, separated by spaces, to put
#   in at the making; a caller that needs more (say, a cross toolchain) gets a
#   chroot of its own for that list, beside the plain one, so callers with
#   different lists do not make each other's chroot anew.
#   Downloaded packages are kept in the cache folder's apt-archives, so a new
#   chroot, or a package installed later, is not fetched twice. A chroot is
#   made anew only while no command runs in it: a checkout whose lists
#   differ waits for the other's commands to end.
# run: makes the chroot if needed and runs COMMAND in it, in the source tree
#   (bind-mounted at its own path, with its git folder if that lies outside),
#   as root with a clean environment. The tree's build/ is, inside, the
#   tree's build/debian13/, so the two releases' build folders never mix.
#   /proc, /sys, /dev, /dev/pts, /dev/shm (for Xvfb, weston and D-Bus), a
#   fresh /tmp and /run and the apt archives are mounted for the command and
#   unmounted after it, whatever its outcome. The exit code is COMMAND's.
#   QUINDELO_CHROOT_BINDS names more of the machine's folders, separated by
#   spaces, to bind at their own paths (a cache that outlives the chroot).
# scratch: a throwaway chroot of the suite, from the same archive and download
#   cache, made with the given mmdebstrap options (say --include and
#   --customize-hook, whose commands then run in it) and discarded after.
# path: prints the chroot's folder.
set -euo pipefail
tree=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie

cache=${XDG_CACHE_HOME:-$HOME/.cache}/quindelo/trixie-chroot
read -r -a extra_packages <<<"${QUINDELO_CHROOT_PACKAGES:-}"
root=$cache/root
if [ ${#extra_packages[@]} -gt 0 ]; then
    root+=-$(printf '%s\n' "${extra_packages[@]}" | sort -u | sha256sum | cut -c 1-12)
fi
stamp=$root.stamp
archives=$cache/apt-archives

# What the chroot starts with; scripts/deps.sh inside adds what a task needs.
base_packages=(apt ca-certificates git)

die() {
    echo "debian13-chroot.sh: $*" >&2
    exit 1
}

# The machine's own Debian archive and its keyring: the first deb entry of
# its apt sources for the release it runs (deb822 first, then the old form).
host_codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
read_host_archive() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        awk -v suite="$host_codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && uri != "" && !done) {
                    print uri, (keyring == "" ? "-" : keyring); done = 1
                }
                types = suites = uri = keyring = ""
            }
            /^[[:space:]]*$/ { flush(); next }
            /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
            /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
            /^URIs:/ { uri = $2 }
            /^Signed-By:/ { keyring = $2 }
            END { flush() }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] || continue
        awk -v suite="$host_codename" '
            $1 == "deb" {
                keyring = "-"; i = 2
                if ($2 ~ /^\[/) {
                    for (; i <= NF; i++) {
                        if ($i ~ /signed-by=/) { keyring = $i; sub(/.*signed-by=/, "", keyring); sub(/\]$/, "", keyring) }
                        if ($i ~ /\]$/) { i++; break }
                    }
                }
                if ($(i + 1) == suite) { print $i, keyring; exit }
            }' "$file"
    done
}
read -r mirror keyring < <(read_host_archive | head -n 1) ||
    die "no deb entry for $host_codename in the machine's apt sources"
[ "$keyring" = - ] && keyring=/usr/share/keyrings/debian-archive-keyring.gpg

packages=$(printf '%s\n' "${base_packages[@]}" "${extra_packages[@]}" | sort -u | tr '\n' ' ')
# The stamp says what the chroot was made of; any change makes it anew. The
# lists in scripts/deps.sh count too: what it installs stays in the chroot,
# and a package dropped from them must go, or a test could still lean on it.
stamp_text="suite=$suite mirror=$mirror packages=$packages
$(sed -n '/^mmdebstrap_trixie()/,/^}/p; /^make_chroot()/,/^}/p' "$0")
$(cat "$tree/scripts/deps.sh")"

# mmdebstrap_trixie TARGET [OPTION...]: mmdebstrap of the suite from the
# machine's archive, its downloads going to and coming from the cache. They
# are copied, not synced with tar: another checkout's chroot may store its
# own at the same time, and tar stops on a folder that changes as it reads.
# A package is stored under a name of its own first and then renamed, so
# that a reader finds it whole or not at all.
mmdebstrap_trixie() {
    local target=$1
    shift
    mkdir -p "$archives"
    # shellcheck disable=SC2016 # $1 is the chroot, in mmdebstrap's hooks
    QUINDELO_ARCHIVES=$archives mmdebstrap --quiet --variant=apt --keyring="$keyring" \
        --skip=download/empty --skip=cleanup/apt/cache \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --setup-hook='find "$QUINDELO_ARCHIVES" -maxdepth 1 -name "*.deb" -exec cp -t "$1/var/cache/apt/archives" {} +' \
        "$@" \
        --customize-hook='for deb in "$1"/var/cache/apt/archives/*.deb; do
            name=${deb##*/}
            { [ -e "$deb" ] && ! [ -e "$QUINDELO_ARCHIVES/$name" ]; } || continue
            cp "$deb" "$QUINDELO_ARCHIVES/.$name.$$" && mv "$QUINDELO_ARCHIVES/.$name.$$" "$QUINDELO_ARCHIVES/$name"
        done' \
        --customize-hook='rm -f "$1"/var/cache/apt/archives/*.deb' \
        "$suite" "$target" "deb $mirror $suite main" "deb $mirror $suite-updates main"
}

make_chroot() {
    echo "debian13-chroot.sh: making a $suite chroot from $mirror in $root"
    rm -rf "$root" "$stamp"
    mmdebstrap_trixie "$root" --include="${packages// /,}"
}

chroot_is_current() {
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ]
}

# The chroot is used under a shared hold of its lock, which lasts until this
# process ends, and made anew only under the whole lock: a tree whose lists
# differ (another checkout, a branch) waits for the commands running in the
# chroot to end instead of making it anew under them.
ensure_chroot() {
    [ "$(id -u)" -eq 0 ] || die "needs root (mmdebstrap and chroot)"
    command -v mmdebstrap >/dev/null || die "mmdebstrap is missing: apt-get install mmdebstrap"
    mkdir -p "$cache"
    exec {lock}>"$root.lock"
    while :; do
        flock -s "$lock"
        chroot_is_current && return
        # Taking the whole lock lets go of the shared hold first, so two
        # callers that both found it out of date do not wait for each other.
        flock "$lock"
        if ! chroot_is_current; then
            make_chroot
            printf '%s' "$stamp_text" >"$stamp"
        fi
    done
}

mounted=()
scratch=
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" || umount -l "${mounted[i]}" || true
    done
    mounted=()
}
# bind SOURCE TARGET-IN-CHROOT [OPTION]
bind() {
    mkdir -p "$root$2"
    mount --bind "$1" "$root$2"
    mounted+=("$root$2")
    if [ "${3:-}" = ro ]; then
        mount -o remount,bind,ro "$root$2"
    fi
}

run_in_chroot() {
    local status=0 git_dir
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-trixie.XXXXXX")
    trap 'unmount_all; [ -z "$scratch" ] || rm -rf "$scratch"' EXIT
    trap 'exit 130' INT TERM
    mkdir -p "$scratch/tmp" "$scratch/run" "$tree/build/debian13" "$archives"
    chmod 1777 "$scratch/tmp"
    bind /proc /proc
    bind /sys /sys
    bind /dev /dev
    bind /dev/pts /dev/pts
    bind /dev/shm /dev/shm
    bind "$scratch/tmp" /tmp
    bind "$scratch/run" /run
    bind "$archives" /var/cache/apt/archives
    bind "$tree" "$tree"
    local extra
    for extra in ${QUINDELO_CHROOT_BINDS:-}; do
        bind "$extra" "$extra"
    done
    bind "$tree/build/debian13" "$tree/build"
    git_dir=$(git -C "$tree" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
    if [ -n "$git_dir" ] && [[ $git_dir != "$tree"/* ]]; then
        bind "$git_dir" "$git_dir" ro
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # shellcheck disable=SC2016 # the inner shell's own arguments
    chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive \
        sh -c 'cd "$1" && shift && exec "$@"' sh "$tree" "$@" || status=$?
    return "$status"
}

case "${1:-}" in
    make) ensure_chroot ;;
    run)
        shift
        [ $# -gt 0 ] || die "run needs a command"
        # In a mount namespace of its own the mounts stay out of the machine's
        # view (where mounts propagate, a bind over the chroot's /dev/pts
        # would reach the machine's own) and go when the command ends.
        if [ -z "${QUINDELO_CHROOT_NAMESPACE:-}" ] &&
            unshare --mount --propagation private true 2>/dev/null; then
            QUINDELO_CHROOT_NAMESPACE=1 exec unshare --mount --propagation private "$0" run "$@"
        fi
        ensure_chroot
        run_in_chroot "$@"
        ;;
    scratch)
        shift
        [ "$(id -u)" -eq 0 ] || die "needs root (mmdebstrap)"
        mmdebstrap_trixie /dev/null "$@"
        ;;
    path) echo "$root" ;;
    *)
        echo "usage: $0 make | run COMMAND [ARG...] | scratch MMDEBSTRAP-OPTION... | path" >&2
        exit 2
        ;;
esac
