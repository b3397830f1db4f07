/*
 * Loads three map files into one index, then answers questions about villages and players from it
 * and prints the answers as one JSON object. Answers keep the order of the repeated options, so a
 * caller pairs them by position.
 */
#include <iostream>

#include "cli/komendy.h"
#include "swiat/indeks.h"
#include "wspolne/tekst.h"

using namespace tykacz::swiat;
using namespace tykacz::rozpiska;

namespace tykacz::cli {

namespace {

Json liczbaLubNull(const Liczba& l) { return l ? liczbaJson(*l) : Json(nullptr); }

std::string wymaganyPlik(const Opcje& o, const std::string& nazwa) {
    if (!o.ma(nazwa)) throw BladWejscia("brak opcji " + nazwa);
    return plik(o.jedna(nazwa));
}

}  // namespace

int swiatKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--wioski", "--gracze", "--plemiona", "--podpis", "--gracz"},
                         {"--podpis", "--gracz"});
    // These texts are checked before the files are read, because a JSON string with invalid UTF-8
    // makes dump() throw instead of printing.
    for (const auto& nazwa : {"--podpis", "--gracz"})
        for (const auto& wartosc : o.wszystkie(nazwa))
            if (!poprawneUtf8(wartosc)) throw BladWejscia(std::string("opcja ") + nazwa + " nie jest poprawnym tekstem UTF-8");
    const std::string wioski = wymaganyPlik(o, "--wioski");
    const std::string gracze = wymaganyPlik(o, "--gracze");
    const std::string plemiona = wymaganyPlik(o, "--plemiona");
    const Indeks indeks = zbudujIndeks({parsujWioski(wioski), parsujGraczy(gracze), parsujWojowia(plemiona)});

    Json podpisy = Json::array();
    for (const auto& tekst : o.wszystkie("--podpis")) podpisy.push_back(podpisWioski(&indeks, tekst));
    Json znalezieni = Json::array();
    // An unknown player adds null rather than being skipped; otherwise later answers would shift
    // against their --gracz options.
    for (const auto& nazwa : o.wszystkie("--gracz")) {
        const GraczIndeksu* g = graczZIndeksu(&indeks, nazwa);
        znalezieni.push_back(g ? Json{{"id", liczbaLubNull(g->id)}, {"nazwa", g->nazwa}, {"plemie", liczbaLubNull(g->plemie)}}
                               : Json(nullptr));
    }
    Json j = Json::object();
    j["podpisy"] = std::move(podpisy);
    j["gracze"] = std::move(znalezieni);
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
