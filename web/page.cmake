# The browser only: the program as a web page, assembled in page/ of the build
# folder (index.html and its page.js, quindelo.js and .wasm, Qt's loader, the
# icons, the manifest and the service worker that keeps the page's files;
# scripts/build-web.sh names them by their contents, web/versioned.py).
target_sources(quindelo PRIVATE ${PROJECT_SOURCE_DIR}/app/browserpage.cpp
    ${PROJECT_SOURCE_DIR}/app/touchkeyboard.cpp)

# The parse error is a C++ exception, thrown and caught inside the program:
# the engine's own exceptions (Qt is built for them, scripts/build-web.sh),
# which every browser the page is for has, rather than emscripten's in
# JavaScript, which put a call into JavaScript around every call that may
# throw.
target_compile_options(quindelo_build_options INTERFACE -fwasm-exceptions)
target_link_options(quindelo_build_options INTERFACE -fwasm-exceptions)
# No eval or new Function in the runtime (embind makes its callers without),
# so that the page runs under a Content-Security-Policy without 'unsafe-eval'.
target_link_options(quindelo PRIVATE -sDYNAMIC_EXECUTION=0)
set_target_properties(quindelo PROPERTIES QT_WASM_EXPORT_NAME createQuindelo)

# A browser lends a page no fonts of its own: Liberation Sans, with Arial's
# metrics, comes along in the program as the one face the page draws with
# (app/browserpage.cpp), regular and bold, cut down to the Latin letters and
# punctuation, which hold every text the program shows and what a visitor
# may type into a field and see quoted in a box. Hinting, kerning and the
# other layout tables stay, so the letters look as in the whole face.
find_path(QUINDELO_LIBERATION_SANS_DIR LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/liberation2
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "The folder of LiberationSans-Regular.ttf and -Bold.ttf, built into the web page")
if(NOT QUINDELO_LIBERATION_SANS_DIR)
    message(FATAL_ERROR "Liberation Sans was not found (Debian: fonts-liberation); set "
        "QUINDELO_LIBERATION_SANS_DIR to the folder of LiberationSans-Regular.ttf")
endif()
find_program(QUINDELO_PYFTSUBSET pyftsubset
    DOC "fonttools' pyftsubset, which cuts the page's fonts down (Debian: fonttools)")
