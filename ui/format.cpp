#include "ui/format.h"

#include <algorithm>
#include <cmath>

#include "silnik/edycje.h"
#include "wspolne/tekst.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::ui {

namespace {

// Whole seconds of a duration, rounded to the nearest (halves up); a
// duration under half a second, or below zero, is none.
std::int64_t sekundyZaokraglone(Chwila ms) { return ms < 500 ? 0 : (ms + 500) / MS_SEKUNDA; }

// Reads 1..`najwiecej` ASCII digits at `poz`; none when there is no digit.
std::optional<int> cyfry(std::string_view t, std::size_t& poz, std::size_t najwiecej, std::size_t* ile = nullptr) {
    std::size_t n = 0;
    int wartosc = 0;
    while (n < najwiecej && poz + n < t.size() && cyfraAscii(t[poz + n])) {
        wartosc = wartosc * 10 + (t[poz + n] - '0');
        ++n;
    }
    if (n == 0) return std::nullopt;
    poz += n;
    if (ile) *ile = n;
    return wartosc;
}

// The end of a typed time: nothing, or "." or ":" and one to three digits
// read as a decimal fraction of a second.
std::optional<int> ulamekDoKonca(std::string_view t, std::size_t poz) {
    if (poz == t.size()) return 0;
    if (t[poz] != '.' && t[poz] != ':') return std::nullopt;
    ++poz;
    std::size_t ile = 0;
    const auto wartosc = cyfry(t, poz, 3, &ile);
    if (!wartosc || poz != t.size()) return std::nullopt;
    return ile == 1 ? *wartosc * 100 : ile == 2 ? *wartosc * 10 : *wartosc;
}

bool dwieCyfry(std::string_view t, std::size_t poz) {
    return poz + 1 < t.size() && cyfraAscii(t[poz]) && cyfraAscii(t[poz + 1]);
}

}  // namespace

std::string odmiana(long long n, std::string_view jeden, std::string_view kilka, std::string_view wiele) {
    if (n == 1) return std::string(jeden);
    const long long j = n % 10, d = n % 100;
    if (j >= 2 && j <= 4 && !(d >= 12 && d <= 14)) return std::string(kilka);
    return std::string(wiele);
}

std::string mmss(double ms) {
    // Not above 999 999 999 minutes, so the count fits whatever comes in.
    const double s = ms > 0 ? std::min(std::floor(ms / 1000.0 + 0.5), 6e10) : 0.0;
    const long long sekundy = static_cast<long long>(s);
    return dwucyfrowo(sekundy / 60) + ":" + dwucyfrowo(sekundy % 60);
}

std::optional<Chwila> mmssNaMs(std::string_view napis) {
    const std::string_view t = przytnij(napis);
    std::size_t poz = 0;
    const auto minuty = cyfry(t, poz, 3);
    if (!minuty) return std::nullopt;
    if (poz == t.size()) return *minuty * MS_MINUTA;
    if (t[poz] != ':') return std::nullopt;
    ++poz;
    std::size_t ile = 0;
    const auto sekundy = cyfry(t, poz, 2, &ile);
    if (!sekundy || poz != t.size()) return std::nullopt;
    if (ile == 2 && t[poz - 2] > '5') return std::nullopt;
    return *minuty * MS_MINUTA + *sekundy * MS_SEKUNDA;
}

