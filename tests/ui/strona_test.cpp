// The page controller's start in a document made from the page's own markup.

#include "ui/strona.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "silnik/store.h"
#include "tests/ui/pomocnik.h"
#include "ui/formularz.h"
#include "ui/rytm.h"
#include "ui/szczegoly.h"

using namespace tykacz::silnik;
using namespace tykacz::ui;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using namespace testy;

// One saved session and what the page has to show for it. `zapisana` without a value puts nothing
// into the store, while `odczytZawodzi` makes the read itself fail, and both must end in the same
// defaults. The later fields hold what is shown, not what was stored: a stored zoom of 900 is
// expected here as the style "zoom: 2".
struct PrzypadekSesji {
    const char* opis;
    bool odczytZawodzi;
    std::optional<std::string> zapisana;
    std::string motyw;
    std::string zoom;  // the root's style
    std::string nick;
    std::string wyprzedzenie;
    bool grupowanie;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as the struct. Without it a failed case would be printed as raw bytes instead of by
// its name.
void PrintTo(const PrzypadekSesji& p, std::ostream* os) { *os << p.opis; }

class StartStrony : public ::testing::TestWithParam<PrzypadekSesji> {};

// No row carries a schedule that parses, so all of them must open on the empty plan with the paste
// form shown. The add and cancel buttons stay hidden, as there is no plan to add to or to go back
// to, and the load button carries its plain wording.
TEST_P(StartStrony, PokazujePustyPlanZPolemWklejaniaIUstawieniamiSesji) {
    const auto& p = GetParam();
    auto s = dokumentStrony();
    ASSERT_TRUE(s.maElement("lista")) << "markup not found";
    // The read failure, the host and the stored session are all set before the page starts,
    // because the start is when the session is read and the first host call is made.
    s.odczytZawodzi = p.odczytZawodzi;
    s.host = true;
    if (p.zapisana) s.magazyn[std::string(KLUCZ_SESJI)] = *p.zapisana;

    // The page works through `s`, so it is declared after it and therefore destroyed before it.
    // Keep this order in new tests.
    const auto strona = uruchom(s);

    EXPECT_FALSE(s.ukryty("wklejanie"));
    EXPECT_FALSE(s.ukryty("wejscie"));
    EXPECT_TRUE(s.ukryty("dodaj"));
    EXPECT_TRUE(s.ukryty("anuluj-wklejanie"));
    EXPECT_EQ(s.el("wczytaj").tekst, "Wczytaj");
    EXPECT_EQ(s.atrybut("wczytaj", "class"), "akcja akcja--glowna");
    for (const char* id : {"plan", "ustawienia", "pasek-zaznaczania", "pasek-gorny", "komunikat"})
        EXPECT_TRUE(s.ukryty(id)) << id;
    for (const char* id : {"przycisk-dodaj", "przycisk-zaznacz", "przycisk-ustawienia"})
        EXPECT_EQ(s.atrybut(id, "aria-pressed"), "false") << id;
    EXPECT_EQ(s.el("lista").html, "<li class=\"pusto\">Nic tu nie ma.</li>");

    EXPECT_EQ(s.korzen["data-motyw"], p.motyw);
    EXPECT_EQ(s.el("motyw").wartosc, p.motyw);
    EXPECT_EQ(s.korzen["style"], p.zoom);
    EXPECT_EQ(s.el("nick").wartosc, p.nick);
    EXPECT_EQ(s.el("wyprzedzenie").wartosc, p.wyprzedzenie);
    // One expected value serves both boxes because each row gives them the same outcome: the
    // string "true" and the number 1 in "zle_typy" both count as off, and "pelna" sets both to a
    // real true.
    EXPECT_EQ(s.el("grupowanie").zaznaczony, p.grupowanie);
    EXPECT_EQ(s.el("zegar-gry").zaznaczony, p.grupowanie);  // both stored true only, absent in older sessions

    ASSERT_EQ(s.wywolaniaHosta.size(), 1u);
    EXPECT_EQ(s.wywolaniaHosta[0].first, "ustaw_tooltip");
    EXPECT_EQ(s.wywolaniaHosta[0].second, (nlohmann::json{{"tekst", "Wojowia Alarm — brak rozkazów"}}));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(s.nieznaneId.empty()) << "first unknown id: " << s.nieznaneId.front();
}

// Each setting falls back on its own. A lead time of 150000 ms shows as 02:30, while a negative
// one or a string gives the default 01:00. Zoom is a percentage, 125 becoming 1.25, and 900 is cut
// to 2 instead of being dropped. In the last row the schedule text no longer parses, yet the theme
// and the lead time next to it are kept. The case names become test names, so they must be unique
// and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sesje, StartStrony,
    ::testing::Values(
        PrzypadekSesji{"brak", false, std::nullopt, "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"odczyt_zawodzi", true, R"({"motyw":"jasny"})", "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"nie_json", false, "{\"motyw\":", "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"tablica", false, "[1,2]", "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"zle_typy", false,
                       R"({"motyw":5,"zoom":"duzy","grupowanie":"true","nick":7,"wyprzedzenieMs":"2","zegarGry":1})",
                       "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"ujemne_wyprzedzenie", false, R"({"tekst":"","wyprzedzenieMs":-100000})", "ciemny", "", "",
                       "01:00", false},
        PrzypadekSesji{"nieznany_motyw_i_zoom_poza_zakresem", false, R"({"tekst":"","motyw":"rozowy","zoom":900})",
                       "ciemny", "zoom: 2", "", "01:00", false},
        PrzypadekSesji{"pelna", false,
                       R"({"tekst":"","motyw":"jasny","zoom":125,"grupowanie":true,"nick":"Ala","wyprzedzenieMs":150000,"zegarGry":true})",
                       "jasny", "zoom: 1.25", "Ala", "02:30", true},
        PrzypadekSesji{"tekst_ktory_juz_nie_parsuje", false,
                       R"({"tekst":"dzień dobry","motyw":"jasny","wyprzedzenieMs":120000})", "jasny", "", "",
                       "02:00", false}),
    [](const auto& info) { return std::string(info.param.opis); });

