// Ringing in the controller: what a due order sets off, once per state, and
// the silencing of an alarm, with the fake environment's clocks.

#include "ui/strona.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "silnik/store.h"
#include "tests/ui/pomocnik.h"

using namespace tykacz::silnik;
using namespace tykacz::ui;

namespace tykacz {
namespace {

using namespace testy;

// The sample table with a second fake to the next village at the same second.
std::string dwaFejki() {
    // The third row's text is cut out from its own marker up to the next one, altered, and put
    // back in just before row four. Both fakes therefore carry the marker of row 3 and the same
    // time in the text; they differ in target and coordinates.
    std::string t = przyklad("tabela.txt");
    const auto trzeci = t.find("[*]3");
    const auto czwarty = t.find("[*]4");
    std::string drugi = t.substr(trzeci, czwarty - trzeci);
    // The lengths 12 and 14 are those of the searched texts and must change with them. If the
    // sample no longer held one of them, find would give npos and replace would throw.
    drugi.replace(drugi.find("target=22870"), 12, "target=22871");
    drugi.replace(drugi.find("[coord]511|598"), 14, "[coord]512|597");
    return t.insert(czwarty, drugi);
}


// The page started from a session holding the schedule (and its push
// settings), the modes laid into the stored progress, as a restart finds
// them; the records of the fake start empty.
std::unique_ptr<Strona> uruchom(AtrapaSrodowiska& s, bool host, bool push = false, std::string uprawnienie = "",
                                std::map<int, std::string> tryby = {},  // order number -> signal mode
                                std::string tekst = przyklad("tabela.txt")) {
    // This is the session as the page stores it. The same object goes into the storage and on to
    // the helper that starts the page.
    nlohmann::json sesja = {{"tekst", tekst}};
    if (push) sesja["push"] = {{"wlaczony", true}, {"kanal", "wojowia-test"}, {"serwer", "https://ntfy.sh"}};
    s.magazyn["rozpiska:sesja"] = sesja.dump();
    s.host = host;
    s.uprawnienie = uprawnienie;
    s.zegarAudio = 0.0;
    // Signal modes live in the progress stored under the schedule's key, which is known once a
    // page has read the text. A first page is therefore started just to produce the key and the
    // progress, and the modes are written in for the second page to find.
    if (!tryby.empty()) {
        Strona pierwsza(s);
        pierwsza.uruchom();
        const std::string klucz = "rozpiska:" + *pierwsza.stan().klucz;
        auto postep = nlohmann::json::parse(s.magazyn.at(klucz));
        // The modes are given by order number but stored under the order's own key, so the first
        // page's orders serve to translate one into the other.
        for (const auto& r : pierwsza.stan().rozkazy)
            if (r.nr && tryby.count(*r.nr)) postep[store::kluczRozkazu(r)]["trybAlarmu"] = tryby.at(*r.nr);
        s.magazyn[klucz] = postep.dump();
        // The first page ends with this block, so the timers it left must go: the tests below
        // count and fire timers and should meet those of the second page alone.
        s.timery.clear();
    }
    auto strona = uruchomZSesja(s, sesja);
    // Commands sent while starting are dropped, so the tests count from the first tick. Document
    // events are kept on purpose of nothing being cleared here, which lets a test see a ring that
    // came at start-up.
    s.wywolaniaHosta.clear();
    s.argumentyHostaTekst.clear();
    return strona;
}

// The tooltip and the clock measurement are left out because they are not part of a ring; the rest
// keeps its order, which several tests compare.
std::vector<std::string> polecenia(const AtrapaSrodowiska& s) {
    std::vector<std::string> w;
    for (const auto& [nazwa, argumenty] : s.wywolaniaHosta)
        if (nazwa != "ustaw_tooltip" && nazwa != "zmierz_zegar_gry") w.push_back(nazwa);
    return w;
}

// The name of each event is checked on the way, so an event of another kind fails the test instead
// of passing as a state.
std::vector<std::string> stanyZdarzen(const AtrapaSrodowiska& s) {
    std::vector<std::string> w;
    for (const auto& [nazwa, detal] : s.zdarzeniaDokumentu) {
        EXPECT_EQ(nazwa, "rozpiska:alarm");
        w.push_back(detal["stan"].get<std::string>());
    }
    return w;
}

// The clock is set before the tick, since the tick judges the orders by the time it finds there.
void tyknij(AtrapaSrodowiska& s, ui::Strona& strona, Chwila t) {
    s.zegar = t;
    strona.tik();
}


// One way the page can be run, and what a single ring must then send. The text in nieudane names
// the host command that fails, empty for none.
struct PrzypadekDzwonienia {
    const char* opis;
    bool host;
    bool push;
    std::string uprawnienie;
    const char* nieudane;
    std::vector<std::string> polecenia;  // host commands of one ring, tooltip aside
    bool powiadomienieWeb;
};

// GoogleTest finds this by the argument's type and prints the row's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const PrzypadekDzwonienia& p, std::ostream* os) { *os << p.opis; }

class DzwonieniePunktu : public ::testing::TestWithParam<PrzypadekDzwonienia> {};

// One order is followed through its whole life: silent a second before its alarm, ringing once in
// the alarm, once more when late, and then no more. Every environment in the table goes through
// the same times.
TEST_P(DzwonieniePunktu, RazNaStanZDzwiekiemPowiadomieniemIPushem) {
    const auto& p = GetParam();
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    // The first character tells whether a name was given, so an empty text adds no failing
    // command.
    if (*p.nieudane) s.nieudanePolecenia.insert(p.nieudane);
    auto strona = uruchom(s, p.host, p.push, p.uprawnienie);
    EXPECT_TRUE(s.zdarzeniaDokumentu.empty()) << "open windows are marked silently at loading";

    tyknij(s, *strona, ALARM_FEJKA - 1000);
    EXPECT_TRUE(s.tony.empty());

    // The audio clock runs apart from the wall clock, so it gets its own value. The first tone is
    // expected at 3.02, a fiftieth of a second after the 3.0 found at the ring.
    s.zegarAudio = 3.0;
    tyknij(s, *strona, ALARM_FEJKA);
    // A series is four tones. This count is the unit for the rest of the test: still 4 after the
    // repeated ticks and 8 after the late ring.
    ASSERT_EQ(s.tony.size(), 4u);
    EXPECT_NEAR(s.tony[0].second.start, 3.02, 1e-9);
    EXPECT_TRUE(strona->dzwiek().gra());
    EXPECT_FALSE(strona->dzwiek().graWPetli());
    EXPECT_EQ(polecenia(s), p.polecenia);
    const std::string tytul = "fejk o 22:41:03";
    const std::string tresc = "#3 fejk → 511|598";
    const std::string id = strona->stan().rozkazy[2].zrodloId;
    // Commands and their argument texts are recorded side by side, so the same index is used in
    // both lists.
    for (std::size_t i = 0; i < s.wywolaniaHosta.size(); ++i) {
        // The arguments are compared as text built from ordered_json, so the order of the keys
        // counts, and an extra key such as "pilne" would make the texts differ.
        if (s.wywolaniaHosta[i].first == "powiadom") {
            // A normal alarm is not urgent; its buttons act on this order.
            EXPECT_EQ(s.argumentyHostaTekst[i],
                      nlohmann::ordered_json({{"tytul", tytul},
                                              {"tresc", tresc},
                                              {"przyciski",
                                               {{{"id", "rozkaz:" + id}, {"etykieta", "▶ Rozkaz"}},
                                                {{"id", "zrobione:" + id}, {"etykieta", "✓ zrobione"}}}}})
                          .dump());
        }
        if (s.wywolaniaHosta[i].first == "wyslij_push") {
            const auto& a = s.wywolaniaHosta[i].second;
            EXPECT_EQ(a["url"], "https://ntfy.sh/");
            EXPECT_EQ(a["ladunek"]["topic"], "wojowia-test");
            EXPECT_EQ(a["ladunek"]["title"], tytul);
        }
    }
    using Web = AtrapaSrodowiska::PowiadomienieWeb;
    // A web notification is expected when permission is granted and the host has not shown one:
    // either there is no host, or its "powiadom" failed. In the other rows the list must be empty.
    const std::vector<Web> web = p.powiadomienieWeb ? std::vector<Web>{{tytul, tresc, false}} : std::vector<Web>{};
    EXPECT_EQ(s.powiadomieniaWeb, web);
    ASSERT_EQ(stanyZdarzen(s), std::vector<std::string>{"alarm"});
    const auto& detal = s.zdarzeniaDokumentu[0].second;
    EXPECT_EQ(detal["rozkaz"]["nr"], 3);
    EXPECT_EQ(detal["plan"]["tytul"], tytul);
    EXPECT_EQ(detal["plan"]["tryb"], "normalny");
    EXPECT_EQ(detal["plan"]["zapetl"], false);

    // The same state does not ring again, not even in the same second.
    strona->tik();
    // Half a minute later the order is still in the same state, so neither the tones nor the
    // events may grow.
    tyknij(s, *strona, ALARM_FEJKA + 30'000);
    EXPECT_EQ(s.tony.size(), 4u);
    EXPECT_EQ(s.zdarzeniaDokumentu.size(), 1u);

    // Late: one more ring of its own, which does not read as the alarm.
    tyknij(s, *strona, PO_FEJKU);
    EXPECT_EQ(stanyZdarzen(s), (std::vector<std::string>{"alarm", "spozniony"}));
    EXPECT_EQ(s.zdarzeniaDokumentu[1].second["plan"]["tytul"], "Po czasie: " + tytul);
    EXPECT_EQ(s.tony.size(), 8u);
    tyknij(s, *strona, PO_FEJKU + 60'000);
    EXPECT_EQ(s.zdarzeniaDokumentu.size(), 2u);
}

// The row's description becomes part of the test's name, which is why these are written with
// underscores and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, DzwonieniePunktu,
    ::testing::Values(
        PrzypadekDzwonienia{"w_hoscie", true, false, "denied", "", {"powiadom"}, false},
        PrzypadekDzwonienia{"w_hoscie_z_pushem", true, true, "denied", "", {"powiadom", "wyslij_push"}, false},
        PrzypadekDzwonienia{"powiadom_zawodzi_a_web_wolno", true, true, "granted", "powiadom",
                            {"powiadom", "wyslij_push"}, true},
        PrzypadekDzwonienia{"przegladarka_z_uprawnieniem", false, true, "granted", "", {}, true},
        PrzypadekDzwonienia{"przegladarka_bez_decyzji", false, false, "default", "", {}, false},
        PrzypadekDzwonienia{"przegladarka_bez_interfejsu", false, false, "", "", {}, false}),
    [](const auto& info) { return std::string(info.param.opis); });

// What is sent per order and what is shared differ here: each of the two orders gets its own
// event, notification and push, but their sounds are not played over each other.
TEST(DzwonienieStrony, DwaRozkazyWJednejSekundzieDwaPowiadomieniaDwaPushJedenDzwiek) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchom(s, true, true, "", {}, dwaFejki());
    tyknij(s, *strona, ALARM_FEJKA);
    EXPECT_EQ(polecenia(s), (std::vector<std::string>{"powiadom", "wyslij_push", "powiadom", "wyslij_push"}));
    EXPECT_EQ(stanyZdarzen(s), (std::vector<std::string>{"alarm", "alarm"}));
    // The second series replaced the first: one sound is heard.
    ASSERT_EQ(s.tony.size(), 8u);
    // All eight tones were started, and the four of the first series were stopped when the second
    // began.
    EXPECT_EQ(s.zatrzymaneTony, (std::vector<int>{s.tony[0].first, s.tony[1].first, s.tony[2].first,
                                                  s.tony[3].first}));
    // Each series ends by a timer. A single one left shows that the replaced series took its own
    // along and cannot end the second too early.
    int konce = 0;
    for (const auto& [u, t] : s.timery) konce += t.ms == KONIEC_SERII_MS;
    EXPECT_EQ(konce, 1);
}

// A loud alarm is followed from its first ring, through the late state, to the silencing. The
// window is raised once and released by the user's key, not by the loop's end.
TEST(DzwonienieStrony, GlosnyAlarmZapetlaPodnosiOknoAZamkniecieKonczyPetle) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchom(s, true, false, "granted", {{3, "glosny"}});
    // The host's notification is made to fail after start-up, so the web one takes over, and its
    // last field shows that the urgency is passed on to it.
    s.nieudanePolecenia.insert("powiadom");
    tyknij(s, *strona, ALARM_FEJKA);
    EXPECT_TRUE(strona->dzwiek().graWPetli());
    EXPECT_EQ(polecenia(s), (std::vector<std::string>{"pokaz_na_wierzchu", "powiadom"}));
    const auto powiadom = std::find_if(s.wywolaniaHosta.begin(), s.wywolaniaHosta.end(),
                                       [](const auto& w) { return w.first == "powiadom"; });
    ASSERT_NE(powiadom, s.wywolaniaHosta.end());
    EXPECT_EQ(powiadom->second["pilne"], true) << "the loud alarm stays until answered";
    using Web = AtrapaSrodowiska::PowiadomienieWeb;
    EXPECT_EQ(s.powiadomieniaWeb, (std::vector<Web>{{"fejk o 22:41:03", "#3 fejk → 511|598", true}}));

