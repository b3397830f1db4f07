// The content security policy served with the page.
#pragma once

#include <string>
#include <string_view>

namespace tykacz::host {

// The policy for a page whose single inline script has the given SHA-256
// (base64). Everything stays on the page's own origin; 'wasm-unsafe-eval'
// lets the page compile its WebAssembly.
std::string politykaTresci(std::string_view skrotSkryptu);

}  // namespace tykacz::host

namespace tykacz::host {

enum class RodzajNawigacji { NoweOkno, Przejscie };

// The window shows the page and nothing else: it never opens other windows
// and never navigates to the web or the file system (links go to the
// browser through the bridge). Anything else, the page's own scheme among
// it, is left to the web view.
bool nawigacjaDozwolona(RodzajNawigacji rodzaj, std::string_view adres);

}  // namespace tykacz::host
