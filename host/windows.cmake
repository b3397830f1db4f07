# The desktop host for Windows, cross-compiled with mingw-w64: tykacz.exe,
# static, with the page (packed with zlib: mingw-w64 has no Brotli), the
# icon, the manifest and the version in its resources.

# zlib linked in: nothing beside the .exe.
find_library(TYKACZ_ZLIB_STATYCZNA NAMES libz.a REQUIRED)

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
          "${CMAKE_CURRENT_SOURCE_DIR}/narzedzia/ikona_ico.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/src/ikona.cpp"
          -o "${TYKACZ_IKONA_ICO_GEN}"
  DEPENDS narzedzia/ikona_ico.cpp src/ikona.cpp src/ikona.hpp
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
add_custom_command(
  OUTPUT "${TYKACZ_ICO}"
  COMMAND "${TYKACZ_IKONA_ICO_GEN}" "${TYKACZ_ICO}"
  DEPENDS "${TYKACZ_IKONA_ICO_GEN}"
  COMMENT "Drawing the program's icon"
  VERBATIM)
set_source_files_properties(src/windows/tykacz.rc PROPERTIES OBJECT_DEPENDS "${TYKACZ_ICO};${CMAKE_CURRENT_SOURCE_DIR}/src/windows/tykacz.manifest")

# The neutral host library without the world data fetch, whose HTTP client
# is not yet on Windows.
add_library(tykacz_host_wspolne STATIC
  src/aplikacja.cpp
  src/dialogi.cpp
  src/haki_testowe.cpp
  src/ikona.cpp
  src/most.cpp
  src/odnowienie.cpp
  src/polecenia.cpp
  src/polityka.cpp
  src/sklad_jednorazowy.cpp
  src/zasob_strony.cpp
  src/uruchomienie.cpp
  src/tozsamosc.cpp
  src/zasady_windows.cpp
  src/zasobnik.cpp
  "${TYKACZ_STRONA_CPP}")
target_include_directories(tykacz_host_wspolne PUBLIC src ${PROJECT_SOURCE_DIR})
target_link_libraries(tykacz_host_wspolne PUBLIC nlohmann_json::nlohmann_json "${TYKACZ_ZLIB_STATYCZNA}")
target_compile_definitions(tykacz_host_wspolne PUBLIC TYKACZ_DANE_SWIATA=0 TYKACZ_DOMENA_GRY="${TYKACZ_DOMENA_GRY}"
                           TYKACZ_STRONA_PROGRAMU="${TYKACZ_STRONA_PROGRAMU}" _WIN32_WINNT=0x0A00 WINVER=0x0A00
                           UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_compile_options(tykacz_host_wspolne PUBLIC -Wall -Wextra -Werror)

add_executable(tykacz WIN32
  src/windows/com.cpp
  src/windows/platforma_win.cpp
  src/windows/powiadomienia_win.cpp
  src/windows/push_winhttp.cpp
  src/windows/start_win.cpp
  src/windows/strona_zlib.cpp
  src/windows/zasobnik_win.cpp
  src/windows/tykacz.rc)
target_include_directories(tykacz PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
target_link_libraries(tykacz PRIVATE tykacz_host_wspolne winhttp shlwapi shell32 ole32 user32 advapi32 gdi32)
# A GUI program (no console window); mingw's start-up still calls main().
target_link_options(tykacz PRIVATE -mwindows)

# Tests only: a stand-in WebView2 runtime (EmbeddedBrowserWebView.dll) that
# the tests plant in the wine prefix where EdgeUpdate would register one.
add_library(tykacz_atrapa_webview2 SHARED "${PROJECT_SOURCE_DIR}/tests/host/windows/atrapa_webview2.cpp" src/windows/com.cpp)
set_target_properties(tykacz_atrapa_webview2 PROPERTIES OUTPUT_NAME EmbeddedBrowserWebView PREFIX "")
target_include_directories(tykacz_atrapa_webview2 PRIVATE src)
target_link_libraries(tykacz_atrapa_webview2 PRIVATE nlohmann_json::nlohmann_json shlwapi ole32 user32)
target_compile_definitions(tykacz_atrapa_webview2 PRIVATE _WIN32_WINNT=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_compile_options(tykacz_atrapa_webview2 PRIVATE -Wall -Wextra -Werror)

# The host under wine on a desktop of its own (Xvfb, openbox, an XEmbed tray),
# in a fresh prefix per run: ctest --test-dir build/windows/host -L wine
enable_testing()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME host_windows
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/host/windows/test_windows.py
                 $<TARGET_FILE:tykacz> $<TARGET_FILE:tykacz_atrapa_webview2> "${TYKACZ_STRONA_PLIK}")
set_tests_properties(host_windows PROPERTIES TIMEOUT 900 LABELS wine)
