#include "swiat/indeks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wspolne/tekst.h"

namespace tykacz::swiat {

namespace {

// Room for any double in plain decimal.
constexpr std::size_t NAJDLUZSZA_LICZBA = 400;

// Plain decimal: whole numbers without a fraction, others in the shortest
// fixed notation that reads back the same. Gives the end of what it wrote.
char* zapiszLiczbe(char* cel, double x) {
    if (x == std::trunc(x) && std::fabs(x) < 1e15)
        return std::to_chars(cel, cel + NAJDLUZSZA_LICZBA, static_cast<long long>(x)).ptr;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(cel, cel + NAJDLUZSZA_LICZBA, x, std::chars_format::fixed).ptr;
#else
    // Without floating-point to_chars (the WebAssembly build's library, whose
    // locale is always "C"): the fewest significant digits that read back
    // the same, laid out in fixed notation by hand.
    char e[40];
    int cyfr = 1;
    for (; cyfr < 17; ++cyfr) {
        std::snprintf(e, sizeof e, "%.*e", cyfr - 1, x);
        if (std::strtod(e, nullptr) == x) break;
    }
    std::snprintf(e, sizeof e, "%.*e", cyfr - 1, x);
    // A whole number past the exact digits: every decimal digit of its
    // binary value, as to_chars writes it.
    if (std::fabs(x) >= 1e17) return cel + std::snprintf(cel, NAJDLUZSZA_LICZBA, "%.0f", x);
    const char* z = e;
    if (*z == '-') *cel++ = *z++;
    char cyfry[20];
    int ile = 0;
    for (; *z != 'e'; ++z)
        if (*z != '.') cyfry[ile++] = *z;
    const int wykladnik = std::atoi(z + 1);
    if (wykladnik < 0) {
        *cel++ = '0';
        *cel++ = '.';
        for (int i = -1; i > wykladnik; --i) *cel++ = '0';
        for (int i = 0; i < ile; ++i) *cel++ = cyfry[i];
    } else {
        for (int i = 0; i < ile || i <= wykladnik; ++i) {
            if (i == wykladnik + 1) *cel++ = '.';
            *cel++ = i < ile ? cyfry[i] : '0';
        }
    }
    return cel;
#endif
}

void dopiszLiczbe(std::string& cel, double x) {
    char bufor[NAJDLUZSZA_LICZBA];
    cel.append(bufor, zapiszLiczbe(bufor, x));
}

}  // namespace

Indeks::Indeks()
    : pula_(std::make_unique<Pula>()),
      wgKoordynat_(AlokatorPuli<WgPolozenia<WioskaIndeksu>::value_type>(pula_.get())),
      wgId_(AlokatorPuli<WgIdentyfikatora<WioskaIndeksu>::value_type>(pula_.get())),
      wgGracza_(AlokatorPuli<WgIdentyfikatora<GraczIndeksu>::value_type>(pula_.get())),
      wgPlemienia_(AlokatorPuli<WgIdentyfikatora<Plemie>::value_type>(pula_.get())),
      graczWgNazwy_(AlokatorPuli<WgTekstu<GraczIndeksu>::value_type>(pula_.get())) {}

// The index that was here goes with the temporary, its maps before its pool.
Indeks& Indeks::operator=(Indeks&& inny) noexcept {
    Indeks tymczasowy(std::move(inny));
    zamien(tymczasowy);
    return *this;
}

void Indeks::zamien(Indeks& inny) noexcept {
    std::swap(pula_, inny.pula_);
    std::swap(plemiona_, inny.plemiona_);
    std::swap(gracze_, inny.gracze_);
    std::swap(wioski_, inny.wioski_);
    std::swap(wioskiIndeksu_, inny.wioskiIndeksu_);
    wgKoordynat_.swap(inny.wgKoordynat_);
    wgId_.swap(inny.wgId_);
    wgGracza_.swap(inny.wgGracza_);
    wgPlemienia_.swap(inny.wgPlemienia_);
    graczWgNazwy_.swap(inny.graczWgNazwy_);
}

std::string kluczKoordynat(double x, double y) {
    char bufor[2 * NAJDLUZSZA_LICZBA + 1];
    char* koniec = zapiszLiczbe(bufor, x);
    *koniec++ = '|';
    koniec = zapiszLiczbe(koniec, y);
    return std::string(bufor, koniec);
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

// The building of an index, a friend of it: `gracze` is the player list,
// moved from or copied (`Gracze` a vector or a const one).
struct BudowaIndeksu {
    template <typename Gracze>
    static Indeks zbuduj(std::shared_ptr<const std::vector<Plemie>> wojowia, Gracze& gracze,
                         std::shared_ptr<const std::vector<Wioska>> wioski) {
        Indeks indeks;

        indeks.plemiona_ = std::move(wojowia);
        indeks.wgPlemienia_.reserve(indeks.plemiona_->size());
        for (const Plemie& p : *indeks.plemiona_)
            if (p.id) indeks.wgPlemienia_.insert_or_assign(*p.id, &p);

        indeks.gracze_.reserve(gracze.size());
        for (auto& g : gracze) {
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

        indeks.wioski_ = std::move(wioski);
        indeks.wioskiIndeksu_.reserve(indeks.wioski_->size());
        for (const Wioska& w : *indeks.wioski_) {
            const GraczIndeksu* gracz = nullptr;
            if (w.gracz)
                if (const auto it = indeks.wgGracza_.find(*w.gracz); it != indeks.wgGracza_.end()) gracz = it->second;
            indeks.wioskiIndeksu_.push_back(WioskaIndeksu{&w, gracz, gracz ? gracz->plemieDane : nullptr});
        }
        indeks.wgKoordynat_.reserve(indeks.wioski_->size());
        indeks.wgId_.reserve(indeks.wioski_->size());
        for (const WioskaIndeksu& w : indeks.wioskiIndeksu_) {
            const Wioska& rekord = *w.wioska;
            if (rekord.x && rekord.y) indeks.wgKoordynat_.insert_or_assign(Polozenie{*rekord.x, *rekord.y}, &w);
            if (rekord.id) indeks.wgId_.insert_or_assign(*rekord.id, &w);
        }

        indeks.graczWgNazwy_.reserve(kolejnoscGraczy.size());
        for (const double id : kolejnoscGraczy) {
            const GraczIndeksu* g = indeks.wgGracza_.at(id);
            indeks.graczWgNazwy_.insert_or_assign(malymiLiterami(g->nazwa), g);
        }
        return indeks;
    }
};

Indeks zbudujIndeks(DaneSwiata dane) {
    return BudowaIndeksu::zbuduj(std::make_shared<const std::vector<Plemie>>(std::move(dane.wojowia)), dane.gracze,
                          std::make_shared<const std::vector<Wioska>>(std::move(dane.wioski)));
}

Indeks zbudujIndeksWspolny(DaneSwiataWspolne dane) {
    static const std::vector<Gracz> zadnych;
    if (!dane.wojowia) dane.wojowia = std::make_shared<const std::vector<Plemie>>();
    if (!dane.wioski) dane.wioski = std::make_shared<const std::vector<Wioska>>();
    return BudowaIndeksu::zbuduj(std::move(dane.wojowia), dane.gracze ? *dane.gracze : zadnych, std::move(dane.wioski));
}

const WioskaIndeksu* wioskaZIndeksu(const Indeks* indeks, std::string_view tekst) {
    const auto polozenie = rozbijKoordynaty(tekst);
    return polozenie ? wioskaZIndeksu(indeks, polozenie->x, polozenie->y) : nullptr;
}

const WioskaIndeksu* wioskaZIndeksu(const Indeks* indeks, double x, double y) {
    if (!indeks) return nullptr;
    const auto it = indeks->wgKoordynat().find(Polozenie{x, y});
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
    std::string podpis = w->wioska->nazwa + " (" + klucz + ") ";
    podpis += w->wlasciciel();
    if (w->plemie) podpis += " [" + w->plemie->tag + "]";
    // Points that are not a number are left out rather than shown as junk.
    if (w->wioska->punkty) {
        podpis += " \u00B7 ";
        dopiszLiczbe(podpis, *w->wioska->punkty);
    }
    return podpis;
}

}  // namespace tykacz::swiat
