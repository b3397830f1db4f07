#include "ui/widok.h"

namespace tykacz::ui {

std::string idWiersza(std::string_view nr) { return "wiersz-" + std::string(nr); }
std::string idPanelu(std::string_view nr) { return "panel-" + std::string(nr); }

bool Widok::ustawHtml(std::string_view id, const std::string& html) {
    const auto it = html_.find(id);
    if (it != html_.end() && it->second == html) return false;
    dokument_.ustawHtml(id, html);
    html_.insert_or_assign(std::string(id), html);
    return true;
}

void Widok::zapomnij(std::string_view id) {
    if (const auto it = html_.find(id); it != html_.end()) html_.erase(it);
}

void Widok::zapomnij(const Przerysuj& co) {
    if (co.pasek) zapomnij("pasek-gorny");
    if (co.lista) zapomnij("lista");
    if (co.filtry) zapomnij("filtry");
    if (co.panel && rozwiniety_) zapomnij(idPanelu(*rozwiniety_));
}

void Widok::rozwin(const std::optional<std::string>& nr, const std::string& html) {
    if (rozwiniety_ != nr) {
        if (rozwiniety_) {
            const std::string panel = idPanelu(*rozwiniety_);
            dokument_.usunAtrybut(idWiersza(*rozwiniety_), "aria-expanded");
            dokument_.ustawAtrybut(panel, "hidden", "");
            ustawHtml(panel, "");
        }
        if (nr) {
            dokument_.ustawAtrybut(idWiersza(*nr), "aria-expanded", "true");
            pokaz(idPanelu(*nr), true);
        }
        rozwiniety_ = nr;
    }
    if (nr) ustawHtml(idPanelu(*nr), html);
}

void Widok::listaNaNowo() {
    if (rozwiniety_) zapomnij(idPanelu(*rozwiniety_));
    rozwiniety_.reset();
}

void Widok::pokaz(std::string_view id, bool widoczny) {
    if (widoczny)
        dokument_.usunAtrybut(id, "hidden");
    else
        dokument_.ustawAtrybut(id, "hidden", "");
}

void Widok::ustawFlage(std::string_view id, std::string_view atrybut, bool wartosc) {
    dokument_.ustawAtrybut(id, atrybut, wartosc ? "true" : "false");
}

}  // namespace tykacz::ui
