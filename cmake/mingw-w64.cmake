# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The posix
# threads variant: the win32 one has no std::mutex or std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TYKACZ_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TYKACZ_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TYKACZ_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TYKACZ_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TYKACZ_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe with nothing beside it: the compiler's runtime and winpthreads
# linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run the programs under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# The windows preset builds at -O2 as the native build does: at -O3 gcc 12
# warns falsely (-Wrestrict) inside std::string's operator+.
