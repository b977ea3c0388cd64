# shellcheck shell=bash
# Shared by the builds of Qt for other platforms (scripts/build-windows.sh,
# scripts/build-web.sh): the parts of Qt the program never uses, switched off
# alike on every platform (but for the few Qt 6.4 cannot build without, in
# scripts/build-windows.sh), and the fetch of Debian's qt6-base source.
# Sourced, not run.

# Modules, widgets, dialogs, styles, models and formats the program never
# uses. Most of them would be linked in all the same: the accessibility
# factory asks every widget whether it is a combo box, a spin box or a text
# edit, a line edit brings its completer and that its list view, a dialog its
# size grip, a label its movie and picture, and the icon loader the MIME
# database with its XML reader.
# (xmlstreamwriter cannot go: Qt 6.8's stream reader then fails to link.)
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
    -DFEATURE_movie=OFF
    -DFEATURE_picture=OFF
    -DFEATURE_mimetype=OFF
    -DFEATURE_gestures=OFF
    -DFEATURE_scroller=OFF
    -DFEATURE_proxymodel=OFF
    -DFEATURE_stringlistmodel=OFF
    -DFEATURE_standarditemmodel=OFF
    -DFEATURE_filesystemmodel=OFF
    -DFEATURE_itemviews=OFF
    -DFEATURE_completer=OFF
    -DFEATURE_combobox=OFF
    -DFEATURE_spinbox=OFF
    -DFEATURE_textedit=OFF
    -DFEATURE_tabbar=OFF
    -DFEATURE_menubar=OFF
    -DFEATURE_sizegrip=OFF
    -DFEATURE_rubberband=OFF
    -DFEATURE_progressbar=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_inputdialog=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_undostack=OFF
    -DFEATURE_undogroup=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_mainwindow=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbar=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_statusbar=OFF
    -DFEATURE_tabwidget=OFF
    -DFEATURE_splitter=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_whatsthis=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_style_fusion=OFF
    -DFEATURE_hijricalendar=OFF
    -DFEATURE_jalalicalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
)

# Every text the program shows is plain: the HTML and CSS parsers of rich
# text stay out (96 KB of the page, gzipped, and 180 KB of quindelo.exe).
# Each build puts them in its own place in its list of options, which names
# the Qt it keeps.
# shellcheck disable=SC2034 # used by the scripts that source this one
qt_plain_text_features=(
    -DFEATURE_texthtmlparser=OFF
    -DFEATURE_cssparser=OFF
)

# qt_source WORK VERSION [PATCH...]: fetches apt's qt6-base source into WORK,
# applies the patches and prints its folder; fails, saying why, when apt
# cannot, has another version, or a patch does not apply.
qt_source() {
    local work=$1 version=$2 src patch
    shift 2
    (cd "$work" && apt-get source -qq qt6-base >"$work/source.log" 2>&1) || {
        cat "$work/source.log" >&2
        return 1
    }
    src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$version*" | head -1)
    if [ -z "$src" ]; then
        echo "apt's qt6-base source is not Qt $version" >&2
        return 1
    fi
    for patch in "$@"; do
        patch -d "$src" -p1 --forward --quiet <"$patch" >&2 || {
            echo "$patch does not apply to Qt $version" >&2
            return 1
        }
    done
    echo "$src"
}