    // The point passes: the late ring plays one series instead of the loop.
    tyknij(s, *strona, PO_FEJKU);
    // Something still plays but it no longer loops: the four tones of the loop were stopped and a
    // plain series took their place.
    EXPECT_TRUE(strona->dzwiek().gra());
    EXPECT_FALSE(strona->dzwiek().graWPetli());
    EXPECT_EQ(s.zatrzymaneTony.size(), 4u);
    EXPECT_EQ(polecenia(s), (std::vector<std::string>{"pokaz_na_wierzchu", "powiadom", "powiadom"}))
        << "the late ring does not raise the window, nor release it";
    // The search runs from the end to reach the late ring's notification, as the one found above
    // belongs to the alarm.
    const auto ostatnie = std::find_if(s.wywolaniaHosta.rbegin(), s.wywolaniaHosta.rend(),
                                       [](const auto& w) { return w.first == "powiadom"; });
    EXPECT_FALSE(ostatnie->second.contains("pilne")) << "only the alarm that loops is urgent";

    // Not while a field is typed in, nor with Ctrl.
    for (const char* tag : {"INPUT", "TEXTAREA", ""}) {
        Zdarzenie z;
        z.rodzaj = "keydown";
        z.klawisz = " ";
        z.aktywnyTag = tag;
        z.ctrl = !*tag;
        EXPECT_FALSE(strona->obsluzZdarzenie(z).zablokujDomyslne) << tag;
    }
    EXPECT_TRUE(strona->dzwiek().gra());
    // The space bar silences what plays and releases the window, the focus
    // on a button or not.
    EXPECT_TRUE(s.zdarzenie("keydown", "", "", " ").zablokujDomyslne);
    EXPECT_FALSE(strona->dzwiek().gra());
    EXPECT_EQ(polecenia(s).back(), "zdejmij_z_wierzchu");
    // With nothing playing the space bar is the page's again.
    EXPECT_FALSE(s.zdarzenie("keydown", "", "", " ").zablokujDomyslne);
}

TEST(DzwonienieStrony, PrzyciskiPowiadomieniaDzialajakWSzczegolach) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchom(s, true, false, "", {{3, "glosny"}});
    tyknij(s, *strona, ALARM_FEJKA);
    ASSERT_TRUE(strona->dzwiek().graWPetli());
    const auto& przycisk = s.sluchaczeHosta.at("przycisk-powiadomienia");
    // The identifier and the link are copied before any button is pressed, so the expected values
    // do not depend on what the actions do to the list.
    const std::string id = strona->stan().rozkazy[2].zrodloId;
    const std::string url = strona->stan().rozkazy[2].url;

