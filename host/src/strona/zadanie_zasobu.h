// One request of the page's scheme and its answer: what the page asset
// (zasob_strony.h) and the one-time store (sklad_jednorazowy.h) both serve.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tykacz::host {

struct Odpowiedz {
    int status = 200;
    std::string powod = "OK";
    std::string typ;
    std::shared_ptr<const std::string> tresc;
    std::vector<std::pair<std::string, std::string>> naglowki;
};

// The store's limit on a posted body (SkladJednorazowy::LIMIT_PRZYJECIA).
extern const std::size_t LIMIT_TRESCI_ZADANIA;

// One request of the page's scheme as the backend received it.
struct ZadanieZasobu {
    std::string metoda = "GET";
    std::string sciezka;
    std::optional<std::string> pochodzenie;  // the Origin header, when sent
    std::optional<std::string> odsylacz;     // the Referer header, when sent
    std::string tresc;                       // the body, read up to limitTresci
    bool trescZaDuza = false;                // the body went past that limit
    std::size_t limitTresci = LIMIT_TRESCI_ZADANIA;

    // Adds the next piece of the body as the backend reads it; false when
    // the body went past the limit (the piece is dropped): read no more.
    bool dopisz(std::string_view kawalek);
};

}  // namespace tykacz::host
