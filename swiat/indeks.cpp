#include "swiat/indeks.h"

#include <charconv>
#include <cmath>

#include "wspolne/tekst.h"

namespace tykacz {

namespace {

// Plain decimal: whole numbers without a fraction, others in the shortest
// fixed notation that reads back the same.
void dopiszLiczbe(std::string& cel, double x) {
    char bufor[400];
    std::to_chars_result wynik;
    if (x == std::trunc(x) && std::fabs(x) < 1e15)
        wynik = std::to_chars(bufor, bufor + sizeof bufor, static_cast<long long>(x));
    else
        wynik = std::to_chars(bufor, bufor + sizeof bufor, x, std::chars_format::fixed);
    cel.append(bufor, wynik.ptr);
}

}  // namespace

std::string kluczKoordynat(double x, double y) {
    std::string klucz;
    dopiszLiczbe(klucz, x);
    klucz.push_back('|');
    dopiszLiczbe(klucz, y);
    return klucz;
}

std::optional<Polozenie> rozbijKoordynaty(std::string_view tekst) {
    // A match ends its digits at a bar, so the first bar with a digit on
    // each side starts the first match.
    for (std::size_t kreska = tekst.find('|'); kreska != std::string_view::npos; kreska = tekst.find('|', kreska + 1)) {
        std::size_t od = kreska;
        while (od > 0 && kreska - od < 3 && cyfraAscii(tekst[od - 1])) --od;
        std::size_t za = kreska + 1;
        while (za < tekst.size() && za - kreska <= 3 && cyfraAscii(tekst[za])) ++za;
        if (od == kreska || za == kreska + 1) continue;
        const auto liczba = [&](std::size_t a, std::size_t b) {
            double w = 0;
            for (std::size_t i = a; i < b; ++i) w = w * 10 + (tekst[i] - '0');
            return w;
        };
        return Polozenie{liczba(od, kreska), liczba(kreska + 1, za)};
    }
    return std::nullopt;
}

Indeks zbudujIndeks(DaneSwiata dane) {
    Indeks indeks;

    indeks.plemiona_ = std::move(dane.wojowia);
    indeks.wgPlemienia_.reserve(indeks.plemiona_.size());
    for (const Plemie& p : indeks.plemiona_)
        if (p.id) indeks.wgPlemienia_.insert_or_assign(*p.id, &p);

    indeks.gracze_.reserve(dane.gracze.size());
    for (Gracz& g : dane.gracze) {
        const Plemie* plemie = nullptr;
        if (g.plemie)
            if (const auto it = indeks.wgPlemienia_.find(*g.plemie); it != indeks.wgPlemienia_.end())
                plemie = it->second;
        indeks.gracze_.push_back(GraczIndeksu{std::move(g), plemie});
    }
    // Player identifiers in the order they were first seen: the order in
    // which names are indexed.
    std::vector<double> kolejnoscGraczy;
    kolejnoscGraczy.reserve(indeks.gracze_.size());
    indeks.wgGracza_.reserve(indeks.gracze_.size());
    for (const GraczIndeksu& g : indeks.gracze_) {
        if (!g.id) continue;
        if (indeks.wgGracza_.insert_or_assign(*g.id, &g).second) kolejnoscGraczy.push_back(*g.id);
    }

    indeks.wioski_.reserve(dane.wioski.size());
    for (Wioska& w : dane.wioski) {
        const GraczIndeksu* gracz = nullptr;
        if (w.gracz)
            if (const auto it = indeks.wgGracza_.find(*w.gracz); it != indeks.wgGracza_.end()) gracz = it->second;
        indeks.wioski_.push_back(WioskaIndeksu{w.id, std::move(w.nazwa), w.x, w.y, w.punkty, w.ranga, gracz,
                                               gracz ? gracz->plemieDane : nullptr});
    }
    indeks.wgKoordynat_.reserve(indeks.wioski_.size());
    indeks.wgId_.reserve(indeks.wioski_.size());
    for (const WioskaIndeksu& w : indeks.wioski_) {
        if (w.x && w.y) indeks.wgKoordynat_.insert_or_assign(kluczKoordynat(*w.x, *w.y), &w);
        if (w.id) indeks.wgId_.insert_or_assign(*w.id, &w);
    }

    indeks.graczWgNazwy_.reserve(kolejnoscGraczy.size());
    for (const double id : kolejnoscGraczy) {
        const GraczIndeksu* g = indeks.wgGracza_.at(id);
        indeks.graczWgNazwy_.insert_or_assign(malymiLiterami(g->nazwa), g);
    }
    return indeks;
}

const WioskaIndeksu* wioskaZIndeksu(const Indeks* indeks, std::string_view tekst) {
    const auto polozenie = rozbijKoordynaty(tekst);
    return polozenie ? wioskaZIndeksu(indeks, polozenie->x, polozenie->y) : nullptr;
}

const WioskaIndeksu* wioskaZIndeksu(const Indeks* indeks, double x, double y) {
    if (!indeks) return nullptr;
    const auto it = indeks->wgKoordynat().find(kluczKoordynat(x, y));
    return it == indeks->wgKoordynat().end() ? nullptr : it->second;
}

const WioskaIndeksu* wioskaPoId(const Indeks* indeks, double id) {
    if (!indeks) return nullptr;
    const auto it = indeks->wgId().find(id);
    return it == indeks->wgId().end() ? nullptr : it->second;
}

const GraczIndeksu* graczZIndeksu(const Indeks* indeks, std::string_view nazwa) {
    if (!indeks) return nullptr;
    const auto it = indeks->graczWgNazwy().find(malymiLiterami(nazwa));
    return it == indeks->graczWgNazwy().end() ? nullptr : it->second;
}

std::string podpisWioski(const Indeks* indeks, std::string_view tekst) {
    const auto polozenie = rozbijKoordynaty(tekst);
    if (!polozenie) return std::string(tekst);
    std::string klucz = kluczKoordynat(polozenie->x, polozenie->y);
    const WioskaIndeksu* w = wioskaZIndeksu(indeks, polozenie->x, polozenie->y);
    if (!w) return klucz;
    std::string podpis = w->nazwa + " (" + klucz + ") ";
    podpis += w->wlasciciel();
    if (w->plemie) podpis += " [" + w->plemie->tag + "]";
    // Points that are not a number are left out rather than shown as junk.
    if (w->punkty) {
        podpis += " \u00B7 ";
        dopiszLiczbe(podpis, *w->punkty);
    }
    return podpis;
}

}  // namespace tykacz