    // Nothing this page wrote, or an order gone since: nothing happens.
    for (const Json& obcy : {Json("rozkaz"), Json("usun:" + id), Json(7), Json("rozkaz:nie-ma-takiego")}) {
        przycisk(obcy);
        EXPECT_TRUE(strona->dzwiek().graWPetli()) << obcy;
    }
    EXPECT_TRUE(s.otwarte.empty());

    // "▶ Rozkaz" opens the order's link and silences; the order stays to do.
    przycisk(Json("rozkaz:" + id));
    EXPECT_EQ(s.otwarte, std::vector<std::string>{url});
    EXPECT_FALSE(strona->dzwiek().gra());
    EXPECT_EQ(polecenia(s).back(), "zdejmij_z_wierzchu");
    EXPECT_NE(strona->stan().rozkazy[2].status, rozpiska::Status::zrobiony);

    // "✓ zrobione" marks it done, saved at once.
    przycisk(Json("zrobione:" + id));
    EXPECT_EQ(strona->stan().rozkazy[2].status, rozpiska::Status::zrobiony);
    // The stored progress is read straight from the storage, without a further tick, to show that
    // the button's change has been written already.
    EXPECT_NE(s.magazyn.at("rozpiska:" + *strona->stan().klucz).find("zrobiony"), std::string::npos);
}

