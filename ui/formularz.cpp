/*
 * Draws the edit form of an order as markup, reads its controls back into a set of changes, and
 * carries out the actions that open, close, save and switch it. Each time field is drawn with its
 * starting text beside its value, and reading compares the two to learn whether the user edited
 * departures or arrivals. Departures are what gets stored: an arrival is the departure plus the
 * flight time, and is turned back by subtracting it. Saving replaces the order list in the page's
 * state and renumbers it, so an order's number must not be relied on past that step.
 */
#include "ui/formularz.h"

#include "ui/identyfikatory.h"

#include <algorithm>
#include <cmath>

#include "rozpiska/parse.h"
#include "wspolne/json_tekst.h"
#include "sygnal/tryby.h"
#include "ui/format.h"
#include "wspolne/tekst.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::sygnal;
using namespace tykacz::swiat;

namespace tykacz::ui {

namespace {

// The flight time in whole milliseconds. Infinity and NaN are turned away first, since llround has
// no defined result for them. None makes the form blank and disable its arrival fields, and makes
// the reader use departures alone.
std::optional<Chwila> przelotWMs(const Rozkaz& r) {
    const auto p = czasPrzelotu(r);
    if (!p || !std::isfinite(*p)) return std::nullopt;
    return static_cast<Chwila>(std::llround(*p));
}

// The window the form shows: a point that never had one takes its send
// time for both ends.
Przedzial oknoFormularza(const Rozkaz& r) {
    // Equal ends on a point order count as no window. A point whose ends differ keeps them, so
    // switching it to a window offers that window again.
    if (czyPunktowy(r) && r.oknoOd == r.oknoDo) return {r.czasStrzalu, r.czasStrzalu};
    return {r.oknoOd, r.oknoDo};
}

// A field that is not there reads as empty text, which czytajCzas() refuses, so it ends in
// BLAD_CZASU. The view points into the map and must not outlive it.
std::string_view poleTekst(const std::map<std::string, std::string, std::less<>>& pola, std::string_view nazwa) {
    const auto it = pola.find(nazwa);
    return it == pola.end() ? std::string_view() : std::string_view(it->second);
}

// Compares texts, not instants: blanks around the text do not count, but "08:05:10" typed over
// "07.09 08:05:10:000" is a change even though it reads as the same time.
bool zmienione(const PolaFormularza& pola, std::string_view nazwa) {
    return przytnij(poleTekst(pola.wartosci, nazwa)) != przytnij(poleTekst(pola.poczatkowe, nazwa));
}

// Neither the name nor the value is escaped here, so both must already be fit for an attribute.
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

// --- the edit form ------------------------------------------------------------

std::string poleFormularza(std::string_view nazwa, std::string_view wartosc, std::string_view etykieta,
                           bool wylaczone) {
    std::string html = "<input class=\"formularz__czas\" type=\"text\" name=\"";
    dopiszEsc(html, nazwa);
    html += "\" value=\"";
    dopiszEsc(html, wartosc);
    // The starting text is the same as the value when drawn; zmienione() needs it to tell an
    // edited field from an untouched one.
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
    // The original type stays on offer after an edit, so the user can go back to it. The check in
    // `dodaj` keeps a label from appearing twice.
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
    // With a flight of 30 minutes, a departure at 07.09 23:50:00:000 shows the arrival 08.09
    // 00:20:00:000.
    const auto wejscie = [&](Chwila wyjscie) { return przelot ? poleCzasuTekst(wyjscie + *przelot) : std::string(); };
    const bool bezWejscia = !przelot;

    std::string html;
    html.reserve(3000);
    html += "<form class=\"formularz\" data-nr=\"" + nrTekst(r.nr) + "\" autocomplete=\"off\">";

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
    // The two sets name their fields differently, so their values can lie in one map without
    // overwriting each other.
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

    // An order with no mode of its own shows the default as checked, and odczytajFormularz() falls
    // back on the same default.
    const TrybAlarmu tryb = r.trybAlarmu.value_or(TRYB_DOMYSLNY);
    html += "<dl><dt>sygnał</dt><dd><div class=\"formularz__sygnal\" role=\"radiogroup\" aria-label=\"Sygnał\">";
    for (const auto& t : TRYBY) {
        html += "<label title=\"";
        html += t.opis;
        html += "\">";
        html += radio("tryb", nazwaTrybu(t.tryb), t.tryb == tryb);
        html += ' ';
        html += t.ikona;
        html += "</label>";
    }
    html += "</div></dd></dl>";

    // The form's own error stands above its buttons, never over them.
    html += "<p id=\"" + std::string(ID_BLAD_FORMULARZA) + "\" class=\"formularz__blad\" role=\"alert\" hidden></p>";
    html += "<div class=\"formularz__akcje\"><button class=\"akcja akcja--glowna\" type=\"submit\">Zapisz</button>";
    html += przyciskAkcji("akcja", PrzyciskPanelu::anuluj, "Anuluj");
    html += "</div></form>";
    return html;
}

// --- reading the form -----------------------------------------------------------

std::optional<Chwila> czytajCzas(std::string_view tekst, Chwila wzorzec) {
    // The year comes from the pattern, and so does the day when none was typed: "9:30" against
    // 07.09 08:05:10:000 gives 07.09 09:30:00:000.
    const auto skladowe = czasZTekstu(tekst);
    if (!skladowe) return std::nullopt;
    return naDacie(wzorzec, *skladowe);
}

PolaFormularza polaFormularza(const std::vector<KontrolkaFormularza>& kontrolki) {
    PolaFormularza pola;
    for (const auto& k : kontrolki) {
        if (k.typ == "radio") {
            // A group with nothing checked leaves its field empty, and the reader then keeps the
            // order's own kind or mode.
            if (!k.zaznaczona) continue;
            if (k.nazwa == "rodzaj") pola.rodzaj = k.wartosc;
            if (k.nazwa == "tryb") pola.tryb = k.wartosc;
        } else if (k.nazwa == "typ") {
            pola.typ = k.wartosc;
        } else if (k.poczatkowa) {
            // Both maps get the same keys, which zmienione() relies on. A control without a
            // starting text is not a time field and is passed over.
            pola.wartosci[k.nazwa] = k.wartosc;
            pola.poczatkowe[k.nazwa] = *k.poczatkowa;
        }
    }
    return pola;
}

// The result carries either changes or an error. Only the fields of the chosen kind are read, so
// unreadable text in the other set does not stop the saving.
WynikFormularza odczytajFormularz(const Rozkaz& r, const PolaFormularza& pola) {
    WynikFormularza wynik;
    ZmianyEdycji zmiany;
    zmiany.trybAlarmu = pola.tryb ? trybZNazwy(pola.tryb) : r.trybAlarmu.value_or(TRYB_DOMYSLNY);
    if (pola.typ && *pola.typ != r.typ) zmiany.typ = pola.typ;

    const auto przelot = przelotWMs(r);
    const auto czytaj = [&](std::string_view nazwa, Chwila wzorzec) {
        return czytajCzas(poleTekst(pola.wartosci, nazwa), wzorzec);
    };
    // A form without a chosen kind keeps the order's own.
    const Rodzaj rodzaj = pola.rodzaj ? rodzajZNazwy(*pola.rodzaj).value_or(Rodzaj::okno)
                          : czyPunktowy(r) ? Rodzaj::punkt
                                           : Rodzaj::okno;

    if (rodzaj == Rodzaj::punkt) {
        // In an action one thinks in arrivals, to land right after another attack.
        const bool wgWejscia = przelot && zmienione(pola, "wejscie") && !zmienione(pola, "wyjscie");
        std::optional<Chwila> czas;
        // Arrival counts only while the departure is untouched; with both edited, the departure
        // wins. The pattern is the old arrival, so the day is right across midnight: leaving 07.09
        // 23:50 with a 30-minute flight, a typed "00:25" is read on 08.09 and gives a departure at
        // 07.09 23:55.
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
        zmiany.rodzaj = Rodzaj::punkt;
        zmiany.czasStrzalu = *czas;
        wynik.zmiany = zmiany;
        return wynik;
    }

    const Przedzial okno = oknoFormularza(r);
    // One edited arrival end is enough, but any edited departure end makes both ends be read from
    // the departures.
    const bool wgWejscia = przelot && (zmienione(pola, "wejscieOd") || zmienione(pola, "wejscieDo")) &&
                           !zmienione(pola, "wyjscieOd") && !zmienione(pola, "wyjscieDo");
    std::optional<Chwila> od, do_;
    if (wgWejscia) {
        od = czytaj("wejscieOd", okno.od + *przelot);
        do_ = czytaj("wejscieDo", okno.do_ + *przelot);
        // The untouched arrival end comes back to its old departure, because its text holds the
        // date and the milliseconds.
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
    // Equal ends pass as a window of no length; only a start later than the end is refused.
    if (*od > *do_) {
        wynik.blad = std::string(BLAD_OKNA);
        return wynik;
    }
    zmiany.rodzaj = Rodzaj::okno;
    zmiany.oknoOd = *od;
    zmiany.oknoDo = *do_;
    wynik.zmiany = zmiany;
    return wynik;
}

Skutek obsluz(StanStrony& stan, const OtworzFormularz& a, const Kontekst&) {
    stan.formularz = a.nr;
    // The save handler compares against this same value to learn whether the order is still the
    // expanded one.
    stan.rozwiniety = RozwinietyRecznie{a.nr};
    stan.edycja.reset();
    // Only the panel changes: the list stays as it is on screen.
    return {.przerysuj = {.panel = true}, .odswiez = Odswiezenie::panel};
}

Skutek obsluz(StanStrony& stan, const ZamknijFormularz&, const Kontekst&) {
    // The expanded order is left as it is, so closing the form does not fold its details.
    stan.formularz.reset();
    return {.przerysuj = {.panel = true}, .odswiez = Odswiezenie::panel};
}

Skutek obsluz(StanStrony& stan, const ZapiszFormularz& a, const Kontekst&) {
    const auto it = std::find_if(stan.rozkazy.begin(), stan.rozkazy.end(), [&](const Rozkaz& r) { return r.nr == a.nr; });
    // The order may have left the list while its form was open; the form then closes without an
    // error.
    if (it == stan.rozkazy.end()) {
        stan.formularz.reset();
        return {.przerysuj = {.panel = true}, .ukryjKomunikat = true, .zapis = Zapis::postep};
    }
    const WynikFormularza wynik = odczytajFormularz(*it, polaFormularza(a.kontrolki));
    // What the user typed stays in the form for another try.
    if (!wynik.zmiany)
        return {.bladFormularza = wynik.blad.value_or(std::string(BLAD_CZASU)), .odswiez = Odswiezenie::nic};

    // Copied before the list is moved from, as `it` is not usable afterwards. The link is what
    // finds the order again under its new number.
    const std::string link = it->url;
    stan.rozkazy = przenumeruj(zapiszEdycje(std::move(stan.rozkazy), a.nr, *wynik.zmiany));
    stan.formularz.reset();
    if (stan.rozwiniety == Rozwiniecie(RozwinietyRecznie{a.nr})) {
        // Stands unless the link is found below; of several orders sharing the link, the first is
        // taken.
        stan.rozwiniety = RozwinietyAktualny{};
        // Renumbering may have moved it; an order without a link cannot be told apart.
        if (!link.empty())
            for (const auto& r : stan.rozkazy)
                if (r.url == link && r.nr) {
                    stan.rozwiniety = RozwinietyRecznie{*r.nr};
                    break;
                }
    }
    return {.przerysuj = {.lista = true}, .ukryjKomunikat = true, .zapis = Zapis::postep};
}

Skutek obsluz(StanStrony&, const ZmienRodzaj& a, const Kontekst&) {
    // The state is not touched and nothing is redrawn, so what was typed in either set survives
    // the switch.
    return {.rodzajFormularza = a.rodzaj, .odswiez = Odswiezenie::nic};
}

void pokazBladFormularza(Dokument& dokument, std::string_view blad) {
    // The text goes in before the paragraph is shown, so an earlier error never flashes up.
    dokument.ustawTekst(ID_BLAD_FORMULARZA, blad);
    dokument.usunAtrybut(ID_BLAD_FORMULARZA, "hidden");
}

void pokazRodzaj(Dokument& dokument, std::string_view rodzaj) {
    const auto pokazany = idZestawu(rodzaj);
    // An unknown kind leaves both sets as they are; going on would hide both.
    if (!pokazany) return;
    for (const std::string_view id : {ID_ZESTAWU_OKNA, ID_ZESTAWU_PUNKTU}) {
        if (id == *pokazany)
            dokument.usunAtrybut(id, "hidden");
        else
            dokument.ustawAtrybut(id, "hidden", "");
    }
}

}  // namespace tykacz::ui
