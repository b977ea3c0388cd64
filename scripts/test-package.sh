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

# shellcheck source=tests/e2e/lib.sh
. tests/e2e/lib.sh

app_id=org.example.Quindelo
arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -S Version)
out=build/package

e2e_begin package
e2e_step "dpkg-buildpackage -us -uc -b in a scratch copy"
scratch=$E2E_DIR/src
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
    >"$E2E_DIR/build.log" 2>&1; then
    fail "dpkg-buildpackage failed; the end of its log:$(tail -n 30 "$E2E_DIR/build.log")"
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

e2e_step "lintian --pedantic"
# Shown with --show-overrides, overridden tags count for --fail-on too
# (lintian 2.116), so the verdict comes from a run without it.
lintian_status=0
lintian_report=$(lintian --pedantic -I --fail-on error,warning,info,pedantic "$changes" 2>&1) ||
    lintian_status=$?
lintian --pedantic -I --show-overrides "$changes" 2>&1 | grep -Ev '^running with root' || echo "(no tags)"
tags=$(grep -E '^[EWIPX]: ' <<<"$lintian_report" || true)
# Debian 12's lintian (2.116) does not validate the AppStream metadata, so
# it calls the override for that validation an unknown tag: that one line is
# let through where this lintian has no such tag.
alien='^E: quindelo: alien-tag appstream-metadata-validation-failed \[[^]]*\]$'
if ! lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1 &&
    [ "$lintian_status" -eq 2 ] && grep -Eq "$alien" <<<"$tags"; then
    tags=$(grep -Ev "$alien" <<<"$tags" || true)
    [ -n "$tags" ] || lintian_status=0
fi
[ -z "$tags" ] || fail "lintian tags without an override:"$'\n'"$tags"
[ "$lintian_status" -eq 0 ] || fail "lintian ended with exit code $lintian_status: $lintian_report"
# An override says why, in a comment right above it.
for overrides in debian/*.lintian-overrides; do
    [ -e "$overrides" ] || continue
    unexplained=$(awk '/^#/ { said = 1; next } /^[[:space:]]*$/ { said = 0; next }
        !said { print FILENAME ": " $0 }' "$overrides")
    [ -z "$unexplained" ] || fail "overrides without a reason:"$'\n'"$unexplained"
done

e2e_step "hardening, stripping and debug symbols"
root=$E2E_DIR/root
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
compiles=$(grep -E '/c\+\+ .* -c [^ ]+\.cpp$' "$E2E_DIR/build.log" || true)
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

e2e_step "control fields of $(basename "$deb")"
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

e2e_step "contents"
dpkg-deb -c "$deb"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
data/check-install-tree.sh "$app_id" "$root"
data/check-man-pages.sh "$root/usr/share/man/man1/quindelo.1.gz" "$root/usr/share/man/de/man1/quindelo.1.gz"

e2e_step "the unpacked program under Xvfb"
e2e_start "$program"
echo "window $E2E_WIN: $(xdotool getwindowname "$E2E_WIN")"

# The window and taskbar icon comes from the program's own PNGs, whatever
# the icon theme; the window manager reads it from _NET_WM_ICON.
icon_sizes=$(xprop -id "$E2E_WIN" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ' || true)
for size in 16 32 48; do
    grep -q "Icon ($size x $size)" <<<"$icon_sizes" ||
        fail "the window icon lacks the $size x $size image; it has: ${icon_sizes:-none}"
done
echo "window icon sizes: $icon_sizes"
e2e_quit_alt_s
echo "the program ended with exit code 0 on Alt+S"

# limit_fonts PACKAGE: fontconfig sees the font files of this package alone.
limit_fonts() {
    local fontdir=$E2E_DIR/fonts-$1
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' ||
        fail "the font package $1 is not installed"
    mkdir -p "$fontdir/files"
    local files package
    files=$(dpkg-query -L "$1" | grep -E '\.(ttf|otf)$' || true)
    # A transitional package holds no fonts (Debian 13's fonts-liberation2
    # only depends on fonts-liberation): those of what it depends on count.
    if [ -z "$files" ]; then
        for package in $(dpkg-query -W -f='${Depends}' "$1" | tr ',' '\n' | sed 's/[(|].*//'); do
            files+=$(dpkg-query -L "$package" | grep -E '\.(ttf|otf)$' || true)$'\n'
        done
    fi
    grep -q . <<<"$files" || fail "the font package $1 has no font files"
    grep . <<<"$files" | xargs ln -s -t "$fontdir/files"
    cat >"$fontdir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$fontdir/files</dir>
  <cachedir>$fontdir/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
    export FONTCONFIG_FILE=$fontdir/fonts.conf
}

