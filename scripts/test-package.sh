#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a scratch copy of the
# source tree and checks it as a packager would: lintian at pedantic level
# (every tag fails unless overridden with a written reason), the hardening of
# the program, stripping and the debug symbols, the control fields, and the
# installed tree with its manual pages and no library search path. Then it
# starts the unpacked program under an Xvfb of its own: its window must
# appear with the application icon, and with only what the package depends
# on (the fonts of each alternative of its font dependency, no Qt
# translations on the machine) the captions and digits must fit and the
# context menu must be German; with Debian's default DejaVu fonts alone the
# same measures must find them cut. Alt+S must end each run with exit code 0.
# The packages stay in build/package. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

step=setup
work=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-package.XXXXXX")
passed=
# The scratch folder stays after a failure, with the build log.
trap '[ -n "$passed" ] && rm -rf "$work" || echo "logs kept in $work" >&2' EXIT
step() {
    step=$1
    echo "== $1"
}
fail() {
    echo "FAIL [$step]: $*" >&2
    exit 1
}

app_id=org.example.Quindelo
arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -S Version)
out=build/package

step "dpkg-buildpackage -us -uc -b in a scratch copy"
scratch=$work/src
src=$scratch/quindelo-${version%-*}
mkdir -p "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # The files a checkout has, with the edits not yet committed.
    git ls-files -co --exclude-standard -z | tar --null -T - -c | tar -x -C "$src"
else
    tar --exclude=./build -c . | tar -x -C "$src"
fi
build_options=${DEB_BUILD_OPTIONS:-}
[[ $build_options == *parallel=* ]] || build_options+=" parallel=$(nproc)"
if ! (cd "$src" && DEB_BUILD_OPTIONS=$build_options dpkg-buildpackage -us -uc -b) \
    >"$work/build.log" 2>&1; then
    fail "dpkg-buildpackage failed; the end of its log:$(tail -n 30 "$work/build.log")"
fi
deb=$scratch/quindelo_${version}_$arch.deb
dbgsym=$scratch/quindelo-dbgsym_${version}_$arch.deb
changes=$scratch/quindelo_${version}_$arch.changes
for file in "$deb" "$dbgsym" "$changes"; do
    [ -f "$file" ] || fail "dpkg-buildpackage made no ${file#"$scratch/"}; it made: $(ls "$scratch")"
done
rm -rf "$out"
mkdir -p "$out"
cp "$deb" "$dbgsym" "$out"/

step "lintian --pedantic"
# Shown with --show-overrides, overridden tags count for --fail-on too
# (lintian 2.116), so the verdict comes from a run without it.
lintian_status=0
lintian_report=$(lintian --pedantic -I --fail-on error,warning,info,pedantic "$changes" 2>&1) ||
    lintian_status=$?
