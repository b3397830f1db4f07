# The page and the icon for the Windows host, made on the build machine: the
# page packed with zlib (mingw-w64 has no Brotli), the icon as an .ico.

# zlib linked in: nothing beside the .exe.
find_library(TYKACZ_ZLIB NAMES libz.a REQUIRED)
set(TYKACZ_STRONA_ROZPAKOWANIE src/windows/strona_zlib.cpp)

# The generators run on the build machine: built by its own compiler.
find_program(TYKACZ_KOMPILATOR_NATYWNY NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(TYKACZ_PAKUJ "${CMAKE_CURRENT_BINARY_DIR}/pakuj_strone_natywne")
add_custom_command(
  OUTPUT "${TYKACZ_PAKUJ}"
  COMMAND "${TYKACZ_KOMPILATOR_NATYWNY}" -std=c++20 -O2 "${CMAKE_CURRENT_SOURCE_DIR}/narzedzia/pakuj_strone.cpp"
          -o "${TYKACZ_PAKUJ}" -lbrotlienc -lz
  DEPENDS narzedzia/pakuj_strone.cpp
  COMMENT "Building the page packer for the build machine"
  VERBATIM)
set(TYKACZ_IKONA_ICO_GEN "${CMAKE_CURRENT_BINARY_DIR}/ikona_ico_natywne")
add_custom_command(
  OUTPUT "${TYKACZ_IKONA_ICO_GEN}"
  COMMAND "${TYKACZ_KOMPILATOR_NATYWNY}" -std=c++20 -O2 -I "${CMAKE_CURRENT_SOURCE_DIR}/src"
          "${CMAKE_CURRENT_SOURCE_DIR}/narzedzia/ikona_ico.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/src/pulpit/ikona.cpp"
          -o "${TYKACZ_IKONA_ICO_GEN}"
  DEPENDS narzedzia/ikona_ico.cpp src/pulpit/ikona.cpp src/pulpit/ikona.h
  COMMENT "Building the icon generator for the build machine"
  VERBATIM)

set(TYKACZ_STRONA_CPP "${CMAKE_CURRENT_BINARY_DIR}/strona_osadzona.cpp")
add_custom_command(
  OUTPUT "${TYKACZ_STRONA_CPP}"
  COMMAND "${TYKACZ_PAKUJ}" --zlib "${TYKACZ_STRONA_PLIK}" "${TYKACZ_STRONA_PLIK}.sha256" "${TYKACZ_STRONA_CPP}"
  DEPENDS "${TYKACZ_PAKUJ}" "${TYKACZ_STRONA_PLIK}" "${TYKACZ_STRONA_PLIK}.sha256"
  COMMENT "Packing the page ${TYKACZ_STRONA_PLIK} into the host"
  VERBATIM)
set(TYKACZ_ICO "${CMAKE_CURRENT_BINARY_DIR}/tykacz.ico")
# The installer's welcome and finish picture is drawn with the icon (pakiet/windows).
set(TYKACZ_OBRAZ_INSTALATORA "${CMAKE_CURRENT_BINARY_DIR}/tykacz_instalator.bmp")
add_custom_command(
  OUTPUT "${TYKACZ_ICO}" "${TYKACZ_OBRAZ_INSTALATORA}"
  COMMAND "${TYKACZ_IKONA_ICO_GEN}" "${TYKACZ_ICO}" "${TYKACZ_OBRAZ_INSTALATORA}"
  DEPENDS "${TYKACZ_IKONA_ICO_GEN}"
  COMMENT "Drawing the program's icon and the installer's picture"
  VERBATIM)
set_source_files_properties(src/windows/tykacz.rc PROPERTIES OBJECT_DEPENDS "${TYKACZ_ICO};${CMAKE_CURRENT_SOURCE_DIR}/src/windows/tykacz.manifest")

