# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers, the variant with POSIX
# threads (std::thread and std::mutex work; the program ships libwinpthread-1.dll beside it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VURMALO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VURMALO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VURMALO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VURMALO_MINGW_TRIPLET}-windres)

# Headers, libraries and CMake packages come from the MinGW tree and what the build itself adds to
# the search path; programs (moc, rcc, the host's Qt tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VURMALO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