lintian --pedantic -I --show-overrides "$changes" 2>&1 | grep -Ev '^running with root' || echo "(no tags)"
tags=$(grep -E '^[EWIPX]: ' <<<"$lintian_report" || true)
[ -z "$tags" ] || fail "lintian tags without an override:"$'\n'"$tags"
[ "$lintian_status" -eq 0 ] || fail "lintian ended with exit code $lintian_status: $lintian_report"
# An override says why, in a comment right above it.
for overrides in debian/*.lintian-overrides; do
    [ -e "$overrides" ] || continue
    unexplained=$(awk '/^#/ { said = 1; next } /^[[:space:]]*$/ { said = 0; next }
        !said { print FILENAME ": " $0 }' "$overrides")
    [ -z "$unexplained" ] || fail "overrides without a reason:"$'\n'"$unexplained"
done

step "hardening, stripping and debug symbols"
root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/quindelo
# Control-flow protection needs the C start files built for it as well;
# Debian 12's and 13's are not, so no program linked here can carry the mark.
hardening_options=(--nocfprotection)
if grep -q 'IBT' <<<"$(readelf -n "$(gcc -print-file-name=Scrt1.o)")"; then
    hardening_options=()
fi
# Branch protection (BTI and PAC) is AArch64's; Debian 13's hardening-check
# asks for it on every architecture, Debian 12's knows no such check.
if [ "$arch" != arm64 ] && grep -q -- --nobranchprotection <<<"$(hardening-check --help 2>&1)"; then
    hardening_options+=(--nobranchprotection)
fi
# Fortify shows in the binary only where a call's buffer size is known when
# compiling; every compile command is checked for it instead.
hardening-check --nofortify "${hardening_options[@]}" "$program" || fail "hardening-check failed"
compiles=$(grep -E '/c\+\+ .* -c [^ ]+\.cpp$' "$work/build.log" || true)
[ -n "$compiles" ] || fail "no compile commands in the build log"
# Stack-clash probes appear only in functions with a frame larger than a
# page, which the program may not have; the compile commands show the flag.
for flag in '-D_FORTIFY_SOURCE=[1-9]' -fstack-clash-protection; do
    without=$(grep -Ev -- " $flag " <<<"$compiles" || true)
    [ -z "$without" ] || fail "compiled without $flag:"$'\n'"$without"
done
echo "all $(wc -l <<<"$compiles") compile commands have -D_FORTIFY_SOURCE and -fstack-clash-protection"
sections=$(readelf -S -W "$program")
if grep -Eq ' \.(comment|symtab|debug_[a-z]+) ' <<<"$sections"; then
    fail "usr/bin/quindelo is not stripped: $(grep -Eo ' \.(comment|symtab|debug_[a-z]+) ' <<<"$sections" | tr -d '\n')"
fi
build_id=$(readelf -n "$program" | awk '/Build ID:/ { print $3 }')
debug_file=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
grep -qF " $debug_file" <<<"$(dpkg-deb -c "$dbgsym")" ||
    fail "the dbgsym package lacks $debug_file for build id $build_id"
echo "stripped; debug symbols in $(basename "$dbgsym") ($debug_file)"

step "control fields of $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Architecture Section Depends Recommends Built-Using
[ "$(dpkg-deb -f "$deb" Package)" = quindelo ] || fail "the package is not named quindelo"
[ -n "$(dpkg-deb -f "$deb" Section)" ] || fail "the package has no Section"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps must have seen the Qt libraries the binary links, under
# the release's own package names (libqt6core6 on Debian 12, libqt6core6t64
# on 13).
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    grep -q "(NEEDED).*\[$library\]" <<<"$(readelf -d "$program")" || fail "usr/bin/quindelo does not link $library"
    owner=$(dpkg -S "$(readlink -f "$(ldconfig -p | awk -v lib="$library" '$1 == lib { print $NF; exit }')")" | cut -d: -f1)
    [ -n "$owner" ] || fail "no installed package holds $library"
    grep -Eq "(^|, )$owner( |,|$)" <<<"$depends" || fail "Depends lacks $owner (for $library): $depends"
done
echo "Depends names the packages of the Qt libraries it links: $(grep -Eo 'libqt6[a-z]*6[a-z0-9]*' <<<"$depends" | sort -u | tr '\n' ' ')"
font_alternatives=$(tr ',' '\n' <<<"$depends" | grep 'fonts-liberation' | tr '|' '\n' | awk '{ print $1 }')
[ -n "$font_alternatives" ] || fail "Depends names no metric-compatible Arial: $depends"
if grep -q translations <<<"$(dpkg-deb -f "$deb" Recommends Suggests)"; then
    fail "German must not rest on a recommended translations package"
fi

step "contents"
dpkg-deb -c "$deb"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
data/check-install-tree.sh "$app_id" "$root"
data/check-man-pages.sh "$root/usr/share/man/man1/quindelo.1.gz" "$root/usr/share/man/de/man1/quindelo.1.gz"

# The program itself, driven under an Xvfb of its own.
mapfile -t fonts <<<"$font_alternatives"
/usr/bin/python3 tests/e2e/package_program.py "$root" "${fonts[@]}" ||
    fail "the unpacked program fails the checks above"

passed=1
echo "PASS: package test passed: $out/$(basename "$deb")"
