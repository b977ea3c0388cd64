# The browser only: the program as a web page, assembled in page/ of the build
# folder (index.html, quindelo.js and .wasm, Qt's loader, the icon).
target_sources(quindelo PRIVATE ${PROJECT_SOURCE_DIR}/app/browserpage.cpp)

# The parse error is a C++ exception, thrown and caught inside the program.
target_compile_options(quindelo_build_options INTERFACE -fexceptions)
target_link_options(quindelo_build_options INTERFACE -fexceptions)
set_target_properties(quindelo PROPERTIES QT_WASM_EXPORT_NAME createQuindelo)

# A browser lends a page no fonts of its own: Liberation Sans, with Arial's
# metrics, comes along in the program.
find_path(QUINDELO_LIBERATION_SANS_DIR LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/liberation2
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "The folder of LiberationSans-Regular.ttf and -Bold.ttf, built into the web page")
if(NOT QUINDELO_LIBERATION_SANS_DIR)
    message(FATAL_ERROR "Liberation Sans was not found (Debian: fonts-liberation); set "
        "QUINDELO_LIBERATION_SANS_DIR to the folder of LiberationSans-Regular.ttf")
endif()
set(liberation_fonts
    ${QUINDELO_LIBERATION_SANS_DIR}/LiberationSans-Regular.ttf
    ${QUINDELO_LIBERATION_SANS_DIR}/LiberationSans-Bold.ttf)
qt_add_resources(quindelo "liberation_sans"
    PREFIX "/fonts"
    BASE ${QUINDELO_LIBERATION_SANS_DIR}
    FILES ${liberation_fonts}
)

set(page_dir ${CMAKE_BINARY_DIR}/page)
set(qt_loader ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/qtloader.js)
set(page_icon ${PROJECT_SOURCE_DIR}/data/icons/hicolor/48x48/apps/org.example.Quindelo.png)
add_custom_command(OUTPUT ${page_dir}/index.html ${page_dir}/qtloader.js ${page_dir}/quindelo.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/index.html ${qt_loader} ${page_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_icon} ${page_dir}/quindelo.png
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/index.html ${qt_loader} ${page_icon})
add_custom_target(quindelo_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
        $<TARGET_FILE_DIR:quindelo>/quindelo.js $<TARGET_FILE_DIR:quindelo>/quindelo.wasm
        ${page_dir}
    DEPENDS quindelo ${page_dir}/index.html ${page_dir}/qtloader.js ${page_dir}/quindelo.png
    COMMENT "Assembling the web page in ${page_dir}")

# What the page's programs link with. A message box's exec() waits in a loop
# of its own, which the browser's one event loop allows only through
# Asyncify, which wants the optimiser for size (-Oz: 2 % smaller than -Os,
# 0.7 % gzipped). The maps are for bench/webpage.py: the functions' names,
# and where each byte of code and data came from.
function(quindelo_web_program target)
    target_link_options(${target} PRIVATE -sASYNCIFY -Oz --emit-symbol-map
        "-Wl,--Map=$<TARGET_FILE_DIR:${target}>/${target}.map")
endfunction()
quindelo_web_program(quindelo)

# The floor page for bench/webpage.py: bench/floor's program with the same
# Qt and flags, so that the figures say what Qt alone costs. Built only when
# asked for (scripts/build-web.sh floor).
qt_add_executable(quindelo-floor ${PROJECT_SOURCE_DIR}/bench/floor/main.cpp)
set_target_properties(quindelo-floor PROPERTIES EXCLUDE_FROM_ALL ON)
target_link_libraries(quindelo-floor PRIVATE Qt6::Widgets quindelo_build_options)
quindelo_web_program(quindelo-floor)