if(NOT QUINDELO_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset was not found (Debian: fonttools)")
endif()
set(font_dir ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(liberation_fonts)
foreach(face Regular Bold)
    set(font ${font_dir}/LiberationSans-${face}.ttf)
    add_custom_command(OUTPUT ${font}
        COMMAND ${QUINDELO_PYFTSUBSET} ${QUINDELO_LIBERATION_SANS_DIR}/LiberationSans-${face}.ttf
            --unicodes=U+0020-007E,U+00A0-017F,U+2010-2026,U+20AC --layout-features=*
            --notdef-outline --output-file=${font}
        DEPENDS ${QUINDELO_LIBERATION_SANS_DIR}/LiberationSans-${face}.ttf
        COMMENT "Cutting Liberation Sans ${face} down to the Latin letters")
    list(APPEND liberation_fonts ${font})
endforeach()

# Qt's own fonts, DejaVu Sans and DejaVu Sans Mono, are left out: nothing on
# the page is drawn in them once the application's font is Liberation Sans,
# and they were a quarter of the .wasm's data. The platform plugin brings
# them in as a resource whose only link is its init object; without that
# object the fonts' data in the plugin's library is never linked, and the
# plugin, which opens them by name, finds none.
set(qt_font_resource)
foreach(index RANGE 1 9)
    set(resource Qt6::QWasmIntegrationPlugin_resources_${index})
    if(TARGET ${resource})
        get_target_property(objects ${resource} IMPORTED_OBJECTS_RELEASE)
        if(objects MATCHES "qrc_wasmfonts")
            set(qt_font_resource ${resource})
        endif()
    endif()
endforeach()
if(NOT qt_font_resource)
    message(FATAL_ERROR "Qt's platform plugin for WebAssembly has no font resource "
        "(qrc_wasmfonts) to leave out: see web/page.cmake")
endif()
get_target_property(configs ${qt_font_resource} IMPORTED_CONFIGURATIONS)
foreach(config ${configs})
    set_property(TARGET ${qt_font_resource} PROPERTY IMPORTED_OBJECTS_${config} "")
endforeach()

set(page_dir ${CMAKE_BINARY_DIR}/page)
set(qt_loader ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/qtloader.js)
# The icons: the tab's (48), and the sizes the manifest offers an installed
# page (192, 512).
set(icon_dir ${PROJECT_SOURCE_DIR}/data/icons/hicolor)
set(page_files index.html quindelo.webmanifest sw.js)
list(TRANSFORM page_files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(page_outputs ${page_dir}/index.html ${page_dir}/quindelo.webmanifest
    ${page_dir}/sw.js ${page_dir}/quindelo.png
    ${page_dir}/quindelo-192.png ${page_dir}/quindelo-512.png)
add_custom_command(
    OUTPUT ${page_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${page_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${icon_dir}/48x48/apps/org.example.Quindelo.png
        ${page_dir}/quindelo.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon_dir}/192x192/apps/org.example.Quindelo.png
        ${page_dir}/quindelo-192.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon_dir}/512x512/apps/org.example.Quindelo.png
        ${page_dir}/quindelo-512.png
    DEPENDS ${page_files} ${icon_dir}/48x48/apps/org.example.Quindelo.png
        ${icon_dir}/192x192/apps/org.example.Quindelo.png
        ${icon_dir}/512x512/apps/org.example.Quindelo.png)

# The scripts a visitor downloads, their local names shortened and what
# never runs left out: they come out at half their size, 18 KB less gzipped.
# Copyright lines stay. The service worker stays as written, as
# web/versioned.py writes its list of files into it.
find_program(QUINDELO_TERSER terser
    DOC "terser, which shortens the page's scripts (Debian: terser)")
if(NOT QUINDELO_TERSER)
    message(FATAL_ERROR "terser was not found (Debian: terser)")
endif()
set(page_scripts)
function(quindelo_page_script source name)
    add_custom_command(OUTPUT ${page_dir}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
        COMMAND ${QUINDELO_TERSER} ${source} --compress --mangle
            "--comments=/Copyright|SPDX/" --output ${page_dir}/${name}
        DEPENDS ${source} ${ARGN}
        COMMENT "Shortening ${name}" VERBATIM)
    set(page_scripts ${page_scripts} ${page_dir}/${name} PARENT_SCOPE)
endfunction()
quindelo_page_script(${CMAKE_CURRENT_LIST_DIR}/page.js page.js)
quindelo_page_script(${qt_loader} qtloader.js)
quindelo_page_script($<TARGET_FILE_DIR:quindelo>/quindelo.js quindelo.js quindelo)

add_custom_target(quindelo_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
        $<TARGET_FILE_DIR:quindelo>/quindelo.wasm ${page_dir}
    DEPENDS quindelo ${page_outputs} ${page_scripts}
    COMMENT "Assembling the web page in ${page_dir}")

# What the page's programs link with, optimised for size (-Oz: 2 % smaller
# than -Os, 0.7 % gzipped). No message box waits in a loop of its own, so
# the page needs no way to suspend the stack. The maps are for
# bench/webpage.py: the functions' names, and where each byte of code and
# data came from.
function(quindelo_web_program target)
    target_link_options(${target} PRIVATE -Oz --emit-symbol-map
        "-Wl,--Map=$<TARGET_FILE_DIR:${target}>/${target}.map")
    qt_add_resources(${target} "liberation_sans"
        PREFIX "/fonts"
        BASE ${font_dir}
        FILES ${liberation_fonts}
    )
endfunction()
quindelo_web_program(quindelo)

# The floor page for bench/webpage.py: bench/floor's program with the same
# Qt and flags, so that the figures say what Qt alone costs. Built only when
# asked for (scripts/build-web.sh floor).
qt_add_executable(quindelo-floor ${PROJECT_SOURCE_DIR}/bench/floor/main.cpp)
set_target_properties(quindelo-floor PROPERTIES EXCLUDE_FROM_ALL ON)
target_link_libraries(quindelo-floor PRIVATE Qt6::Widgets quindelo_build_options)
quindelo_web_program(quindelo-floor)
