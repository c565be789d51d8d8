# Cross-compiles for Windows with mingw-w64 (posix thread model).
# QUORVEL_TARGET_TRIPLE selects the target: x86_64-w64-mingw32 (default) or i686-w64-mingw32.
if(NOT QUORVEL_TARGET_TRIPLE)
  set(QUORVEL_TARGET_TRIPLE x86_64-w64-mingw32)
endif()
set(CMAKE_SYSTEM_NAME Windows)
if(QUORVEL_TARGET_TRIPLE MATCHES "^i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
else()
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()
set(CMAKE_C_COMPILER ${QUORVEL_TARGET_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_TARGET_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEL_TARGET_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Keep the triple visible to try_compile projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVEL_TARGET_TRIPLE)
# Test programs run under Wine; the wrapper sets up the project's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec.sh)