// The bar's markup could still hold the button while the bar is hidden, so both conditions are
// needed for the user to have it.
bool maWycisz(const AtrapaSrodowiska& s) {
    return !s.ukryty("pasek-gorny") && s.el("pasek-gorny").html.find("pasek-gorny__wycisz") != std::string::npos;
}

// A normal ring never replaces the loop, while in the test of two equal alarms the later one
// replaced the earlier. Its event is still sent; the sound alone is left out.
TEST(DzwonienieStrony, ZwyklyAlarmWTrakcieGlosnegoNiePrzerywaPetli) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    // Order 3 loud, the fake after it in the list normal, both due at once.
    auto strona = uruchom(s, true, false, "", {{3, "glosny"}}, dwaFejki());
    tyknij(s, *strona, ALARM_FEJKA);
    EXPECT_EQ(stanyZdarzen(s), (std::vector<std::string>{"alarm", "alarm"}));
    EXPECT_TRUE(strona->dzwiek().graWPetli());
    EXPECT_EQ(s.tony.size(), 4u) << "the normal series is left out while the loop goes on";
    EXPECT_TRUE(s.zatrzymaneTony.empty());
    EXPECT_TRUE(maWycisz(s));
    // The loop's next series comes on time.
    for (const auto& [u, t] : s.timery)
        if (t.ms == OKRES_PETLI_DZWIEKU_MS) t.co();
    // The loop's timer was fired by hand above. It added the second series of four, so the normal
    // ring did not disturb the timer either.
    EXPECT_EQ(s.tony.size(), 8u);
    EXPECT_TRUE(s.zdarzenie("keydown", "", "", " ").zablokujDomyslne);
    EXPECT_FALSE(strona->dzwiek().gra());
    EXPECT_EQ(polecenia(s).back(), "zdejmij_z_wierzchu");
}

