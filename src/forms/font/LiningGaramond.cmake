# The game's face, "Vurmalo Garamond": the installed EB Garamond with its digits mapped to its
# lining figures, made at build time by make-lining-garamond.py and embedded in the form
# kit as the resource :/fonts/VurmaloGaramond.otf.

find_program(VURMALO_FC_LIST fc-list)
if(NOT VURMALO_FC_LIST)
    message(FATAL_ERROR "fc-list not found (Debian package fontconfig): it finds the installed "
        "EB Garamond, from which the game's face is made.")
endif()
execute_process(COMMAND ${VURMALO_FC_LIST} --format "%{file}\n" "EB Garamond"
    OUTPUT_VARIABLE vurmalo_garamond_files OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" ";" vurmalo_garamond_files "${vurmalo_garamond_files}")
list(SORT vurmalo_garamond_files)
if(NOT vurmalo_garamond_files)
    message(FATAL_ERROR "EB Garamond is not installed (Debian package fonts-ebgaramond): the "
        "game's face is made from it.")
endif()

# Debian's own Python, for which python3-fonttools installs fontTools; a python3 that comes first
# on PATH may be another one without it.
find_program(VURMALO_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(VURMALO_DEBIAN_PYTHON)
    execute_process(COMMAND ${VURMALO_DEBIAN_PYTHON} -c "import fontTools.subset"
        RESULT_VARIABLE vurmalo_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT VURMALO_DEBIAN_PYTHON OR vurmalo_fonttools_missing)
    message(FATAL_ERROR "fontTools for Debian's python3 not found (Debian package "
        "python3-fonttools): it makes the game's face from EB Garamond.")
endif()

set(vurmalo_face ${CMAKE_CURRENT_BINARY_DIR}/font/VurmaloGaramond.otf)
add_custom_command(OUTPUT ${vurmalo_face}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/font
    COMMAND ${VURMALO_DEBIAN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/font/make-lining-garamond.py
        --output ${vurmalo_face} ${vurmalo_garamond_files}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/font/make-lining-garamond.py ${vurmalo_garamond_files}
    COMMENT "Making Vurmalo Garamond, EB Garamond with lining figures"
    VERBATIM)
# Stored uncompressed, so that the font database reads the face where the program holds it.
qt_add_resources(vurmalo_forms vurmalo_face PREFIX /fonts BASE ${CMAKE_CURRENT_BINARY_DIR}/font
    OPTIONS --no-compress FILES ${vurmalo_face})
