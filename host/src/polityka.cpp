/*
 * Inserts the hash, unescaped, between fixed texts; browsers that support hashes then ignore
 * 'unsafe-inline' for scripts.
 */
#include "polityka.hpp"

namespace tykacz::host {

std::string politykaTresci(std::string_view skrotSkryptu) {
    std::string polityka =
        "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline' 'sha256-";
    polityka += skrotSkryptu;
    polityka += "' 'wasm-unsafe-eval'";
    return polityka;
}

}  // namespace tykacz::host