// The sound and the raised window end separately: the loop stops when no order is in alarm, while
// the window waits for the user.
TEST(DzwonienieStrony, PetlaKonczySieSamaGdyNicNieJestWAlarmie) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchom(s, true, false, "", {{3, "glosny"}});
    tyknij(s, *strona, ALARM_FEJKA);
    ASSERT_TRUE(strona->dzwiek().graWPetli());
    // The clock is set back before the alarm: nothing is in alarm any more.
    tyknij(s, *strona, ALARM_FEJKA - 10'000);
    // The jump back puts order 3 ten seconds before its alarm, so the loop has no order left to
    // ring for and its four tones are stopped.
    EXPECT_FALSE(strona->dzwiek().gra());
    EXPECT_EQ(s.zatrzymaneTony.size(), 4u);
    EXPECT_EQ(polecenia(s), (std::vector<std::string>{"pokaz_na_wierzchu", "powiadom"}))
        << "the window stays on top until the user silences the alarm";
    // So the silence button stays, and takes the window down.
    ASSERT_TRUE(maWycisz(s));
    // Nothing plays any more, yet the click still has work to do: it releases the window, and the
    // button goes after that.
    s.kliknijWSrodku("pasek-gorny", "pasek-gorny__wycisz");
    EXPECT_EQ(polecenia(s).back(), "zdejmij_z_wierzchu");
    EXPECT_FALSE(maWycisz(s));
}