// The list element is taken out before the start, so the page finds markup it cannot work with. It
// must then leave no trace at all: no listener, no timer and no change to the document.
TEST(StronaBezListy, NiczegoNiePodpina) {
    auto s = dokumentStrony();
    s.elementy.erase("lista");
    const auto strona = uruchom(s);
    EXPECT_TRUE(s.rodzajeZdarzen.empty());
    EXPECT_TRUE(s.timery.empty());
    EXPECT_EQ(s.zmianyDokumentu, 0);
}

// With no orders the loop still keeps a timer, but its tick must cost nothing: the same count of
// document changes and no host call beyond the tooltip set at the start.
TEST(PetlaStrony, BezRozkazowTykniecieNiczegoNieRusza) {
    auto s = dokumentStrony();
    s.host = true;
    const auto strona = uruchom(s);
    // The number of the most recently armed delayed timer. Zero stands for none, which is why it
    // is ruled out before the timer is looked up.
    const int petla = s.ostatniOpozniony();
    ASSERT_NE(petla, 0);
    // A whole second plus the margin. The margin puts the tick just past the second's boundary, so
    // that a timer firing a hair early does not land in the second already shown.
    EXPECT_EQ(s.timery.at(petla).ms, 1000 + ZAPAS_TIKU);
    const int przed = s.zmianyDokumentu;
    s.zegar += 4000;
    s.uruchomTimer(petla);
    EXPECT_EQ(s.zmianyDokumentu, przed);
    EXPECT_EQ(s.wywolaniaHosta.size(), 1u);
}

