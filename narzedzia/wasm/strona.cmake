# The page: the controller in WebAssembly joined with the markup and the
# stylesheet into one self-contained document, build/<preset>/strona/index.html,
# and the hash of its one inline script for the host's content security policy.

file(GLOB TYKACZ_STRONA_WASM CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ui/wasm/*.cpp)
set(TYKACZ_STRONA_PRZED ${PROJECT_SOURCE_DIR}/ui/wasm/przed.js)

add_executable(tykacz_strona ${TYKACZ_STRONA_WASM})
target_link_libraries(tykacz_strona PRIVATE tykacz_rdzen)
target_link_options(tykacz_strona PRIVATE
  -sENVIRONMENT=web
  -sDYNAMIC_EXECUTION=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tykacz_zdarzenie,_tykacz_timer,_tykacz_po_wywolaniu,_tykacz_zdarzenie_hosta,_tykacz_po_otwarciu,_tykacz_po_pobraniu,_tykacz_po_rozpakowaniu,_tykacz_po_wyslaniu,_tykacz_po_odczycie,_tykacz_po_skopiowaniu
  --pre-js ${TYKACZ_STRONA_PRZED})
set_target_properties(tykacz_strona PROPERTIES SUFFIX ".js" LINK_DEPENDS ${TYKACZ_STRONA_PRZED})

set(TYKACZ_STRONA_KATALOG ${CMAKE_BINARY_DIR}/strona)
set(TYKACZ_STRONA_ZRODLA
  ${PROJECT_SOURCE_DIR}/narzedzia/tykacz/index.html
  ${PROJECT_SOURCE_DIR}/narzedzia/tykacz/tykacz.css
  ${PROJECT_SOURCE_DIR}/narzedzia/tykacz/zloz_strone.py)

add_custom_command(
  OUTPUT ${TYKACZ_STRONA_KATALOG}/index.html ${TYKACZ_STRONA_KATALOG}/index.html.sha256
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TYKACZ_STRONA_KATALOG}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/narzedzia/tykacz/zloz_strone.py
          --szablon ${PROJECT_SOURCE_DIR}/narzedzia/tykacz/index.html
          --styl ${PROJECT_SOURCE_DIR}/narzedzia/tykacz/tykacz.css
          --js $<TARGET_FILE:tykacz_strona>
          --wasm $<TARGET_FILE_DIR:tykacz_strona>/tykacz_strona.wasm
          --wersja ${PROJECT_VERSION}
          --domena ${TYKACZ_DOMENA_GRY}
          --wyjscie ${TYKACZ_STRONA_KATALOG}/index.html
  DEPENDS tykacz_strona ${TYKACZ_STRONA_ZRODLA}
  COMMENT "Składanie strony index.html"
  VERBATIM)
add_custom_target(strona ALL
  DEPENDS ${TYKACZ_STRONA_KATALOG}/index.html ${TYKACZ_STRONA_KATALOG}/index.html.sha256)
