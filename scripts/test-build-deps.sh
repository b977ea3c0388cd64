#!/usr/bin/env bash
# Checks that debian/control's Build-Depends are exactly what the build needs:
# in a fresh Debian 12 chroot with build-essential and those packages alone,
# dpkg-buildpackage must succeed; with any one of them removed, together with
# the packages only it brought in, it must fail. Root only; it downloads a few
# hundred MB from the Debian mirror, so scripts/test.sh leaves it out.
# Usage: scripts/test-build-deps.sh [SUITE] (default bookworm)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build-deps
suite=${1:-bookworm}

work=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-build-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
version=$(dpkg-parsechangelog -S Version)
src=/build/quindelo-${version%-*}

# The build dependencies by name, without versions or alternatives.
mapfile -t build_deps < <(sed -n '/^Build-Depends:/,/^[A-Z]/p' debian/control |
    sed -e 's/^Build-Depends://' -e '/^[A-Z]/d' | tr ',' '\n' |
    sed -e 's/[(|].*//' -e 's/[[:space:]]//g' -e 's/^debhelper-compat$/debhelper/' | grep -v '^$')
echo "Build-Depends: ${build_deps[*]}"

echo "== a $suite chroot with build-essential and the Build-Depends, without Recommends"
# The package lists and downloaded files stay, to put back what is removed.
mmdebstrap --quiet --variant=buildd --include="$(IFS=,; echo "${build_deps[*]}")" \
    --skip=cleanup/apt/lists --skip=cleanup/apt/cache "$suite" "$root" >"$work/mmdebstrap.log" 2>&1 ||
    { tail -n 20 "$work/mmdebstrap.log"; exit 1; }
mkdir -p "$root$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard -z | tar --null -T - -c | tar -x -C "$root$src"
else
    tar --exclude=./build -c . | tar -x -C "$root$src"
fi

in_chroot() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# build [OPTION...]: dpkg-buildpackage -us -uc -b in the chroot, its log in build.log.
build() {
    in_chroot sh -c "cd $src && DEB_BUILD_OPTIONS=parallel=${JOBS:-8} dpkg-buildpackage -us -uc -b $*" \
        >"$work/build.log" 2>&1
}

echo "$(in_chroot dpkg-query -W -f='.\n' | wc -l) packages in the chroot"
if ! build; then
    echo "FAIL: the build fails with the Build-Depends alone; the end of its log:" >&2
    tail -n 30 "$work/build.log" >&2
    exit 1
fi
echo "builds: $(cd "$root/build" && echo *.deb)"

failures=0
for package in "${build_deps[@]}"; do
    echo "== without $package"
    in_chroot sh -c "cd $src && rm -rf obj-* debian/.debhelper debian/quindelo debian/tmp"
    # The package goes with what it alone brought in (pkgconf's pkgconf-bin
    # would still answer to FindPkgConfig); what others depend on stays.
    in_chroot apt-mark auto "$package" >/dev/null
    mapfile -t removed < <(in_chroot apt-get autoremove -s | awk '$1 == "Remv" { print $2 }')
    [[ " ${removed[*]} " == *" $package "* ]] || removed+=("$package")
    in_chroot dpkg --remove --force-depends "${removed[@]}" >/dev/null 2>&1 ||
        { echo "FAIL: dpkg could not remove ${removed[*]}" >&2; exit 1; }
    # Without -d, dpkg-checkbuilddeps would refuse at once for any package
    # named in control, whether the build uses it or not.
    if build -d; then
        echo "FAIL: the build needs no $package" >&2
        failures=$((failures + 1))
    elif grep -q 'Unmet build dependencies' "$work/build.log"; then
        echo "FAIL: the build without $package stopped at the dependency check" >&2
        failures=$((failures + 1))
    else
        # CMake's own message is on the line after "CMake Error at".
        reason=$(grep -m 1 -A 1 'CMake Error' "$work/build.log" ||
            grep -m 1 -iE 'error|not found' "$work/build.log" || tail -n 1 "$work/build.log")
        echo "fails ($((${#removed[@]} - 1)) more removed with it): $(tr -s ' \n' ' ' <<<"$reason")"
    fi
    in_chroot apt-get install -y -qq --no-install-recommends "${removed[@]}" >/dev/null 2>&1 ||
        { echo "FAIL: apt-get could not put back ${removed[*]}" >&2; exit 1; }
    in_chroot apt-mark manual "$package" >/dev/null
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: the build needs each of its Build-Depends, and no more"
