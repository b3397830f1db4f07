// The plan's actions as transitions of the page state: row clicks, the
// details' buttons, selecting with shift, bulk changes, the quick edit of an
// arrival and the keyboard's moves.

#include "ui/akcje.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/pomocnik.h"
#include "silnik/stany.h"
#include "swiat/indeks.h"
#include "ui/formularz.h"
#include "ui/plan.h"
#include "ui/polecenia.h"
#include "ui/ustawienia.h"
#include "ui/wklejanie.h"

using namespace tykacz::ui;
using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz {
namespace {

using testy::lok;

// Ten orders a minute apart from 12:01, numbered as their send times go,
// each with a link of its own.
std::vector<Rozkaz> dziesiec() {
    std::vector<Rozkaz> r;
    for (int i = 1; i <= 10; ++i) {
        // The minute is padded by hand so that each text keeps the same shape: i = 3 gives
        // 12:03:00 and i = 10 gives 12:10:00. Order n sits at index n - 1, which is why the tests
        // below read rozkazy[2] for order 3.
        Rozkaz x = testy::punkt(i, "2026-09-07 12:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00");
        // The distinct link tells orders apart after a deletion or a new sort has changed their
        // numbers.
        x.url = "https://pl1.wojowia.pl/rozkaz?nr=" + std::to_string(i);
        r.push_back(x);
    }
    return r;
}

// Each row lays a selection and an anchor (the number clicked last) into a new state, clicks one
// number with or without shift, and compares the whole set, so numbers that should not have
// changed are checked too.
TEST(Zaznacz, ZakresZShiftemWKolejnosciPlanu) {
    struct P {
        const char* opis;
        std::set<int> przed;
        std::optional<int> kotwica;
        int nr;
        bool shift;
        std::vector<int> lista;  // shown numbers; empty: all ten
        std::set<int> po;
    };
    // With shift, the range between anchor and click is added to what is there: {1, 3} with anchor
    // 3 and a click on 7 gives 1 and 3 to 7. It goes by the shown list, so with 3, 5 and 7 shown
    // the same click adds no 4 or 6. An anchor that is not shown gives no range, and the set stays
    // as it was.
    const std::vector<P> przypadki = {
        {"bez shiftu przełącza", {2}, 2, 5, false, {}, {2, 5}},
        {"bez shiftu odznacza", {2, 5}, 2, 5, false, {}, {2}},
        {"shift bez kotwicy przełącza", {}, std::nullopt, 5, true, {}, {5}},
        {"3 do 7 zostawia inne", {1, 3}, 3, 7, true, {}, {1, 3, 4, 5, 6, 7}},
        {"zakres wstecz", {}, 7, 3, true, {}, {3, 4, 5, 6, 7}},
        {"zakres nigdy nie odznacza", {3, 5}, 3, 6, true, {}, {3, 4, 5, 6}},
        {"zakres tylko po pokazanych", {}, 3, 7, true, {3, 5, 7}, {3, 5, 7}},
        {"kotwica niepokazana: nic", {9}, 9, 4, true, {2, 4}, {9}},
    };
    // The state is built anew for each row, since both the selection and the anchor are changed by
    // the call.
    for (const auto& p : przypadki) {
        StanStrony stan;
        stan.rozkazy = dziesiec();
        std::vector<Rozkaz> lista;
        for (const auto& r : stan.rozkazy)
            if (p.lista.empty() || std::count(p.lista.begin(), p.lista.end(), *r.nr)) lista.push_back(r);
        // Shown in reverse: the range follows send times, not the list given.
        std::reverse(lista.begin(), lista.end());
        stan.zaznaczone = p.przed;
        stan.ostatnieZaznaczenie = p.kotwica;
        zaznacz(stan, p.nr, p.shift, lista);
        EXPECT_EQ(stan.zaznaczone, p.po) << p.opis;
        // The anchor moves to the clicked number in every row, also where the click deselected it
        // or selected nothing, so the next shift click counts from here.
        EXPECT_EQ(stan.ostatnieZaznaczenie, p.nr) << p.opis;
    }
}

TEST(Wiersz, KlikRozwijaZwijaIWyciszaDzwoniacy) {
    StanStrony stan;
    stan.rozkazy = dziesiec();
    // 12:00:30: order 1 (12:01) rings with a minute of lead time.
    const Chwila t = lok("2026-09-07 12:00:30");
    // Checked first because the silencing asserted below depends on it: if order 1 were not in
    // alarm at this moment, a click on its row would have nothing to silence.
    ASSERT_EQ(stanRozkazu(stan.rozkazy[0], t, opcjeCzasu(stan)), Stan::alarm);

    // An open quick edit is put in by hand, so that the assertion after the click shows that
    // clicking a row closes it.
    stan.edycja = EdycjaCzasu{1, "wejscie"};
    auto klik = kliknijWiersz(stan, 1, false, stan.rozkazy, t);
    EXPECT_EQ(stan.rozwiniety, Rozwiniecie(ZwinieteRecznie{})) << "the current order unfolded by itself folds";
    EXPECT_TRUE(klik.wycisz) << "the ringing row silences";
    EXPECT_FALSE(stan.edycja);

    // Order 4 goes at 12:04, three and a half minutes after t, so it is not ringing and its row
    // only unfolds. The second click on the same row folds it again.
    klik = kliknijWiersz(stan, 4, false, stan.rozkazy, t);
    EXPECT_EQ(stan.rozwiniety, Rozwiniecie(RozwinietyRecznie{4}));
    EXPECT_FALSE(klik.wycisz);
    kliknijWiersz(stan, 4, false, stan.rozkazy, t);
    EXPECT_EQ(stan.rozwiniety, Rozwiniecie(ZwinieteRecznie{}));

    // In selection mode the same click goes to the set of selected numbers instead. The folding
    // left by the previous step must survive it, and the list has to be redrawn to show the mark.
    stan.zaznaczanie = true;
    klik = kliknijWiersz(stan, 4, false, stan.rozkazy, t);
    EXPECT_EQ(stan.zaznaczone, std::set<int>{4});
    EXPECT_EQ(stan.rozwiniety, Rozwiniecie(ZwinieteRecznie{})) << "selection mode does not unfold";
    EXPECT_TRUE(klik.przerysuj.lista);
}

// One state is carried through all the steps, so their order matters: the undo needs the order
// done before it, and the deletion comes last because it renumbers the orders that rozkazy[2]
// stands for.
TEST(AkcjeRozkazu, PrzyciskiPanelu) {
    StanStrony stan;
    stan.rozkazy = dziesiec();
    stan.rozwiniety = RozwinietyRecznie{3};
    const Kontekst k{};
    // Done does three things at once: it asks for silence, marks the order, and gives up the
    // manual unfolding of 3, which would otherwise keep a finished order open.
    EXPECT_TRUE(obsluz(stan, Zrobione{3}, k).wycisz);
    EXPECT_TRUE(czyZrobiony(stan.rozkazy[2]));
    EXPECT_EQ(stan.rozwiniety, Rozwiniecie(RozwinietyAktualny{})) << "the next current order unfolds by itself";

    // A ring already recorded is written in by hand. Undoing must clear this record as well as the
    // status, or the order would count as having rung and stay quiet when its time comes.
    stan.rozkazy[2].zadzwonione = std::vector<std::string>{"przed"};
    obsluz(stan, Cofnij{3}, k);
    EXPECT_FALSE(czyZrobiony(stan.rozkazy[2]));
    // A missing list and an empty one both mean that nothing has rung yet, so value_or lets either
    // pass.
    EXPECT_TRUE(stan.rozkazy[2].zadzwonione.value_or(std::vector<std::string>{}).empty()) << "rings again at its time";

    // The same action sent twice sets the star and takes it off, and value_or(false) reads an
    // unset star as none.
    obsluz(stan, Priorytet{3}, k);
    EXPECT_TRUE(stan.rozkazy[2].priorytet.value_or(false));
    obsluz(stan, Priorytet{3}, k);
    EXPECT_FALSE(stan.rozkazy[2].priorytet.value_or(false));

    obsluz(stan, OtworzFormularz{3}, k);
    EXPECT_EQ(stan.formularz, 3);
    obsluz(stan, ZamknijFormularz{3}, k);
    EXPECT_EQ(stan.formularz, std::nullopt);

    // Order 5 is selected although order 3 is the one deleted. After the deletion, number 5
    // belongs to the former order 6, so a selection kept by number would point at the wrong order;
    // it is emptied instead.
    stan.zaznaczone = {5};
    obsluz(stan, UsunRozkaz{3}, k);
    // The size is asserted before indexing. The former order 4 then sits at index 2: its link
    // still ends in nr=4 while its number has become 3.
    ASSERT_EQ(stan.rozkazy.size(), 9u);
    EXPECT_EQ(stan.rozkazy[2].url, "https://pl1.wojowia.pl/rozkaz?nr=4");
    EXPECT_EQ(stan.rozkazy[2].nr, 3) << "numbered again";
    EXPECT_TRUE(stan.zaznaczone.empty());
}

// The steps build on each other: orders 2 and 4 are selected, changed and then marked done, and
// the later counts rely on those two being finished.
TEST(Hurtowe, ZmianyZaznaczonych) {
    StanStrony stan;
    stan.rozkazy = dziesiec();
    // The result is the error text when nothing is selected and nullopt when the bulk action may
    // go on.
    EXPECT_EQ(wymagajZaznaczenia(stan), BLAD_BEZ_ZAZNACZENIA);
    stan.zaznaczone = {2, 4};
    EXPECT_EQ(wymagajZaznaczenia(stan), std::nullopt);

    EXPECT_EQ(ustawTrybZaznaczonym(stan, "glosny"), "Sygnał ustawiony dla 2.");
    EXPECT_EQ(stan.rozkazy[1].trybAlarmu, TrybAlarmu::glosny);
    // Order 3 lies between the two selected ones and stays untouched, which shows that the change
    // goes by the set and not by a range.
    EXPECT_EQ(stan.rozkazy[2].trybAlarmu, std::nullopt);
    EXPECT_EQ(ustawTypZaznaczonym(stan, "burzak"), "Typ ustawiony dla 2.");
    EXPECT_EQ(stan.rozkazy[3].typ, "burzak");

    // The star starts on order 2 alone, a mixed selection. The first call stars both rather than
    // flipping each; from there, with both starred, the second call takes the star off both.
    stan.rozkazy[1].priorytet = true;
    przelaczPriorytetZaznaczonych(stan);
    EXPECT_TRUE(stan.rozkazy[1].priorytet.value_or(false) && stan.rozkazy[3].priorytet.value_or(false))
        << "one without the star: all starred";
    przelaczPriorytetZaznaczonych(stan);
    EXPECT_FALSE(stan.rozkazy[1].priorytet.value_or(false) || stan.rozkazy[3].priorytet.value_or(false));

    zrobioneZaznaczone(stan);
    EXPECT_TRUE(czyZrobiony(stan.rozkazy[1]) && czyZrobiony(stan.rozkazy[3]));
    EXPECT_TRUE(stan.zaznaczone.empty());

    // 12:03:30: orders 1 and 3 are late (2 is done), 4 rings.
    const Chwila t = lok("2026-09-07 12:03:30");
    // Orders 2 and 4 were marked done above, so of those sent before 12:03:30 just 1 and 3 are
    // counted. A second call at the same moment finds none left and answers with the other
    // message.
    auto po = zrobionePoCzasie(stan, t);
    EXPECT_EQ(po.ile, 2);
    EXPECT_EQ(po.komunikat, "Oznaczono jako zrobione: 2.");
    po = zrobionePoCzasie(stan, t);
    EXPECT_EQ(po.ile, 0);
    EXPECT_EQ(po.komunikat, "Nie ma rozkazów po czasie.");

    // Nothing was deleted before this, so the numbers 9 and 10 still name the last two of the ten
    // orders and eight remain.
    stan.zaznaczone = {9, 10};
    usunZaznaczone(stan);
    EXPECT_EQ(stan.rozkazy.size(), 8u);
    EXPECT_TRUE(stan.zaznaczone.empty());
}

// Polish has three plural forms here: 1 rozkaz, 2 rozkazy, 5 rozkazów. The case of 22 takes the
// form of 2, so the choice cannot rest on a plain limit such as "five and more".
TEST(Hurtowe, PytanieOUsuniecie) {
    EXPECT_EQ(pytanieUsunieciaZaznaczonych(1), "Usunąć 1 rozkaz z listy?\n\nWrócą po ponownym wgraniu rozpiski.");
    EXPECT_EQ(pytanieUsunieciaZaznaczonych(2), "Usunąć 2 rozkazy z listy?\n\nWrócą po ponownym wgraniu rozpiski.");
    EXPECT_EQ(pytanieUsunieciaZaznaczonych(5), "Usunąć 5 rozkazów z listy?\n\nWrócą po ponownym wgraniu rozpiski.");
    EXPECT_EQ(pytanieUsunieciaZaznaczonych(22), "Usunąć 22 rozkazy z listy?\n\nWrócą po ponownym wgraniu rozpiski.");
}

TEST(Hurtowe, ZaznaczWszystkiePokazane) {
    StanStrony stan;
    stan.rozkazy = dziesiec();
    // A copy of the first three orders stands for a filtered list, so order 9 below is selected
    // but not shown.
    const std::vector<Rozkaz> pokazane(stan.rozkazy.begin(), stan.rozkazy.begin() + 3);
    stan.zaznaczone = {2, 9};
    // The first call adds what is missing: {2, 9} becomes {1, 2, 3, 9}, and the hidden 9 stays.
    // The second finds all three shown orders selected and clears everything, 9 included.
    zaznaczWszystkie(stan, pokazane);
    EXPECT_EQ(stan.zaznaczone, (std::set<int>{1, 2, 3, 9}));
    zaznaczWszystkie(stan, pokazane);
    EXPECT_TRUE(stan.zaznaczone.empty()) << "all shown selected: the whole selection cleared";
}

// The quick edit takes an arrival but the order stores its send time, so the entered time is
// turned back by the flight. Each row checks this together with the new sorting and the unfolded
// row.
TEST(SzybkaEdycja, WejsciePrzezPolnoc) {
    // Sent at 23:50, arriving at 23:58 of 7 September.
    const auto rozkaz = [] {
        Rozkaz r = testy::punkt(1, "2026-09-07 23:50:00");
        r.url = "https://pl1.wojowia.pl/a";
        // Eight minutes is 480,000 ms. Arrival is the send time plus this value, and an entered
        // arrival must be reduced by it again.
        r.przelotMs = 8 * 60'000.0;
        return r;
    };
    struct P {
        const char* opis;
        std::string wpisane;
        std::optional<Chwila> wejscie;  // none: unreadable, nothing changes
    };
    // A time without a date is taken as the next such time from the old arrival of 23:58: 00:30
    // falls on 8 September, while 23:59:10 still fits on the 7th. A typed date is kept even though
    // it moves the arrival back.
    const std::vector<P> przypadki = {
        {"00:30 to następny dzień", "00:30", lok("2026-09-08 00:30:00")},
        {"23:59:10 ten sam dzień", "23:59:10", lok("2026-09-07 23:59:10")},
        {"wpisana data wygrywa", "06.09 00:30", lok("2026-09-06 00:30:00")},
        {"nieczytelne", "jutro", std::nullopt},
    };
    for (const auto& p : przypadki) {
        StanStrony stan;
        // The second order makes the numbers change. An arrival at 00:30 means sending at 00:22,
        // later than this one's 00:10, so the edited order moves from first to second place.
        Rozkaz pozniejszy = testy::punkt(2, "2026-09-08 00:10:00");
        pozniejszy.url = "https://pl1.wojowia.pl/b";
        stan.rozkazy = {rozkaz(), pozniejszy};
        stan.rozwiniety = RozwinietyRecznie{1};
        otworzSzybkaEdycje(stan, 1, "wejscie");
        const auto z = zatwierdzSzybkaEdycje(stan, p.wpisane);
        // The edit closes and the list is redrawn for unreadable text too; what differs is the
        // error and the unchanged send time.
        EXPECT_FALSE(stan.edycja) << p.opis;
        EXPECT_TRUE(z.przerysuj.lista) << p.opis;
        if (!p.wejscie) {
            EXPECT_FALSE(z.zmieniono) << p.opis;
            // With no error, value_or gives an empty text in which find returns npos, so the check
            // fails as an expectation instead of throwing.
            EXPECT_NE(z.blad.value_or("").find("Nie rozumiem tego czasu"), std::string::npos) << p.opis;
            EXPECT_EQ(stan.rozkazy[0].czasStrzalu, lok("2026-09-07 23:50:00")) << p.opis;
            continue;
        }
        EXPECT_TRUE(z.zmieniono) << p.opis;
        // The edited order is looked up by its link, because sorting may have moved it from index
        // 0 and given it another number.
        const auto it = std::find_if(stan.rozkazy.begin(), stan.rozkazy.end(),
                                     [](const Rozkaz& r) { return r.url == "https://pl1.wojowia.pl/a"; });
        // For 00:30 this expects 00:22 on 8 September, and for 23:59:10 it expects 23:51:10 on the
        // 7th.
        EXPECT_EQ(it->czasStrzalu, *p.wejscie - 8 * 60'000) << p.opis;
        // The unfolding follows the order's link, not its old number.
        EXPECT_EQ(stan.rozwiniety, Rozwiniecie(RozwinietyRecznie{*it->nr})) << p.opis;
    }
}

TEST(SzybkaEdycja, ZamkniecieIZaginionyRozkaz) {
    StanStrony stan;
    stan.rozkazy = dziesiec();
    // The form is open first, to show that the quick edit replaces it: the two are not open on an
    // order together.
    stan.formularz = 2;
    otworzSzybkaEdycje(stan, 2, "wejscie");
    EXPECT_EQ(stan.formularz, std::nullopt);
    EXPECT_TRUE(zamknijSzybkaEdycje(stan).panel);
    EXPECT_FALSE(stan.edycja);

    // Number 42 is not among the ten orders, as when an order disappears while its edit is open.
    // Confirming then changes nothing and gives no error, although the entered time is readable.
    stan.edycja = EdycjaCzasu{42, "wejscie"};
    const auto z = zatwierdzSzybkaEdycje(stan, "12:00");
    EXPECT_FALSE(z.zmieniono);
    EXPECT_FALSE(z.blad);
}

// What each action leaves the shell: a stale screen or an unsaved change is
// what a wrong answer here looks like.
TEST(AkcjaPlanu, SkutkiDlaPowloki) {
    // An hour before the first order nothing is late or ringing, so each row shows the effect of
    // its own action alone.
    const Chwila t = lok("2026-09-07 11:00:00");
    struct P {
        const char* opis;
        Polecenie p;
        bool zaznaczanie;
        std::set<int> zaznaczone;
        Odswiezenie odswiez;
        bool zapisz;
        bool blad;
    };
    // The last three columns are the expected answer: how much to redraw, whether to save, whether
    // an error is shown. Moving or opening something in the details needs the panel alone, a
    // changed order needs a full redraw and a save, and selecting redraws without saving, since
    // the expected save there is false.
    const P przypadki[] = {
        {"unfolding a row moves only the panel", KliknijWiersz{4}, false, {}, Odswiezenie::panel, false, false},
        {"selecting a row marks the list", KliknijWiersz{4}, true, {}, Odswiezenie::calosc, false, false},
        {"done in the details", Zrobione{4}, false, {}, Odswiezenie::calosc, true, false},
        {"opening the quick edit", OtworzSzybkaEdycje{4, "wejscie"}, false, {}, Odswiezenie::panel, false, false},
        {"a bulk change without a selection", PriorytetZaznaczonym{}, true, {}, Odswiezenie::nic, false, true},
        {"a bulk change", PriorytetZaznaczonym{}, true, {2, 3}, Odswiezenie::calosc, true, false},
        {"done after time with nothing late", ZrobionePoCzasie{}, false, {}, Odswiezenie::nic, false, false},
        {"the next order", Nastepny{}, false, {}, Odswiezenie::panel, false, false},
        {"loading is the shell's", Wczytaj{}, false, {}, Odswiezenie::nic, false, false},
    };
    for (const auto& c : przypadki) {
        StanStrony stan;
        stan.rozkazy = dziesiec();
        stan.zaznaczanie = c.zaznaczanie;
        stan.zaznaczone = c.zaznaczone;
        const Skutek s = obsluzPolecenie(stan, c.p, Kontekst{t});
        EXPECT_EQ(s.odswiez, c.odswiez) << c.opis;
        // Any kind of save counts here; the row states just whether something has to be written.
        EXPECT_EQ(s.zapis != Zapis::nic, c.zapisz) << c.opis;
        EXPECT_EQ(s.blad.has_value(), c.blad) << c.opis;
    }
}

// Whatever leaves the shown list leaves the selection: a bulk action must
// never reach an order the user cannot see.
TEST(AkcjaPlanu, ZaznaczenieTylkoWidocznych) {
    const Chwila t = lok("2026-09-07 12:02:30");  // 1 and 2 late
    struct P {
        const char* opis;
        Polecenie p;
        std::optional<std::string> filtr;
        std::set<int> po;
    };
    // The selection starts as {1, 2, 5}. Marking late orders done takes 1 and 2 off the plan,
    // leaving 5. Changing the type of all three to one the filter hides leaves none, while a star
    // hides nothing and so removes nothing.
    const P przypadki[] = {
        {"done after time", ZrobionePoCzasie{}, std::nullopt, {5}},
        {"done in the details", Zrobione{2}, std::nullopt, {1, 5}},
        {"retyped out of the filter", TypZaznaczonym{"fejk"}, "OFF", {}},
        {"a star keeps everything", PriorytetZaznaczonym{}, std::nullopt, {1, 2, 5}},
    };
    for (const auto& c : przypadki) {
        StanStrony stan;
        stan.rozkazy = dziesiec();
        // All orders get the type that one row filters by, so the filter hides nothing until the
        // action itself changes a type.
        for (auto& r : stan.rozkazy) r.typ = "OFF";
        stan.zaznaczanie = true;
        stan.zaznaczone = {1, 2, 5};
        stan.filtrTypu = c.filtr;
        obsluzPolecenie(stan, c.p, Kontekst{t});
        EXPECT_EQ(stan.zaznaczone, c.po) << c.opis;
    }

    // A tab shows its own orders only; the selection follows.
    StanStrony stan;
    stan.rozkazy = dziesiec();
    // Order 3 is made done directly, so the tab of finished orders has exactly one entry.
    // Switching there drops 2, which stays on the plan, and keeps 3.
    stan.rozkazy[2].status = Status::zrobiony;
    stan.zaznaczone = {2, 3};
    obsluzPolecenie(stan, WybierzZakladke{Zakladka::zrealizowane}, Kontekst{t});
    EXPECT_EQ(stan.zaznaczone, std::set<int>{3});
    // The finished tab is still the chosen one. Undoing moves order 3 off it, so the last selected
    // number goes as well.
    obsluzPolecenie(stan, Cofnij{3}, Kontekst{t});
    EXPECT_TRUE(stan.zaznaczone.empty()) << "undone: back on the plan tab";
}

// A question is returned as text and nullopt means the action may run at once. The checks go from
// an empty plan to ten orders and then to a selection, as the same action can answer differently
// in each.
TEST(AkcjaPlanu, PytaniaPrzedWykonaniem) {
    StanStrony stan;
    EXPECT_EQ(pytanie(stan, Wczytaj{}, Kontekst{}), std::nullopt) << "nothing to replace";
    EXPECT_EQ(pytanie(stan, ZacznijOdZera{}, Kontekst{}), std::nullopt);
    stan.rozkazy = dziesiec();
    // The constant is turned into a std::string so that it can be compared with the optional text
    // returned.
    EXPECT_EQ(pytanie(stan, UsunRozkaz{3}, Kontekst{}), std::string(PYTANIE_USUN_ROZKAZ));
    EXPECT_EQ(pytanie(stan, Zrobione{3}, Kontekst{}), std::nullopt);
    // Replacing is asked by the shell, once the text reads as a schedule.
    EXPECT_EQ(pytanie(stan, Wczytaj{}, Kontekst{}), std::nullopt);
    EXPECT_EQ(pytanie(stan, Dolacz{}, Kontekst{}), std::nullopt);
    EXPECT_EQ(pytanie(stan, ZacznijOdZera{}, Kontekst{}), std::string(PYTANIE_OD_ZERA));

    // Without a selection the error comes instead of a question about nothing.
    EXPECT_EQ(pytanie(stan, UsunZaznaczone{}, Kontekst{}), std::nullopt);
    stan.zaznaczone = {1, 2};
    // The count in the question comes from the selection, here two orders, and not from the ten in
    // the plan.
    EXPECT_EQ(pytanie(stan, UsunZaznaczone{}, Kontekst{}), pytanieUsunieciaZaznaczonych(2));
}

TEST(Klawiatura, RuchyPoPlanie) {
    StanStrony stan;
    stan.rozkazy = dziesiec();
    const Chwila t = lok("2026-09-07 11:00:00");
    // With everything folded by hand there is no row to move from, so a step down lands on the
    // first order instead of the second.
    stan.rozwiniety = ZwinieteRecznie{};
    EXPECT_EQ(rozwinSasiedni(stan, stan.rozkazy, t, 1), 1) << "nothing unfolded: the first";
    // By itself the current order (1) is unfolded: down goes to 2.
    stan.rozwiniety = RozwinietyAktualny{};
    // The form of order 1 is open, to show that moving to another row closes it rather than
    // leaving it open on an order no longer unfolded.
    stan.formularz = 1;
    EXPECT_EQ(rozwinSasiedni(stan, stan.rozkazy, t, 1), 2);
    EXPECT_EQ(stan.formularz, std::nullopt);
    // The move stops at the last order and does not wrap round to 1. With no orders shown there is
    // nothing to unfold and the answer is nullopt.
    stan.rozwiniety = RozwinietyRecznie{10};
    EXPECT_EQ(rozwinSasiedni(stan, stan.rozkazy, t, 1), 10) << "stays at the end";
    EXPECT_EQ(rozwinSasiedni(stan, {}, t, 1), std::nullopt);
    zwinWszystko(stan);
    EXPECT_EQ(stan.rozwiniety, Rozwiniecie(ZwinieteRecznie{}));
}

// The browser's and the host's answers: each writes its part of the state
// and asks for the redraw the page did before they became actions.
TEST(Odpowiedzi, ZmieniajaStanIProszaOOdswiezenie) {
    // The row for the measured clock captures this value by reference and compares the whole of
    // it, so it has to outlive the table below.
    const ZegarGry zegar{swiat::OcenaZegara{1500, 40, 3}, 9000};
    // Each row may prepare the state (przed), check it afterwards (po), or leave either function
    // empty. The defaulted messages let rows that expect none leave them out.
    struct P {
        const char* opis;
        Polecenie polecenie;
        std::function<void(StanStrony&)> przed;
        std::function<bool(const StanStrony&)> po;
        Odswiezenie odswiez;
        std::optional<std::string_view> ok{};
        std::optional<std::string_view> blad{};
    };
    // Several rows start from an earlier answer, because what a missing or failed answer does to
    // it differs: no answer about standby erases the old one, an autostart error keeps the
    // player's choice, and a missing index keeps the old index while noting the world as having no
    // data.
    const std::vector<P> przypadki{
        {"zegar zmierzony", ZmierzonoZegar{zegar}, {}, [&](const StanStrony& s) { return s.zegarGry == zegar; },
         Odswiezenie::sam},
        {"czuwanie odpowiedziało", ZgloszonoCzuwanie{OdpowiedzCzuwania{true, std::nullopt}, Czuwanie{5, 0, 0, "", {}}}, {},
         [](const StanStrony& s) {
             return s.czuwanieHosta == OdpowiedzCzuwania{true, std::nullopt} && s.czuwanieZgloszone.alarm == 5;
         },
         Odswiezenie::czuwanie},
        {"czuwanie bez odpowiedzi kasuje poprzednią", ZgloszonoCzuwanie{},
         [](StanStrony& s) { s.czuwanieHosta = OdpowiedzCzuwania{true, std::nullopt}; },
         [](const StanStrony& s) { return !s.czuwanieHosta; }, Odswiezenie::czuwanie},
        {"autostart włączony", ZgloszonoAutostart{std::nullopt, true},
         [](StanStrony& s) { s.bladAutostartu = "stary"; },
         [](const StanStrony& s) { return s.poZalogowaniu && !s.bladAutostartu; }, Odswiezenie::czuwanie},
        {"autostart z błędem zostawia wybór gracza", ZgloszonoAutostart{"odmowa", false},
         [](StanStrony& s) { s.poZalogowaniu = true; },
         [](const StanStrony& s) { return s.poZalogowaniu && s.bladAutostartu == "odmowa"; },
         Odswiezenie::czuwanie},
        {"autostart bez odpowiedzi zostawia wybór", ZgloszonoAutostart{},
         [](StanStrony& s) { s.poZalogowaniu = true; },
         [](const StanStrony& s) { return s.poZalogowaniu && !s.bladAutostartu; }, Odswiezenie::czuwanie},
        {"wybudzenie", Wybudzono{5000, 60'000}, {},
         [](const StanStrony& s) { return s.wybudzenie == std::pair<Chwila, Chwila>{5000, 60'000}; },
         Odswiezenie::calosc},
        {"schowek przyjął", SkopiowanoKanal{true}, {}, {}, Odswiezenie::nic, SKOPIOWANO},
        {"schowek odmówił", SkopiowanoKanal{false}, {}, {}, Odswiezenie::nic, std::nullopt, BLAD_SCHOWKA},
        {"push próbny doszedł", WyslanoTestowy{true}, {}, {}, Odswiezenie::nic, WYSLANO_TESTOWY},
        {"push próbny nie doszedł", WyslanoTestowy{false}, {}, {}, Odswiezenie::nic, std::nullopt,
         BLAD_PUSH_TESTOWEGO},
        {"indeks nadszedł", NadszedlIndeks{"pl231", std::make_shared<swiat::Indeks>(swiat::zbudujIndeks())},
         [](StanStrony& s) { s.swiatyBezDanych.insert("pl231"); },
         [](const StanStrony& s) { return s.indeksy.contains("pl231") && s.swiatyBezDanych.empty(); },
         Odswiezenie::nic},
        {"indeksu brak: świat bez danych, stary indeks zostaje", NadszedlIndeks{"pl231", nullptr},
         [](StanStrony& s) { s.indeksy.emplace("pl231", swiat::zbudujIndeks()); },
         [](const StanStrony& s) { return s.indeksy.contains("pl231") && s.swiatyBezDanych.contains("pl231"); },
         Odswiezenie::nic},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        StanStrony stan;
        // Calling an empty std::function throws, so rows without a preparation or a check are
        // skipped here and below.
        if (p.przed) p.przed(stan);
        const Skutek s = obsluzPolecenie(stan, p.polecenie, Kontekst{});
        if (p.po) {
            EXPECT_TRUE(p.po(stan));
        }
        EXPECT_EQ(s.odswiez, p.odswiez);
        // The expected text is a string_view and the answer holds a std::string, so it is
        // converted explicitly; an absent message must stay absent and not become an empty text.
        EXPECT_EQ(s.ok, p.ok ? std::optional<std::string>(*p.ok) : std::nullopt);
        EXPECT_EQ(s.blad, p.blad ? std::optional<std::string>(*p.blad) : std::nullopt);
        // Only a refused copy leaves the channel selected to copy by hand.
        EXPECT_EQ(s.zaznaczPole.has_value(), p.blad == BLAD_SCHOWKA);
    }
}

}  // namespace
}  // namespace tykacz
