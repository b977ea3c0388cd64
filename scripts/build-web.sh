#!/usr/bin/env bash
# Builds Quindelo as a web page, from the same source, and leaves in
# build/web: index.html, its page.js, quindelo.js and quindelo.wasm, Qt's
# loader qtloader.js (these four named by a hash of their contents), the
# icons, the manifest quindelo.webmanifest, the service worker sw.js with
# the list of the version's files, and quindelo-2.0-web.zip of them; beside
# each large file its brotli (.br) and gzip (.gz) copy, for a host that
# serves those to browsers that take them.
#
# The build runs in the Debian 13 chroot (scripts/debian13-chroot.sh), whose
# emscripten and qt6-base source make Qt for WebAssembly. Qt is built once
# into a cache folder outside the repository and reused while its version and
# options match. Root only, for the chroot.
#
# Usage: scripts/build-web.sh [qt|qt-ready|floor]
#   qt: stop after Qt's build
#   qt-ready: build nothing; succeed if Qt for WebAssembly is in the cache as
#             this tree would build it (so that a build takes minutes, not
#             Qt's quarter of an hour), fail if it would have to be built
#   floor: also the floor page for bench/webpage.py, into build/web-floor, and
#          the link and symbol maps of both into build/web-symbols
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/qt-source.sh
. scripts/qt-source.sh
root=$PWD

cache=${XDG_CACHE_HOME:-$HOME/.cache}/quindelo
qt_version=6.8.2
qt_prefix=$cache/qt-$qt_version-wasm
out=$root/build/web
build_name=web-build
version=$(sed -n 's/^project(Quindelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The Windows build's switches where they apply: only Core, Gui and Widgets,
# statically, optimised for size, without the modules, widgets and formats the
# program never uses. The browser has no threads to lend without
# cross-origin isolation, so Qt is built without them. Unlike on Windows,
# FreeType is the only font engine Qt has here, and Qt's wasm backing store
# is built only with OpenGL, so both stay; DirectWrite, Direct2D and the
# static C runtime are Windows' own. The program has no regular expression,
# so Qt goes without them and without PCRE2 (a quarter of a megabyte of the
# page); the two places of the wasm plugin and Gui that use one are patched.
# Exceptions are WebAssembly's own (web/page.cmake): 30 KB less of the page
# than emscripten's, done in JavaScript. The program keeps no settings, so
# QSettings (which Qt's logging would read an ini file with) stays out too.
qt_options=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DFEATURE_optimize_size=ON
    -DFEATURE_thread=OFF
    -DFEATURE_regularexpression=OFF
    -DFEATURE_pcre2=OFF
    -DFEATURE_wasm_exceptions=ON
    "${qt_plain_text_features[@]}"
    -DFEATURE_settings=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    "${qt_unused_features[@]}"
)

# Qt's tools run on the build machine: the chroot's own Qt of the same version.
host_qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# Inside the chroot: Qt's configure looks for emscripten through an emsdk
# folder; a stand-in one points it at Debian's /usr/share/emscripten.
emsdk_stand_in() {
    export EMSDK=/tmp/emsdk
    mkdir -p "$EMSDK/upstream"
    ln -sfn /usr/share/emscripten "$EMSDK/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$EMSDK/.emscripten"
}

# Mends for faults of Qt for WebAssembly that the program cannot answer from
# its own code, one file per fault, each saying which Qt it is for and why
# (docs/platform-notes.md).
qt_patches=(web/qt/qtbase-"$qt_version"-*.patch)
# The day, month and AM/PM names of every locale but C and these languages'
# are C's: the page shows none (the file says why). Python comes into the
# chroot with fonttools.
qt_locale_cut=web/qt/qtbase-$qt_version-wasm-locale-names.py
qt_locale_languages=(German)

# qt_stamp [DPKG_ADMINDIR]: what Qt is built from, kept beside it in the
# cache; the chroot's emscripten is read from its dpkg database, which from
# outside the chroot is DPKG_ADMINDIR.
qt_stamp() {
    local emscripten
    emscripten=$(dpkg-query --admindir="${1:-/var/lib/dpkg}" -W -f='${Version}' emscripten 2>/dev/null || true)
    echo "qt6-base $qt_version; emscripten $emscripten; ${qt_options[*]}; patches $(cat "${qt_patches[@]}" "$qt_locale_cut" | sha256sum | cut -c1-16); names of ${qt_locale_languages[*]}"
}