// The loop's timer lands just after each whole second and at an alarm's
// instant between two; the host's tick in a second already worked does
// nothing more.
TEST(PetlaStrony, TykaPoPelnejSekundzieIWChwiliAlarmu) {
    auto s = dokumentStrony();
    s.host = true;
    s.zegarAudio = 0.0;
    // With a lead time of a full minute the fake rings at 22:40:03, so the clock starts at
    // 22:40:01.250. The session below sets a lead of 59556 ms, which is 444 ms less than a minute
    // and moves the alarm to 22:40:03.444. That puts it between two whole seconds, which is the
    // case under test.
    s.zegar = ALARM_FEJKA - 2000 + 250;
    // The fake rings at 22:40:03.444.
    const auto strona = uruchomZSesja(s, {{"tekst", przyklad("tabela.txt")}, {"wyprzedzenieMs", 59'556}});
    // Checks the delay the page asked for and then fires that timer, which also moves the clock on
    // by the delay. The timer is looked up anew on each call, because the page arms a fresh one
    // after each tick. A failed ASSERT leaves only this lambda, not the whole test.
    const auto tyknijTimerem = [&](int ms) {
        const int petla = s.ostatniOpozniony();
        ASSERT_NE(petla, 0);
        EXPECT_EQ(s.timery.at(petla).ms, ms) << s.zegar;
        s.uruchomTimer(petla);
    };
    tyknijTimerem(754);  // to 22:40:02.004
    // The fake is sent at 22:41:03 and the clock shows 22:40:02.004, so 60.996 seconds remain. The
    // counter rounds up to 61 seconds.
    EXPECT_EQ(s.liczniki()[0].tekst, "1:01");
    // This brings the clock to 22:40:03.004, still 440 ms short of the alarm. The next delay is
    // therefore 440 and not another 1000, and the 560 after it leads back to the usual place,
    // 22:40:04.004.
    tyknijTimerem(1000);
    EXPECT_TRUE(s.tony.empty());
    tyknijTimerem(440);  // to the alarm
    EXPECT_EQ(s.tony.size(), 4u);
    tyknijTimerem(560);
    // The clock stands at 22:40:04.004 and the page's own timer has already done this second. The
    // host's tick in the same second must add neither a host call nor a write.
    const auto hostPrzed = s.wywolaniaHosta.size();
    const auto zapisyPrzed = s.zapisy.size();
    s.sluchaczeHosta.at("tik")(nullptr);
    EXPECT_EQ(s.wywolaniaHosta.size(), hostPrzed);
    EXPECT_EQ(s.zapisy.size(), zapisyPrzed);
    // The host's tick in a new second does the second's work, and the
    // page's timer is armed again from it.
    s.zegar += 1000;
    // The clock is now at 22:40:05.004, a second nobody has worked yet. The tone count stays at
    // four because an alarm that has rung does not ring again on a later tick.
    s.sluchaczeHosta.at("tik")(nullptr);
    EXPECT_GT(s.zapisy.size(), zapisyPrzed);
    EXPECT_EQ(s.timery.at(s.ostatniOpozniony()).ms, 1000);
    EXPECT_EQ(s.tony.size(), 4u);
}

// The settings button swaps the paste form for the settings and turns into the way back, its text
// and aria-pressed changing with the view. Escape leads back too, and the paste form returns
// because the plan is still empty.
TEST(WidokiStrony, UstawieniaIPowrot) {
    auto s = dokumentStrony();
    const auto strona = uruchom(s);

    s.zdarzenie("click", "przycisk-ustawienia");
    EXPECT_FALSE(s.ukryty("ustawienia"));
    EXPECT_TRUE(s.ukryty("wklejanie"));
    EXPECT_EQ(s.el("przycisk-ustawienia").tekst, "← Plan");
    EXPECT_EQ(s.atrybut("przycisk-ustawienia", "aria-pressed"), "true");

    s.zdarzenie("change", "motyw", "jasny");
    EXPECT_EQ(s.korzen["data-motyw"], "jasny");

    // The returned flag shows that the page handled the key itself and asks for the default action
    // to be suppressed.
    EXPECT_TRUE(s.zdarzenie("keydown", "", "", "Escape").zablokujDomyslne);
    EXPECT_TRUE(s.ukryty("ustawienia"));
    EXPECT_FALSE(s.ukryty("wklejanie"));
    EXPECT_EQ(s.el("przycisk-ustawienia").tekst, "⚙ Ustawienia");
    EXPECT_TRUE(s.nieznaneId.empty());
}

// A confirmation goes away by itself after some time, while an error stays until it is dismissed.
// The two share one element and differ by the class komunikat--ok.
TEST(KomunikatyStrony, PotwierdzenieZnikaBladZostaje) {
    auto s = dokumentStrony();
    const auto strona = uruchom(s);

    strona->pokazOk("Dodano 3.");
    EXPECT_FALSE(s.ukryty("komunikat"));
    EXPECT_EQ(s.atrybut("komunikat", "class"), "komunikat komunikat--ok");
    s.uplywCzasu();
    EXPECT_TRUE(s.ukryty("komunikat"));

    // The confirmation starts its hiding delay and the error then replaces its text. When the time
    // runs out, the delay left over from the confirmation must not hide the error.
    strona->pokazOk("Dodano 3.");
    strona->pokazBlad("Nie rozpoznano rozpiski.");
    s.uplywCzasu();
    EXPECT_FALSE(s.ukryty("komunikat"));
    EXPECT_EQ(s.el("komunikat").tekst, "Nie rozpoznano rozpiski.");
    EXPECT_EQ(s.atrybut("komunikat", "class"), "komunikat");
}

// --- loading, the loop and restarts ------------------------------------------

std::size_t ileRazy(const std::string& tekst, const std::string& wzor) {
    std::size_t n = 0;
    // The search resumes one character after the last hit, so overlapping matches count as well:
    // "aa" is found twice in "aaa".
    for (auto p = tekst.find(wzor); p != std::string::npos; p = tekst.find(wzor, p + 1)) ++n;
    return n;
}

// A page inside the host at PRZED_FEJKIEM with the table sample loaded.
class ZTabelaWHoscie : public ::testing::Test {
protected:
    // The host flag and the clock have to be in place before the page starts. This function is the
    // initializer of `s`, which runs before SetUp() creates the page.
    static AtrapaSrodowiska wHoscie() {
        auto s = dokumentStrony();
        s.host = true;
        s.zegar = PRZED_FEJKIEM;
        return s;
    }
    // The schedule goes in through the paste form and its button, the way a user would do it, so
    // the tests of this fixture start from a plan that has already been saved.
    void SetUp() override {
        strona = uruchom(s);
        wklej(s, przyklad("tabela.txt"), "wczytaj");
    }

    // Declared before `strona` so that the page is destroyed first, while the environment it works
    // through still exists.
    AtrapaSrodowiska s = wHoscie();
    std::unique_ptr<Strona> strona;
};

// Follows one load through all its effects: the orders in the state, the change from paste form to
// plan, the tab counters, the list's markup, the counter of the nearest order, the saved session
// and progress, and the tray text.
TEST_F(ZTabelaWHoscie, WczytanieRozpiski_WklejonaTabelaDajePlanZLicznikiemIZapisemSesji) {

    ASSERT_EQ(strona->stan().rozkazy.size(), 4u);
    EXPECT_TRUE(s.ukryty("wklejanie"));
    EXPECT_FALSE(s.ukryty("plan"));
    EXPECT_EQ(s.el("wczytaj").tekst, "Zastąp wszystkie");
    EXPECT_EQ(s.el("licznik-plan").tekst, "4");
    EXPECT_EQ(s.el("licznik-zrealizowane").tekst, "0");
    const std::string& lista = s.el("lista").html;
    EXPECT_EQ(ileRazy(lista, "class=\"wiersz "), 4u);
    EXPECT_EQ(ileRazy(lista, "class=\"dzien\""), 2u);  // 15 and 16 December
    EXPECT_NE(s.el("filtry").html.find("data-typ=\"fejk\""), std::string::npos);
    // The fake is 3:03 away: a light counter, written in place.
    ASSERT_EQ(s.liczniki().size(), 1u);
    EXPECT_EQ(s.liczniki()[0].tekst, "3:03");

    const auto sesja = nlohmann::json::parse(s.magazyn.at("rozpiska:sesja"));
    EXPECT_EQ(sesja["tekst"], przyklad("tabela.txt"));
    // The exact number of fields in a saved session. A setting added to the session or dropped
    // from it breaks this line, so it has to change together with the saved format.
    EXPECT_EQ(sesja.size(), 10u);
    EXPECT_EQ(sesja["zegarGry"], false);
    EXPECT_EQ(sesja["nieUsypiaj"], true);
    EXPECT_EQ(sesja["poZalogowaniu"], false);
    EXPECT_EQ(sesja["push"], (nlohmann::json{{"wlaczony", false}, {"kanal", nullptr}, {"serwer", "https://ntfy.sh"}}));
    // Progress is stored apart from the session, under the same prefix followed by the schedule's
    // own key. That key exists only once a schedule is loaded, hence the check before it is
    // dereferenced.
    ASSERT_TRUE(strona->stan().klucz);
    EXPECT_TRUE(s.magazyn.count("rozpiska:" + *strona->stan().klucz));
    EXPECT_EQ(s.wywolaniaHosta.back().first, "ustaw_tooltip");
    EXPECT_TRUE(s.nieznaneId.empty()) << s.nieznaneId.front();
}

// Passing time rewrites the counters in place, 3:03 becoming 2:33 after 30 seconds, and leaves the
// list's markup alone. The markup is written again only when a row changes its state.
TEST_F(ZTabelaWHoscie, PetlaStrony_UplywCzasuPiszeLicznikiBezPrzerysowaniaListy) {
    const int html = s.zapisyHtml;
    const auto hostPrzed = s.wywolaniaHosta.size();

    s.zegar += 30'000;
    strona->tik();
    EXPECT_EQ(s.zapisyHtml, html);
    EXPECT_EQ(s.liczniki()[0].tekst, "2:33");
    strona->tik();  // the same second again: nothing to write
    EXPECT_EQ(s.wywolaniaHosta.size(), hostPrzed + 1);  // the tray text changed once

    // Inside the lead time the row starts ringing: its markup changes.
    s.zegar = PRZED_FEJKIEM + 2 * 60'000 + 10'000;
    // Of the 183 seconds to the fake 130 have passed and 53 remain, which is less than the default
    // lead of one minute, so the row has to be ringing.
    strona->tik();
    EXPECT_GT(s.zapisyHtml, html);
    EXPECT_NE(s.el("lista").html.find("wiersz--alarm"), std::string::npos);
}

// The loop's full refresh repeats every text, attribute and control of the
// page; a quiet minute must cost no crossing into the document but the
// counters, so what did not change is not written again.
TEST_F(ZTabelaWHoscie, PetlaStrony_PelneOdswiezenieBezZmianNiczegoNiePisze) {
    // One tick before the log is cleared lets the page finish whatever the load left to do, so the
    // loop below measures quiet seconds only.
    strona->tik();

    // Two minutes of seconds hold at least one full refresh; until the fake
    // starts ringing at 22:40:03 nothing but the counters changes.
    s.zapisy.clear();
    s.odczytyFokusu = 0;
    for (int i = 0; i < 2 * PELNE_ODSWIEZENIE_CO; ++i) {
        s.zegar += 1000;
        strona->tik();
    }
    // Guards the loop below: with an empty log it would check nothing and still pass. The counters
    // must have been written during those seconds.
    ASSERT_FALSE(s.zapisy.empty());
    // rfind with position 0 can match only at the very start, so this tests for a prefix without
    // scanning the rest of the entry. Asking for the focus is a crossing into the document as
    // well, which is why those reads are counted too.
    for (const auto& z : s.zapisy) EXPECT_EQ(z.rfind("licznik ", 0), 0u) << z;
    EXPECT_EQ(s.odczytyFokusu, 0);

    // A whole refresh again at the same instant: nothing at all.
    s.zapisy.clear();
    strona->odswiezWidok();
    EXPECT_TRUE(s.zapisy.empty()) << s.zapisy.front();

    // What the user typed into the lead time and left gives way to the
    // stored lead time at the next refresh, though that did not change.
    s.elementy.at("wyprzedzenie").wartosc = "7";
    // A real keystroke raises this event too. Setting the value on the element alone goes past the
    // page and leaves it without notice that the field no longer shows what it last wrote.
    s.zdarzenie("input", "wyprzedzenie");
    strona->odswiezWidok();
    EXPECT_EQ(s.el("wyprzedzenie").wartosc, "01:00");
}

// A paste that must be refused: the button used, the pasted text and the message expected. The
// refusal has to leave the orders, the key and the saved session exactly as they were.
struct PrzypadekZlegoWklejenia {
    const char* opis;
    const char* przycisk;
    const char* tekst;  // empty: the loaded schedule again
    const char* blad;
};

class ZleWklejenie : public ::testing::TestWithParam<PrzypadekZlegoWklejenia> {};

TEST_P(ZleWklejenie, NiczegoNieZmieniaIPokazujeBlad) {
    const auto& p = GetParam();
    StronaTestowa t;
    // The binding names the two data members of StronaTestowa by position. A third member there,
    // or a different order, would break this line and the others like it.
    auto& [s, strona] = t;
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    const auto sesja = s.magazyn.at("rozpiska:sesja");
    const auto klucz = strona->stan().klucz;
    // Loading hid the paste form, so it is opened again first. Otherwise the later check that the
    // form stays open after a refusal would have nothing to hold on to.
    s.zdarzenie("click", "przycisk-dodaj");

    // The test is on the first character: an empty string picks the sample that is already loaded,
    // any other text is pasted as it is.
    wklej(s, *p.tekst ? std::string(p.tekst) : przyklad("tabela.txt"), p.przycisk);
    EXPECT_EQ(strona->stan().rozkazy.size(), 4u);
    EXPECT_EQ(strona->stan().klucz, klucz);
    EXPECT_EQ(s.magazyn.at("rozpiska:sesja"), sesja);
    EXPECT_FALSE(s.ukryty("wklejanie"));
    EXPECT_FALSE(s.ukryty("komunikat"));
    EXPECT_EQ(s.el("komunikat").tekst, p.blad);
    EXPECT_EQ(s.atrybut("komunikat", "class"), "komunikat");
}

// The last row adds a schedule whose orders are all in the plan already, which counts as an error
// and not as an addition of zero. The field is a plain C string, so the constants' text has to end
// in a null character for data() to work here.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, ZleWklejenie,
    ::testing::Values(PrzypadekZlegoWklejenia{"zastap_smieci", "wczytaj", "dzień dobry", BLAD_ROZPISKI.data()},
                      PrzypadekZlegoWklejenia{"dodaj_smieci", "dodaj", "dzień dobry", BLAD_ROZPISKI.data()},
                      PrzypadekZlegoWklejenia{"dodaj_to_samo", "dodaj", "", BLAD_WSZYSTKIE_OBECNE.data()}),
    [](const auto& info) { return std::string(info.param.opis); });

// Each round pastes rubbish again to bring the message back, then closes it in one of the two
// ways. The close button must disappear together with the message, and the four orders loaded
// before stay untouched.
TEST(Komunikat, BladZamykaKrzyzykAlboEscape) {
    StronaTestowa t(true);
    auto& s = t.s;
    for (const bool krzyzyk : {true, false}) {
        wklej(s, "dzień dobry", "wczytaj");
        ASSERT_FALSE(s.ukryty("komunikat"));
        EXPECT_FALSE(s.ukryty("komunikat-zamknij"));
        if (krzyzyk)
            s.zdarzenie("click", "komunikat-zamknij");
        else
            EXPECT_TRUE(s.zdarzenie("keydown", "", "", "Escape").zablokujDomyslne);
        EXPECT_TRUE(s.ukryty("komunikat")) << krzyzyk;
        EXPECT_TRUE(s.ukryty("komunikat-zamknij"));
    }
    EXPECT_EQ(t.stan().rozkazy.size(), 4u);
}

// Covers when the page asks before replacing a plan: not on the first load and not for text that
// is no schedule, but once for a real replacement. A refusal keeps the two orders, and consent
// brings in the four.
TEST(WczytanieRozpiski, ZastapienieOdrzuconeNiczegoNieRobi) {
    StronaTestowa t;
    auto& [s, strona] = t;
    wklej(s, dwaPierwsze(), "wczytaj");
    EXPECT_TRUE(s.pytania.empty());  // nothing to lose on the first load
    s.zgoda = false;
    // What is no schedule is refused before any question.
    wklej(s, "dzień dobry", "wczytaj");
    EXPECT_TRUE(s.pytania.empty());
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    EXPECT_EQ(strona->stan().rozkazy.size(), 2u);
    // One question after two attempts shows that the text is parsed before the user is asked,
    // since the rubbish pasted first raised none.
    ASSERT_EQ(s.pytania.size(), 1u);
    EXPECT_EQ(s.pytania[0], "Zastąpić cały plan nową rozpiską?\n\nPostęp obecnych rozkazów przepadnie.");
    s.zgoda = true;
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    EXPECT_EQ(strona->stan().rozkazy.size(), 4u);
}

// Marks the order with this link and window start done in the stored
// progress, as the details' "done" would have saved it.
void oznaczZrobiony(AtrapaSrodowiska& s, const std::string& klucz, const Rozkaz& r) {
    // This edits the store only, and the running page is not told, so the mark shows up in a page
    // started afterwards. at() throws when no progress was saved, while the indexing below creates
    // the order's entry if it is missing.
    auto stan = nlohmann::json::parse(s.magazyn.at("rozpiska:" + klucz));
    stan[store::kluczRozkazu(r)]["status"] = "zrobiony";
    s.magazyn["rozpiska:" + klucz] = stan.dump();
}

// Permission is requested only while it is undecided, and only by a load that succeeds; the
// rubbish pasted first neither asks nor wakes the sound. Each row gets a fresh environment, so the
// counts start from zero.
TEST(WczytanieRozpiski, ProsiOPowiadomieniaTylkoGdyNieRozstrzygniete) {
    for (const auto& [uprawnienie, prosby] :
         std::vector<std::pair<std::string, int>>{{"", 0}, {"default", 1}, {"granted", 0}, {"denied", 0}}) {
        auto s = dokumentStrony();
        s.uprawnienie = uprawnienie;
        const auto strona = uruchom(s);
        wklej(s, "dzień dobry", "wczytaj");
        EXPECT_EQ(s.prosbyOPowiadomienia, 0) << uprawnienie;
        EXPECT_EQ(s.obudzeniaDzwieku, 0);
        wklej(s, przyklad("tabela.txt"), "wczytaj");
        EXPECT_EQ(s.prosbyOPowiadomienia, prosby) << uprawnienie;
        EXPECT_EQ(s.obudzeniaDzwieku, 1);
    }
}

// The inner block ends the first page before the restart, and the store in `s` is what carries the
// plan over. One order was marked done, so the four split into three planned and one completed.
TEST(RestartStrony, WznawiaPlanZPostepem) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    {
        const auto strona = uruchom(s);
        wklej(s, przyklad("tabela.txt"), "wczytaj");
        oznaczZrobiony(s, *strona->stan().klucz, strona->stan().rozkazy[0]);
    }
    testy::poRestarcie(s);
    const auto poRestarcie = uruchom(s);
    EXPECT_EQ(poRestarcie->stan().rozkazy.size(), 4u);
    EXPECT_EQ(s.el("licznik-plan").tekst, "3");
    EXPECT_EQ(s.el("licznik-zrealizowane").tekst, "1");
    EXPECT_TRUE(s.ukryty("wklejanie"));

    // Pasting the same schedule afresh brings every order back.
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    EXPECT_EQ(s.el("licznik-zrealizowane").tekst, "0");
}

// A start that changes nothing must not write to the store. The write counter is cleared between
// the restart and the new page, so it covers that start alone.
TEST(RestartStrony, NiezmienionegoNieZapisujeOdNowa) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    {
        const auto strona = uruchom(s);
        wklej(s, przyklad("tabela.txt"), "wczytaj");
    }
    const auto zapisane = s.magazyn;
    testy::poRestarcie(s);
    s.zapisyMagazynu = 0;
    const auto poRestarcie = uruchom(s);
    EXPECT_EQ(s.zapisyMagazynu, 0);
    EXPECT_EQ(s.magazyn, zapisane);

    // A value taken away behind the page's back is written again, and a
    // change is saved.
    s.magazyn.erase("rozpiska:sesja");
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    // Comparing the whole store shows both things: the erased session came back, and the rest of
    // the store equals what the first load had written.
    EXPECT_EQ(s.magazyn, zapisane);
    s.zapisyMagazynu = 0;
    s.zdarzenie("change", "motyw", "jasny");
    // Exactly one write: a change of theme touches the session but not the progress stored beside
    // it.
    EXPECT_EQ(s.zapisyMagazynu, 1);
    EXPECT_NE(s.magazyn.at("rozpiska:sesja"), zapisane.at("rozpiska:sesja"));
}

