#include "ui/ustawienia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/format.h"

namespace tykacz::ui {

bool czyZnanyMotyw(std::string_view id) {
    for (const auto& m : MOTYWY)
        if (m.id == id) return true;
    return false;
}

std::optional<double> liczbaZTekstu(std::string_view tekst) {
    if (tekst.empty() || tekst.size() > 32) return std::nullopt;
    bool cyfra = false, kropka = false;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (c >= '0' && c <= '9') {
            cyfra = true;
        } else if (c == '.' && !kropka) {
            kropka = true;
        } else if (c == '-' && i == 0) {
        } else {
            return std::nullopt;
        }
    }
    if (!cyfra) return std::nullopt;
    return std::strtod(std::string(tekst).c_str(), nullptr);
}

void odswiezUstawienia(const StanStrony& stan, Widok& widok) {
    const bool naPlanie = stan.panel == Panel::plan;
    widok.pokaz("ustawienia", !naPlanie);
    widok.ustawFlage("przycisk-ustawienia", "aria-pressed", !naPlanie);
    widok.ustawTekst("przycisk-ustawienia", naPlanie ? "⚙ Ustawienia" : "← Plan");
    widok.ustawZaznaczenie("grupowanie", stan.grupowanie);
}

void pokazWyprzedzenie(const StanStrony& stan, Widok& widok) {
    if (widok.dokument().idSkupionego() != "wyprzedzenie") widok.ustawWartoscPola("wyprzedzenie", mmss(stan.wyprzedzenieMs));
}

void przelaczUstawienia(StanStrony& stan) {
    stan.panel = stan.panel == Panel::plan ? Panel::ustawienia : Panel::plan;
}

void wrocDoPlanu(StanStrony& stan) { stan.panel = Panel::plan; }

void ustawMotyw(StanStrony& stan, std::string_view id, Widok& widok) {
    stan.motyw = std::string(czyZnanyMotyw(id) ? id : MOTYW_DOMYSLNY);
    widok.dokument().ustawAtrybutKorzenia("data-motyw", stan.motyw);
    std::string opcje;
    for (const auto& m : MOTYWY) opcje += "<option value=\"" + esc(m.id) + "\">" + esc(m.nazwa) + "</option>";
    widok.ustawHtml("motyw", opcje);
    widok.dokument().ustawWartoscPola("motyw", stan.motyw);
}

void ustawZoom(StanStrony& stan, double procent, Dokument& dokument) {
    if (!std::isfinite(procent) || procent == 0) procent = 100;
    procent = std::clamp(procent, ZOOM_MIN, ZOOM_MAX);
    stan.zoom = procent;
    char styl[40];
    std::snprintf(styl, sizeof styl, "zoom: %g", procent / 100.0);
    dokument.ustawAtrybutKorzenia("style", styl);
    char wartosc[16];
    std::snprintf(wartosc, sizeof wartosc, "%g", procent);
    dokument.ustawWartoscPola("zoom", wartosc);
}

}  // namespace tykacz::ui