inside_build_qt() {
    local stamp
    stamp=$(qt_stamp)
    if [ "$(cat "$qt_prefix/quindelo-build-options" 2>/dev/null)" = "$stamp" ]; then
        echo "Qt $qt_version for WebAssembly: reusing $qt_prefix"
        return
    fi
    if ! grep -Eqs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/quindelo-deb-src.list
        apt-get -o DPkg::Lock::Timeout=1200 update -qq
    fi
    local work=/tmp/qt-wasm-build
    rm -rf "$work" "${qt_prefix:?}"/*
    mkdir -p "$work"
    local src
    src=$(qt_source "$work" "$qt_version" "${qt_patches[@]}")
    python3 "$qt_locale_cut" "$src" "${qt_locale_languages[@]}"
    echo "Building Qt $qt_version for WebAssembly into $qt_prefix (the long step)"
    cmake -S "$src" -B "$work/build" -G Ninja -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${host_qt[@]}" "${qt_options[@]}" \
        >"$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 ||
        { tail -40 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >/dev/null
    echo "$stamp" >"$qt_prefix/quindelo-build-options"
    rm -rf "$work"
}

# Debian's Qt leaves out the platform plugin that a static program needs
# unless told otherwise.
inside_build_program() {
    local dir=$root/build/$build_name
    # A build folder made with another Qt (another cache folder) starts anew.
    if [ "$(cat "$dir/quindelo-qt" 2>/dev/null)" != "$qt_prefix" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        echo "$qt_prefix" >"$dir/quindelo-qt"
    fi
    "$qt_prefix/bin/qt-cmake" -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DBUILD_TESTING=OFF -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        "${host_qt[@]}" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
    local targets=(quindelo_page)
    [ "${1:-}" = floor ] && targets+=(quindelo-floor)
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
}

if [ "${1:-}" = qt-ready ]; then
    [ -n "$(cat "$qt_prefix/quindelo-build-options" 2>/dev/null)" ] &&
        [ "$(cat "$qt_prefix/quindelo-build-options")" = "$(qt_stamp "$(scripts/debian13-chroot.sh path)/var/lib/dpkg")" ]
    exit
fi

if [ "${QUINDELO_WEB_INSIDE:-}" = 1 ]; then
    scripts/deps.sh web
    emsdk_stand_in
    inside_build_qt
    [ "${1:-}" = qt ] && exit 0
    inside_build_program "$@"
    exit 0
fi

# A host serves these in place of the file itself to a browser that asks for
# them (Accept-Encoding); the few small files are not worth it. The gzip
# copies are zopfli's: any gzip reader takes them, and the .wasm's is 4.5 %
# smaller than gzip -9 makes it, for the browsers that take no brotli
# (WebKitGTK over plain HTTP).
compress_beside() {
    local file
    for file in "$1"/*.wasm "$1"/*.js; do
        brotli --best --keep --force "$file"
        rm -f "$file.gz"
        zopfli "$file"
    done
}

scripts/deps.sh web-host
mkdir -p "$qt_prefix"
QUINDELO_CHROOT_BINDS=$qt_prefix scripts/debian13-chroot.sh run \
    env QUINDELO_WEB_INSIDE=1 XDG_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" \
    bash scripts/build-web.sh "$@"
[ "${1:-}" = qt ] && exit 0

echo "Packing build/web and quindelo-$version-web.zip"
page=$root/build/debian13/$build_name/page
rm -rf "$out"
mkdir -p "$out"
cp "$page"/* "$out/"
/usr/bin/python3 web/versioned.py "$out"
files=("$out"/*)
mkdir -p "$out/zip/quindelo-$version-web"
cp "${files[@]}" LICENSE "$out/zip/quindelo-$version-web/"
(cd "$out/zip" && zip -qr -X "$out/quindelo-$version-web.zip" "quindelo-$version-web")
rm -rf "$out/zip"
compress_beside "$out"

if [ "${1:-}" = floor ]; then
    built=$root/build/debian13/web-build/app
    rm -rf "$out-floor" "$root/build/web-symbols"
    mkdir -p "$out-floor" "$root/build/web-symbols"
    cp "$built"/quindelo-floor.js "$built"/quindelo-floor.wasm "$built"/qtloader.js \
        "$built"/qtlogo.svg "$out-floor/"
    cp "$built"/quindelo-floor.html "$out-floor/index.html"
    cp "$built"/*.map "$built"/*.js.symbols "$root/build/web-symbols/"
    compress_beside "$out-floor"
fi
echo "Done: $out (serve it with: cd build/web && python3 -m http.server)"
