# shellcheck shell=bash
# Shared by the builds of Qt for other platforms (scripts/build-windows.sh,
# scripts/build-web.sh): the parts of Qt the program never uses, switched off
# alike on every platform, and the fetch of Debian's qt6-base source.
# Sourced, not run.

# Modules, widgets and formats the program never uses.
# shellcheck disable=SC2034 # used by the scripts that source this one
qt_unused_features=(
    -DFEATURE_tabletevent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
)

# qt_source WORK VERSION: fetches apt's qt6-base source into WORK and prints
# its folder; fails, saying why, when apt cannot or has another version.
qt_source() {
    local work=$1 version=$2 src
    (cd "$work" && apt-get source -qq qt6-base >"$work/source.log" 2>&1) || {
        cat "$work/source.log" >&2
        return 1
    }
    src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$version*" | head -1)
    if [ -z "$src" ]; then
        echo "apt's qt6-base source is not Qt $version" >&2
        return 1
    fi
    echo "$src"
}
