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
