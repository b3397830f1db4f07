# The Windows backend (src/windows): Win32, WebView2, WinRT toasts, WinHTTP;
# tykacz.exe static, with the icon, the manifest and the version in its
# resources, and main() of its own (one instance, the console and the log).
add_library(tykacz_host_zaplecze STATIC
  src/windows/com.cpp
  src/windows/czuwanie_win.cpp
  src/windows/klient_http_winhttp.cpp
  src/windows/dialogi_win.cpp
  src/windows/platforma_win.cpp
  src/windows/powiadomienia_win.cpp
  src/windows/zaplecze_windows.cpp
  src/windows/zasobnik_win.cpp)
target_link_libraries(tykacz_host_zaplecze PUBLIC tykacz_host_wspolne winhttp crypt32 comdlg32 shlwapi shell32 ole32 user32 advapi32
                      gdi32 runtimeobject)
target_compile_definitions(tykacz_host_zaplecze PUBLIC _WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
                           WIN32_LEAN_AND_MEAN)

add_executable(tykacz WIN32 src/windows/start_win.cpp src/windows/tykacz.rc)
target_include_directories(tykacz PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
target_link_libraries(tykacz PRIVATE tykacz_host_zaplecze)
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
                 $<TARGET_FILE:tykacz> $<TARGET_FILE:tykacz_atrapa_webview2> $<TARGET_FILE:tykacz_atrapa_powiadomien>
                 "${TYKACZ_STRONA_PLIK}" $<TARGET_FILE:tykacz_host_testy>)
set_tests_properties(host_windows PROPERTIES TIMEOUT 900 LABELS wine)

# Tests only: stand-ins for Windows' toast classes, which wine lacks.
add_library(tykacz_atrapa_powiadomien SHARED "${PROJECT_SOURCE_DIR}/tests/host/windows/atrapa_powiadomien.cpp" src/windows/com.cpp)
set_target_properties(tykacz_atrapa_powiadomien PROPERTIES OUTPUT_NAME atrapa_powiadomien PREFIX "")
target_include_directories(tykacz_atrapa_powiadomien PRIVATE src)
target_link_libraries(tykacz_atrapa_powiadomien PRIVATE nlohmann_json::nlohmann_json ole32 runtimeobject)
target_compile_definitions(tykacz_atrapa_powiadomien PRIVATE _WIN32_WINNT=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_compile_options(tykacz_atrapa_powiadomien PRIVATE -Wall -Wextra -Werror)

# Tests only: the world data fetch over WinHTTP and the cache file, against the
# stand-in game server that test_windows.py starts beside wine.
add_executable(tykacz_host_testy "${PROJECT_SOURCE_DIR}/tests/host/pobieranie_test.cpp"
                                 "${PROJECT_SOURCE_DIR}/tests/host/cache_danych_test.cpp")
target_link_libraries(tykacz_host_testy PRIVATE tykacz_host_zaplecze GTest::gtest GTest::gtest_main)
target_compile_definitions(tykacz_host_testy PRIVATE _WIN32_WINNT=0x0A00 NOMINMAX)

# Tests only: a click played to wine's tray icon window (test_windows.py).
add_executable(klik_ikony "${PROJECT_SOURCE_DIR}/tests/host/windows/klik_ikony.cpp")
target_link_options(klik_ikony PRIVATE -municode)
add_dependencies(tykacz klik_ikony)
