/*
 * Turns the page's orders into the plan view: it splits them into tabs, filters them by label,
 * sorts them by time and writes rows with day and group headings. `pokazanaLista` prepares the
 * data of one redraw, and the functions that take a `Widok` write it out. Sorted lists hold
 * pointers into the caller's vector, which must stay alive and unchanged while they are used.
 * Countdowns are written as empty elements with a deadline, and `odswiezLiczniki` sets their text
 * later. The handlers change the state and return what to redraw, without touching the view.
 */
#include "ui/plan.h"

#include "wspolne/json_tekst.h"

#include <algorithm>
#include <set>

#include "rozpiska/parse.h"
#include "silnik/punkty.h"
#include "sygnal/tryby.h"
#include "ui/format.h"
#include "wspolne/tekst.h"
#include "ui/identyfikatory.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::sygnal;
using namespace tykacz::swiat;

namespace tykacz::ui {

namespace {

// The number of the local calendar day, so that a difference counts dates and not spans of 24
// hours: 23:59 and 00:01 two minutes later are one day apart.
std::int64_t dzienLokalny(Chwila t) {
    const PolaCzasu p = polaLokalne(t);
    return dniOdEpoki(p.rok, p.miesiac, p.dzien);
}

// Primary weight of one lower-case character: white space and punctuation,
// then digits, then the Polish alphabet, then every other character by its
// code point.
std::uint32_t waga(char32_t z) {
    static constexpr std::u32string_view ALFABET = U"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż";
    // The ranges don't overlap: other ASCII stays below 0x80, digits take 0x100 to 0x109, letters
    // start at 0x200 and the rest lies above 0x300. For example '5' gives 0x105, 'ą' gives 0x201
    // and 'b' gives 0x202. Two different characters therefore never share a weight.
    if (z >= U'0' && z <= U'9') return 0x100 + (z - U'0');
    const std::size_t i = ALFABET.find(z);
    if (i != std::u32string_view::npos) return 0x200 + static_cast<std::uint32_t>(i);
    if (z < 0x80) return z;
    return 0x300 + z;
}

// Window orders are placed by `czasStrzalu` too, not by the start of their window. This one
// comparison serves both sorts below, so the list and the sorted copy agree.
bool wczesniejNaZakladce(const Rozkaz* a, const Rozkaz* b) {
    if (a->czasStrzalu != b->czasStrzalu) return a->czasStrzalu < b->czasStrzalu;
    // An order without a number goes last, so that the order stays total.
    return numerWczesniej(a->nr, b->nr);
}

// The result points into the map of `opcje` and is valid only as long as that map is unchanged;
// null means that the order has no nick to show.
const std::string* nickDla(const OpcjePlanu& opcje, const Rozkaz& r) {
    if (opcje.zastepstwa.empty()) return nullptr;
    if (!r.nr) return nullptr;
    const auto it = opcje.zastepstwa.find(*r.nr);
    return it == opcje.zastepstwa.end() ? nullptr : &it->second;
}

}  // namespace

Chwila ostatecznyTermin(const Rozkaz& r) { return czyPunktowy(r) ? r.czasStrzalu : r.oknoDo; }

// Both ends matter: with exactly LICZNIK_PRZED_MS left the countdown shows, and at the deadline
// itself it is gone. The alarm state is not covered here, so `htmlStatusu` checks it separately.
bool licznikPrzed(const Rozkaz& r, Stan stan, Chwila teraz) {
    const Chwila zostalo = ostatecznyTermin(r) - teraz;
    return (stan == Stan::mozna || stan == Stan::oczekuje) && zostalo > 0 && zostalo <= LICZNIK_PRZED_MS;
}

Zakladki podzielNaZakladki(const std::vector<Rozkaz>& rozkazy) {
    Zakladki z;
    for (const auto& r : rozkazy) (czyZrobiony(r) ? z.zrealizowane : z.plan).push_back(r);
    return z;
}

// The pointers lead into `rozkazy`, so a temporary vector must not be passed if the result is to
// outlive the call.
ListaPlanu kolejnoscPlanu(const std::vector<Rozkaz>& rozkazy) {
    ListaPlanu lista;
    lista.reserve(rozkazy.size());
    for (const auto& r : rozkazy) lista.push_back(&r);
    std::stable_sort(lista.begin(), lista.end(), wczesniejNaZakladce);
    return lista;
}

std::vector<Rozkaz> posortujPlan(std::vector<Rozkaz> rozkazy) {
    std::stable_sort(rozkazy.begin(), rozkazy.end(),
                     [](const Rozkaz& a, const Rozkaz& b) { return wczesniejNaZakladce(&a, &b); });
    return rozkazy;
}

int porownajPolsku(std::string_view a, std::string_view b) {
    // Letter case is put aside for the first pass and decides only when all weights match. "Lot"
    // comes before "łan", because l stands before ł in the alphabet, whatever the later letters
    // are.
    const std::string ma = malymiLiterami(a), mb = malymiLiterami(b);
    std::size_t pa = 0, pb = 0;
    while (pa < ma.size() && pb < mb.size()) {
        const std::uint32_t wa = waga(nastepnyZnak(ma, pa)), wb = waga(nastepnyZnak(mb, pb));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    // One text is the beginning of the other, and the shorter goes first: "lot" before "lotnik".
    if (pa < ma.size()) return 1;
    if (pb < mb.size()) return -1;
    // Equal but for letter case: lower case first, as upper-case letters
    // stand before their lower-case ones in Unicode.
    const int bajty = a.compare(b);
    return bajty < 0 ? 1 : bajty > 0 ? -1 : 0;
}

std::vector<LiczbaTypu> policzTypy(const std::vector<Rozkaz>& rozkazy) {
    std::vector<LiczbaTypu> wynik;
    for (const auto& r : rozkazy) {
        const auto it = std::find_if(wynik.begin(), wynik.end(), [&](const LiczbaTypu& l) { return l.typ == r.typ; });
        if (it != wynik.end())
            ++it->ile;
        else
            wynik.push_back({r.typ, 1});
    }
    // A label outside TYPY_ETYKIET gets the array's size as its place, so such labels follow all
    // the known ones and are sorted among themselves by `porownajPolsku`. That gives 0 only for
    // identical texts and the labels here are distinct, so the unstable sort still has a single
    // result.
    const auto znany = [](const std::string& typ) {
        return static_cast<std::size_t>(std::find(TYPY_ETYKIET.begin(), TYPY_ETYKIET.end(), typ) -
                                        TYPY_ETYKIET.begin());
    };
    std::sort(wynik.begin(), wynik.end(), [&](const LiczbaTypu& a, const LiczbaTypu& b) {
        const std::size_t za = znany(a.typ), zb = znany(b.typ);
        if (za != zb) return za < zb;
        return porownajPolsku(a.typ, b.typ) < 0;
    });
    return wynik;
}

std::vector<Rozkaz> filtrujTyp(const std::vector<Rozkaz>& rozkazy, const std::optional<std::string>& typ) {
    if (!typ) return rozkazy;
    std::vector<Rozkaz> wynik;
    for (const auto& r : rozkazy)
        if (r.typ == *typ) wynik.push_back(r);
    // A filter that matches nothing gives back the whole list instead of an empty one;
    // `pokazZakladki` makes the same check to leave every chip unpressed.
    return wynik.empty() ? rozkazy : wynik;
}

std::string htmlFiltrow(const std::vector<Rozkaz>& rozkazy, const std::optional<std::string>& aktywny) {
    std::string html;
    for (const auto& [typ, ile] : policzTypy(rozkazy)) {
        html += "<button class=\"filtr ";
        html += klasaTypu(typ);
        html += "\" type=\"button\" data-typ=\"";
        dopiszEsc(html, typ);
        html += "\" aria-pressed=\"";
        // An empty `aktywny` equals no label, so then no chip is pressed.
        html += aktywny == typ ? "true" : "false";
        // A long label ends in an ellipsis; the title keeps it whole.
        html += "\" title=\"";
        dopiszEsc(html, typ);
        html += "\"><span class=\"filtr__typ\">";
        dopiszEsc(html, typ);
        html += "</span> <span class=\"filtr__ile\">" + std::to_string(ile) + "</span></button>";
    }
    return html;
}

std::string naglowekDnia(Chwila dzien, Chwila teraz, std::size_t ile) {
    // Past days and days after tomorrow get the date alone: yesterday gives -1, which matches
    // neither word.
    const std::int64_t roznica = dzienLokalny(dzien) - dzienLokalny(teraz);
    std::string html = "<li class=\"dzien\" aria-hidden=\"true\"><span>";
    if (roznica == 0) html += "dziś · ";
    if (roznica == 1) html += "jutro · ";
    html += dzienSkrot(dzien);
    html += "</span><span class=\"dzien__ile\">" + std::to_string(ile) + "</span></li>";
    return html;
}

std::string klasaKlamry(const ListaPlanu& lista, std::size_t i, const std::map<Chwila, int>& grupy) {
    if (grupy.empty() || i >= lista.size()) return {};
    // Looks up the group of a row by its shot time; a time missing from the map has no group.
    const auto grupa = [&](std::size_t j) -> std::optional<int> {
        const auto it = grupy.find(lista[j]->czasStrzalu);
        if (it == grupy.end()) return std::nullopt;
        return it->second;
    };
    const auto moja = grupa(i);
    if (!moja) return {};
    // Neighbours are taken from the shown list, so a group cut down by a filter closes up around
    // what is left. For rows of groups 1, 1, 2 the first gets the opening class, the second the
    // closing one, and the third, standing alone, gets none.
    const bool przed = i > 0 && grupa(i - 1) == moja;
    const bool po = i + 1 < lista.size() && grupa(i + 1) == moja;
    if (!przed && !po) return {};
    std::string klasy = "wiersz--grupa";
    if (!przed) klasy += " wiersz--grupa-poczatek";
    if (!po) klasy += " wiersz--grupa-koniec";
    return klasy;
}

// Counts forward from `i`, so it must be called on the first row of a group; from a later row the
// number would come out too small.
std::string naglowekGrupy(const ListaPlanu& lista, std::size_t i) {
    if (i >= lista.size()) return {};
    const Chwila czas = lista[i]->czasStrzalu;
    std::size_t ile = 0;
    while (i + ile < lista.size() && lista[i + ile]->czasStrzalu == czas) ++ile;
    const auto n = static_cast<long long>(ile);
    return "<li class=\"grupa\" aria-hidden=\"true\">razem o " + godzina(czas) + " · " + std::to_string(n) + " " +
           odmiana(n, "rozkaz", "rozkazy", "rozkazów") + "</li>";
}

std::string czasWiersza(const Rozkaz& r) {
    std::string html = "<span class=\"wiersz__czas\">";
    if (czyPunktowy(r)) {
        html += htmlCzasu(r.czasStrzalu);
        html += "<span class=\"wiersz__punkt\" title=\"dokładny czas\"> ●</span>";
    } else {
        html += godzina(r.oknoOd);
        html += " - ";
        html += godzina(r.oknoDo);
    }
    html += "</span>";
    return html;
}

std::string htmlStatusu(const Rozkaz& r, Stan stan, Chwila teraz) {
    const Chwila termin = ostatecznyTermin(r);
    const bool przed = licznikPrzed(r, stan, teraz);
    // The element stays empty and carries only the deadline, so the row's markup doesn't change
    // with every second but only when the state or the need for a countdown does.
    if (stan == Stan::alarm || przed) {
        return std::string("<span class=\"wiersz__status wiersz__licznik") +
               (przed ? " wiersz__licznik--przed" : "") + "\" data-do=\"" + std::to_string(termin) + "\"></span>";
    }
    return "<span class=\"wiersz__status\">" + std::string(etykietaWiersza(stan)) + "</span>";
}

std::string ikonaSygnalu(const Rozkaz& r) {
    const OpisTrybu& tryb = opisTrybu(r.trybAlarmu.value_or(TRYB_DOMYSLNY));
    return "<span class=\"wiersz__sygnal\" title=\"sygnał: " + std::string(tryb.etykieta) + "\">" +
           std::string(tryb.ikona) + "</span>";
}

std::string gwiazdka(const Rozkaz& r) {
    if (!r.priorytet.value_or(false)) return {};
    return "<span class=\"wiersz__gwiazdka\" title=\"priorytet\">★</span>";
}

std::string plakietkaKonta(std::string_view nick) {
    if (nick.empty()) return {};
    return "<span class=\"wiersz__konto\" title=\"zastępstwo\">↪ " + esc(nick) + "</span>";
}

std::string htmlWiersza(const Rozkaz& r, Chwila teraz, const OpcjeWiersza& opcje) {
    // The state depends on the lead time, so the caller must pass the same value that the rest of
    // the page uses, or the row's colour and status would disagree with it.
    const Stan stan = stanRozkazu(r, teraz, OpcjeStanu{opcje.wyprzedzenieMs});
    std::string html;
    html.reserve(400);
    html += "<li class=\"wiersz wiersz--";
    html += nazwaStanu(stan);
    if (opcje.zaznaczanie) html += " wiersz--zaznaczanie";
    if (!opcje.klamra.empty()) {
        html += ' ';
        html += opcje.klamra;
    }
    const std::string nr = nrTekst(r.nr);
    html += "\" id=\"" + idWiersza(nr) + "\" data-nr=\"" + nr + "\">";
    if (opcje.zaznaczanie) {
        html += "<input class=\"wiersz__zazn\" type=\"checkbox\" aria-label=\"Zaznacz rozkaz\"";
        html += opcje.zaznaczony ? " checked>" : ">";
    }
    html += czasWiersza(r);
    html += "<span class=\"wiersz__typ " + klasaTypu(r.typ) + "\">";
    html += gwiazdka(r);
    dopiszEsc(html, r.typ);
    html += plakietkaKonta(opcje.konto);
    html += "</span>";
    if (opcje.zaznaczanie) html += ikonaSygnalu(r);
    html += htmlStatusu(r, stan, teraz);
    html += "</li>";
    return html;
}

std::string htmlPlanu(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjePlanu& opcje) {
    if (rozkazy.empty()) return "<li class=\"pusto\">Nic tu nie ma.</li>";
    const ListaPlanu lista = kolejnoscPlanu(rozkazy);

    // The list is in time order, so the orders of one day stand together.
    std::vector<std::int64_t> dni(lista.size());
    // Each day number is worked out once here, as the loop below compares it several times.
    for (std::size_t i = 0; i < lista.size(); ++i) dni[i] = dzienLokalny(lista[i]->czasStrzalu);

    std::string html;
    html.reserve(lista.size() * 400);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const Rozkaz& r = *lista[i];
        // The orders of a day are counted only at its first row, by looking ahead to where the day
        // number changes. This relies on the sorted list; unsorted orders would repeat the heading
        // of a day.
        if (i == 0 || dni[i] != dni[i - 1]) {
            std::size_t ile = 1;
            while (i + ile < lista.size() && dni[i + ile] == dni[i]) ++ile;
            html += naglowekDnia(r.czasStrzalu, teraz, ile);
        }
        const std::string klamra = klasaKlamry(lista, i, opcje.grupy);
        // The group heading has to come before its first row, and the opening class just computed
        // marks that row. A group of one has no such class and so no heading.
        if (klamra.find("wiersz--grupa-poczatek") != std::string::npos) html += naglowekGrupy(lista, i);

        const std::string* nick = nickDla(opcje, r);
        OpcjeWiersza w;
        w.zaznaczanie = opcje.zaznaczanie;
        // An order without a number can't be in the selection, so its box is never checked.
        w.zaznaczony = r.nr && opcje.zaznaczone.count(*r.nr) > 0;
        w.klamra = klamra;
        w.konto = nick ? std::string_view(*nick) : std::string_view();
        w.wyprzedzenieMs = opcje.wyprzedzenieMs;
        html += htmlWiersza(r, teraz, w);
        // Every row has its panel's slot, so that unfolding writes two rows, not the list.
        html += "<li class=\"wiersz-szczegoly\" id=\"" + idPanelu(nrTekst(r.nr)) + "\" hidden></li>";
    }
    return html;
}

// --- the view over the page state -------------------------------------------

PokazanaLista pokazanaLista(const StanStrony& stan) {
    PokazanaLista p;
    p.zakladki = podzielNaZakladki(stan.rozkazy);
    p.zakladka = stan.zakladka;
    // The second copy of the orders is made only under a filter. When the filter matches nothing,
    // that copy holds the whole tab, yet `przefiltrowano` is still true.
    if (stan.filtrTypu) {
        p.przefiltrowana = filtrujTyp(p.naZakladce(), stan.filtrTypu);
        p.przefiltrowano = true;
    }
    return p;
}

void odswiezUkladPlanu(const StanStrony& stan, Widok& widok) {
    const bool pusto = stan.rozkazy.empty();
    const bool naPlanie = stan.panel == Panel::plan;
    // An empty schedule hides the list and the selection bar even on the plan view, while the
    // button below still shows whether selecting is on.
    widok.pokaz("plan", naPlanie && !pusto);
    widok.pokaz("pasek-zaznaczania", naPlanie && stan.zaznaczanie && !pusto);
    widok.ustawFlage(ID_PRZYCISK_ZAZNACZ, "aria-pressed", stan.zaznaczanie);
}

void pokazZakladki(const StanStrony& stan, const PokazanaLista& pokazana, Widok& widok) {
    // The counts cover whole tabs, so an active filter does not change them.
    widok.ustawTekst("licznik-plan", std::to_string(pokazana.zakladki.plan.size()));
    widok.ustawTekst("licznik-zrealizowane", std::to_string(pokazana.zakladki.zrealizowane.size()));
    widok.ustawFlage("zakladka-plan", "aria-selected", stan.zakladka == Zakladka::plan);
    widok.ustawFlage("zakladka-zrealizowane", "aria-selected", stan.zakladka == Zakladka::zrealizowane);
    // A filter on a type that has left the tab shows the whole tab with no
    // chip pressed.
    const auto& naZakladce = pokazana.naZakladce();
    const bool filtrDziala = stan.filtrTypu && std::any_of(naZakladce.begin(), naZakladce.end(), [&](const Rozkaz& r) {
                                 return r.typ == *stan.filtrTypu;
                             });
    widok.ustawHtml(ID_FILTRY, htmlFiltrow(naZakladce, filtrDziala ? stan.filtrTypu : std::nullopt));
}

void pokazPasekZaznaczania(const StanStrony& stan, const std::vector<Rozkaz>& lista, Widok& widok) {
    widok.ustawTekst("licznik-zaznaczonych", "zaznaczono " + std::to_string(stan.zaznaczone.size()));
    // An empty list starts as false, so the button offers to select rather than to clear. A shown
    // order without a number keeps it false as well.
    bool wszystkie = !lista.empty();
    for (const auto& r : lista) wszystkie = wszystkie && r.nr && stan.zaznaczone.count(*r.nr) > 0;
    widok.ustawTekst(ID_ZAZN_WSZYSTKIE, wszystkie ? "☐ odznacz wszystkie" : "☑ zaznacz wszystkie");
}

std::optional<int> ktoryRozwiniety(const StanStrony& stan, const std::vector<Rozkaz>& lista, Chwila t) {
    if (std::holds_alternative<ZwinieteRecznie>(stan.rozwiniety)) return std::nullopt;
    // An order unfolded by hand wins while it is in the list. Once it has left, the search falls
    // through to the current order, except on the done tab, where nothing unfolds by itself.
    if (const auto* reczny = std::get_if<RozwinietyRecznie>(&stan.rozwiniety))
        for (const auto& r : lista)
            if (r.nr == reczny->nr) return r.nr;
    if (stan.zakladka == Zakladka::zrealizowane) return std::nullopt;
    const Rozkaz* biezacy = aktualnyRozkaz(lista, t, opcjeCzasu(stan));
    if (!biezacy) return std::nullopt;
    return biezacy->nr;
}

void pokazListe(const StanStrony& stan, const std::vector<Rozkaz>& lista, Chwila t, Widok& widok) {
    OpcjePlanu opcje;
    // Groups are numbered over all the orders, not just the shown ones, so switching the tab or
    // the filter does not renumber them.
    if (stan.grupowanie) opcje.grupy = numeryGrup(stan.rozkazy);
    opcje.zaznaczanie = stan.zaznaczanie;
    opcje.zaznaczone = stan.zaznaczone;
    opcje.wyprzedzenieMs = stan.wyprzedzenieMs;
    opcje.zastepstwa = zastepstwa(lista, stan.indeksy, stan.nick);
    if (widok.ustawHtml(ID_LISTA, htmlPlanu(lista, t, opcje))) widok.listaNaNowo();
}

void odswiezLiczniki(Dokument& dokument, Chwila t) {
    const auto liczniki = dokument.liczniki();
    for (std::size_t i = 0; i < liczniki.size(); ++i) {
        const Licznik l = licznik(static_cast<Chwila>(liczniki[i].doMs) - t);
        // Only counters whose text or blinking differs are written. The index refers to the list
        // read just above, so the set of counters must not change during the loop.
        if (l.tekst != liczniki[i].tekst || l.miga != liczniki[i].miga) dokument.ustawLicznik(i, l.tekst, l.miga);
    }
}

bool wEdycji(const StanStrony& stan, const Widok& widok) {
    // An open form comes before an edit. The state alone is not enough: both the list and that
    // order's panel must have been written, otherwise there is nothing on the page being edited.
    const std::optional<int> nr = stan.formularz ? stan.formularz
                                  : stan.edycja  ? std::optional<int>(stan.edycja->nr)
                                                 : std::nullopt;
    return nr && widok.wypisany(ID_LISTA) && widok.wypisany(idPanelu(liczbaTekst(*nr)));
}

namespace {

// What the list shows changes: nothing stays unfolded or in edit, and the
// selection keeps only what stays shown (the dispatch sees to that).
Skutek nowaLista(StanStrony& stan) {
    stan.rozwiniety = RozwinietyAktualny{};
    stan.edycja.reset();
    stan.formularz.reset();
    return {.przerysuj = {.lista = true}};
}

}  // namespace

void zostawWidoczneZaznaczone(StanStrony& stan) {
    // Leaves before `pokazanaLista` copies the orders, as with nothing selected there is nothing
    // to drop.
    if (stan.zaznaczone.empty()) return;
    const PokazanaLista pokazana = pokazanaLista(stan);
    std::set<int> widoczne;
    for (const auto& r : pokazana.lista())
        if (r.nr) widoczne.insert(*r.nr);
    std::erase_if(stan.zaznaczone, [&](int nr) { return !widoczne.count(nr); });
}

Skutek obsluz(StanStrony& stan, const WybierzZakladke& a, const Kontekst&) {
    // The label filter stays set across tabs; if the new tab has no such label, the whole tab is
    // shown until a switch back makes the filter work again.
    stan.zakladka = a.zakladka;
    return nowaLista(stan);
}

Skutek obsluz(StanStrony& stan, const FiltrujTyp& a, const Kontekst&) {
    stan.filtrTypu = a.typ;
    return nowaLista(stan);
}

Skutek obsluz(StanStrony& stan, const PrzelaczZaznaczanie&, const Kontekst&) {
    // Unlike a change of tab or filter, this keeps the unfolded order and any open edit. Leaving
    // the mode drops the selection, so that entering it again starts from nothing.
    stan.zaznaczanie = !stan.zaznaczanie;
    stan.panel = Panel::plan;
    if (!stan.zaznaczanie) {
        stan.zaznaczone.clear();
        stan.ostatnieZaznaczenie.reset();
    }
    return {.przerysuj = {.lista = true}};
}

std::vector<std::uint8_t> podpisCzasu(const std::vector<Rozkaz>& rozkazy, Chwila t, const OpcjeStanu& opcje) {
    std::vector<std::uint8_t> podpis;
    podpis.reserve(rozkazy.size() + 3);
    for (const auto& r : rozkazy) {
        const Stan s = stanRozkazu(r, t, opcje);
        // One byte holds both the state and the countdown flag: state 3 gives 6 without a
        // countdown and 7 with one. The order of the bytes follows `rozkazy`. Labels and times are
        // not included, so equal signatures speak only of what the passing of time changes.
        podpis.push_back(static_cast<std::uint8_t>(static_cast<int>(s) * 2 + (licznikPrzed(r, s, t) ? 1 : 0)));
    }
    // The date is part of the signature because midnight changes the "dziś" and "jutro" headings
    // even when no order changes state. The year is cut to one byte, so 2025 becomes 233.
    const PolaCzasu p = polaLokalne(t);
    podpis.push_back(static_cast<std::uint8_t>(p.rok % 256));
    podpis.push_back(static_cast<std::uint8_t>(p.miesiac));
    podpis.push_back(static_cast<std::uint8_t>(p.dzien));
    return podpis;
}

Skutek obsluz(StanStrony& stan, const NadszedlIndeks& a, const Kontekst&) {
    if (!a.indeks) {
        // A world without data is only marked; an index stored for it earlier stays in use. A
        // later success removes the mark and replaces the index.
        stan.swiatyBezDanych.insert(a.kod);
    } else {
        stan.swiatyBezDanych.erase(a.kod);
        stan.indeksy.insert_or_assign(a.kod, std::move(*a.indeks));
    }
    return {.odswiez = Odswiezenie::nic};
}

}  // namespace tykacz::ui
