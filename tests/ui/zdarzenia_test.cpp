// Document events read as actions: which control, which key, in which
// situation, with what the action carries.

#include "ui/zdarzenia.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tykacz::ui;

namespace tykacz {
namespace {

// Builds one element of an event's path. The id and class are taken from the attributes, so they
// cannot disagree with them, and atrybuty must be filled before they are looked up. The class text
// becomes a single entry, so pass one class name per element. The address is given separately from
// href: an element with href but no adres stands for a link that has no address to open.
ElementZdarzenia el(std::string tag, std::map<std::string, std::string> atrybuty = {}, std::string adres = "") {
    ElementZdarzenia e;
    e.tag = std::move(tag);
    e.atrybuty = std::move(atrybuty);
    if (const auto* id = e.atrybut("id")) e.id = *id;
    if (const auto* klasy = e.atrybut("class")) e.klasy = {*klasy};
    e.adres = std::move(adres);
    return e;
}

// The path runs from the element that was hit outwards to its containers, so the order of the list
// matters to every caller.
Zdarzenie zdarzenie(std::string rodzaj, std::vector<ElementZdarzenia> droga = {}) {
    Zdarzenie z;
    z.rodzaj = std::move(rodzaj);
    z.droga = std::move(droga);
    return z;
}

// A key event carries no path here. What it was pressed in is told only by the tag of the focused
// element, and an empty tag means that no control has the focus.
Zdarzenie klawisz(std::string k, std::string aktywnyTag = "", bool ctrl = false) {
    Zdarzenie z = zdarzenie("keydown");
    z.klawisz = std::move(k);
    z.aktywnyTag = std::move(aktywnyTag);
    z.ctrl = ctrl;
    return z;
}

// The select is placed inside the settings section, so this helper does not fit controls that
// stand elsewhere on the page.
Zdarzenie zmiana(std::string id, std::string wartosc) {
    Zdarzenie z = zdarzenie("change", {el("SELECT", {{"id", id}}), el("SECTION", {{"id", "ustawienia"}})});
    z.wartosc = std::move(wartosc);
    return z;
}

const ElementZdarzenia LINK = el("A", {{"href", "https://wojowia.pl/regulamin"}}, "https://wojowia.pl/regulamin");
const ElementZdarzenia STOPKA = el("P", {{"class", "ustawienia__stopka"}});

// One row of a table: an event, the situation it happens in and the full reading expected. The
// same event can appear in several rows with different situations, which is how the tests show
// what the situation decides.
struct Przypadek {
    const char* opis;
    Zdarzenie z;
    KontekstZdarzenia k;
    OdczytZdarzenia oczekiwane;
};

// The second argument tells whether the browser's own reaction is to be cancelled. It defaults to
// false, so rows that name only an action also check that the event is left to run its course.
OdczytZdarzenia od(Polecenie p, bool blokuj = false) { return {std::move(p), blokuj}; }
// The empty reading, expected wherever an event is not for the page: an unknown control, a key
// that belongs to a field, or a situation that does not allow the action.
const OdczytZdarzenia NIC{};

// The order number sits on the panel and not on its buttons, so reading an action means looking
// outwards along the path for data-nr. The form below carries it in the same way.
const ElementZdarzenia SZCZEGOLY_7 = el("DIV", {{"class", "szczegoly"}, {"data-nr", "7"}});
const ElementZdarzenia FORMULARZ_7 = el("FORM", {{"class", "formularz"}, {"data-nr", "7"}});

// The panel is the third element of the path, behind the button and the menu list, so the number
// has to be found past an element that has none. Passing a panel without data-nr gives a known
// action with no order to apply it to.
Zdarzenie klikAkcji(std::string akcja, ElementZdarzenia panel) {
    return zdarzenie("click", {el("BUTTON", {{"data-akcja", std::move(akcja)}}), el("DIV", {{"class", "menu__lista"}}),
                               std::move(panel), el("UL", {{"id", "lista"}})});
}

// The path of a submit event starts at the form itself, not at the button pressed. The fields
// travel beside the path, as a list of controls.
Zdarzenie wyslanie(ElementZdarzenia form, std::vector<KontrolkaZdarzenia> kontrolki) {
    Zdarzenie z = zdarzenie("submit", {std::move(form), el("LI"), el("UL", {{"id", "lista"}})});
    z.kontrolki = std::move(kontrolki);
    return z;
}

// With wFormularzu false the same radio button stands outside any order form, which separates the
// check of its name from the check of its surroundings.
Zdarzenie zmianaRodzaju(std::string nazwa, std::string wartosc, bool wFormularzu = true) {
    std::vector<ElementZdarzenia> droga = {el("INPUT", {{"type", "radio"}, {"name", nazwa}}), el("LABEL")};
    if (wFormularzu) droga.push_back(FORMULARZ_7);
    Zdarzenie z = zdarzenie("change", std::move(droga));
    z.wartosc = std::move(wartosc);
    return z;
}

TEST(PolecenieZdarzenia, PanelRozkazu) {
    const KontekstZdarzenia zwykly{};
    // The members are name, type, value, checked flag and initial value. The radio button has no
    // initial value, which is nullopt and not an empty string. The action has to hand the list on
    // unchanged.
    const std::vector<KontrolkaZdarzenia> kontrolki = {{"wyjscie", "text", "10:00:00", false, "09:00:00"},
                                                       {"rodzaj", "radio", "punkt", true, std::nullopt}};
    // Expected as cancelled, since the browser would otherwise submit the form itself and reload
    // the page.
    const OdczytZdarzenia zapis = od(ZapiszFormularz{7, kontrolki}, true);

    // An action needs both a known name and a whole number around it: 7a is refused, not read as
    // 7, and an unknown name does nothing even beside a valid number. A submitted form counts only
    // with the class formularz, so the one with just data-nr 7 is ignored. A change of a radio
    // button counts only when its name is rodzaj and it lies in the form.
    const std::vector<Przypadek> przypadki = {
        {"edytuj otwiera formularz rozkazu", klikAkcji("edytuj", SZCZEGOLY_7), zwykly,
         od(OtworzFormularz{7})},
        {"anuluj zamyka formularz", klikAkcji("anuluj", FORMULARZ_7), zwykly, od(ZamknijFormularz{7})},
        {"edytuj bez numeru nic", klikAkcji("edytuj", el("DIV")), zwykly, NIC},
        {"zły numer nic", klikAkcji("edytuj", el("DIV", {{"data-nr", "7a"}})), zwykly, NIC},
        {"zrobione", klikAkcji("zrobione", SZCZEGOLY_7), zwykly,
         od(Zrobione{7})},
        {"cofnij", klikAkcji("cofnij", SZCZEGOLY_7), zwykly, od(Cofnij{7})},
        {"priorytet", klikAkcji("priorytet", SZCZEGOLY_7), zwykly, od(Priorytet{7})},
        {"nieznany przycisk nic", klikAkcji("cokolwiek", SZCZEGOLY_7), zwykly, NIC},
        {"wysłanie formularza niesie pola i nie przeładowuje", wyslanie(FORMULARZ_7, kontrolki), zwykly, zapis},
        {"wysłanie innego formularza nic", wyslanie(el("FORM", {{"data-nr", "7"}}), kontrolki), zwykly,
         NIC},
        {"rodzaj w formularzu", zmianaRodzaju("rodzaj", "okno"), zwykly, od(ZmienRodzaj{"okno"})},
        {"inny radiowy w formularzu nic", zmianaRodzaju("tryb", "glosny"), zwykly, NIC},
        {"rodzaj poza formularzem nic", zmianaRodzaju("rodzaj", "okno", false), zwykly, NIC},
    };
    for (const auto& p : przypadki) {
        const OdczytZdarzenia wynik = polecenieZdarzenia(p.z, p.k);
        // The names are compared first because they make a failure readable. They do not tell
        // Zrobione{7} from Zrobione{8}, so the full comparison that follows is the one that covers
        // the carried data and the cancel flag.
        EXPECT_EQ(nazwaAkcji(wynik.polecenie), nazwaAkcji(p.oczekiwane.polecenie)) << p.opis;
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

// Text and checked flag are both filled for any control, as the event carries them. Which of the
// two counts is decided by the id.
Zdarzenie wPolu(std::string rodzaj, std::string id, std::string wartosc, bool zaznaczony = false) {
    Zdarzenie z = zdarzenie(std::move(rodzaj), {el("INPUT", {{"id", std::move(id)}}), el("LABEL"),
                                                el("SECTION", {{"id", "ustawienia"}})});
    z.wartosc = std::move(wartosc);
    z.zaznaczony = zaznaczony;
    return z;
}

TEST(PolecenieZdarzenia, Ustawienia) {
    // The members given by position are host, gra and panel: outside the host, no sound playing,
    // settings open.
    const KontekstZdarzenia k{false, false, Panel::ustawienia};
    const auto klik = [](std::string id) { return zdarzenie("click", {el("BUTTON", {{"id", std::move(id)}})}); };
    // The kind of event matters as much as the id. The lead time is committed on change, ignored
    // while being typed and redrawn on focusout, whereas the nick is taken on each input. It is
    // passed on untrimmed, so " Al" keeps its space at this stage. A checkbox sends the value "on"
    // whether ticked or not, so only the flag tells the two grouping rows apart. A browser gives a
    // made-up path for a chosen file, which is why WczytajPlik carries none.
    const std::vector<Przypadek> przypadki = {
        {"wyprzedzenie zatwierdzone", wPolu("change", "wyprzedzenie", "2:30"), k,
         od(ZmienWyprzedzenie{"2:30"})},
        {"wyprzedzenie wpisywane nic", wPolu("input", "wyprzedzenie", "2:3"), k, NIC},
        {"wyprzedzenie opuszczone", wPolu("focusout", "wyprzedzenie", "2:3"), k,
         od(PokazWyprzedzenie{})},
        {"grupowanie zaznaczone", wPolu("change", "grupowanie", "on", true), k,
         od(ZmienGrupowanie{true})},
        {"grupowanie odznaczone", wPolu("change", "grupowanie", "on", false), k,
         od(ZmienGrupowanie{false})},
        {"nick przy każdym znaku", wPolu("input", "nick", " Al"), k, od(ZmienNick{" Al"})},
        {"zapis do pliku", klik("zapisz-plik"), k, od(ZapiszPlik{})},
        {"próba dźwięku", klik("proba-dzwieku"), k, od(ProbaDzwieku{})},
        {"wczytanie z pliku", klik("wczytaj-plik"), k, od(WybierzPlik{})},
        {"plik wybrany", wPolu("change", "plik", "C:\\fakepath\\a.json"), k,
         od(WczytajPlik{})},
        {"klik w pole pliku nic", wPolu("click", "plik", ""), k, NIC},
        {"push włączony", wPolu("change", "push-wlaczony", "on", true), k, od(PrzelaczPush{true})},
        {"kanał zmieniony", wPolu("change", "push-kanal", "wojowia-x"), k,
         od(ZmienKanal{"wojowia-x"})},
        {"podłącz telefon", zdarzenie("click", {el("SPAN"), el("BUTTON", {{"id", "push-podlacz"}})}), k,
         od(PrzelaczParowanie{})},
        {"kopiuj", klik("push-kopiuj"), k, od(KopiujKanal{})},
        {"wylosuj nową", klik("push-nowy"), k, od(NowyKanal{})},
        {"wyślij testowe", klik("push-test"), k, od(TestujPush{})},
        {"zacznij od zera", klik("restartuj"), k, od(ZacznijOdZera{})},
    };
    for (const auto& p : przypadki) {
        const OdczytZdarzenia wynik = polecenieZdarzenia(p.z, p.k);
        EXPECT_EQ(nazwaAkcji(wynik.polecenie), nazwaAkcji(p.oczekiwane.polecenie)) << p.opis;
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

TEST(ZdarzenieZJson, KontrolkiFormularza) {
    // Four entries go in and three come out. A missing poczatkowa becomes nullopt, so it stays
    // distinct from a field that started empty. An object whose nazwa has the wrong type is kept
    // with default members, while an entry that is not an object at all is dropped. None of this
    // throws.
    const Zdarzenie z = zdarzenieZJson(R"({"rodzaj":"submit","kontrolki":[
        {"nazwa":"wyjscie","typ":"text","wartosc":"10:00","zaznaczona":false,"poczatkowa":"09:00"},
        {"nazwa":"rodzaj","typ":"radio","wartosc":"okno","zaznaczona":true},
        {"nazwa":7}, "zle"]})");
    const std::vector<KontrolkaZdarzenia> oczekiwane = {{"wyjscie", "text", "10:00", false, "09:00"},
                                                        {"rodzaj", "radio", "okno", true, std::nullopt},
                                                        {"", "", "", false, std::nullopt}};
    EXPECT_EQ(z.kontrolki, oczekiwane);
}

TEST(PolecenieZdarzenia, Tabela) {
    const KontekstZdarzenia zwykly{};
    const KontekstZdarzenia wHoscie{true, false, Panel::plan};
    const KontekstZdarzenia gra{false, true, Panel::plan};
    const KontekstZdarzenia wUstawieniach{false, false, Panel::ustawienia};
    // An event raised by the document itself, with no path: its message travels in szczegoly and
    // has to reach the action word for word.
    Zdarzenie blad = zdarzenie("rozpiska:blad");
    blad.szczegoly = "Nie udało się otworzyć przeglądarki: Error: nie";

    // Ids are found from inside a button too, so a click on its SPAN counts. data-typ and
    // data-zakladka count only within their own bars. A pressed chip gives FiltrujTyp without a
    // type, which lifts the filter, and an unknown tab falls back to the plan. A web link is taken
    // over and cancelled only in the host. Space mutes only while sound plays, without ctrl and
    // outside text fields. The last row has the id of a button but the wrong kind of event, so it
    // gives nothing.
    const std::vector<Przypadek> przypadki = {
        {"przycisk po id, z wnętrza", zdarzenie("click", {el("SPAN"), el("BUTTON", {{"id", "przycisk-dodaj"}})}),
         zwykly, od(PrzelaczWklejanie{})},
        {"zaznaczanie", zdarzenie("click", {el("BUTTON", {{"id", "przycisk-zaznacz"}})}), zwykly,
         od(PrzelaczZaznaczanie{})},
        {"ustawienia", zdarzenie("click", {el("BUTTON", {{"id", "przycisk-ustawienia"}})}), zwykly,
         od(PrzelaczUstawienia{})},
        {"wczytaj", zdarzenie("click", {el("BUTTON", {{"id", "wczytaj"}})}), zwykly, od(Wczytaj{})},
        {"dodaj do obecnych", zdarzenie("click", {el("BUTTON", {{"id", "dodaj"}})}), zwykly, od(Dolacz{})},
        {"anuluj", zdarzenie("click", {el("BUTTON", {{"id", "anuluj-wklejanie"}})}), zwykly,
         od(AnulujWklejanie{})},
        {"link w hoście otwiera się w przeglądarce", zdarzenie("click", {LINK, STOPKA}), wHoscie,
         od(OtworzLink{"https://wojowia.pl/regulamin"}, true)},
        {"link poza hostem zostaje linkiem", zdarzenie("click", {LINK, STOPKA}), zwykly, NIC},
        {"link nie do sieci", zdarzenie("click", {el("A", {{"href", "#plan"}})}), wHoscie, NIC},
        {"chip wyłączony filtruje", zdarzenie("click", {el("BUTTON", {{"data-typ", "fejk"}, {"aria-pressed", "false"}}),
                                                        el("DIV", {{"id", "filtry"}})}),
         zwykly, od(FiltrujTyp{"fejk"})},
        {"chip wciśnięty zdejmuje filtr", zdarzenie("click", {el("BUTTON", {{"data-typ", "fejk"}, {"aria-pressed", "true"}}),
                                                              el("DIV", {{"id", "filtry"}})}),
         zwykly, od(FiltrujTyp{})},
        {"typ poza filtrami nic", zdarzenie("click", {el("SPAN", {{"data-typ", "fejk"}})}), zwykly,
         NIC},
        {"zakładka zrealizowane", zdarzenie("click", {el("BUTTON", {{"data-zakladka", "zrealizowane"}}),
                                                      el("NAV", {{"class", "zakladki"}})}),
         zwykly, od(WybierzZakladke{Zakladka::zrealizowane})},
        {"nieznana zakładka to plan", zdarzenie("click", {el("BUTTON", {{"data-zakladka", "cos"}}),
                                                          el("NAV", {{"class", "zakladki"}})}),
         zwykly, od(WybierzZakladke{Zakladka::plan})},
        {"zakładka poza paskiem zakładek nic", zdarzenie("click", {el("BUTTON", {{"data-zakladka", "plan"}})}), zwykly,
         NIC},
        {"motyw", zmiana("motyw", "jasny"), zwykly, od(UstawMotyw{"jasny"})},
        {"zoom", zmiana("zoom", "125"), zwykly, od(UstawZoom{"125"})},
        {"zmiana innego pola nic", zmiana("nick", "Ala"), zwykly, NIC},
        {"klik na motyw to nie zmiana", zdarzenie("click", {el("SELECT", {{"id", "motyw"}})}), zwykly,
         NIC},
        {"spacja wycisza gdy gra", klawisz(" "), gra, od(Wycisz{}, true)},
        {"stara nazwa spacji", klawisz("Spacebar"), gra, od(Wycisz{}, true)},
        {"spacja bez dźwięku zostaje spacją", klawisz(" "), zwykly, NIC},
        // Cancelled, so the focused button is not clicked as well.
        {"spacja na przycisku wycisza i nie klika", klawisz(" ", "BUTTON"), gra, od(Wycisz{}, true)},
        {"spacja na przycisku bez dźwięku klika", klawisz(" ", "BUTTON"), zwykly, NIC},
        {"spacja w polu należy do pola", klawisz(" ", "TEXTAREA"), gra, NIC},
        {"ctrl+spacja nie wycisza", klawisz(" ", "", true), gra, NIC},
        {"escape zamyka ustawienia", klawisz("Escape"), wUstawieniach, od(WrocDoPlanu{}, true)},
        {"escape w polu należy do pola", klawisz("Escape", "INPUT"), wUstawieniach, NIC},
        {"escape na planie nic", klawisz("Escape"), zwykly, NIC},
        {"błąd z dokumentu niesie tekst", blad, zwykly,
         od(PokazBlad{"Nie udało się otworzyć przeglądarki: Error: nie"})},
        {"nieznany rodzaj", zdarzenie("submit", {el("FORM", {{"id", "wczytaj"}})}), zwykly, NIC},
    };
    for (const auto& p : przypadki) {
        const OdczytZdarzenia wynik = polecenieZdarzenia(p.z, p.k);
        EXPECT_EQ(nazwaAkcji(wynik.polecenie), nazwaAkcji(p.oczekiwane.polecenie)) << p.opis;
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

const ElementZdarzenia LISTA = el("UL", {{"id", "lista"}});

// The caller gives only what lies inside the row, and the row with number 4 and the list are added
// behind it. An empty list therefore means a click on the row itself.
Zdarzenie klikWiersza(std::vector<ElementZdarzenia> wnetrze, bool shift = false) {
    wnetrze.push_back(el("LI", {{"class", "wiersz"}, {"data-nr", "4"}}));
    wnetrze.push_back(LISTA);
    Zdarzenie z = zdarzenie("click", std::move(wnetrze));
    z.shift = shift;
    return z;
}

// The field keeps its starting text in data-poczatkowa, which is compared with wartosc when the
// focus leaves. With the default 12:00:00, leaving at 12:00:00 closes the edit and leaving at
// 00:30 commits it. The focused tag is INPUT, where keys normally belong to the field, so Enter
// and Escape work here only as an exception for this edit.
Zdarzenie wPoluEdycji(std::string rodzaj, std::string klawisz, std::string wartosc, std::string poczatkowa = "12:00:00") {
    Zdarzenie z = zdarzenie(std::move(rodzaj), {el("INPUT", {{"class", "szczegoly__edycja"}, {"data-poczatkowa", poczatkowa}}),
                                                el("DD"), SZCZEGOLY_7, LISTA});
    z.klawisz = std::move(klawisz);
    z.wartosc = std::move(wartosc);
    z.aktywnyTag = "INPUT";
    return z;
}

// The id goes to the bar around the button and not to the button, which is recognised by its class
// or data attribute together with that bar. The click lands on a SPAN within, so the button is not
// the first element of the path.
Zdarzenie wPasku(ElementZdarzenia przycisk, std::string id) {
    return zdarzenie("click", {el("SPAN"), std::move(przycisk), el("DIV", {{"id", std::move(id)}})});
}

TEST(PolecenieZdarzenia, PlanZaznaczanieIKlawiatura) {
    KontekstZdarzenia plan{};
    plan.rozkazy = true;
    KontekstZdarzenia pusty{};
    // The contexts copied from plan each change one member, so a row that differs from its
    // neighbour only in context shows the effect of that member. The settings context still has
    // orders: an arrow key does nothing there because of the panel, not for want of orders.
    KontekstZdarzenia wHoscie = plan;
    wHoscie.host = true;
    KontekstZdarzenia edycja = plan;
    edycja.szybkaEdycja = true;
    KontekstZdarzenia gra = plan;
    gra.gra = true;
    KontekstZdarzenia ustawienia = plan;
    ustawienia.panel = Panel::ustawienia;
    const std::string adres = "https://pl1.wojowia.pl/game.php?screen=place";
    // One link, read in two ways. Outside the host the action carries no address and the link is
    // left to open by itself. In the host the address is handed over and the click cancelled, so
    // that the page is not navigated away.
    const ElementZdarzenia rozkaz = el("A", {{"class", "akcja--rozkaz"}, {"href", adres}}, adres);
    const auto klikPanelu = [&](ElementZdarzenia cel) {
        return zdarzenie("click", {std::move(cel), el("DIV", {{"class", "szczegoly__akcje"}}), SZCZEGOLY_7, LISTA});
    };
    // Put together by hand, because zmiana() would place the select in the settings section, and
    // this one has no container.
    Zdarzenie typ = zdarzenie("change", {el("SELECT", {{"id", "zazn-typ"}})});
    typ.wartosc = "OFF";
    Zdarzenie ctrlEnterWPolu = klawisz("Enter", "TEXTAREA", true);

    // Enter and Escape in the edit field act only while a quick edit is open. The two delete rows
    // show that the id usun removes the selected orders, while data-akcja usun inside a panel
    // removes order 7 alone. Arrows work with a button focused but need orders and the plan panel,
    // and they are cancelled so that the page does not scroll too. Space still mutes when orders
    // are present, and without sound it is left to scroll.
    const std::vector<Przypadek> przypadki = {
        {"rozkaz wycisza i zostaje linkiem", klikPanelu(rozkaz), plan, od(OtworzRozkaz{})},
        {"rozkaz w hoście idzie do przeglądarki i wycisza", klikPanelu(rozkaz), wHoscie,
         od(OtworzRozkaz{adres}, true)},
        {"czas wejścia otwiera szybką edycję",
         klikPanelu(el("BUTTON", {{"class", "czas-edytowalny"}, {"data-pole", "wejscie"}})), plan,
         od(OtworzSzybkaEdycje{7, "wejscie"})},
        {"gdzie indziej w panelu nic", klikPanelu(el("DT")), plan, NIC},
        {"wiersz", klikWiersza({el("SPAN")}), plan, od(KliknijWiersz{4})},
        {"wiersz z shiftem", klikWiersza({}, true), plan, od(KliknijWiersz{4, true})},
        {"poza wierszem nic", zdarzenie("click", {el("LI", {{"class", "dzien"}}), LISTA}), plan, NIC},
        {"enter w polu zatwierdza", wPoluEdycji("keydown", "Enter", "00:30"), edycja,
         od(ZatwierdzSzybkaEdycje{"00:30"}, true)},
        {"escape w polu zamyka", wPoluEdycji("keydown", "Escape", "00:30"), edycja,
         od(ZamknijSzybkaEdycje{}, true)},
        {"klawisz pola bez otwartej edycji nic", wPoluEdycji("keydown", "Enter", "00:30"), plan, NIC},
        {"wyjście ze zmienionego zatwierdza", wPoluEdycji("focusout", "", "00:30"), edycja,
         od(ZatwierdzSzybkaEdycje{"00:30"})},
        {"wyjście z niezmienionego zamyka", wPoluEdycji("focusout", "", "12:00:00"), edycja,
         od(ZamknijSzybkaEdycje{})},
        {"zaznacz wszystkie", zdarzenie("click", {el("BUTTON", {{"id", "zazn-wszystkie"}})}), plan,
         od(ZaznaczWszystkie{})},
        {"sygnał dla zaznaczonych", wPasku(el("BUTTON", {{"data-tryb", "glosny"}}), "tryb"), plan,
         od(TrybZaznaczonym{"glosny"})},
        {"typ dla zaznaczonych", typ, plan, od(TypZaznaczonym{"OFF"})},
        {"gwiazdka zaznaczonych", zdarzenie("click", {el("BUTTON", {{"id", "zazn-priorytet"}})}), plan,
         od(PriorytetZaznaczonym{})},
        {"zrobione zaznaczone", zdarzenie("click", {el("BUTTON", {{"id", "zazn-zrobione"}})}), plan,
         od(ZrobioneZaznaczone{})},
        {"po czasie", zdarzenie("click", {el("BUTTON", {{"id", "zazn-po-czasie"}})}), plan,
         od(ZrobionePoCzasie{})},
        {"usuń zaznaczone", zdarzenie("click", {el("BUTTON", {{"id", "usun"}})}), plan, od(UsunZaznaczone{})},
        {"usuń w panelu to akcja rozkazu", klikAkcji("usun", SZCZEGOLY_7), plan,
         od(UsunRozkaz{7})},
        {"wycisz w pasku", wPasku(el("BUTTON", {{"class", "pasek-gorny__wycisz"}}), "pasek-gorny"), plan,
         od(Wycisz{})},
        {"powrót w pasku", wPasku(el("BUTTON", {{"class", "pasek-gorny__aktualny"}, {"data-nr", "3"}}), "pasek-gorny"),
         plan, od(WrocDoAktualnego{3})},
        {"ctrl+enter otwiera rozwinięty", klawisz("Enter", "", true), plan, od(OtworzRozwiniety{})},
        {"ctrl+enter w polu wklejania nic", ctrlEnterWPolu, plan, NIC},
        {"sam enter nic", klawisz("Enter"), plan, NIC},
        {"strzałka w dół", klawisz("ArrowDown"), plan, od(Nastepny{}, true)},
        {"strzałka w górę", klawisz("ArrowUp", "BUTTON"), plan, od(Poprzedni{}, true)},
        {"escape zwija", klawisz("Escape"), plan, od(Zwin{}, true)},
        {"strzałka bez rozkazów nic", klawisz("ArrowDown"), pusty, NIC},
        {"strzałka w ustawieniach nic", klawisz("ArrowDown"), ustawienia, NIC},
        {"spacja przy dźwięku wycisza przed ruchami", klawisz(" "), gra, od(Wycisz{}, true)},
        {"spacja bez dźwięku przewija", klawisz(" "), plan, NIC},
    };
    for (const auto& p : przypadki) {
        const OdczytZdarzenia wynik = polecenieZdarzenia(p.z, p.k);
        EXPECT_EQ(nazwaAkcji(wynik.polecenie), nazwaAkcji(p.oczekiwane.polecenie)) << p.opis;
        // Each expectation prints the row's description, as there is no trace scope in this loop,
        // and EXPECT lets the remaining rows run after a failure.
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

}  // namespace
}  // namespace tykacz