// The values differ from the defaults a fresh session gets, where push is off and has no channel.
// A page that filled this field from its defaults when saving would therefore fail here.
TEST(RestartStrony, UstawieniaPushPrzetrwajaZapisSesji) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    const nlohmann::json push = {{"wlaczony", true}, {"kanal", "wojowia-abc"}, {"serwer", "https://ntfy.example"}};
    const auto strona = uruchomZSesja(s, {{"tekst", przyklad("tabela.txt")}, {"push", push}});
    EXPECT_EQ(strona->stan().rozkazy.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(s.magazyn.at("rozpiska:sesja"))["push"], push);
}

// Two orders are loaded and the four-order table is added, so two are new and two are skipped. One
// order from each part is marked done, and both marks must survive the restart, which shows that
// progress is matched for loaded and added orders alike.
TEST(RestartStrony, PoDolaczeniuZachowujeCalaListeIPostep) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    {
        const auto strona = uruchom(s);
        wklej(s, dwaPierwsze(), "wczytaj");
        wklej(s, przyklad("tabela.txt"), "dodaj");
        EXPECT_EQ(s.el("komunikat").tekst, "Dodano 2, pominięto 2 już obecnych.");
        EXPECT_EQ(s.atrybut("komunikat", "class"), "komunikat komunikat--ok");
        ASSERT_EQ(strona->stan().rozkazy.size(), 4u);
        // After the addition the numbers run from 1 to 4 without a gap or a repeat, so numbers are
        // given across the joined list and not per schedule.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(strona->stan().rozkazy[i].nr, i + 1);
        // One of the first schedule's orders and one of the added ones.
        for (const auto& r : strona->stan().rozkazy)
            if (r.typ == "fejk" || r.typ == "OFF") oznaczZrobiony(s, *strona->stan().klucz, r);
    }
    testy::poRestarcie(s);
    const auto poRestarcie = uruchom(s);
    EXPECT_EQ(poRestarcie->stan().rozkazy.size(), 4u);
    EXPECT_EQ(s.el("licznik-zrealizowane").tekst, "2");
}

