# Builds each layer probe and checks that the compiler stopped at the probe's forbidden include:
#   cmake -DBUILD_DIR=... -DPROBES=target|header;... -P check-layers.cmake
set(failures)
foreach(probe IN LISTS PROBES)
    string(REPLACE "|" ";" parts "${probe}")
    list(GET parts 0 target)
    list(GET parts 1 header)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # GCC says "<header>: No such file or directory", clang "'<header>' file not found".
    string(REGEX MATCH "[\"'`]?${header}[\"']?(: No such file or directory| file not found)"
        missing "${output}")
    if(result EQUAL 0)
        list(APPEND failures "${target} compiled: its library can include ${header}")
    elseif(NOT missing)
        list(APPEND failures "${target} failed for another reason than ${header}:\n${output}")
    else()
        message(STATUS "${target}: ${missing}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "${report}")
endif()
