/*
 * Passes writes to the document through a memory of what was last written, so a repeated value
 * costs a map lookup instead of a document change. The `zapomnij` calls drop entries that may no
 * longer match the page. `rozwin` moves the unfolded panel using `ustawHtml`; once the list's
 * markup is rewritten, `listaNaNowo` must run before the next `rozwin`.
 */
#include "ui/widok.h"

#include "ui/identyfikatory.h"

namespace tykacz::ui {

std::string idWiersza(std::string_view nr) { return "wiersz-" + std::string(nr); }
std::string idPanelu(std::string_view nr) { return "panel-" + std::string(nr); }

bool Widok::ustawHtml(std::string_view id, const std::string& html) {
    const auto it = html_.find(id);
    if (it != html_.end() && it->second == html) return false;
    // The unfolded order's open menu, about to be written over (with the list
    // or its panel), opens again with the same order's panel: a redraw
    // nobody asked for must not close it under the pointer.
    if (rozwiniety_ && dokument_.otwarty(idPanelu(*rozwiniety_), KLASA_MENU)) otwarteMenu_ = rozwiniety_;
    dokument_.ustawHtml(id, html);
    html_.insert_or_assign(std::string(id), html);
    // Writing the list over order 7's open menu stores 7 but does not match here; the later write
    // of panel-7 does, and reopens the menu.
    if (otwarteMenu_ && id == idPanelu(*otwarteMenu_)) {
        dokument_.otworz(id, KLASA_MENU);
        otwarteMenu_.reset();
    }
    return true;
}

void Widok::zapomnij(std::string_view id) {
    if (const auto it = html_.find(id); it != html_.end()) html_.erase(it);
}

void Widok::zapomnij(const Przerysuj& co) {
    if (co.pasek) zapomnij(ID_PASEK_GORNY);
    if (co.lista) zapomnij(ID_LISTA);
    if (co.filtry) zapomnij(ID_FILTRY);
    if (co.panel && rozwiniety_) zapomnij(idPanelu(*rozwiniety_));
}

void Widok::rozwin(const std::optional<std::string>& nr, const std::string& html) {
    if (rozwiniety_ != nr) {
        if (rozwiniety_) {
            const std::string panel = idPanelu(*rozwiniety_);
            // Rows and slots come from the list's markup, so their attributes bypass `atrybuty_`,
            // whose entries would go stale when the list is rewritten.
            dokument_.usunAtrybut(idWiersza(*rozwiniety_), "aria-expanded");
            dokument_.ustawAtrybut(panel, "hidden", "");
            // Runs while `rozwiniety_` still names the old order, so a menu open there is noted
            // and used up within this call.
            ustawHtml(panel, "");
        }
        if (nr) {
            dokument_.ustawAtrybut(idWiersza(*nr), "aria-expanded", "true");
            dokument_.usunAtrybut(idPanelu(*nr), "hidden");
        }
        rozwiniety_ = nr;
    }
    if (nr) ustawHtml(idPanelu(*nr), html);
}

void Widok::listaNaNowo() {
    // Panels folded earlier are remembered as empty, like their new slots. This one is remembered
    // with its old markup, and writing the same again would be skipped, leaving the slot blank.
    if (rozwiniety_) zapomnij(idPanelu(*rozwiniety_));
    rozwiniety_.reset();
}

void Widok::ustawTekst(std::string_view id, std::string_view tekst) {
    const auto it = teksty_.find(id);
    if (it != teksty_.end() && it->second == tekst) return;
    dokument_.ustawTekst(id, tekst);
    teksty_.insert_or_assign(std::string(id), std::string(tekst));
}

void Widok::ustawAtrybut(std::string_view id, std::string_view nazwa, std::string_view wartosc) {
    auto klucz = std::make_pair(std::string(id), std::string(nazwa));
    const auto it = atrybuty_.find(klucz);
    // A removed attribute is stored as none, which differs even from an empty value, so `hidden`
    // set to "" after a removal is written.
    if (it != atrybuty_.end() && it->second == wartosc) return;
    dokument_.ustawAtrybut(id, nazwa, wartosc);
    atrybuty_.insert_or_assign(std::move(klucz), std::string(wartosc));
}

void Widok::usunAtrybut(std::string_view id, std::string_view nazwa) {
    auto klucz = std::make_pair(std::string(id), std::string(nazwa));
    const auto it = atrybuty_.find(klucz);
    // With no entry yet the removal still goes to the document, since the page may have started
    // with the attribute.
    if (it != atrybuty_.end() && !it->second) return;
    dokument_.usunAtrybut(id, nazwa);
    atrybuty_.insert_or_assign(std::move(klucz), std::nullopt);
}

void Widok::ustawWartoscPola(std::string_view id, std::string_view wartosc) {
    const auto it = pola_.find(id);
    if (it != pola_.end() && it->second == wartosc) return;
    dokument_.ustawWartoscPola(id, wartosc);
    pola_.insert_or_assign(std::string(id), std::string(wartosc));
}

void Widok::ustawZaznaczenie(std::string_view id, bool zaznaczony) {
    // Ticks share `pola_` with field values, so `zapomnijPole` and `poleMa` work for boxes too.
    const std::string_view wartosc = zaznaczony ? "1" : "0";
    const auto it = pola_.find(id);
    if (it != pola_.end() && it->second == wartosc) return;
    dokument_.ustawZaznaczenie(id, zaznaczony);
    pola_.insert_or_assign(std::string(id), std::string(wartosc));
}

void Widok::zapomnijPole(std::string_view id) {
    if (const auto it = pola_.find(id); it != pola_.end()) pola_.erase(it);
}

bool Widok::poleMa(std::string_view id, std::string_view wartosc) const {
    const auto it = pola_.find(id);
    return it != pola_.end() && it->second == wartosc;
}

void Widok::pokaz(std::string_view id, bool widoczny) {
    if (widoczny)
        usunAtrybut(id, "hidden");
    else
        ustawAtrybut(id, "hidden", "");
}

void Widok::ustawFlage(std::string_view id, std::string_view atrybut, bool wartosc) {
    ustawAtrybut(id, atrybut, wartosc ? "true" : "false");
}

}  // namespace tykacz::ui