# With only the package's Depends: Qt's translations folder empty (the qt.conf
# beside the program points it at an empty folder) and fontconfig limited to
# the files of one font package.
mkdir -p "$E2E_DIR/no-translations"
cat >"$root/usr/bin/qt.conf" <<EOF
[Paths]
Prefix=/usr
Plugins=$(/usr/lib/qt6/bin/qtpaths6 -query QT_INSTALL_PLUGINS)
Translations=$E2E_DIR/no-translations
EOF
for fonts in $font_alternatives; do
    e2e_step "only the package's Depends, with $fonts"
    limit_fonts "$fonts"
    for style in Regular Bold; do
        arial=$(fc-match -f '%{family[0]}:%{style[0]}' "Arial:$style")
        [ "$arial" = "Liberation Sans:$style" ] || fail "Arial $style is $arial with the fonts of $fonts"
    done
    echo "Arial resolves to Liberation Sans ($(fc-list | wc -l) font files from $fonts)"

    e2e_start "$program"
    e2e_measure_layout "depends-$fonts"
    [ ${#E2E_CUTS[@]} -eq 0 ] || fail "with the fonts of $fonts these do not fit: ${E2E_CUTS[*]} (screenshot $E2E_SHOT)"
    echo "both captions and all six digit fields fit"

    # The German menu's "&Kopieren": K copies the selection, which the
    # English menu's "&Copy" would not. The hours field has the focus.
    e2e_focus "$E2E_WIN"
    e2e_type 12
    e2e_keys shift+Home
    e2e_wait_rows Prog 12 0 0
    xdotool mousemove --sync $((E2E_GEO_X + E2E_PANEL_PROG_X + E2E_FIELD_LEFTS[Std] + 10)) \
        $((E2E_GEO_Y + E2E_PANEL_PROG_Y + E2E_FIELD_TOP + 11)) click 3 || fail "xdotool click failed"
    sleep 0.5
    e2e_keys k
    copied=
    for _ in $(seq 20); do
        copied=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
        [ -n "$copied" ] && break
        sleep 0.1
    done
    [ "$copied" = 12 ] ||
        fail "K in the field's context menu copied \"$copied\", not the selected 12: the menu is not German"
    echo "the context menu is German: K (\"Kopieren\") copied 12"
    e2e_quit_alt_s
    unset FONTCONFIG_FILE
done

# The same measures with Debian's default fonts alone, wider than Arial: they
# must see the cuts, or they would pass whatever font the program got.
e2e_step "the measures see the cuts with fonts-dejavu-core alone"
limit_fonts fonts-dejavu-core
arial=$(fc-match -f '%{family[0]}' "Arial:Bold")
[ "$arial" = "DejaVu Sans" ] || fail "with fonts-dejavu-core alone, Arial Bold is $arial"
e2e_start "$program"
e2e_measure_layout "dejavu"
e2e_quit_alt_s
unset FONTCONFIG_FILE
grep -q '^caption' <<<"$(printf '%s\n' "${E2E_CUTS[@]}")" ||
    fail "with DejaVu Sans in Arial's place no caption was found cut (screenshot $E2E_SHOT)"
grep -q '^digits' <<<"$(printf '%s\n' "${E2E_CUTS[@]}")" ||
    fail "with DejaVu Sans in Arial's place no digit field was found cut (screenshot $E2E_SHOT)"
echo "cut with DejaVu Sans: ${E2E_CUTS[*]}"

e2e_pass "package test passed: $out/$(basename "$deb")"
