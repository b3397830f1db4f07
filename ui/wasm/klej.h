#pragma once
// What the browser environment's roles share: texts across the boundary to
// the JavaScript glue and the handles it answers under.

#include <map>
#include <string>
#include <string_view>

#include "wspolne/json.h"

namespace tykacz::ui::wasm {

// A copy with the terminating NUL the glue reads up to.
inline std::string s(std::string_view v) { return std::string(v); }

// A text the glue allocated (TYKACZ.napis), taken over and freed.
std::string zNapisu(char* p);

// JSON for the page's scripts: bytes that are no UTF-8 (a lone surrogate that
// crossed from a field) become U+FFFD instead of stopping the module.
std::string jsonDoStrony(const Json& j);

// One counter for every role, so that no two calls waiting on the glue ever
// share a handle.
int nowyUchwyt();

// The callback waiting under the handle, taken out; empty when none waits.
template <class Po>
Po odbierz(std::map<int, Po>& czekajace, int uchwyt) {
    const auto it = czekajace.find(uchwyt);
    if (it == czekajace.end()) return {};
    Po po = std::move(it->second);
    czekajace.erase(it);
    return po;
}

}  // namespace tykacz::ui::wasm
