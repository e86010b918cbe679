# The Windows program's resources: the icon, made at build time from the picture the windows show,
# and the version resource. The program links without a time stamp in its header, so that the
# same source gives the same bytes.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(vurmalo_icon_xpm ${PROJECT_SOURCE_DIR}/src/windows/icons/vurmalo.xpm)
set(VURMALO_PROGRAM_ICON ${CMAKE_CURRENT_BINARY_DIR}/vurmalo.ico)
add_custom_command(OUTPUT ${VURMALO_PROGRAM_ICON}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/win32/make-ico.py
        ${vurmalo_icon_xpm} ${VURMALO_PROGRAM_ICON}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/make-ico.py ${vurmalo_icon_xpm}
    COMMENT "Making the program's Windows icon"
    VERBATIM)

# The version as the resource's four numbers: 1.1 is 1,1,0,0.
set(VURMALO_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
if(PROJECT_VERSION_PATCH)
    set(VURMALO_VERSION_COMMAS
        ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
endif()
configure_file(win32/vurmalo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/vurmalo.rc @ONLY)
target_sources(vurmalo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/vurmalo.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/vurmalo.rc PROPERTIES
    OBJECT_DEPENDS ${VURMALO_PROGRAM_ICON})
target_link_options(vurmalo PRIVATE -Wl,--no-insert-timestamp)

# Qt's DLLs and plugins, MinGW's runtime and Qt's catalogue beside the program, so that the build
# folder runs as it is.
include(${PROJECT_SOURCE_DIR}/cmake/WindowsRuntime.cmake)
vurmalo_windows_deploy(vurmalo)
