#include "ui/szczegoly.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rozpiska/parse.h"
#include "silnik/json_tekst.h"
#include "sygnal/tryby.h"
#include "ui/format.h"
#include "ui/plan.h"
#include "wspolne/tekst.h"

namespace tykacz::ui {

namespace {

// Only an address on the web may become a link: anything else (a script, a
// local file) would run or open on a click.
bool adresWWW(std::string_view link) {
    const auto zaczynaSieOd = [&](std::string_view schemat) {
        if (link.size() < schemat.size()) return false;
        for (std::size_t i = 0; i < schemat.size(); ++i) {
            const char c = link[i];
            const char male = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            if (male != schemat[i]) return false;
        }
        return true;
    };
    return zaczynaSieOd("http://") || zaczynaSieOd("https://");
}

std::optional<Chwila> przelotWMs(const Rozkaz& r) {
    const auto p = czasPrzelotu(r);
    if (!p || !std::isfinite(*p)) return std::nullopt;
    return static_cast<Chwila>(std::llround(*p));
}

// The window the form shows: a point that never had one takes its send
// time for both ends.
Przedzial oknoFormularza(const Rozkaz& r) {
    if (czyPunktowy(r) && r.oknoOd == r.oknoDo) return {r.czasStrzalu, r.czasStrzalu};
    return {r.oknoOd, r.oknoDo};
}

std::string znacznikDnia(Chwila t) { return "<span class=\"dzien-czasu\">" + dzienSkrot(t) + "</span>"; }

std::string jednostkaTekst(std::string_view jednostka) { return std::string(nazwaJednostki(jednostka)); }

std::string_view poleTekst(const std::map<std::string, std::string, std::less<>>& pola, std::string_view nazwa) {
    const auto it = pola.find(nazwa);
    return it == pola.end() ? std::string_view() : std::string_view(it->second);
}

bool zmienione(const PolaFormularza& pola, std::string_view nazwa) {
    return przytnij(poleTekst(pola.wartosci, nazwa)) != przytnij(poleTekst(pola.poczatkowe, nazwa));
}

std::string dopisek(std::string_view tekst) { return "<p class=\"szczegoly__dopisek\">" + std::string(tekst) + "</p>"; }

std::string przycisk(std::string_view klasy, std::string_view akcja, std::string_view tresc,
                     std::string_view dodatki = {}) {
    std::string html = "<button class=\"";
    html += klasy;
    html += "\" type=\"button\" data-akcja=\"";
    html += akcja;
    html += '"';
    html += dodatki;
    html += '>';
    html += tresc;
    html += "</button>";
    return html;
}

std::string radio(std::string_view nazwa, std::string_view wartosc, bool zaznaczone) {
    std::string html = "<input type=\"radio\" name=\"";
    html += nazwa;
    html += "\" value=\"";
    html += wartosc;
    html += zaznaczone ? "\" checked>" : "\">";
    return html;
}

}  // namespace

std::optional<std::string_view> idZestawu(std::string_view rodzaj) {
    if (rodzaj == "okno") return ID_ZESTAWU_OKNA;
    if (rodzaj == "punkt") return ID_ZESTAWU_PUNKTU;
    return std::nullopt;
}

// --- details ----------------------------------------------------------------

std::string skladTekstem(const Sklad& sklad) {
    std::vector<std::pair<const std::pair<std::string, double>*, double>> znane;
    for (const auto& para : sklad)
        if (const Predkosc* p = predkoscDla(PREDKOSCI, para.first)) znane.emplace_back(&para, p->minutNaPole);
    std::stable_sort(znane.begin(), znane.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string tekst;
    for (const auto& [para, predkosc] : znane) {
        if (!tekst.empty()) tekst += ", ";
        tekst += jednostkaTekst(para->first);
        tekst += " (" + liczbaTekst(para->second) + ")";
    }
    return tekst;
}

std::optional<std::string> wojsko(const Rozkaz& r) {
    const Sklad sklad = skladZUrl(r.url);
    const auto jednostka = najwolniejsza(sklad, PREDKOSCI);
    const bool ileJest = r.off && *r.off != 0 && !std::isnan(*r.off);
    std::string glowny;
    if (!ileJest && jednostka) {
        // Planner and snipe links carry the whole army.
        glowny = skladTekstem(sklad);
    } else if (jednostka) {
        glowny = jednostkaTekst(*jednostka) + " (" + liczbaTekst(*r.off) + ")";
    } else if (ileJest) {
        glowny = liczbaTekst(*r.off);
    }
    std::string tekst = esc(glowny);
    if (r.burzenie && !r.burzenie->empty()) {
        if (!tekst.empty()) tekst += " · ";
        dopiszEsc(tekst, *r.burzenie);
    }
    if (tekst.empty()) return std::nullopt;
    return tekst;
}

std::optional<std::string> opisDystansu(const Rozkaz& r) {
    if (!r.zrodlo || !r.cel) return std::nullopt;
    const auto d = dystans(*r.zrodlo, *r.cel);
    if (!d) return std::nullopt;
    const auto przelot = czasPrzelotu(r);

    std::optional<std::string> jednostka = najwolniejsza(skladZUrl(r.url), PREDKOSCI);
    if (!jednostka && przelot) {
        // Table schedules name no units: the pace of the travel time does.
        const auto zTempa = jednostkiZTempa(*przelot, *d, PREDKOSCI);
        const auto wzorcowa = std::find_if(zTempa.begin(), zTempa.end(), [](const std::string& j) {
            return std::find(WZORCOWE_JEDNOSTKI.begin(), WZORCOWE_JEDNOSTKI.end(), j) != WZORCOWE_JEDNOSTKI.end();
        });
        if (wzorcowa != zTempa.end())
            jednostka = *wzorcowa;
        else if (!zTempa.empty())
            jednostka = zTempa.front();
    }

    char liczba[48];
    std::snprintf(liczba, sizeof liczba, "%.1f", *d);
    std::string tekst = liczba;
    std::replace(tekst.begin(), tekst.end(), '.', ',');
    if (jednostka) tekst += " · " + esc(jednostkaTekst(*jednostka));
    if (przelot && *przelot > 0) tekst += " · " + licznik(static_cast<Chwila>(std::llround(*przelot))).tekst;
    return tekst;
}

std::string opisZWioski(const std::vector<Rozkaz>& pozostale) {
    if (pozostale.empty()) return {};
    std::string tekst = "jeszcze " + std::to_string(pozostale.size()) + ": ";
    bool pierwszy = true;
    for (const auto& [typ, ile] : policzTypy(pozostale)) {
        if (!pierwszy) tekst += ", ";
        pierwszy = false;
        dopiszEsc(tekst, typ);
        tekst += " " + std::to_string(ile);
    }
    return tekst;
}

std::string podpis(const Indeks* indeks, const std::optional<Koordynaty>& koordy) {
    if (!koordy || koordy->empty()) return "—";
    // Missing world data is no error: the coordinates stand for the village.
    return indeks ? esc(podpisWioski(indeks, *koordy)) : esc(*koordy);
}

std::string htmlPrzedzialu(const Przedzial& przedzial, bool punkt) {
    if (punkt) return htmlCzasu(przedzial.od) + " " + znacznikDnia(przedzial.od);
    if (tenSamDzien(przedzial.od, przedzial.do_))
        return godzina(przedzial.od) + " - " + godzina(przedzial.do_) + " " + znacznikDnia(przedzial.od);
    return godzina(przedzial.od) + " " + znacznikDnia(przedzial.od) + " - " + godzina(przedzial.do_) + " " +
           znacznikDnia(przedzial.do_);
}

std::string komorkaCzasu(std::string_view pole, const std::optional<Przedzial>& przedzial, bool punkt,
                         const std::optional<std::string>& edycja) {
    if (!przedzial) return "<span class=\"brak\">—</span>";
    if (edycja && *edycja == pole) {
        return "<input class=\"szczegoly__edycja\" type=\"text\" data-pole=\"" + esc(pole) + "\" value=\"" +
               esc(poleCzasuTekst(przedzial->od)) +
               "\" spellcheck=\"false\" size=\"18\" aria-label=\"Dokładny czas wejścia\">";
    }
    return "<button class=\"czas-edytowalny\" type=\"button\" data-pole=\"" + esc(pole) +
           "\" title=\"Kliknij, żeby wpisać dokładny czas\">" + htmlPrzedzialu(*przedzial, punkt) + "</button>";
}

std::string htmlSzczegolow(const Rozkaz& r, const OpcjeSzczegolow& opcje) {
    const CzasyRozkazu czasy = czasyRozkazu(r);
    std::string html;
    html.reserve(1500);
    html += "<div class=\"szczegoly\" data-nr=\"" + liczbaTekst(r.nr) + "\">";

    html += "<dl class=\"szczegoly__pola\"><dt>wejście</dt><dd class=\"szczegoly__wejscie\">";
    html += komorkaCzasu("wejscie", czasy.wejscie, czasy.punkt, opcje.edycja);
    html += "</dd><dt>z</dt><dd>";
    html += podpis(opcje.indeks, r.zrodlo);
    if (opcje.zWioski) {
        const std::string reszta = opisZWioski(*opcje.zWioski);
        if (!reszta.empty()) html += "<span class=\"szczegoly__okno\">" + reszta + "</span>";
    }
    html += "</dd><dt>cel</dt><dd class=\"szczegoly__cel\">";
    html += podpis(opcje.indeks, r.cel);
    html += "</dd>";
    if (const auto w = wojsko(r)) html += "<dt>wojsko</dt><dd>" + *w + "</dd>";
    if (const auto d = opisDystansu(r)) html += "<dt>dystans</dt><dd>" + *d + "</dd>";
    html += "</dl>";

    // A point that remembers the window the schedule gave.
    if (czasy.punkt && r.oknoOd != r.oknoDo)
        html += dopisek("okno z rozpiski: " + godzina(r.oknoOd) + " - " + godzina(r.oknoDo));
    if (r.czasZRozpiski)
        html += dopisek("wysyłka przeliczona wzorem gry — kalkulator podał " + godzina(*r.czasZRozpiski));
    if (opcje.razem) html += dopisek("preferowany czas wysyłki: " + godzina(opcje.razem->czas));

    html += "<div class=\"szczegoly__akcje\">";
    if (!opcje.link.empty() && adresWWW(opcje.link)) {
        html += "<a class=\"akcja akcja--rozkaz";
        if (opcje.teraz) html += " akcja--teraz";
        html += "\" href=\"";
        dopiszEsc(html, opcje.link);
        html += "\" target=\"_blank\" rel=\"noopener\">▶ Rozkaz</a>";
    }
    if (czyZrobiony(r)) {
        html += przycisk("akcja", "cofnij", "↺ cofnij");
    } else {
        html += przycisk(opcje.teraz ? "akcja akcja--zrobione akcja--zrobione-teraz" : "akcja akcja--zrobione",
                         "zrobione", "✓ zrobione");
    }
    const bool gwiazda = r.priorytet.value_or(false);
    html += przycisk("akcja akcja--priorytet", "priorytet", gwiazda ? "★ priorytet" : "☆ priorytet",
                     gwiazda ? " aria-pressed=\"true\"" : " aria-pressed=\"false\"");
    html += "<details class=\"menu\"><summary class=\"akcja\" title=\"Więcej\">⋯</summary><div class=\"menu__lista\">";
    html += przycisk("akcja", "edytuj", "Edytuj");
    html += przycisk("akcja", "usun", "Usuń");
    html += "</div></details></div>";

    if (opcje.swiat) html += "<p class=\"szczegoly__swiat\">" + esc(*opcje.swiat) + "</p>";
    html += "</div>";
    return html;
}

// --- the edit form ------------------------------------------------------------

std::string poleFormularza(std::string_view nazwa, std::string_view wartosc, std::string_view etykieta,
                           bool wylaczone) {
    std::string html = "<input class=\"formularz__czas\" type=\"text\" name=\"";
    dopiszEsc(html, nazwa);
    html += "\" value=\"";
    dopiszEsc(html, wartosc);
    html += "\" data-poczatkowa=\"";
    dopiszEsc(html, wartosc);
    html += "\" spellcheck=\"false\" size=\"18\" aria-label=\"";
    dopiszEsc(html, etykieta);
    html += wylaczone ? "\" disabled>" : "\">";
    return html;
}

std::string opcjeTypu(const Rozkaz& r) {
    std::vector<std::string_view> etykiety(TYPY_ETYKIET.begin(), TYPY_ETYKIET.end());
    const auto dodaj = [&](std::string_view etykieta) {
        if (std::find(etykiety.begin(), etykiety.end(), etykieta) == etykiety.end()) etykiety.push_back(etykieta);
    };
    dodaj(r.typOryginalny ? std::string_view(*r.typOryginalny) : std::string_view(r.typ));
    // A label the list did not offer would be changed silently on saving.
    dodaj(r.typ);
    std::string html;
    for (const auto etykieta : etykiety) {
        html += "<option value=\"";
        dopiszEsc(html, etykieta);
        html += etykieta == r.typ ? "\" selected>" : "\">";
        dopiszEsc(html, etykieta);
        html += "</option>";
    }
    return html;
}

std::string htmlFormularza(const Rozkaz& r) {
    const bool punkt = czyPunktowy(r);
    const auto przelot = przelotWMs(r);
    const Przedzial okno = oknoFormularza(r);
    const auto wejscie = [&](Chwila wyjscie) { return przelot ? poleCzasuTekst(wyjscie + *przelot) : std::string(); };
    const bool bezWejscia = !przelot;

    std::string html;
    html.reserve(3000);
    html += "<form class=\"formularz\" data-nr=\"" + liczbaTekst(r.nr) + "\" autocomplete=\"off\">";

    html += "<dl class=\"formularz__pola\"><dt>typ</dt><dd><select class=\"formularz__typ\" name=\"typ\" "
            "aria-label=\"Typ\">";
    html += opcjeTypu(r);
    html += "</select></dd><dt>rodzaj</dt><dd><div class=\"formularz__rodzaj\" role=\"radiogroup\" "
            "aria-label=\"Rodzaj\"><label>";
    html += radio("rodzaj", "okno", !punkt);
    html += " okno</label><label>";
    html += radio("rodzaj", "punkt", punkt);
    html += " punkt</label></div></dd></dl>";

    // Both sets are in the form at once: switching the kind hides one, so
    // that nothing typed is lost.
    html += "<dl data-rodzaj=\"okno\" id=\"" + std::string(ID_ZESTAWU_OKNA) + "\"" + (punkt ? " hidden>" : ">");
    html += "<dt>wyjście</dt><dd>";
    html += poleFormularza("wyjscieOd", poleCzasuTekst(okno.od), "Początek okna wyjścia", false);
    html += "<span class=\"formularz__myslnik\">-</span>";
    html += poleFormularza("wyjscieDo", poleCzasuTekst(okno.do_), "Koniec okna wyjścia", false);
    html += "</dd><dt>wejście</dt><dd>";
    html += poleFormularza("wejscieOd", wejscie(okno.od), "Początek okna wejścia", bezWejscia);
    html += "<span class=\"formularz__myslnik\">-</span>";
    html += poleFormularza("wejscieDo", wejscie(okno.do_), "Koniec okna wejścia", bezWejscia);
    html += "</dd></dl>";

    html += "<dl data-rodzaj=\"punkt\" id=\"" + std::string(ID_ZESTAWU_PUNKTU) + "\"" + (punkt ? ">" : " hidden>");
    html += "<dt>wyjście</dt><dd>";
    html += poleFormularza("wyjscie", poleCzasuTekst(r.czasStrzalu), "Dokładny czas wyjścia", false);
    html += "</dd><dt>wejście</dt><dd>";
    html += poleFormularza("wejscie", wejscie(r.czasStrzalu), "Dokładny czas wejścia", bezWejscia);
    html += "</dd></dl>";

    html += "<p class=\"formularz__podpowiedz\">zmiana jednego czasu przelicza drugi z przelotu</p>";

    const std::string_view tryb = nazwaTrybu(trybZNazwy(r.trybAlarmu));
    html += "<dl><dt>sygnał</dt><dd><div class=\"formularz__sygnal\" role=\"radiogroup\" aria-label=\"Sygnał\">";
    for (const auto& t : TRYBY_SYGNALU) {
        html += "<label title=\"";
        html += t.opis;
        html += "\">";
        html += radio("tryb", t.wartosc, t.wartosc == tryb);
        html += ' ';
        html += t.ikona;
        html += "</label>";
    }
    html += "</div></dd></dl>";

    html += "<div class=\"formularz__akcje\"><button class=\"akcja akcja--glowna\" type=\"submit\">Zapisz</button>";
    html += przycisk("akcja", "anuluj", "Anuluj");
    html += "</div></form>";
    return html;
}

// --- reading the form -----------------------------------------------------------

std::optional<Chwila> czytajCzas(std::string_view tekst, Chwila wzorzec) {
    const auto skladowe = czasZTekstu(tekst);
    if (!skladowe) return std::nullopt;
    return naDacie(wzorzec, *skladowe);
}

PolaFormularza polaFormularza(const std::vector<KontrolkaFormularza>& kontrolki) {
    PolaFormularza pola;
    for (const auto& k : kontrolki) {
        if (k.typ == "radio") {
            if (!k.zaznaczona) continue;
            if (k.nazwa == "rodzaj") pola.rodzaj = k.wartosc;
            if (k.nazwa == "tryb") pola.tryb = k.wartosc;
        } else if (k.nazwa == "typ") {
            pola.typ = k.wartosc;
        } else if (k.poczatkowa) {
            pola.wartosci[k.nazwa] = k.wartosc;
            pola.poczatkowe[k.nazwa] = *k.poczatkowa;
        }
    }
    return pola;
}

WynikFormularza odczytajFormularz(const Rozkaz& r, const PolaFormularza& pola) {
    WynikFormularza wynik;
    ZmianyEdycji zmiany;
    zmiany.trybAlarmu = pola.tryb ? pola.tryb : r.trybAlarmu ? r.trybAlarmu : std::optional<std::string>("normalny");
    if (pola.typ && *pola.typ != r.typ) zmiany.typ = pola.typ;

    const auto przelot = przelotWMs(r);
    const auto czytaj = [&](std::string_view nazwa, Chwila wzorzec) {
        return czytajCzas(poleTekst(pola.wartosci, nazwa), wzorzec);
    };
    // A form without a chosen kind keeps the order's own.
    const std::string rodzaj = pola.rodzaj ? *pola.rodzaj : czyPunktowy(r) ? "punkt" : "okno";

    if (rodzaj == "punkt") {
        // In an action one thinks in arrivals, to land right after another attack.
        const bool wgWejscia = przelot && zmienione(pola, "wejscie") && !zmienione(pola, "wyjscie");
        std::optional<Chwila> czas;
        if (wgWejscia) {
            const auto w = czytaj("wejscie", r.czasStrzalu + *przelot);
            if (w) czas = *w - *przelot;
        } else {
            czas = czytaj("wyjscie", r.czasStrzalu);
        }
        if (!czas) {
            wynik.blad = std::string(BLAD_CZASU);
            return wynik;
        }
        zmiany.rodzaj = "punkt";
        zmiany.czasStrzalu = *czas;
        wynik.zmiany = zmiany;
        return wynik;
    }

    const Przedzial okno = oknoFormularza(r);
    const bool wgWejscia = przelot && (zmienione(pola, "wejscieOd") || zmienione(pola, "wejscieDo")) &&
                           !zmienione(pola, "wyjscieOd") && !zmienione(pola, "wyjscieDo");
    std::optional<Chwila> od, do_;
    if (wgWejscia) {
        od = czytaj("wejscieOd", okno.od + *przelot);
        do_ = czytaj("wejscieDo", okno.do_ + *przelot);
        if (od) *od -= *przelot;
        if (do_) *do_ -= *przelot;
    } else {
        od = czytaj("wyjscieOd", okno.od);
        do_ = czytaj("wyjscieDo", okno.do_);
    }
    if (!od || !do_) {
        wynik.blad = std::string(BLAD_CZASU);
        return wynik;
    }
    if (*od > *do_) {
        wynik.blad = std::string(BLAD_OKNA);
        return wynik;
    }
    zmiany.rodzaj = "okno";
    zmiany.oknoOd = *od;
    zmiany.oknoDo = *do_;
    wynik.zmiany = zmiany;
    return wynik;
}

// --- what the page state gives --------------------------------------------------

OpcjeSzczegolow opcjeSzczegolow(const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista,
                                const std::vector<Rozkaz>& rozkazy, const StanPanelu& stan) {
    static const Indeksy BEZ_INDEKSOW;
    const Indeksy& indeksy = stan.indeksy ? *stan.indeksy : BEZ_INDEKSOW;
    OpcjeSzczegolow o;
    o.indeks = indeksRozkazu(r, indeksy);
    o.link = linkRozkazu(r, indeksy, stan.nick);
    o.swiat = opisSwiata(swiatZUrl(r.url));
    if (stan.edycjaNr && r.nr == *stan.edycjaNr) o.edycja = std::string(stan.edycjaPole);
    const Stan s = stanRozkazu(r, t, OpcjeStanu{stan.wyprzedzenieMs});
    o.teraz = s == Stan::mozna || s == Stan::alarm;
    if (stan.grupowanie) {
        const auto ile = std::count_if(lista.begin(), lista.end(),
                                       [&](const Rozkaz& inny) { return inny.czasStrzalu == r.czasStrzalu; });
        if (ile > 1) o.razem = Razem{r.czasStrzalu, static_cast<int>(ile)};
    }
    if (r.zrodlo && !r.zrodlo->empty()) {
        // What is left in the village, whatever the tab or the filter shows.
        std::vector<Rozkaz> pozostale;
        for (const auto& inny : rozkazy)
            if (inny.nr != r.nr && inny.zrodlo == r.zrodlo && !czyZrobiony(inny)) pozostale.push_back(inny);
        o.zWioski = std::move(pozostale);
    }
    return o;
}

std::string htmlPanelu(const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista,
                       const std::vector<Rozkaz>& rozkazy, const StanPanelu& stan) {
    if (stan.formularz && r.nr == *stan.formularz) return htmlFormularza(r);
    return htmlSzczegolow(r, opcjeSzczegolow(r, t, lista, rozkazy, stan));
}

}  // namespace tykacz::ui

namespace tykacz {

std::string htmlSzczegolowDla(const StanStrony& stan, const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista) {
    ui::StanPanelu panel;
    // Villages keep their coordinates until their world's index arrives.
    panel.indeksy = &stan.indeksy;
    panel.nick = stan.nick;
    panel.grupowanie = stan.grupowanie;
    panel.wyprzedzenieMs = stan.wyprzedzenieMs;
    panel.formularz = stan.formularz;
    if (stan.edycja) {
        panel.edycjaNr = stan.edycja->nr;
        panel.edycjaPole = stan.edycja->pole;
    }
    return ui::htmlPanelu(r, t, lista, stan.rozkazy, panel);
}

Przerysuj otworzFormularz(StanStrony& stan, int nr) {
    stan.formularz = nr;
    stan.rozwiniety = nr;
    stan.edycja.reset();
    return {false, true, false};
}

Przerysuj zamknijFormularz(StanStrony& stan) {
    stan.formularz.reset();
    return {false, true, false};
}

ZapisFormularza zapiszFormularz(StanStrony& stan, int nr, const std::vector<KontrolkaZdarzenia>& kontrolki) {
    const auto it = std::find_if(stan.rozkazy.begin(), stan.rozkazy.end(), [&](const Rozkaz& r) { return r.nr == nr; });
    if (it == stan.rozkazy.end()) return {std::nullopt, zamknijFormularz(stan)};
    const ui::WynikFormularza wynik = ui::odczytajFormularz(*it, ui::polaFormularza(kontrolki));
    if (!wynik.zmiany) return {wynik.blad.value_or(std::string(ui::BLAD_CZASU)), {}};

    const std::string link = it->url;
    stan.rozkazy = przenumeruj(zapiszEdycje(std::move(stan.rozkazy), nr, *wynik.zmiany));
    stan.formularz.reset();
    if (stan.rozwiniety == nr) {
        stan.rozwiniety.reset();
        // Renumbering may have moved it; an order without a link cannot be told apart.
        if (!link.empty())
            for (const auto& r : stan.rozkazy)
                if (r.url == link) {
                    stan.rozwiniety = static_cast<int>(r.nr);
                    break;
                }
    }
    return {std::nullopt, {false, true, false}};
}

void pokazRodzaj(Dokument& dokument, std::string_view rodzaj) {
    const auto pokazany = ui::idZestawu(rodzaj);
    if (!pokazany) return;
    for (const std::string_view id : {ui::ID_ZESTAWU_OKNA, ui::ID_ZESTAWU_PUNKTU}) {
        if (id == *pokazany)
            dokument.usunAtrybut(id, "hidden");
        else
            dokument.ustawAtrybut(id, "hidden", "");
    }
}

}  // namespace tykacz
