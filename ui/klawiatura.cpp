#include "ui/klawiatura.h"

#include <algorithm>
#include <iterator>

#include "ui/plan.h"
#include "wspolne/tekst.h"

using namespace tykacz::rozpiska;

namespace tykacz::ui {

namespace {

template <std::size_t N>
bool wsrod(const std::string_view (&rodzaje)[N], std::string_view tag) {
    return std::find(std::begin(rodzaje), std::end(rodzaje), tag) != std::end(rodzaje);
}

}  // namespace

bool czySpacjaWycisza(const Zdarzenie& z, std::string_view aktywny) {
    if (z.klawisz != " " && z.klawisz != "Spacebar") return false;
    // Left to the system and the web view; shift does not matter.
    if (z.ctrl || z.alt || z.meta) return false;
    // On a button, a link or a checkbox it silences instead of firing them:
    // the caller cancels the key, so "▶ Rozkaz" is never clicked by accident.
    if (aktywny == "TEXTAREA") return false;
    if (aktywny != "INPUT") return true;
    return wsrod(BEZ_PISANIA, malymiLiterami(z.aktywnyTyp));
}

std::optional<AkcjaKlawisza> akcjaKlawisza(const Zdarzenie& z, std::string_view aktywny) {
    // Enter alone was too easy to press.
    if (z.klawisz == "Enter" && z.ctrl && !z.alt && !z.meta) {
        if (wsrod(POLA, aktywny)) return std::nullopt;
        return AkcjaKlawisza::otworz;
    }
    // Any other key with a modifier gives none, so Ctrl+ArrowDown does not move through the plan.
    if (z.ctrl || z.alt || z.meta) return std::nullopt;
    if (czySpacjaWycisza(z, aktywny)) return AkcjaKlawisza::wycisz;
    if (wsrod(POLA, aktywny)) return std::nullopt;
    for (const auto& k : KLAWISZE)
        if (k.klawisz == z.klawisz) return k.akcja;
    return std::nullopt;
}

std::optional<int> sasiedniRozkaz(const std::vector<Rozkaz>& rozkazy, std::optional<int> nr, int krok) {
    const ListaPlanu lista = kolejnoscPlanu(rozkazy);
    if (lista.empty()) return std::nullopt;
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const Rozkaz* r) { return nr && r->nr == nr; });
    if (it == lista.end()) return lista.front()->nr;
    const auto i = static_cast<long>(std::distance(lista.begin(), it)) + krok;
    const auto j = std::clamp<long>(i, 0, static_cast<long>(lista.size()) - 1);
    return lista[static_cast<std::size_t>(j)]->nr;
}

std::string_view nazwaAkcjiKlawisza(AkcjaKlawisza a) {
    switch (a) {
        case AkcjaKlawisza::wycisz: return "wycisz";
        case AkcjaKlawisza::otworz: return "otworz";
        case AkcjaKlawisza::nastepny: return "nastepny";
        case AkcjaKlawisza::poprzedni: return "poprzedni";
        case AkcjaKlawisza::zwin: return "zwin";
    }
    return "";
}

}  // namespace tykacz::ui
