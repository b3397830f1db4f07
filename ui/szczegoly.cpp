/*
 * Turns one order into the markup of its unfolded panel, without changing the order or the page
 * state. `htmlSzczegolowDla` takes what the panel needs from the page state and `htmlPanelu`
 * chooses between the edit form and the details. For the details, `opcjeSzczegolow` first works
 * out what depends on the clock, the other orders and the world indexes; `htmlSzczegolow` then
 * only lays out the order and those options. Text from an order or a link is escaped where it
 * joins the markup; `skladTekstem` alone returns a longer text still unescaped, so its caller must
 * escape it.
 */
#include "ui/szczegoly.h"

#include "ui/identyfikatory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rozpiska/parse.h"
#include "wspolne/json_tekst.h"
#include "ui/format.h"
#include "ui/formularz.h"
#include "ui/plan.h"
#include "wspolne/tekst.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::dane;
using namespace tykacz::swiat;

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
    // The slashes belong to the prefix, so a relative path, a leading space or "http:" alone is
    // refused.
    return zaczynaSieOd("http://") || zaczynaSieOd("https://");
}

std::string znacznikDnia(Chwila t) { return "<span class=\"dzien-czasu\">" + dzienSkrot(t) + "</span>"; }

std::string jednostkaTekst(std::string_view jednostka) { return std::string(nazwaJednostki(jednostka)); }

// The text goes in unescaped: pass only fixed words and formatted times, or escape it first.
std::string dopisek(std::string_view tekst) { return "<p class=\"szczegoly__dopisek\">" + std::string(tekst) + "</p>"; }

}  // namespace

// --- details ----------------------------------------------------------------

