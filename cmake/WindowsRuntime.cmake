include_guard(DIRECTORY)
# What a Qt Widgets program built for Windows needs beside it: Qt's DLLs, the plugins Qt loads from
# the folders beside the program, and MinGW's runtime. The closure of the programs' imports is
# checked against this list by the installer's test (tests/windows-package).

# Qt's libraries, from the bin folder of Qt for Windows.
set(VURMALO_WINDOWS_QT_DLLS Qt6Core Qt6Gui Qt6Widgets)
# Qt's plugins, by their folder under Qt's plugins folder: the window system. Qt for Windows has
# the "windows" and "fusion" widget styles built in; qwindowsvistastyle is a plugin a program may
# add for the native look.
set(VURMALO_WINDOWS_QT_PLUGINS platforms/qwindows)
# GCC's and MinGW's runtime, found by the compiler.
set(VURMALO_WINDOWS_MINGW_DLLS libgcc_s_seh-1 libstdc++-6 libwinpthread-1)
# Qt's own catalogue for Hungarian, from the translations folder of Qt for Windows.
set(VURMALO_WINDOWS_QT_CATALOGUES qtbase_hu)

# vurmalo_windows_runtime(<files-var> <destinations-var>): the runtime's files as absolute paths,
# and beside each the folder it goes to, relative to the program's folder ("." for the program's
# own).
function(vurmalo_windows_runtime files_var destinations_var)
    if(NOT QT6_INSTALL_PREFIX)
        message(FATAL_ERROR "vurmalo_windows_runtime needs Qt found first")
    endif()
    set(files)
    set(destinations)
    foreach(dll IN LISTS VURMALO_WINDOWS_QT_DLLS)
        list(APPEND files "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/${dll}.dll")
        list(APPEND destinations .)
    endforeach()
    foreach(plugin IN LISTS VURMALO_WINDOWS_QT_PLUGINS)
        get_filename_component(folder "${plugin}" DIRECTORY)
        list(APPEND files "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/${plugin}.dll")
        list(APPEND destinations "${folder}")
    endforeach()
    foreach(dll IN LISTS VURMALO_WINDOWS_MINGW_DLLS)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}.dll
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        list(APPEND files "${path}")
        list(APPEND destinations .)
    endforeach()
    foreach(catalogue IN LISTS VURMALO_WINDOWS_QT_CATALOGUES)
        list(APPEND files "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/${catalogue}.qm")
        list(APPEND destinations translations)
    endforeach()
    foreach(file IN LISTS files)
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "A file of the Windows runtime is missing: ${file}")
        endif()
    endforeach()
    set(${files_var} "${files}" PARENT_SCOPE)
    set(${destinations_var} "${destinations}" PARENT_SCOPE)
endfunction()

# vurmalo_windows_copy_after_build(<target> <files> <destinations>): after each build, copies the
# files into their folders beside the target's program.
function(vurmalo_windows_copy_after_build target files destinations)
    set(commands)
    foreach(file destination IN ZIP_LISTS files destinations)
        list(APPEND commands COMMAND "${CMAKE_COMMAND}" -E make_directory
            "$<TARGET_FILE_DIR:${target}>/${destination}")
        list(APPEND commands COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${file}"
            "$<TARGET_FILE_DIR:${target}>/${destination}/")
    endforeach()
    add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
endfunction()

# vurmalo_windows_deploy(<target>): after each build, copies the runtime beside the target's
# program, so that the build folder runs under Wine as it is.
function(vurmalo_windows_deploy target)
    vurmalo_windows_runtime(files destinations)
    vurmalo_windows_copy_after_build(${target} "${files}" "${destinations}")
endfunction()

# vurmalo_windows_deploy_catalogues(<target>): after each build, copies Qt's catalogues alone
# beside the target's program, for a test that runs against Qt's own folder through WINEPATH.
function(vurmalo_windows_deploy_catalogues target)
    vurmalo_windows_runtime(files destinations)
    set(catalogues)
    set(folders)
    foreach(file destination IN ZIP_LISTS files destinations)
        if(file MATCHES "[.]qm$")
            list(APPEND catalogues "${file}")
            list(APPEND folders "${destination}")
        endif()
    endforeach()
    vurmalo_windows_copy_after_build(${target} "${catalogues}" "${folders}")
endfunction()
