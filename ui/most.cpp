#include "ui/most.h"

#include <utility>

namespace tykacz {

bool Most::dostepne() { return srodowisko_.hostDostepny(); }

void Most::wywolaj(std::string_view nazwa, const nlohmann::ordered_json& argumenty, PoWyniku po) {
    if (!dostepne()) {
        if (po) po(nullptr);
        return;
    }
    srodowisko_.wywolajHosta(nazwa, argumenty, [po = std::move(po)](bool udane, const nlohmann::json& wynik) {
        if (po) po(udane ? wynik : nlohmann::json(nullptr));
    });
}

void Most::naWierzch(PoWyniku po) { wywolaj("pokaz_na_wierzchu", nlohmann::ordered_json::object(), std::move(po)); }

void Most::zWierzchu(PoWyniku po) { wywolaj("zdejmij_z_wierzchu", nlohmann::ordered_json::object(), std::move(po)); }

void Most::wywolajWprost(std::string_view nazwa, const nlohmann::ordered_json& argumenty, PoPowodzeniu po) {
    if (!dostepne()) {
        if (po) po(false);
        return;
    }
    srodowisko_.wywolajHosta(nazwa, argumenty, [po = std::move(po)](bool udane, const nlohmann::json&) {
        if (po) po(udane);
    });
}

void Most::powiadomSystemowo(const std::string& tytul, const std::string& tresc, PoPowodzeniu po) {
    wywolajWprost("powiadom", nlohmann::ordered_json{{"tytul", tytul}, {"tresc", tresc}}, std::move(po));
}

void Most::ustawTooltip(const std::string& tekst) { wywolaj("ustaw_tooltip", nlohmann::ordered_json{{"tekst", tekst}}); }

void Most::wyslijPush(const std::optional<ZadaniePush>& zadanie, PoPowodzeniu po) {
    if (!zadanie) {
        if (po) po(false);
        return;
    }
    wywolajWprost("wyslij_push", nlohmann::ordered_json{{"url", zadanie->url}, {"ladunek", zadanie->ladunek}},
                  std::move(po));
}

bool Most::przechwycLinki(const Zdarzenie& z) {
    if (!dostepne()) return false;
    // The nearest link on the way from the target; only one to the web counts.
    const ElementZdarzenia* link = nullptr;
    for (const auto& el : z.droga) {
        if (el.tag != "A") continue;
        const auto* href = el.atrybut("href");
        if (href && href->rfind("http", 0) == 0) link = &el;
        break;
    }
    if (!link) return false;
    const std::string adres = link->adres.empty() ? *link->atrybut("href") : link->adres;
    srodowisko_.otworzWPrzegladarce(adres, [this](bool udane, const std::string& blad) {
        if (udane) return;
        const std::string tekst = std::string(BLAD_PRZEGLADARKI) + blad;
        srodowisko_.wyslijZdarzenie(ZDARZENIE_BLEDU, tekst);
        if (naBlad) naBlad(tekst);
    });
    return true;
}

}  // namespace tykacz
