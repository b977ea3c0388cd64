#!/usr/bin/env bash
# Cross-builds Quindelo for 64-bit Windows on Debian 12 and leaves in
# build/windows: quindelo.exe (one static GUI program), the installer
# quindelo-2.0-setup.exe, the portable quindelo-2.0-win64.zip, and the clock
# tests and the tests' probe as Windows programs (clock-tests/).
#
# Qt for Windows is built once from Debian's own qt6-base source into a cache
# folder outside the repository, and reused while its version and options
# match. As root the script installs the Debian packages it needs; where apt
# has no source entry it adds one, as a file of its own, and says so.
#
# Usage: scripts/build-windows.sh [qt]    ("qt": stop after Qt's build)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/qt-source.sh
. scripts/qt-source.sh
root=$PWD
scripts/deps.sh windows

jobs=$(nproc)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quindelo
out=$root/build/windows
toolchain=$root/windows/toolchain-mingw64.cmake
qt_version=6.4.2
deb_src_file=/etc/apt/sources.list.d/quindelo-deb-src.sources

# Qt 6.4's widgets/compat/removed_api.cpp includes the tool bar's and the menu
# bar's headers whatever the features say, so those two stay on here, and the
# main window that the tool bar needs.
qt_windows_unused_features=()
for feature in "${qt_unused_features[@]}"; do
    case $feature in
    -DFEATURE_toolbar=OFF | -DFEATURE_menubar=OFF | -DFEATURE_mainwindow=OFF) ;;
    *) qt_windows_unused_features+=("$feature") ;;
    esac
done

# Only what the program uses: Core, Gui and Widgets with the windows platform
# plugin and its styles, linked in statically, without the widgets and
# formats it never shows. No OpenGL; Debian's tarball has no wintab.h, so no
# tablet events. Qt 6.4 compiles its DirectWrite 3 font database only with
# Direct2D, but refers to it without, so that is off too (the GDI font
# database is Qt 6.4's default on Windows anyway).
qt_options=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DFEATURE_optimize_size=ON
    -DFEATURE_static_runtime=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no
    -DFEATURE_freetype=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    "${qt_windows_unused_features[@]}"
    # The program draws in the Windows style everywhere (ui/applicationsetup.cpp),
    # and Qt 6.4's Vista style does not compile without the widgets above.
    -DFEATURE_style_windowsvista=OFF
    # (QSettings stays, unlike on the page: the platform plugin reads the
    # registry with it.)
    "${qt_plain_text_features[@]}"
)

# Mends for faults of Qt 6.4 for Windows that stop its build with the
# switches above, one file per fault, each saying why.
qt_patches=(windows/qt/qtbase-"$qt_version"-*.patch)

source_entry() {
    if grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
        return
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "apt has no deb-src entry; as root this script adds $deb_src_file" >&2
        exit 1
    fi
    local entry
    entry=$(scripts/deb-src-entry.sh)
    if [ -z "$entry" ]; then
        echo "apt has no deb entry of this release's main component to take a deb-src entry from;" \
            "add a deb-src entry by hand" >&2
        exit 1
    fi
    # The same mirror, suites and keyring as the packages come from.
    echo "apt has no deb-src entry: adding $deb_src_file for Qt's source"
    echo "$entry" >"$deb_src_file"
    apt-get -o DPkg::Lock::Timeout=1200 update -qq
}

build_qt() {
    qt_prefix=$cache/qt-$qt_version-mingw64
    local stamp
    stamp="qt6-base $qt_version; $(x86_64-w64-mingw32-g++-posix -dumpfullversion); $(sha256sum <"$toolchain"); ${qt_options[*]}"
    stamp+="; patches $(cat "${qt_patches[@]}" | sha256sum | cut -c1-16)"
    if [ "$(cat "$qt_prefix/quindelo-build-options" 2>/dev/null)" = "$stamp" ]; then
        echo "Qt $qt_version for Windows: reusing $qt_prefix"
        return
    fi
    source_entry
    local work=$cache/qt-build
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    local src
    src=$(qt_source "$work" "$qt_version" "${qt_patches[@]}")
    echo "Building Qt $qt_version for Windows into $qt_prefix (the long step)"
    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_options[@]}" >"$work/configure.log"
    cmake --build "$work/build" -j "$jobs" >"$work/build.log"
    cmake --install "$work/build" >/dev/null
    echo "$stamp" >"$qt_prefix/quindelo-build-options"
    rm -rf "$work"
}

# GoogleTest from Debian's googletest package (its sources), for the clock
# tests as Windows programs.
build_googletest() {
    gtest_prefix=$cache/googletest-mingw64
    local stamp
    stamp="googletest $(dpkg-query -W -f='${Version}' googletest); $(sha256sum <"$toolchain")"
    if [ "$(cat "$gtest_prefix/quindelo-build-options" 2>/dev/null)" = "$stamp" ]; then
        return
    fi
    local work=$cache/googletest-build
    rm -rf "$work" "$gtest_prefix"
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$work" -j "$jobs" >/dev/null
    cmake --install "$work" >/dev/null
    echo "$stamp" >"$gtest_prefix/quindelo-build-options"
    rm -rf "$work"
}

# configure_cross BUILD_DIR CMAKE_ARGS...: this repository for Windows.
configure_cross() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$gtest_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >"$dir.configure.log" ||
        { cat "$dir.configure.log" >&2; exit 1; }
}

build_qt
[ "${1:-}" = qt ] && exit 0
build_googletest
mkdir -p "$out"

echo "Building quindelo.exe"
configure_cross "$out/program" -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF
cmake --build "$out/program" -j "$jobs" --target quindelo
rm -rf "$out/stage"
cmake --install "$out/program" --strip --prefix "$out/stage" >/dev/null
cp "$out/stage/bin/quindelo.exe" "$out/quindelo.exe"

echo "Building the clock tests and the probe for Windows"
configure_cross "$out/clock-tests" -DCMAKE_BUILD_TYPE=Release -DQUINDELO_WITH_UI=OFF
cmake --build "$out/clock-tests" -j "$jobs" --target clock_tests windowsprobe

echo "Packing quindelo-2.0-win64.zip and quindelo-2.0-setup.exe"
version=$(sed -n 's/^project(Quindelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip_dir=$out/zip/quindelo-$version
rm -rf "$out/zip" "$out/quindelo-$version-win64.zip"
mkdir -p "$zip_dir"
cp "$out/quindelo.exe" "$zip_dir/"
cp LICENSE "$zip_dir/LICENSE.txt"
cp README.md "$zip_dir/README.md"
(cd "$out/zip" && zip -qr -X "$out/quindelo-$version-win64.zip" "quindelo-$version")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DEXE="$out/quindelo.exe" -DICON="$out/program/app/quindelo.ico" \
    -DLICENSE="$root/LICENSE" -DREADME="$root/README.md" \
    -DOUTFILE="$out/quindelo-$version-setup.exe" windows/quindelo.nsi
echo "Done: $out/quindelo.exe, quindelo-$version-setup.exe, quindelo-$version-win64.zip"