// The two samples are in different formats, so a restart has to parse each part again as the
// format it came in and not as one joined text.
TEST(RestartStrony, PolaczoneRozpiskiDwochFormatowWracajaCale) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    // Kept outside the block because the page that gives the count is gone by the time it is
    // compared.
    std::size_t ile = 0;
    {
        const auto strona = uruchom(s);
        wklej(s, przyklad("tabela.txt"), "wczytaj");
        wklej(s, przyklad("planer.txt"), "dodaj");
        ile = strona->stan().rozkazy.size();
        ASSERT_GT(ile, 4u);
        oznaczZrobiony(s, *strona->stan().klucz, strona->stan().rozkazy.back());
    }
    testy::poRestarcie(s);
    const auto poRestarcie = uruchom(s);
    EXPECT_EQ(poRestarcie->stan().rozkazy.size(), ile);
    EXPECT_EQ(s.el("licznik-zrealizowane").tekst, "1");
}

TEST(WczytanieRozpiski, WszystkoWPrzeszlosciJestPoCzasieBezDzwonienia) {
    auto s = dokumentStrony();
    // Three days in milliseconds, 259200000, multiplied as int. That fits, but a shift of 25 days
    // written this way would overflow.
    s.zegar = PRZED_FEJKIEM + 3 * 24 * 3'600'000;
    const auto strona = uruchom(s);
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    EXPECT_EQ(ileRazy(s.el("lista").html, "wiersz--spozniony"), 4u);
    EXPECT_EQ(ileRazy(s.el("lista").html, "po czasie"), 4u);
    // The alarms count as already rung from the moment of loading. Without that mark the loop
    // would start ringing for orders whose time has long gone.
    for (const auto& r : strona->stan().rozkazy) EXPECT_TRUE(r.zadzwonione && !r.zadzwonione->empty()) << nrTekst(r.nr);
}

