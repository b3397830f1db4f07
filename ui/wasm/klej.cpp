/*
 * Helpers for passing strings and JSON between C++ and the page, and for numbering handles from 1.
 */
#include "ui/wasm/klej.h"

#include <cstdlib>

namespace tykacz::ui::wasm {

// Takes ownership: `p` is freed here and must not be used afterwards.
std::string zNapisu(char* p) {
    if (!p) return {};
    std::string t(p);
    std::free(p);
    return t;
}

std::string jsonDoStrony(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

int nowyUchwyt() {
    static int ostatni = 0;
    return ++ostatni;
}

}  // namespace tykacz::ui::wasm
