# Cross build of the 32-bit Windows deliverables with MinGW-w64 (posix threads:
# the win32 thread variant has no std::mutex, which GoogleTest needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZOLT_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${ZOLT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOLT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${ZOLT_MINGW_PREFIX}-windres)
set(CMAKE_AR           ${ZOLT_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       ${ZOLT_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")

# .rc files are UTF-8 and start with #pragma code_page(65001).
set(CMAKE_RC_FLAGS_INIT "-c 65001")

set(CMAKE_FIND_ROOT_PATH /usr/${ZOLT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests of the Windows build run under Wine; tools/test prepares the prefix.
find_program(ZOLT_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZOLT_WINE})