// With nothing skipped the message leaves out the part about orders already present. Adding loses
// no progress, so no question is asked either.
TEST(DolaczenieRozpiski, BezPominietychMowiTylkoIleDodano) {
    StronaTestowa t;
    auto& [s, strona] = t;
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    wklej(s, przyklad("planer.txt"), "dodaj");
    EXPECT_EQ(s.el("komunikat").tekst, "Dodano 3.");
    EXPECT_TRUE(s.pytania.empty());
    s.uplywCzasu();
    EXPECT_TRUE(s.ukryty("komunikat"));
}

TEST(DolaczenieRozpiski, TekstZBajtamiSpozaUtf8ZapisujeSieZeZnakiemZastepczym) {
    StronaTestowa t;
    auto& [s, strona] = t;
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    // A sequence cut short ("\xE2" alone) in the added schedule's title.
    std::string planer = przyklad("planer.txt");
    // The space after the escape matters twice: it ends the hex escape, and it follows a byte that
    // announces a longer UTF-8 sequence, which makes that sequence invalid.
    planer.insert(0, "Plan \xE2 ");
    wklej(s, planer, "dodaj");
    EXPECT_EQ(s.el("komunikat").tekst, "Dodano 3.");
    const auto czesci = nlohmann::json::parse(s.magazyn.at(std::string(KLUCZ_CZESCI)));
    ASSERT_EQ(czesci.size(), 2u);
    // Five bytes of "Plan ", three for the replacement character U+FFFD and one space make the
    // nine compared. nlohmann::json refuses by default to write invalid UTF-8, so the stray byte
    // has to be dealt with before or during saving.
    EXPECT_EQ(czesci[1].get<std::string>().substr(0, 9), "Plan \xEF\xBF\xBD ");
}

// Storage that refuses writes must not stop the work: the plan is loaded and shown, and a second
// later the counter has gone from 3:03 to 3:02, all from memory while the store stays empty.
TEST(MagazynStrony, OdmowaZapisuNieZatrzymujePracy) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    s.zapisZawodzi = true;
    const auto strona = uruchom(s);
    wklej(s, przyklad("tabela.txt"), "wczytaj");
    EXPECT_EQ(strona->stan().rozkazy.size(), 4u);
    EXPECT_FALSE(s.ukryty("plan"));
    EXPECT_TRUE(s.magazyn.empty());
    s.zegar += 1000;
    strona->tik();
    EXPECT_EQ(s.liczniki()[0].tekst, "3:02");
}

TEST(ZakladkiIFiltry, KlikZakladkiIChipaZmieniaPokazanaListe) {
    StronaTestowa t;
    auto& [s, strona] = t;
    wklej(s, przyklad("tabela.txt"), "wczytaj");

    // The event carries the path from the clicked element outwards, here the chip and then the
    // container that the page recognises by its id. The page takes the chosen type from the chip's
    // data-typ.
    Zdarzenie chip;
    chip.rodzaj = "click";
    ElementZdarzenia przycisk;
    przycisk.tag = "BUTTON";
    przycisk.atrybuty = {{"data-typ", "fejk"}, {"aria-pressed", "false"}};
    ElementZdarzenia filtry;
    filtry.id = "filtry";
    chip.droga = {przycisk, filtry};
    s.obsluga(chip);
    EXPECT_EQ(strona->stan().filtrTypu, "fejk");
    EXPECT_EQ(ileRazy(s.el("lista").html, "class=\"wiersz "), 1u);
    EXPECT_EQ(s.el("licznik-plan").tekst, "4");  // counts the whole tab

    // The pressed state is read from the event's path, so it is changed by hand to what the
    // document would now hold. A click on a pressed chip clears the filter.
    chip.droga[0].atrybuty["aria-pressed"] = "true";
    s.obsluga(chip);
    EXPECT_FALSE(strona->stan().filtrTypu);
    EXPECT_EQ(ileRazy(s.el("lista").html, "class=\"wiersz "), 4u);

    Zdarzenie zakladka;
    zakladka.rodzaj = "click";
    ElementZdarzenia z;
    z.tag = "BUTTON";
    z.atrybuty = {{"data-zakladka", "zrealizowane"}};
    z.klasy = {"zakladka"};
    ElementZdarzenia nav;
    nav.tag = "NAV";
    nav.klasy = {"zakladki"};
    zakladka.droga = {z, nav};
    s.obsluga(zakladka);
    EXPECT_EQ(s.atrybut("zakladka-zrealizowane", "aria-selected"), "true");
    EXPECT_EQ(s.el("lista").html, "<li class=\"pusto\">Nic tu nie ma.</li>");
}

}  // namespace
}  // namespace tykacz