std::string skladTekstem(const Sklad& sklad) {
    // The pairs point into `sklad` instead of copying its entries, so they hold only while it
    // does. A unit with no known speed is left out.
    std::vector<std::pair<const std::pair<std::string, double>*, double>> znane;
    for (const auto& para : sklad)
        if (const Predkosc* p = predkoscDla(PREDKOSCI, para.first)) znane.emplace_back(&para, p->minutNaPole);
    // More minutes per field means slower, so the slowest unit comes first; units of equal speed
    // keep their order from `sklad`.
    std::stable_sort(znane.begin(), znane.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string tekst;
    for (const auto& [para, predkosc] : znane) {
        if (!tekst.empty()) tekst += ", ";
        tekst += jednostkaTekst(para->first);
        tekst += " (" + liczbaTekst(para->second) + ")";
    }
    return tekst;
}

// The result is ready for markup, and none lets the caller drop the whole row. With a count of 120
// and a known slowest unit it reads as that unit's name and "(120)"; with no unit, just "120";
// with no count, the link's whole army is listed.
std::optional<std::string> wojsko(const Rozkaz& r) {
    const Sklad sklad = skladZUrl(r.url);
    const auto jednostka = najwolniejsza(sklad, PREDKOSCI);
    // Zero and NaN count as no number given, so the link's army is shown instead.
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
    // Each part is escaped once, here or by `dopiszEsc`; the separator is added only when
    // something precedes it.
    std::string tekst = esc(glowny);
    if (r.burzenie && !r.burzenie->empty()) {
        if (!tekst.empty()) tekst += " · ";
        dopiszEsc(tekst, *r.burzenie);
    }
    if (tekst.empty()) return std::nullopt;
    return tekst;
}

// Without both villages, or a distance between them, there is no text at all; an unknown unit or
// travel time only shortens it. A distance of 12.34 starts the text as "12,3".
std::optional<std::string> opisDystansu(const Rozkaz& r) {
    if (!r.zrodlo || !r.cel) return std::nullopt;
    const auto d = dystans(*r.zrodlo, *r.cel);
    if (!d) return std::nullopt;
    const auto przelot = czasPrzelotu(r);

    // Units named in the link win over a guess from the pace.
    std::optional<std::string> jednostka = najwolniejsza(skladZUrl(r.url), PREDKOSCI);
    if (!jednostka && przelot) {
        // Table schedules name no units: the pace of the travel time does.
        const auto zTempa = jednostkiZTempa(*przelot, *d, PREDKOSCI);
        // Several units can share one pace. The first of them found among `WZORCOWE_JEDNOSTKI` is
        // taken, in the order of `zTempa`, and failing that simply the first.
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

// Three orders, two of type A and one of type B, give "jeszcze 3: A 2, B 1". An empty list gives
// an empty text, which the caller takes as nothing to show.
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

// For a point only `od` is read. A window within one day names the day once, after both hours; one
// from 23:50 to 00:10 names a day after each hour, as one label would be wrong for the other end.
std::string htmlPrzedzialu(const Przedzial& przedzial, bool punkt) {
    if (punkt) return htmlCzasu(przedzial.od) + " " + znacznikDnia(przedzial.od);
    if (tenSamDzien(przedzial.od, przedzial.do_))
        return godzina(przedzial.od) + " - " + godzina(przedzial.do_) + " " + znacznikDnia(przedzial.od);
    return godzina(przedzial.od) + " " + znacznikDnia(przedzial.od) + " - " + godzina(przedzial.do_) + " " +
           znacznikDnia(przedzial.do_);
}

// The input replaces the button only when `edycja` names this very field. For a window it opens
// with the start alone, so the end is not visible while editing.
std::string komorkaCzasu(std::string_view pole, const std::optional<Przedzial>& przedzial, bool punkt,
                         const std::optional<std::string>& edycja) {
    if (!przedzial) return "<span class=\"brak\">—</span>";
    if (edycja && *edycja == pole) {
        // The value it opened with tells a changed field from one only left.
        const std::string tekst = esc(poleCzasuTekst(przedzial->od));
        return "<input class=\"szczegoly__edycja\" type=\"text\" data-pole=\"" + esc(pole) + "\" value=\"" + tekst +
               "\" data-poczatkowa=\"" + tekst + "\" spellcheck=\"false\" size=\"18\" aria-label=\"Dokładny czas wejścia\">";
    }
    return "<button class=\"czas-edytowalny\" type=\"button\" data-pole=\"" + esc(pole) +
           "\" title=\"Kliknij, żeby wpisać dokładny czas\">" + htmlPrzedzialu(*przedzial, punkt) + "</button>";
}

std::string htmlSzczegolow(const Rozkaz& r, const OpcjeSzczegolow& opcje) {
    const CzasyRozkazu czasy = czasyRozkazu(r);
    std::string html;
    html.reserve(1500);
    html += "<div class=\"szczegoly\" data-nr=\"" + nrTekst(r.nr) + "\">";

    html += "<dl class=\"szczegoly__pola\"><dt>wejście</dt><dd class=\"szczegoly__wejscie\">";
    html += komorkaCzasu("wejscie", czasy.wejscie, czasy.punkt, opcje.edycja);
    html += "</dd><dt>z</dt><dd>";
    html += podpis(opcje.indeks, r.zrodlo);
    // No list (the source is unknown) and an empty one (nothing is left to send) both end without
    // the extra text.
    if (opcje.zWioski) {
        const std::string reszta = opisZWioski(*opcje.zWioski);
        if (!reszta.empty()) html += "<span class=\"szczegoly__okno\">" + reszta + "</span>";
    }
    html += "</dd><dt>cel</dt><dd class=\"szczegoly__cel\">";
    html += podpis(opcje.indeks, r.cel);
    html += "</dd>";
    // Both texts come escaped already; escaping them again would show the entities to the player.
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
    // Escaping alone would not stop a harmful scheme, so the address is checked before it becomes
    // a link. Without a usable one the other buttons still appear.
    if (!opcje.link.empty() && adresWWW(opcje.link)) {
        html += "<a class=\"akcja akcja--rozkaz";
        if (opcje.teraz) html += " akcja--teraz";
        html += "\" href=\"";
        dopiszEsc(html, opcje.link);
        html += "\" target=\"_blank\" rel=\"noopener\">▶ Rozkaz</a>";
    }
    if (czyZrobiony(r)) {
        html += przyciskAkcji("akcja", PrzyciskPanelu::cofnij, "↺ cofnij");
    } else {
        html += przyciskAkcji(opcje.teraz ? "akcja akcja--zrobione akcja--zrobione-teraz" : "akcja akcja--zrobione",
                         PrzyciskPanelu::zrobione, "✓ zrobione");
    }
    // An order with no priority set counts as not starred.
    const bool gwiazda = r.priorytet.value_or(false);
    // The word gives way to a narrow window; the star stays.
    html += przyciskAkcji("akcja akcja--priorytet", PrzyciskPanelu::priorytet,
                          gwiazda ? "<span>★</span> <span class=\"akcja__slowo\">priorytet</span>"
                                  : "<span>☆</span> <span class=\"akcja__slowo\">priorytet</span>",
                     gwiazda ? " aria-pressed=\"true\"" : " aria-pressed=\"false\"");
    html += "<details class=\"" + std::string(KLASA_MENU) + "\"><summary class=\"akcja\" title=\"Więcej\">⋯</summary><div class=\"menu__lista\">";
    html += przyciskAkcji("akcja", PrzyciskPanelu::edytuj, "Edytuj");
    html += przyciskAkcji("akcja", PrzyciskPanelu::usun, "Usuń");
    html += "</div></details></div>";

    if (opcje.swiat) html += "<p class=\"szczegoly__swiat\">" + esc(*opcje.swiat) + "</p>";
    html += "</div>";
    return html;
}

// --- what the page state gives --------------------------------------------------

OpcjeSzczegolow opcjeSzczegolow(const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista,
                                const std::vector<Rozkaz>& rozkazy, const StanPanelu& stan) {
    // Static because the options can go on pointing at an index after this function returns; a
    // local empty set would be gone by then.
    static const Indeksy BEZ_INDEKSOW;
    const Indeksy& indeksy = stan.indeksy ? *stan.indeksy : BEZ_INDEKSOW;
    OpcjeSzczegolow o;
    o.indeks = indeksRozkazu(r, indeksy);
    o.link = linkRozkazu(r, indeksy, stan.nick);
    o.swiat = opisSwiata(swiatZUrl(r.url));
    if (stan.edycjaNr && r.nr == *stan.edycjaNr) o.edycja = std::string(stan.edycjaPole);
    const Stan s = stanRozkazu(r, t, OpcjeStanu{stan.wyprzedzenieMs});
    o.teraz = s == Stan::mozna || s == Stan::alarm;
    // The count includes `r` itself when it is listed, hence more than one: three shown orders
    // with exactly the same `czasStrzalu` give a `Razem` of 3. Times that differ at all are not
    // grouped.
    if (stan.grupowanie) {
        const auto ile = std::count_if(lista.begin(), lista.end(),
                                       [&](const Rozkaz& inny) { return inny.czasStrzalu == r.czasStrzalu; });
        if (ile > 1) o.razem = Razem{r.czasStrzalu, static_cast<int>(ile)};
    }
    if (r.zrodlo && !r.zrodlo->empty()) {
        // What is left in the village, whatever the tab or the filter shows.
        std::vector<Rozkaz> pozostale;
        // The orders are copied, so the options do not depend on the plan staying unchanged. `r`
        // is told apart by its number, and done orders no longer count.
        for (const auto& inny : rozkazy)
            if (inny.nr != r.nr && inny.zrodlo == r.zrodlo && !czyZrobiony(inny)) pozostale.push_back(inny);
        o.zWioski = std::move(pozostale);
    }
    return o;
}

// The form wins over the details, but only for the order whose number it was opened for.
std::string htmlPanelu(const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista,
                       const std::vector<Rozkaz>& rozkazy, const StanPanelu& stan) {
    if (stan.formularz && r.nr == *stan.formularz) return htmlFormularza(r);
    return htmlSzczegolow(r, opcjeSzczegolow(r, t, lista, rozkazy, stan));
}

std::string htmlSzczegolowDla(const StanStrony& stan, const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista) {
    // Holds a pointer to the state's indexes, so it must not outlive this call.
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
    // Two lists go in: `lista`, as shown, is used to count sends at the same time, and the whole
    // plan to find what is left in the village.
    return ui::htmlPanelu(r, t, lista, stan.rozkazy, panel);
}

}  // namespace tykacz::ui
