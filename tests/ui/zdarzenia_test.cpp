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

ElementZdarzenia el(std::string tag, std::map<std::string, std::string> atrybuty = {}, std::string adres = "") {
    ElementZdarzenia e;
    e.tag = std::move(tag);
    e.atrybuty = std::move(atrybuty);
    if (const auto* id = e.atrybut("id")) e.id = *id;
    if (const auto* klasy = e.atrybut("class")) e.klasy = {*klasy};
    e.adres = std::move(adres);
    return e;
}

Zdarzenie zdarzenie(std::string rodzaj, std::vector<ElementZdarzenia> droga = {}) {
    Zdarzenie z;
    z.rodzaj = std::move(rodzaj);
    z.droga = std::move(droga);
    return z;
}

Zdarzenie klawisz(std::string k, std::string aktywnyTag = "", bool ctrl = false) {
    Zdarzenie z = zdarzenie("keydown");
    z.klawisz = std::move(k);
    z.aktywnyTag = std::move(aktywnyTag);
    z.ctrl = ctrl;
    return z;
}

Zdarzenie zmiana(std::string id, std::string wartosc) {
    Zdarzenie z = zdarzenie("change", {el("SELECT", {{"id", id}}), el("SECTION", {{"id", "ustawienia"}})});
    z.wartosc = std::move(wartosc);
    return z;
}

const ElementZdarzenia LINK = el("A", {{"href", "https://wojowia.pl/regulamin"}}, "https://wojowia.pl/regulamin");
const ElementZdarzenia STOPKA = el("P", {{"class", "ustawienia__stopka"}});

struct Przypadek {
    const char* opis;
    Zdarzenie z;
    KontekstZdarzenia k;
    Polecenie oczekiwane;
};

Polecenie polecenie(Akcja a, std::string tekst = "", bool blokuj = false) {
    Polecenie p;
    p.akcja = a;
    p.tekst = std::move(tekst);
    p.zablokujDomyslne = blokuj;
    return p;
}

Polecenie chip(std::optional<std::string> typ) {
    Polecenie p = polecenie(Akcja::filtrujTyp);
    p.typ = std::move(typ);
    return p;
}

Polecenie zakladka(Zakladka z) {
    Polecenie p = polecenie(Akcja::wybierzZakladke);
    p.zakladka = z;
    return p;
}

Polecenie oRozkazie(Akcja a, int nr, bool blokuj = false) {
    Polecenie p = polecenie(a, "", blokuj);
    p.nr = nr;
    return p;
}

Polecenie zNumerem(Polecenie p, int nr, bool shift = false) {
    p.nr = nr;
    p.zShiftem = shift;
    return p;
}

const ElementZdarzenia SZCZEGOLY_7 = el("DIV", {{"class", "szczegoly"}, {"data-nr", "7"}});
const ElementZdarzenia FORMULARZ_7 = el("FORM", {{"class", "formularz"}, {"data-nr", "7"}});

Zdarzenie klikAkcji(std::string akcja, ElementZdarzenia panel) {
    return zdarzenie("click", {el("BUTTON", {{"data-akcja", std::move(akcja)}}), el("DIV", {{"class", "menu__lista"}}),
                               std::move(panel), el("UL", {{"id", "lista"}})});
}

Zdarzenie wyslanie(ElementZdarzenia form, std::vector<KontrolkaZdarzenia> kontrolki) {
    Zdarzenie z = zdarzenie("submit", {std::move(form), el("LI"), el("UL", {{"id", "lista"}})});
    z.kontrolki = std::move(kontrolki);
    return z;
}

Zdarzenie zmianaRodzaju(std::string nazwa, std::string wartosc, bool wFormularzu = true) {
    std::vector<ElementZdarzenia> droga = {el("INPUT", {{"type", "radio"}, {"name", nazwa}}), el("LABEL")};
    if (wFormularzu) droga.push_back(FORMULARZ_7);
    Zdarzenie z = zdarzenie("change", std::move(droga));
    z.wartosc = std::move(wartosc);
    return z;
}

