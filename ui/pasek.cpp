/*
 * Builds the top bar's markup from the page state and the time, and resets that state when the
 * return button is used. `pasekStrony` puts the clock warning and the waking note in front, picks
 * the current order among those not done and hands it to `htmlPaska`, which writes the buttons.
 */
#include "ui/pasek.h"

#include "ui/czuwanie.h"

#include <algorithm>

#include "ui/czuwanie.h"
#include "ui/format.h"
#include "ui/plan.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::ui {

std::string htmlPaska(const Rozkaz* aktualny, const OpcjePaska& opcje) {
    std::string html;
    if (opcje.gra)
        html += "<button type=\"button\" class=\"pasek-gorny__wycisz\">" + std::string(TEKST_WYCISZ) + "</button>";
    if (!aktualny || !opcje.pokazAktualny) return html;

    const Rozkaz& r = *aktualny;
    const bool teraz = opcje.stanAktualnego == Stan::mozna || opcje.stanAktualnego == Stan::alarm;
    html += "<button type=\"button\" class=\"pasek-gorny__aktualny";
    if (teraz) html += " pasek-gorny__aktualny--teraz";
    // Parts of their own: only the label gives way to a narrow window, ending in an ellipsis.
    html += "\" data-nr=\"" + nrTekst(r.nr) + "\"><span>↑ Aktualny:</span> ";
    html += "<span class=\"pasek-gorny__typ\" title=\"" + esc(r.typ) + "\">";
    if (r.priorytet.value_or(false)) html += "★ ";
    html += esc(r.typ) + "</span> <span>";
    if (czyPunktowy(r))
        html += htmlCzasu(r.czasStrzalu);
    else
        html += godzina(r.oknoOd) + " - " + godzina(r.oknoDo);
    html += "</span>";
    // The counter is written empty, with its deadline in data-do. As the remaining time is not in
    // the markup, the string stays the same from one second to the next while the alarm lasts.
    if (opcje.stanAktualnego == Stan::alarm)
        html += " <span>· <span class=\"pasek-gorny__licznik\" data-do=\"" +
                std::to_string(static_cast<long long>(ostatecznyTermin(r))) + "\"></span></span>";
    html += "</button>";
    return html;
}

std::string pasekStrony(const StanStrony& stan, std::optional<int> rozwiniety, bool gra, Chwila t) {
    OpcjePaska opcje;
    opcje.gra = gra;
    // On either view: it stays until the clocks agree or the page follows the game's.
    std::string zegar = ostrzegacOZegarze(stan.zegarGry, stan.wedlugZegaraGry) ? htmlOstrzezeniaZegara(*stan.zegarGry) : "";
    // For a while after waking: missed sends show as late, this says why.
    if (stan.wybudzenie && t - stan.wybudzenie->first < NOTKA_SNU_MS)
        zegar += "<span class=\"pasek-gorny__sen\" role=\"status\">" + esc(opisSnu(stan.wybudzenie->second)) + "</span>";
    if (stan.panel != Panel::plan) return zegar + htmlPaska(nullptr, opcje);
    // `aktualny` may point into this vector, so the vector has to live until `htmlPaska` has read
    // the order.
    std::vector<Rozkaz> niezrobione;
    std::copy_if(stan.rozkazy.begin(), stan.rozkazy.end(), std::back_inserter(niezrobione),
                 [](const Rozkaz& r) { return !czyZrobiony(r); });
    const Rozkaz* aktualny = aktualnyRozkaz(niezrobione, t, opcjeCzasu(stan));
    if (aktualny) {
        opcje.pokazAktualny = !rozwiniety || rozwiniety != aktualny->nr;
        opcje.stanAktualnego = stanRozkazu(*aktualny, t, opcjeCzasu(stan));
    }
    return zegar + htmlPaska(aktualny, opcje);
}

Przerysuj wrocDoAktualnego(StanStrony& stan, int nr) {
    const auto it = std::find_if(stan.rozkazy.begin(), stan.rozkazy.end(), [&](const Rozkaz& r) { return r.nr == nr; });
    Przerysuj p{false, true, false};
    // A number that is no longer listed leaves the filter alone, as there is no label to compare
    // it with.
    if (stan.filtrTypu && it != stan.rozkazy.end() && it->typ != *stan.filtrTypu) {
        stan.filtrTypu.reset();
        p.filtry = true;
    }
    stan.zakladka = Zakladka::plan;
    stan.panel = Panel::plan;
    // The number itself is not stored: from here `ktoryRozwiniety` works out the current order at
    // each redraw, so the unfolded row moves on with time. An open edit or form would belong to
    // another row, so both are closed.
    stan.rozwiniety = RozwinietyAktualny{};
    stan.edycja.reset();
    stan.formularz.reset();
    return p;
}

}  // namespace tykacz::ui