std::optional<SkladoweCzasu> czasZTekstu(std::string_view napis) {
    const std::string_view t = przytnij(napis);
    SkladoweCzasu w;
    std::size_t poz = 0;

    auto pierwsza = cyfry(t, poz, 2);
    if (!pierwsza || poz == t.size()) return std::nullopt;
    if (t[poz] == '.') {
        // A day and a month, then white space before the time.
        ++poz;
        const auto miesiac = cyfry(t, poz, 2);
        if (!miesiac) return std::nullopt;
        const std::size_t przedOdstepem = poz;
        std::size_t poOdstepie = poz;
        while (poz < t.size()) {
            std::size_t nast = poz;
            if (!bialyZnak(nastepnyZnak(t, nast))) break;
            poz = poOdstepie = nast;
        }
        if (poOdstepie == przedOdstepem) return std::nullopt;
        w.d = *pierwsza;
        w.m = *miesiac;
        pierwsza = cyfry(t, poz, 2);
        if (!pierwsza || poz == t.size()) return std::nullopt;
    }
    w.h = *pierwsza;
    if (t[poz] != ':' || !dwieCyfry(t, poz + 1)) return std::nullopt;
    w.min = (t[poz + 1] - '0') * 10 + (t[poz + 2] - '0');
    poz += 3;

    // Two digits after the minutes are seconds when the rest still fits;
    // otherwise whatever follows can only be a fraction.
    std::optional<int> ulamek;
    if (poz < t.size() && t[poz] == ':' && dwieCyfry(t, poz + 1)) {
        ulamek = ulamekDoKonca(t, poz + 3);
        if (ulamek) w.s = (t[poz + 1] - '0') * 10 + (t[poz + 2] - '0');
    }
    if (!ulamek) ulamek = ulamekDoKonca(t, poz);
    if (!ulamek) return std::nullopt;
    w.ms = *ulamek;

    if (w.h > 23 || w.min > 59 || w.s > 59) return std::nullopt;
    if (w.d && (*w.d < 1 || *w.d > 31 || *w.m < 1 || *w.m > 12)) return std::nullopt;
    return w;
}

Chwila naDacie(Chwila wzorzec, const SkladoweCzasu& s) {
    const PolaCzasu p = polaLokalne(wzorzec);
    const bool zData = s.d && s.m;
    return chwilaLokalna(p.rok, zData ? *s.m : p.miesiac, zData ? *s.d : p.dzien, s.h, s.min, s.s, s.ms);
}

Chwila czasWPrzedziale(const Przedzial& przedzial, const SkladoweCzasu& skladowe) {
    if (skladowe.d) return naDacie(przedzial.od, skladowe);
    const Chwila wzorce[] = {przedzial.od - MS_DOBA, przedzial.od, przedzial.do_, przedzial.do_ + MS_DOBA};
    std::optional<Chwila> najblizszy;
    Chwila najmniejsza = 0;
    for (const Chwila wzorzec : wzorce) {
        const Chwila kandydat = naDacie(wzorzec, skladowe);
        const Chwila odleglosc = kandydat < przedzial.od    ? przedzial.od - kandydat
                                 : kandydat > przedzial.do_ ? kandydat - przedzial.do_
                                                            : 0;
        if (!najblizszy || odleglosc < najmniejsza) {
            najblizszy = kandydat;
            najmniejsza = odleglosc;
        }
    }
    return *najblizszy;
}

bool tenSamDzien(Chwila a, Chwila b) {
    const PolaCzasu pa = polaLokalne(a), pb = polaLokalne(b);
    return pa.rok == pb.rok && pa.miesiac == pb.miesiac && pa.dzien == pb.dzien;
}

std::string doWysylki(Chwila teraz, Chwila cel) {
    const std::int64_t s = sekundyZaokraglone(cel - teraz);
    if (s <= 0) return "teraz";
    const std::int64_t h = s / 3600, m = s % 3600 / 60, sek = s % 60;
    if (h > 0) return std::to_string(h) + ":" + dwucyfrowo(m) + ":" + dwucyfrowo(sek);
    if (m > 0) return std::to_string(m) + ":" + dwucyfrowo(sek);
    return dwucyfrowo(sek);
}

Licznik licznik(Chwila ms) {
    const std::int64_t s = ms > 0 ? (ms + MS_SEKUNDA - 1) / MS_SEKUNDA : 0;  // rounded up
    const std::int64_t h = s / 3600, m = s % 3600 / 60, sek = s % 60;
    Licznik w;
    w.tekst = h > 0 ? std::to_string(h) + ":" + dwucyfrowo(m) : std::to_string(m);
    w.tekst += ":" + dwucyfrowo(sek);
    w.miga = ms <= 10 * MS_SEKUNDA;
    return w;
}

