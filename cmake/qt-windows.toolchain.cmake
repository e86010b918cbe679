# The cross build for Windows against the machine's Qt for Windows, which scripts/windows/build-qt
# builds into its cache: Qt's own toolchain file from there, which loads the MinGW one.
if(NOT VURMALO_QT_WINDOWS)
    execute_process(
        COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/build-qt" --print-dir
        OUTPUT_VARIABLE VURMALO_QT_WINDOWS OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(VURMALO_QT_WINDOWS "${VURMALO_QT_WINDOWS}" CACHE PATH "Qt for Windows")
endif()
# The projects of try_compile get the folder as it is, instead of asking again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VURMALO_QT_WINDOWS)
if(NOT EXISTS "${VURMALO_QT_WINDOWS}/lib/cmake/Qt6/qt.toolchain.cmake")
    message(FATAL_ERROR "Qt for Windows is not built yet: run scripts/windows/build-qt")
endif()
include("${VURMALO_QT_WINDOWS}/lib/cmake/Qt6/qt.toolchain.cmake")