TEST(PolecenieZdarzenia, PanelRozkazu) {
    const KontekstZdarzenia zwykly{};
    const std::vector<KontrolkaZdarzenia> kontrolki = {{"wyjscie", "text", "10:00:00", false, "09:00:00"},
                                                       {"rodzaj", "radio", "punkt", true, std::nullopt}};
    Polecenie zapis = oRozkazie(Akcja::zapiszFormularz, 7, true);
    zapis.kontrolki = kontrolki;

    const std::vector<Przypadek> przypadki = {
        {"edytuj otwiera formularz rozkazu", klikAkcji("edytuj", SZCZEGOLY_7), zwykly,
         oRozkazie(Akcja::otworzFormularz, 7)},
        {"anuluj zamyka formularz", klikAkcji("anuluj", FORMULARZ_7), zwykly, oRozkazie(Akcja::zamknijFormularz, 7)},
        {"edytuj bez numeru nic", klikAkcji("edytuj", el("DIV")), zwykly, polecenie(Akcja::brak)},
        {"zły numer nic", klikAkcji("edytuj", el("DIV", {{"data-nr", "7a"}})), zwykly, polecenie(Akcja::brak)},
        {"inne akcje panelu niosą swoją nazwę", klikAkcji("zrobione", SZCZEGOLY_7), zwykly,
         zNumerem(polecenie(Akcja::akcjaRozkazu, "zrobione"), 7)},
        {"wysłanie formularza niesie pola i nie przeładowuje", wyslanie(FORMULARZ_7, kontrolki), zwykly, zapis},
        {"wysłanie innego formularza nic", wyslanie(el("FORM", {{"data-nr", "7"}}), kontrolki), zwykly,
         polecenie(Akcja::brak)},
        {"rodzaj w formularzu", zmianaRodzaju("rodzaj", "okno"), zwykly, polecenie(Akcja::zmienRodzaj, "okno")},
        {"inny radiowy w formularzu nic", zmianaRodzaju("tryb", "glosny"), zwykly, polecenie(Akcja::brak)},
        {"rodzaj poza formularzem nic", zmianaRodzaju("rodzaj", "okno", false), zwykly, polecenie(Akcja::brak)},
    };
    for (const auto& p : przypadki) {
        const Polecenie wynik = polecenieZdarzenia(p.z, p.k);
        EXPECT_EQ(nazwaAkcji(wynik.akcja), nazwaAkcji(p.oczekiwane.akcja)) << p.opis;
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

Zdarzenie wPolu(std::string rodzaj, std::string id, std::string wartosc, bool zaznaczony = false) {
    Zdarzenie z = zdarzenie(std::move(rodzaj), {el("INPUT", {{"id", std::move(id)}}), el("LABEL"),
                                                el("SECTION", {{"id", "ustawienia"}})});
    z.wartosc = std::move(wartosc);
    z.zaznaczony = zaznaczony;
    return z;
}

Polecenie przelacznik(Akcja a, bool zaznaczony) {
    Polecenie p = polecenie(a);
    p.zaznaczony = zaznaczony;
    return p;
}

TEST(PolecenieZdarzenia, Ustawienia) {
    const KontekstZdarzenia k{false, false, Panel::ustawienia};
    const auto klik = [](std::string id) { return zdarzenie("click", {el("BUTTON", {{"id", std::move(id)}})}); };
    const std::vector<Przypadek> przypadki = {
        {"wyprzedzenie zatwierdzone", wPolu("change", "wyprzedzenie", "2:30"), k,
         polecenie(Akcja::zmienWyprzedzenie, "2:30")},
        {"wyprzedzenie wpisywane nic", wPolu("input", "wyprzedzenie", "2:3"), k, polecenie(Akcja::brak)},
        {"wyprzedzenie opuszczone", wPolu("focusout", "wyprzedzenie", "2:3"), k,
         polecenie(Akcja::pokazWyprzedzenie)},
        {"grupowanie zaznaczone", wPolu("change", "grupowanie", "on", true), k,
         przelacznik(Akcja::zmienGrupowanie, true)},
        {"grupowanie odznaczone", wPolu("change", "grupowanie", "on", false), k,
         przelacznik(Akcja::zmienGrupowanie, false)},
        {"nick przy każdym znaku", wPolu("input", "nick", " Al"), k, polecenie(Akcja::zmienNick, " Al")},
        {"zapis do pliku", klik("zapisz-plik"), k, polecenie(Akcja::zapiszPlik)},
        {"wczytanie z pliku", klik("wczytaj-plik"), k, polecenie(Akcja::wybierzPlik)},
        {"plik wybrany", wPolu("change", "plik", "C:\\fakepath\\a.json"), k,
         polecenie(Akcja::wczytajPlik, "")},
        {"klik w pole pliku nic", wPolu("click", "plik", ""), k, polecenie(Akcja::brak)},
        {"push włączony", wPolu("change", "push-wlaczony", "on", true), k, przelacznik(Akcja::przelaczPush, true)},
        {"kanał zmieniony", wPolu("change", "push-kanal", "wojowia-x"), k,
         polecenie(Akcja::zmienKanal, "wojowia-x")},
        {"podłącz telefon", zdarzenie("click", {el("SPAN"), el("BUTTON", {{"id", "push-podlacz"}})}), k,
         polecenie(Akcja::przelaczParowanie)},
        {"kopiuj", klik("push-kopiuj"), k, polecenie(Akcja::kopiujKanal)},
        {"wylosuj nową", klik("push-nowy"), k, polecenie(Akcja::nowyKanal)},
        {"wyślij testowe", klik("push-test"), k, polecenie(Akcja::testujPush)},
        {"zacznij od zera", klik("restartuj"), k, polecenie(Akcja::zacznijOdZera)},
    };
    for (const auto& p : przypadki) {
        const Polecenie wynik = polecenieZdarzenia(p.z, p.k);
        EXPECT_EQ(nazwaAkcji(wynik.akcja), nazwaAkcji(p.oczekiwane.akcja)) << p.opis;
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

TEST(ZdarzenieZJson, KontrolkiFormularza) {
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
    Zdarzenie blad = zdarzenie("rozpiska:blad");
    blad.szczegoly = "Nie udało się otworzyć przeglądarki: Error: nie";

    const std::vector<Przypadek> przypadki = {
        {"przycisk po id, z wnętrza", zdarzenie("click", {el("SPAN"), el("BUTTON", {{"id", "przycisk-dodaj"}})}),
         zwykly, polecenie(Akcja::przelaczWklejanie)},
        {"zaznaczanie", zdarzenie("click", {el("BUTTON", {{"id", "przycisk-zaznacz"}})}), zwykly,
         polecenie(Akcja::przelaczZaznaczanie)},
        {"ustawienia", zdarzenie("click", {el("BUTTON", {{"id", "przycisk-ustawienia"}})}), zwykly,
         polecenie(Akcja::przelaczUstawienia)},
        {"wczytaj", zdarzenie("click", {el("BUTTON", {{"id", "wczytaj"}})}), zwykly, polecenie(Akcja::wczytaj)},
        {"dodaj do obecnych", zdarzenie("click", {el("BUTTON", {{"id", "dodaj"}})}), zwykly, polecenie(Akcja::dolacz)},
        {"anuluj", zdarzenie("click", {el("BUTTON", {{"id", "anuluj-wklejanie"}})}), zwykly,
         polecenie(Akcja::anulujWklejanie)},
        {"link w hoście otwiera się w przeglądarce", zdarzenie("click", {LINK, STOPKA}), wHoscie,
         polecenie(Akcja::otworzLink, "https://wojowia.pl/regulamin", true)},
        {"link poza hostem zostaje linkiem", zdarzenie("click", {LINK, STOPKA}), zwykly, polecenie(Akcja::brak)},
        {"link nie do sieci", zdarzenie("click", {el("A", {{"href", "#plan"}})}), wHoscie, polecenie(Akcja::brak)},
        {"chip wyłączony filtruje", zdarzenie("click", {el("BUTTON", {{"data-typ", "fejk"}, {"aria-pressed", "false"}}),
                                                        el("DIV", {{"id", "filtry"}})}),
         zwykly, chip("fejk")},
        {"chip wciśnięty zdejmuje filtr", zdarzenie("click", {el("BUTTON", {{"data-typ", "fejk"}, {"aria-pressed", "true"}}),
                                                              el("DIV", {{"id", "filtry"}})}),
         zwykly, chip(std::nullopt)},
        {"typ poza filtrami nic", zdarzenie("click", {el("SPAN", {{"data-typ", "fejk"}})}), zwykly,
         polecenie(Akcja::brak)},
        {"zakładka zrealizowane", zdarzenie("click", {el("BUTTON", {{"data-zakladka", "zrealizowane"}}),
                                                      el("NAV", {{"class", "zakladki"}})}),
         zwykly, zakladka(Zakladka::zrealizowane)},
        {"nieznana zakładka to plan", zdarzenie("click", {el("BUTTON", {{"data-zakladka", "cos"}}),
                                                          el("NAV", {{"class", "zakladki"}})}),
         zwykly, zakladka(Zakladka::plan)},
        {"zakładka poza paskiem zakładek nic", zdarzenie("click", {el("BUTTON", {{"data-zakladka", "plan"}})}), zwykly,
         polecenie(Akcja::brak)},
        {"motyw", zmiana("motyw", "jasny"), zwykly, polecenie(Akcja::ustawMotyw, "jasny")},
        {"zoom", zmiana("zoom", "125"), zwykly, polecenie(Akcja::ustawZoom, "125")},
        {"zmiana innego pola nic", zmiana("nick", "Ala"), zwykly, polecenie(Akcja::brak)},
        {"klik na motyw to nie zmiana", zdarzenie("click", {el("SELECT", {{"id", "motyw"}})}), zwykly,
         polecenie(Akcja::brak)},
        {"spacja wycisza gdy gra", klawisz(" "), gra, polecenie(Akcja::wycisz, "", true)},
        {"stara nazwa spacji", klawisz("Spacebar"), gra, polecenie(Akcja::wycisz, "", true)},
        {"spacja bez dźwięku zostaje spacją", klawisz(" "), zwykly, polecenie(Akcja::brak)},
        {"spacja na przycisku należy do przycisku", klawisz(" ", "BUTTON"), gra, polecenie(Akcja::brak)},
        {"spacja w polu należy do pola", klawisz(" ", "TEXTAREA"), gra, polecenie(Akcja::brak)},
        {"ctrl+spacja nie wycisza", klawisz(" ", "", true), gra, polecenie(Akcja::brak)},
        {"escape zamyka ustawienia", klawisz("Escape"), wUstawieniach, polecenie(Akcja::wrocDoPlanu, "", true)},
        {"escape w polu należy do pola", klawisz("Escape", "INPUT"), wUstawieniach, polecenie(Akcja::brak)},
        {"escape na planie nic", klawisz("Escape"), zwykly, polecenie(Akcja::brak)},
        {"błąd z dokumentu niesie tekst", blad, zwykly,
         polecenie(Akcja::pokazBlad, "Nie udało się otworzyć przeglądarki: Error: nie")},
        {"nieznany rodzaj", zdarzenie("submit", {el("FORM", {{"id", "wczytaj"}})}), zwykly, polecenie(Akcja::brak)},
    };
    for (const auto& p : przypadki) {
        const Polecenie wynik = polecenieZdarzenia(p.z, p.k);
        EXPECT_EQ(nazwaAkcji(wynik.akcja), nazwaAkcji(p.oczekiwane.akcja)) << p.opis;
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

const ElementZdarzenia LISTA = el("UL", {{"id", "lista"}});

Zdarzenie klikWiersza(std::vector<ElementZdarzenia> wnetrze, bool shift = false) {
    wnetrze.push_back(el("LI", {{"class", "wiersz"}, {"data-nr", "4"}}));
    wnetrze.push_back(LISTA);
    Zdarzenie z = zdarzenie("click", std::move(wnetrze));
    z.shift = shift;
    return z;
}

Zdarzenie wPoluEdycji(std::string rodzaj, std::string klawisz, std::string wartosc, std::string poczatkowa = "12:00:00") {
    Zdarzenie z = zdarzenie(std::move(rodzaj), {el("INPUT", {{"class", "szczegoly__edycja"}, {"data-poczatkowa", poczatkowa}}),
                                                el("DD"), SZCZEGOLY_7, LISTA});
    z.klawisz = std::move(klawisz);
    z.wartosc = std::move(wartosc);
    z.aktywnyTag = "INPUT";
    return z;
}

Zdarzenie wPasku(ElementZdarzenia przycisk, std::string id) {
    return zdarzenie("click", {el("SPAN"), std::move(przycisk), el("DIV", {{"id", std::move(id)}})});
}

TEST(PolecenieZdarzenia, PlanZaznaczanieIKlawiatura) {
    KontekstZdarzenia plan{};
    plan.rozkazy = true;
    KontekstZdarzenia pusty{};
    KontekstZdarzenia wHoscie = plan;
    wHoscie.host = true;
    KontekstZdarzenia edycja = plan;
    edycja.szybkaEdycja = true;
    KontekstZdarzenia gra = plan;
    gra.gra = true;
    KontekstZdarzenia ustawienia = plan;
    ustawienia.panel = Panel::ustawienia;
    const std::string adres = "https://pl1.wojowia.pl/game.php?screen=place";
    const ElementZdarzenia rozkaz = el("A", {{"class", "akcja--rozkaz"}, {"href", adres}}, adres);
    const auto klikPanelu = [&](ElementZdarzenia cel) {
        return zdarzenie("click", {std::move(cel), el("DIV", {{"class", "szczegoly__akcje"}}), SZCZEGOLY_7, LISTA});
    };
    Zdarzenie typ = zdarzenie("change", {el("SELECT", {{"id", "zazn-typ"}})});
    typ.wartosc = "OFF";
    Zdarzenie ctrlEnterWPolu = klawisz("Enter", "TEXTAREA", true);

    const std::vector<Przypadek> przypadki = {
        {"rozkaz wycisza i zostaje linkiem", klikPanelu(rozkaz), plan, polecenie(Akcja::otworzRozkaz)},
        {"rozkaz w hoście idzie do przeglądarki i wycisza", klikPanelu(rozkaz), wHoscie,
         polecenie(Akcja::otworzRozkaz, adres, true)},
        {"czas wejścia otwiera szybką edycję",
         klikPanelu(el("BUTTON", {{"class", "czas-edytowalny"}, {"data-pole", "wejscie"}})), plan,
         zNumerem(polecenie(Akcja::otworzSzybkaEdycje, "wejscie"), 7)},
        {"gdzie indziej w panelu nic", klikPanelu(el("DT")), plan, polecenie(Akcja::brak)},
        {"wiersz", klikWiersza({el("SPAN")}), plan, zNumerem(polecenie(Akcja::kliknijWiersz), 4)},
        {"wiersz z shiftem", klikWiersza({}, true), plan, zNumerem(polecenie(Akcja::kliknijWiersz), 4, true)},
        {"poza wierszem nic", zdarzenie("click", {el("LI", {{"class", "dzien"}}), LISTA}), plan, polecenie(Akcja::brak)},
        {"enter w polu zatwierdza", wPoluEdycji("keydown", "Enter", "00:30"), edycja,
         polecenie(Akcja::zatwierdzSzybkaEdycje, "00:30", true)},
        {"escape w polu zamyka", wPoluEdycji("keydown", "Escape", "00:30"), edycja,
         polecenie(Akcja::zamknijSzybkaEdycje, "00:30", true)},
        {"klawisz pola bez otwartej edycji nic", wPoluEdycji("keydown", "Enter", "00:30"), plan, polecenie(Akcja::brak)},
        {"wyjście ze zmienionego zatwierdza", wPoluEdycji("focusout", "", "00:30"), edycja,
         polecenie(Akcja::zatwierdzSzybkaEdycje, "00:30")},
        {"wyjście z niezmienionego zamyka", wPoluEdycji("focusout", "", "12:00:00"), edycja,
         polecenie(Akcja::zamknijSzybkaEdycje, "12:00:00")},
        {"zaznacz wszystkie", zdarzenie("click", {el("BUTTON", {{"id", "zazn-wszystkie"}})}), plan,
         polecenie(Akcja::zaznaczWszystkie)},
        {"sygnał dla zaznaczonych", wPasku(el("BUTTON", {{"data-tryb", "glosny"}}), "tryb"), plan,
         polecenie(Akcja::trybZaznaczonym, "glosny")},
        {"typ dla zaznaczonych", typ, plan, polecenie(Akcja::typZaznaczonym, "OFF")},
        {"gwiazdka zaznaczonych", zdarzenie("click", {el("BUTTON", {{"id", "zazn-priorytet"}})}), plan,
         polecenie(Akcja::priorytetZaznaczonym)},
        {"zrobione zaznaczone", zdarzenie("click", {el("BUTTON", {{"id", "zazn-zrobione"}})}), plan,
         polecenie(Akcja::zrobioneZaznaczone)},
        {"po czasie", zdarzenie("click", {el("BUTTON", {{"id", "zazn-po-czasie"}})}), plan,
         polecenie(Akcja::zrobionePoCzasie)},
        {"usuń zaznaczone", zdarzenie("click", {el("BUTTON", {{"id", "usun"}})}), plan, polecenie(Akcja::usunZaznaczone)},
        {"usuń w panelu to akcja rozkazu", klikAkcji("usun", SZCZEGOLY_7), plan,
         zNumerem(polecenie(Akcja::akcjaRozkazu, "usun"), 7)},
        {"wycisz w pasku", wPasku(el("BUTTON", {{"class", "pasek-gorny__wycisz"}}), "pasek-gorny"), plan,
         polecenie(Akcja::wycisz)},
        {"powrót w pasku", wPasku(el("BUTTON", {{"class", "pasek-gorny__aktualny"}, {"data-nr", "3"}}), "pasek-gorny"),
         plan, zNumerem(polecenie(Akcja::wrocDoAktualnego), 3)},
        {"ctrl+enter otwiera rozwinięty", klawisz("Enter", "", true), plan, polecenie(Akcja::otworzRozwiniety)},
        {"ctrl+enter w polu wklejania nic", ctrlEnterWPolu, plan, polecenie(Akcja::brak)},
        {"sam enter nic", klawisz("Enter"), plan, polecenie(Akcja::brak)},
        {"strzałka w dół", klawisz("ArrowDown"), plan, polecenie(Akcja::nastepny, "", true)},
        {"strzałka w górę", klawisz("ArrowUp", "BUTTON"), plan, polecenie(Akcja::poprzedni, "", true)},
        {"escape zwija", klawisz("Escape"), plan, polecenie(Akcja::zwin, "", true)},
        {"strzałka bez rozkazów nic", klawisz("ArrowDown"), pusty, polecenie(Akcja::brak)},
        {"strzałka w ustawieniach nic", klawisz("ArrowDown"), ustawienia, polecenie(Akcja::brak)},
        {"spacja przy dźwięku wycisza przed ruchami", klawisz(" "), gra, polecenie(Akcja::wycisz, "", true)},
        {"spacja bez dźwięku przewija", klawisz(" "), plan, polecenie(Akcja::brak)},
    };
    for (const auto& p : przypadki) {
        const Polecenie wynik = polecenieZdarzenia(p.z, p.k);
        EXPECT_EQ(nazwaAkcji(wynik.akcja), nazwaAkcji(p.oczekiwane.akcja)) << p.opis;
        EXPECT_EQ(wynik, p.oczekiwane) << p.opis;
    }
}

}  // namespace
}  // namespace tykacz
