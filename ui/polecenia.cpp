/*
 * Decides whether a command needs a question first, and hands it to the `obsluz` overload matching
 * its variant alternative. `pytanie` only reads the state, while `obsluzPolecenie` lets the
 * handler change it. The handlers defined here leave the state alone and answer only through
 * fields of `Skutek`.
 */
#include "ui/polecenia.h"

#include "ui/akcje.h"
#include "ui/dzwonki.h"
#include "ui/formularz.h"
#include "ui/plan.h"
#include "ui/ustawienia.h"
#include "ui/wczytywanie.h"
#include "ui/wklejanie.h"

namespace tykacz::ui {

std::optional<std::string> pytanie(const StanStrony& stan, const Polecenie& p, const Kontekst& k) {
    if (std::holds_alternative<UsunRozkaz>(p)) return std::string(PYTANIE_USUN_ROZKAZ);
    if (std::holds_alternative<UsunZaznaczone>(p) && !stan.zaznaczone.empty())
        return pytanieUsunieciaZaznaczonych(stan.zaznaczone.size());
    if (std::holds_alternative<ZacznijOdZera>(p) && !stan.rozkazy.empty()) return std::string(PYTANIE_OD_ZERA);
    if (const auto* plik = std::get_if<PrzeczytanoPlik>(&p); plik && !stan.rozkazy.empty()) {
        // A text that is no schedule replaces nothing, and its error is worth more than a question.
        const auto r = odczytajRozpiske(plik->tekst);
        // Both steps must succeed: a text that is read but cannot be prepared at `k.teraz` also
        // goes without a question.
        if (r.import && przygotuj(r.import->tekst, k.teraz)) return std::string(PYTANIE_ZASTAP);
    }
    return std::nullopt;
}

Skutek obsluzPolecenie(StanStrony& stan, const Polecenie& p, const Kontekst& k) {
    Skutek s = std::visit([&](const auto& a) { return obsluz(stan, a, k); }, p);
    // Must follow the handler, which may change the tab, filter or orders that decide what is
    // shown.
    zostawWidoczneZaznaczone(stan);
    return s;
}

Skutek obsluz(StanStrony&, const Brak&, const Kontekst&) { return {.odswiez = Odswiezenie::nic}; }

Skutek obsluz(StanStrony&, const OtworzLink& a, const Kontekst&) {
    return {.link = a.adres, .odswiez = Odswiezenie::nic};
}

// Leaves `odswiez` at its default, unlike the neighbouring handlers that set `nic`.
Skutek obsluz(StanStrony&, const Wycisz&, const Kontekst&) { return {.wycisz = true}; }

Skutek obsluz(StanStrony&, const ZamknijKomunikat&, const Kontekst&) {
    return {.ukryjKomunikat = true, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const PokazBlad& a, const Kontekst&) {
    return {.blad = a.tekst, .odswiez = Odswiezenie::nic};
}

// `link` stays unset; the flag alone carries the request.
Skutek obsluz(StanStrony&, const OtworzRozwiniety&, const Kontekst&) {
    return {.odswiez = Odswiezenie::nic, .kliknijRozkaz = true};
}

}  // namespace tykacz::ui