std::string opisTray(const std::optional<NastepnyTermin>& termin, Chwila teraz) {
    if (!termin || !termin->rozkaz) return std::string(TOOLTIP_BEZ_ROZKAZOW);
    const std::string kiedy =
        sekundyZaokraglone(termin->czas - teraz) <= 0 ? "wysyłaj teraz" : "za " + doWysylki(teraz, termin->czas);
    return termin->rozkaz->typ + " o " + godzina(termin->czas) + " — " + kiedy;
}

std::string htmlCzasu(Chwila data) {
    std::string wynik = godzinaMs(data);
    const std::size_t ms = wynik.rfind(':');
    if (wynik.compare(ms + 1, std::string::npos, "000") == 0) {
        wynik.resize(ms);
        return wynik;
    }
    wynik.insert(ms, "<span class=\"ms\">");
    wynik += "</span>";
    return wynik;
}

std::string poleCzasuTekst(Chwila data) { return dataKrotka(data) + " " + godzinaMs(data); }

namespace {

// The bidi control at `i` (UTF-8, three bytes): 0 none, 1 an embedding or
// override or its end (LRE RLE PDF LRO RLO), 2 an isolate's start (LRI RLI
// FSI), 3 an isolate's end (PDI).
int sterowanieKierunku(std::string_view t, std::size_t i) {
    if (t[i] != '\xE2' || i + 2 >= t.size()) return 0;
    const auto b1 = static_cast<unsigned char>(t[i + 1]), b2 = static_cast<unsigned char>(t[i + 2]);
    if (b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) return 1;
    if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA8) return 2;
    if (b1 == 0x81 && b2 == 0xA9) return 3;
    return 0;
}

}  // namespace

void dopiszEsc(std::string& cel, std::string_view tekst) {
    // A text with bidi controls goes in an isolate of its own, closed at its
    // end, so that it cannot reverse the text around it.
    bool izolowany = false;
    for (std::size_t i = tekst.find('\xE2'); i != std::string_view::npos && !izolowany; i = tekst.find('\xE2', i + 1))
        izolowany = sterowanieKierunku(tekst, i) != 0;
    if (izolowany) cel += "\u2068";
    int otwarte = 0;  // isolates the text opened itself
    std::size_t od = 0;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        std::string_view zamiana;
        switch (izolowany ? sterowanieKierunku(tekst, i) : 0) {
            case 2: ++otwarte; continue;
            case 3:
                if (otwarte > 0) {
                    --otwarte;
                    continue;
                }
                // A PDI of its own would close the isolate around it: dropped.
                cel.append(tekst, od, i - od);
                od = i + 3;
                i += 2;
                continue;
            default: break;
        }
        switch (tekst[i]) {
            case '&': zamiana = "&amp;"; break;
            case '<': zamiana = "&lt;"; break;
            case '>': zamiana = "&gt;"; break;
            case '"': zamiana = "&quot;"; break;
            // Markup crosses into the page as a C string: a NUL would cut the rest off.
            case '\0': zamiana = "\xEF\xBF\xBD"; break;
            default: continue;
        }
        cel.append(tekst, od, i - od);
        cel += zamiana;
        od = i + 1;
    }
    cel.append(tekst, od);
    if (!izolowany) return;
    // The PDIs close the text's own isolates, then ours with every embedding in it.
    for (; otwarte >= 0; --otwarte) cel += "\u2069";
}

std::string esc(std::string_view tekst) {
    std::string wynik;
    wynik.reserve(tekst.size());
    dopiszEsc(wynik, tekst);
    return wynik;
}

std::string przyciskAkcji(std::string_view klasy, PrzyciskPanelu akcja, std::string_view tresc,
                          std::string_view dodatki) {
    std::string html = "<button class=\"";
    html += klasy;
    html += "\" type=\"button\" data-akcja=\"";
    html += nazwaPrzycisku(akcja);
    html += '"';
    html += dodatki;
    html += '>';
    html += tresc;
    html += "</button>";
    return html;
}


}  // namespace tykacz::ui
