#!/usr/bin/env bash
# The test command on Debian 13 (trixie), in a chroot of it that
# scripts/debian13-chroot.sh makes once into the cache folder: the build with
# the test preset (warnings as errors), every test, the sanitizer suite, the
# fuzzer and the package with lintian. Then the Debian 12 package, from
# build/package/ (scripts/test-package.sh makes it), is installed with only
# its Depends into a fresh trixie, where the end-to-end start-up test must
# pass with it. Every step runs even when one before it failed; the failed
# ones are listed at the end. Root only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh debian13

failed=()
# step NAME COMMAND...: runs the command in the chroot, noting a failure.
step() {
    local name=$1
    shift
    echo "== Debian 13: $name"
    scripts/debian13-chroot.sh run "$@" || failed+=("$name")
}

step "packages" scripts/deps.sh test
# shellcheck disable=SC2016 # expanded in the chroot
step "build (test preset)" sh -c 'cmake --preset test && cmake --build --preset test -j "$(nproc)"'
step "ctest" ctest --preset test -j "$(nproc)"
step "sanitizers" scripts/test-sanitizers.sh -DQUINDELO_WITH_UI=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
step "fuzz" scripts/fuzz.sh 30
step "package" scripts/test-package.sh

echo "== Debian 13: the Debian 12 package with only its Depends"
version=$(dpkg-parsechangelog -S Version)
bookworm_deb=build/package/quindelo_${version}_$(dpkg --print-architecture).deb
if [ -f "$bookworm_deb" ]; then
    echo "Depends: $(dpkg-deb -f "$bookworm_deb" Depends)"
    work=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-bookworm-deb.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/check/e2e"
    cp "$bookworm_deb" "$work/check/quindelo.deb"
    # The driver and its modules: every file of tests/e2e that is no test.
    find tests/e2e -maxdepth 1 -name '*.py' ! -name '*_test.py' -exec cp {} "$work/check/e2e/" \;
    cp tests/e2e/startup_test.py "$work/check/e2e/"
    # Run in the fresh chroot: the package with its Depends alone; then every
    # library the program and Qt's X11 plugin load must be found, and the
    # start-up test (its Xvfb and the driver's packages added after that
    # check) must pass with the installed program.
    cat >"$work/check/check.sh" <<'EOF'
set -eu
apt-get install -y -qq --no-install-recommends /root/check/quindelo.deb >/dev/null
missing=$(ldd /usr/bin/quindelo /usr/lib/*/qt6/plugins/platforms/libqxcb.so | grep 'not found' || true)
[ -z "$missing" ] || { echo "libraries not found: $missing" >&2; exit 1; }
apt-get install -y -qq --no-install-recommends xvfb python3-xlib >/dev/null
python3 /root/check/e2e/startup_test.py /usr/bin/quindelo
echo "the Debian 12 package installs and starts on Debian 13"
EOF
    # shellcheck disable=SC2016 # $1 is the chroot, in mmdebstrap's hooks
    scripts/debian13-chroot.sh scratch \
        --customize-hook="copy-in $work/check /root" \
        --customize-hook='chroot "$1" sh /root/check/check.sh' ||
        failed+=("Debian 12 package")
else
    echo "no $bookworm_deb: run scripts/test-package.sh first" >&2
    failed+=("Debian 12 package")
fi

if [ ${#failed[@]} -gt 0 ]; then
    printf 'Debian 13: FAILED: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "Debian 13: every step passed"
