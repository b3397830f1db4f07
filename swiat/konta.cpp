#include "swiat/konta.h"

#include <algorithm>

#include "rozpiska/rozkaz_json.h"
#include "dane/przelot.h"
#include "wspolne/tekst.h"

using namespace tykacz::dane;
using namespace tykacz::rozpiska;

namespace tykacz::swiat {

namespace {

// The query of a link: from its first "?" up to the anchor. Parameters are
// looked for only here, so that an "&t=" or "&village=" in the host or path
// is never taken for one (removing such a piece could send the link to
// another host).
std::string_view zapytanie(std::string_view link) {
    const std::size_t kotwica = std::min(link.find('#'), link.size());
    const std::size_t pytajnik = link.substr(0, kotwica).find('?');
    if (pytajnik == std::string_view::npos) return {};
    return link.substr(pytajnik, kotwica - pytajnik);
}

// Where "?name=" or "&name=" begins in the query, from `od` on; npos when nowhere.
std::size_t parametr(std::string_view zapytanie, std::string_view nazwa, std::size_t od = 0) {
    for (std::size_t i = od; i < zapytanie.size(); ++i)
        if ((zapytanie[i] == '?' || zapytanie[i] == '&') && zapytanie.substr(i + 1, nazwa.size()) == nazwa &&
            zapytanie.substr(i + 1 + nazwa.size(), 1) == "=")
            return i;
    return std::string_view::npos;
}

}  // namespace

std::optional<double> idWioski(std::string_view link) {
    const std::string_view q = zapytanie(link);
    constexpr std::string_view NAZWA = "village";
    for (std::size_t i = parametr(q, NAZWA); i != std::string_view::npos; i = parametr(q, NAZWA, i + 1)) {
        std::size_t p = i + NAZWA.size() + 2;
        if (p >= q.size() || !cyfraAscii(q[p])) continue;
        double id = 0;
        for (; p < q.size() && cyfraAscii(q[p]); ++p) id = id * 10 + (q[p] - '0');
        return id;
    }
    return std::nullopt;
}

std::optional<Rola> rolaRozkazu(const Rozkaz& rozkaz, const Indeks* indeks, std::string_view nick) {
    const std::string szukany = malymiLiterami(przytnij(nick));
    if (szukany.empty() || !indeks) return std::nullopt;
    // The number in the link first: it is more reliable than coordinates
    // copied out by a coordinator.
    const WioskaIndeksu* wioska = nullptr;
    if (const auto id = idWioski(rozkaz.url)) wioska = wioskaPoId(indeks, *id);
    if (!wioska && rozkaz.zrodlo) wioska = wioskaZIndeksu(indeks, *rozkaz.zrodlo);
    if (!wioska || !wioska->gracz) return std::nullopt;
    return Rola{malymiLiterami(wioska->gracz->nazwa) == szukany ? MOJE : ZASTEPSTWO, wioska->gracz};
}

std::string bezT(std::string_view adres) {
    const std::string_view q = zapytanie(adres);
    const std::size_t i = parametr(q, "t");
    if (i == std::string_view::npos) return std::string(adres);
    const std::size_t poczatek = static_cast<std::size_t>(q.data() - adres.data()) + i;
    const std::size_t koniec = std::min(adres.find_first_of("&#", poczatek + 3), adres.size());
    std::string wynik(adres.substr(0, poczatek));
    if (koniec < adres.size() && adres[koniec] == '&') {
        wynik += adres[poczatek];  // keep the "?" or "&" in front, drop the "&" after
        wynik += adres.substr(koniec + 1);
    } else {
        wynik += adres.substr(koniec);
    }
    return wynik;
}

std::string linkDoOtwarcia(std::string_view link, const std::optional<Rola>& rola) {
    if (link.empty() || !rola) return std::string(link);
    const std::size_t kotwica = link.find('#');
    std::string adres = bezT(link.substr(0, kotwica));
    if (rola->rola == ZASTEPSTWO) {
        // An owner without a number cannot be named: the link stays as the schedule gave it.
        if (!rola->gracz || !rola->gracz->id) return std::string(link);
        adres += adres.find('?') == std::string::npos ? '?' : '&';
        adres += "t=" + liczbaJson(*rola->gracz->id).dump();
    }
    if (kotwica != std::string_view::npos) adres += link.substr(kotwica);
    return adres;
}

const Indeks* indeksRozkazu(const Rozkaz& rozkaz, const Indeksy& indeksy) {
    const auto swiat = swiatZUrl(rozkaz.url);
    if (!swiat) return nullptr;
    const auto it = indeksy.find(*swiat);
    return it == indeksy.end() ? nullptr : &it->second;
}

std::string linkRozkazu(const Rozkaz& rozkaz, const Indeksy& indeksy, std::string_view nick) {
    return linkDoOtwarcia(rozkaz.url, rolaRozkazu(rozkaz, indeksRozkazu(rozkaz, indeksy), nick));
}

std::map<int, std::string> zastepstwa(const std::vector<Rozkaz>& rozkazy, const Indeksy& indeksy,
                                      std::string_view nick) {
    std::map<int, std::string> wynik;
    for (const auto& r : rozkazy) {
        if (!r.nr) continue;
        const auto rola = rolaRozkazu(r, indeksRozkazu(r, indeksy), nick);
        if (rola && rola->rola == ZASTEPSTWO) wynik[*r.nr] = rola->gracz->nazwa;
    }
    return wynik;
}

std::vector<std::string> swiatyRozkazow(const std::vector<Rozkaz>& rozkazy) {
    std::vector<std::string> swiaty;
    for (const auto& r : rozkazy)
        if (auto swiat = swiatZUrl(r.url); swiat && std::find(swiaty.begin(), swiaty.end(), *swiat) == swiaty.end())
            swiaty.push_back(std::move(*swiat));
    return swiaty;
}

std::string krotko(std::string_view kod) {
    const std::string_view cyfry = kod.substr(std::min<std::size_t>(2, kod.size()));
    if (kod.substr(0, 2) == "pl" && !cyfry.empty() && std::all_of(cyfry.begin(), cyfry.end(), cyfraAscii))
        return std::string(cyfry);
    return std::string(kod);
}

std::optional<std::string> opisSwiata(const std::optional<std::string>& kod) {
    if (!kod || kod->empty()) return std::nullopt;
    return "świat " + krotko(*kod);
}

std::string podpowiedzNicka(const Indeksy& indeksy, std::string_view nick,
                            const std::optional<std::vector<std::string>>& swiaty, const std::set<std::string>& bezDanych) {
    const std::string_view szukany = przytnij(nick);
    if (szukany.empty()) return "";
    std::string znaleziony, brak, nieudane;
    for (const auto& kod : bezDanych) {
        if (indeksy.count(kod) || (swiaty && std::find(swiaty->begin(), swiaty->end(), kod) == swiaty->end())) continue;
        if (!nieudane.empty()) nieudane += ", ";
        nieudane += krotko(kod);
    }
    bool jakis = false;
    // The map keeps its codes in ascending order of character codes.
    for (const auto& [kod, indeks] : indeksy) {
        if (swiaty && std::find(swiaty->begin(), swiaty->end(), kod) == swiaty->end()) continue;
        jakis = true;
        std::string& grupa = graczZIndeksu(&indeks, szukany) ? znaleziony : brak;
        if (!grupa.empty()) grupa += ", ";
        grupa += krotko(kod);
    }
    // Without this the hint would promise a check that no data will come for.
    if (!jakis) return std::string(nieudane.empty() ? PODPOWIEDZ_BEZ_DANYCH : PODPOWIEDZ_BLAD_DANYCH);
    std::string podpowiedz;
    const auto dopisz = [&](std::string_view co, const std::string& swiaty_) {
        if (swiaty_.empty()) return;
        podpowiedz += (podpowiedz.empty() ? "" : " \u00B7 ") + std::string(co) + swiaty_;
    };
    dopisz("znaleziony: ", znaleziony);
    dopisz("nie ma takiego gracza na: ", brak);
    dopisz("nie udało się pobrać danych: ", nieudane);
    return podpowiedz;
}

}  // namespace tykacz::swiat