namespace tykacz {
namespace {

using namespace testy;

// A page with the sample table loaded before the fake's alarm.
struct ZTabela : StronaTestowa {
    // The argument asks the base for a page with the sample table already loaded.
    ZTabela() : StronaTestowa(true) {}
    // The support order: a window whose arrival is known.
    const Rozkaz& wsparcie() const {
        // Found by its target in the link, because numbers may change after an edit. The result
        // refers into the page's own list, so tests that compare before and after take a copy.
        for (const auto& r : strona->stan().rozkazy)
            if (r.url.find("target=22902") != std::string::npos) return r;
        throw std::logic_error("no support order");
    }
    int nrWsparcia() const { return wsparcie().nr.value(); }
    // The list as the document shows it, with the unfolded order's panel.
    std::string lista() const { return s.wMiejscu("lista"); }

    // The event on a control inside the panel of order `nr`.
    void wPanelu(const char* rodzaj, ElementZdarzenia cel, const char* panel, int nr,
                 std::vector<KontrolkaZdarzenia> kontrolki = {}) {
        // Builds the event with its path from the inside out: the control, its panel and the list.
        // The order number is read from the panel's data-nr and not from the control. A submit has
        // no control of its own, so an empty element is left out of the path.
        Zdarzenie z;
        z.rodzaj = rodzaj;
        ElementZdarzenia p;
        p.tag = "DIV";
        p.klasy = {panel};
        p.atrybuty = {{"class", panel}, {"data-nr", std::to_string(nr)}};
        if (!cel.tag.empty()) z.droga.push_back(std::move(cel));
        z.droga.push_back(std::move(p));
        // Panels live inside the list, and some actions are routed by it.
        z.droga.push_back(s.elementDrogi("lista"));
        z.kontrolki = std::move(kontrolki);
        s.obsluga(z);
    }
    void akcja(const char* nazwa, const char* panel, int nr) {
        ElementZdarzenia b;
        b.tag = "BUTTON";
        b.atrybuty = {{"data-akcja", nazwa}};
        wPanelu("click", b, panel, nr);
    }
    void wyslij(int nr, std::vector<KontrolkaZdarzenia> kontrolki) {
        wPanelu("submit", {}, "formularz", nr, std::move(kontrolki));
    }
};

KontrolkaZdarzenia pole(std::string nazwa, std::string wartosc, std::string poczatkowa) {
    return {std::move(nazwa), "text", std::move(wartosc), false, std::move(poczatkowa)};
}
KontrolkaZdarzenia radio(std::string nazwa, std::string wartosc, bool zaznaczona) {
    return {std::move(nazwa), "radio", std::move(wartosc), zaznaczona, std::nullopt};
}

// The support order's window form: only the arrival start moved by ten minutes.
std::vector<KontrolkaZdarzenia> wejscieOkna(std::string wejscieOd) {
    // Departure 07:15 to 08:00 and arrival 09:10 to 09:55 are both 1:55 apart, the order's travel
    // time. Only the arrival start can differ from its starting text, so it is the one field the
    // page sees as changed.
    return {radio("rodzaj", "okno", true),    radio("rodzaj", "punkt", false),
            pole("wyjscieOd", "16.12 07:15:00", "16.12 07:15:00"),
            pole("wyjscieDo", "16.12 08:00:00", "16.12 08:00:00"),
            pole("wejscieOd", std::move(wejscieOd), "16.12 09:10:00"),
            pole("wejscieDo", "16.12 09:55:00", "16.12 09:55:00")};
}

TEST(MagazynStrony, OdmowaZapisuMowiRazAKolejnyUdanyZapisOddajeWszystko) {
    ZTabela p;
    const std::string kluczPostepu = "rozpiska:" + *p.strona->stan().klucz;
    // Counts how often the message text was written into the document, which tells a repeated
    // message from one that simply stayed on the screen.
    const auto ileKomunikatow = [&] {
        return std::count_if(p.s.zapisy.begin(), p.s.zapisy.end(),
                             [](const std::string& z) { return z.rfind("tekst komunikat ", 0) == 0; });
    };
    // Reads the saved progress from the store, not the page's state. Orders without a status count
    // as not done through the default given to value().
    const auto zrobioneWPamieci = [&] {
        const auto postep = nlohmann::json::parse(p.s.magazyn.at(kluczPostepu));
        return std::count_if(postep.begin(), postep.end(),
                             [](const nlohmann::json& r) { return r.value("status", "") == "zrobiony"; });
    };
    p.s.zapisZawodzi = true;
    p.akcja("zrobione", "szczegoly", 1);
    EXPECT_FALSE(p.s.ukryty("komunikat"));
    EXPECT_EQ(p.s.el("komunikat").tekst, BLAD_ZAPISU);
    EXPECT_EQ(zrobioneWPamieci(), 0);
    // Still refused: nothing more is said, and the work goes on in memory.
    const auto powiedziane = ileKomunikatow();
    p.akcja("zrobione", "szczegoly", 2);
    EXPECT_EQ(ileKomunikatow(), powiedziane);
    EXPECT_EQ(p.strona->stan().rozkazy.size(), 4u);

    p.s.zapisZawodzi = false;
    // The first write that succeeds carries the whole progress. Three orders are saved as done,
    // including the two whose writes were refused earlier.
    p.akcja("zrobione", "szczegoly", 3);
    EXPECT_EQ(p.s.el("komunikat").tekst, ZAPIS_WZNOWIONY);
    EXPECT_EQ(zrobioneWPamieci(), 3);
}

TEST(PanelRozkazu, BiezacyRozkazPokazujeSzczegolyWLiscie) {
    ZTabela p;
    const std::string lista = p.lista();
    const std::string znacznik = "<div class=\"szczegoly\" data-nr=\"";
    const auto poz = lista.find(znacznik);
    ASSERT_NE(poz, std::string::npos);
    // Cuts out the digits between the marker and the closing quote, since the test does not fix in
    // advance which order is unfolded at the start.
    const std::string nr = lista.substr(poz + znacznik.size(), lista.find('"', poz + znacznik.size()) - poz - znacznik.size());
    // The panel sits in the slot under its row, shown, the row marked unfolded.
    EXPECT_FALSE(p.s.ukryty("panel-" + nr));
    EXPECT_EQ(p.s.atrybut("wiersz-" + nr, "aria-expanded"), "true");
    EXPECT_NE(p.lista().find("▶ Rozkaz"), std::string::npos);
    EXPECT_EQ(p.lista().find("<form"), std::string::npos);
}

TEST(PanelRozkazu, FormularzZastepujeSzczegolyIListaCzekaNaJegoZamkniecie) {
    ZTabela p;
    const int nr = p.nrWsparcia();
    const std::string wierszePrzed = p.s.el("lista").html;
    p.akcja("edytuj", "szczegoly", nr);
    EXPECT_EQ(p.strona->stan().formularz, nr);
    // Only the panel's slot is written: the rows stay as they were.
    EXPECT_EQ(p.s.el("lista").html, wierszePrzed);
    EXPECT_NE(p.lista().find("<form class=\"formularz\" data-nr=\"" + std::to_string(nr) + "\""), std::string::npos);

    // The focus is nowhere in the list, time passes and the fake starts
    // ringing: the list that holds the form is not rewritten.
    const std::string zForm = p.lista();
    // With no focus in the list, the open form alone has to hold back the rewrite when the row's
    // state changes. Cancelling the form then lets the list catch up, and the ringing row appears.
    p.s.skupiony.clear();
    p.s.zegar = ALARM_FEJKA + 1000;
    p.strona->tik();
    EXPECT_EQ(p.lista(), zForm);

    p.akcja("anuluj", "formularz", nr);
    EXPECT_FALSE(p.strona->stan().formularz);
    EXPECT_EQ(p.lista().find("<form"), std::string::npos);
    EXPECT_NE(p.lista().find("wiersz--alarm"), std::string::npos);
}

TEST(PanelRozkazu, NieczytelnyCzasPokazujeBladIZostawiaFormularz) {
    ZTabela p;
    const int nr = p.nrWsparcia();
    p.akcja("edytuj", "szczegoly", nr);
    const Rozkaz przed = p.wsparcie();
    // Counts writes of markup. Any rewrite of the form would throw away what the user typed, so an
    // unreadable time may change only the error line.
    const int zapisy = p.s.zapisyHtml;

    p.wyslij(nr, wejscieOkna("jutro rano"));
    // Inside the form above its buttons, not in the message line over them.
    EXPECT_EQ(p.s.el("formularz-blad").tekst, ui::BLAD_CZASU);
    EXPECT_FALSE(p.s.ukryty("formularz-blad"));
    EXPECT_TRUE(p.s.ukryty("komunikat"));
    EXPECT_EQ(p.s.zapisyHtml, zapisy);  // what was typed stays
    EXPECT_EQ(p.strona->stan().formularz, nr);
    EXPECT_EQ(p.wsparcie().oknoOd, przed.oknoOd);
}

TEST(PanelRozkazu, ZapisanyFormularzPrzesuwaWysylkeIZamykaSie) {
    ZTabela p;
    const int nr = p.nrWsparcia();
    p.akcja("edytuj", "szczegoly", nr);
    // A copy, not a reference: the edit changes the page's own order, and a reference could end up
    // compared with itself.
    const Rozkaz przed = p.wsparcie();
    const std::string kluczStanu = "rozpiska:" + *p.strona->stan().klucz;
    const std::string zapisanyPrzed = p.s.magazyn.at(kluczStanu);
    p.wyslij(nr, wejscieOkna("16.12 09:20:00"));

    EXPECT_TRUE(p.s.ukryty("komunikat"));
    EXPECT_FALSE(p.strona->stan().formularz);
    const Rozkaz& po = p.wsparcie();
    // The arrival start went from 09:10 to 09:20, so the departure start moves by the same ten
    // minutes. The end was not touched and must not move.
    EXPECT_EQ(po.oknoOd, przed.oknoOd + 10 * 60'000);
    EXPECT_EQ(po.oknoDo, przed.oknoDo);
    // Still unfolded, by its link, with its details back in place of the form.
    EXPECT_EQ(p.strona->stan().rozwiniety, Rozwiniecie(RozwinietyRecznie{po.nr.value()}));
    EXPECT_EQ(p.lista().find("<form"), std::string::npos);
    EXPECT_NE(p.lista().find("class=\"szczegoly\" data-nr=\"" + std::to_string(po.nr.value()) + "\""),
              std::string::npos);
    // The edit is kept with the progress.
    EXPECT_NE(p.s.magazyn.at(kluczStanu), zapisanyPrzed);
}

TEST(PanelRozkazu, RodzajPrzelaczaZestawyPolBezPrzerysowania) {
    AtrapaSrodowiska s;
    // Only the two field sets exist in this document, with the point's set hidden as in a window's
    // form. Switching works on the hidden attribute alone, and an unknown kind leaves the last
    // choice in place.
    s.elementy[std::string(ui::ID_ZESTAWU_OKNA)] = {};
    s.elementy[std::string(ui::ID_ZESTAWU_PUNKTU)].atrybuty["hidden"] = "";
    pokazRodzaj(s, "punkt");
    EXPECT_TRUE(s.ukryty(std::string(ui::ID_ZESTAWU_OKNA)));
    EXPECT_FALSE(s.ukryty(std::string(ui::ID_ZESTAWU_PUNKTU)));
    pokazRodzaj(s, "okno");
    EXPECT_FALSE(s.ukryty(std::string(ui::ID_ZESTAWU_OKNA)));
    EXPECT_TRUE(s.ukryty(std::string(ui::ID_ZESTAWU_PUNKTU)));
    pokazRodzaj(s, "cokolwiek");
    EXPECT_FALSE(s.ukryty(std::string(ui::ID_ZESTAWU_OKNA)));
    EXPECT_EQ(s.zapisyHtml, 0);
}

}  // namespace
}  // namespace tykacz
