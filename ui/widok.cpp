#include "ui/widok.h"

namespace tykacz::ui {

void Widok::ustawHtml(std::string_view id, const std::string& html) {
    const auto it = html_.find(id);
    if (it != html_.end() && it->second == html) return;
    dokument_.ustawHtml(id, html);
    html_.insert_or_assign(std::string(id), html);
}

void Widok::zapomnij(std::string_view id) {
    if (const auto it = html_.find(id); it != html_.end()) html_.erase(it);
}

void Widok::zapomnij(const Przerysuj& co) {
    if (co.pasek) zapomnij("pasek-gorny");
    if (co.lista) zapomnij("lista");
    if (co.filtry) zapomnij("filtry");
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