// The quiet mode leaves out the tones and the raising of the window, but both the notification and
// the push still go out.
TEST(DzwonienieStrony, CichyAlarmTylkoPowiadamia) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchom(s, true, true, "", {{3, "cichy"}});
    tyknij(s, *strona, ALARM_FEJKA);
    EXPECT_TRUE(s.tony.empty());
    EXPECT_EQ(polecenia(s), (std::vector<std::string>{"powiadom", "wyslij_push"}));
}

TEST(DzwonienieStrony, PoPrzebudzeniuKazdyZaleglyDzwoniRazJakoSpozniony) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchom(s, true);
    // 16 December, 06:00: orders 1 to 3 have passed while the computer slept.
    tyknij(s, *strona, PRZED_FEJKIEM + (7 * 3600 + 22 * 60) * 1000LL);
    EXPECT_EQ(stanyZdarzen(s), (std::vector<std::string>{"spozniony", "spozniony", "spozniony"}));
    std::vector<int> numery;
    // The numbers are collected to show that the missed orders ring in the order of the list and
    // that none is left out or repeated.
    for (const auto& [nazwa, detal] : s.zdarzeniaDokumentu) numery.push_back(detal["rozkaz"]["nr"].get<int>());
    EXPECT_EQ(numery, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(polecenia(s), (std::vector<std::string>{"powiadom", "powiadom", "powiadom"}));
    strona->tik();
    EXPECT_EQ(s.zdarzeniaDokumentu.size(), 3u);
}

TEST(DzwonienieStrony, RestartWTrakcieDzwonieniaBezZapisuDzwoniPonownie) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    {
        // The inner block ends the first page before the second starts on the same storage. Its
        // timers are dropped too, so that nothing of it acts later.
        auto strona = uruchom(s, true);
        tyknij(s, *strona, ALARM_FEJKA);
        EXPECT_EQ(stanyZdarzen(s), std::vector<std::string>{"alarm"});
        s.timery.clear();
    }
    // The events are emptied before the restart, so the one found afterwards comes from the new
    // page.
    s.zdarzeniaDokumentu.clear();
    // Five seconds into the alarm the order is still in the same state. The ring was not stored,
    // so the new page does not know of it and rings again, once.
    s.zegar = ALARM_FEJKA + 5000;
    auto znowu = uruchom(s, true);
    EXPECT_EQ(stanyZdarzen(s), std::vector<std::string>{"alarm"}) << "rings at start-up's refresh";
    tyknij(s, *znowu, ALARM_FEJKA + 6000);
    EXPECT_EQ(s.zdarzeniaDokumentu.size(), 1u);
}

TEST(DzwonienieStrony, NieudanyPushPokazujeTekstHostaNieZatrzymujacAlarmu) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchom(s, true, true);
    tyknij(s, *strona, ALARM_FEJKA);
    // This has to hold before the call below: operator[] on a missing name would add an empty
    // handler, and calling that would throw.
    ASSERT_TRUE(s.sluchaczeHosta.count("push-blad"));
    // The failure arrives later than the alarm itself, through the host's event. The host's text
    // is shown as it came, and the sound already playing goes on.
    s.sluchaczeHosta["push-blad"]("nie udalo sie wyslac push: HTTP 403");
    EXPECT_EQ(s.el("komunikat").tekst, "nie udalo sie wyslac push: HTTP 403");
    EXPECT_FALSE(s.ukryty("komunikat"));
    EXPECT_TRUE(strona->dzwiek().gra());
}

}  // namespace
}  // namespace tykacz
