# Windows only: the program's icon, version information and manifest as a
# resource script compiled into quindelo.exe. The .ico is made at build time
# from the drawn icon's PNGs in data/, 16 to 256 pixels.
find_program(QUINDELO_MAGICK convert REQUIRED DOC "ImageMagick, to pack the .ico")

set(icon_dir ${PROJECT_SOURCE_DIR}/data/icons/hicolor)
set(icon_pngs)
foreach(size IN ITEMS 16 32 48 128 256)
    list(APPEND icon_pngs ${icon_dir}/${size}x${size}/apps/org.example.Quindelo.png)
endforeach()
set(QUINDELO_ICO ${CMAKE_CURRENT_BINARY_DIR}/quindelo.ico)
add_custom_command(OUTPUT ${QUINDELO_ICO}
    COMMAND ${QUINDELO_MAGICK} ${icon_pngs} ${QUINDELO_ICO}
    DEPENDS ${icon_pngs}
    COMMENT "Packing the icon's PNGs into quindelo.ico")

set(QUINDELO_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/quindelo.manifest)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright" LIMIT_COUNT 1)
set(QUINDELO_COPYRIGHT "${copyright}; MIT License")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quindelo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/quindelo.rc @ONLY)

target_sources(quindelo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/quindelo.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/quindelo.rc PROPERTIES
    OBJECT_DEPENDS "${QUINDELO_ICO};${QUINDELO_MANIFEST}")
