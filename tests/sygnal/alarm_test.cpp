/*
 * Checks how orders become an alarm: the loudest mode of a group, the title, text and links of its
 * alarm, the signal for one order in a given state, the plan's JSON form and the arrival
 * description. Where the travel time is known, an arrival is the send time moved by it, not the
 * stored arrival fields, which may follow a suggested send. The cases give those fields other
 * values, so using them would show in the text.
 */
#include "sygnal/alarm.h"

#include "wspolne/json_tekst.h"

#include <gtest/gtest.h>

#include "tests/pomocnik.h"

using namespace tykacz::silnik;
using namespace tykacz::sygnal;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;
using testy::okno;
using testy::punkt;

// Works on its own copy, so one base order can serve several cases. Without a mode name the order
// keeps the trybAlarmu it came with.
Rozkaz zTrybem(Rozkaz r, std::optional<std::string> tryb, std::string typ = "OFF") {
    if (tryb) r.trybAlarmu = trybZNazwy(tryb);
    r.typ = std::move(typ);
    return r;
}

TEST(NajmocniejszyTryb, NajsilniejszyZGrupy) {
    const auto p = punkt(1, "2026-09-07 10:49:00");
    // The modes rank cichy, normalny, glosny. An order without a mode counts as normalny, so it
    // outweighs a cichy one; an empty group gives cichy.
    const std::pair<std::vector<Rozkaz>, std::string> przypadki[] = {
        {{}, "cichy"},
        {{zTrybem(p, "cichy"), zTrybem(p, std::nullopt), zTrybem(p, "glosny")}, "glosny"},
        {{zTrybem(p, "cichy"), zTrybem(p, "cichy")}, "cichy"},
        {{zTrybem(p, "cichy"), zTrybem(p, std::nullopt)}, "normalny"},
        // A damaged stored mode counts as the default one.
        {{zTrybem(p, "cichy"), zTrybem(p, "ryk")}, "normalny"},
    };
    for (const auto& [rozkazy, tryb] : przypadki) EXPECT_EQ(nazwaTrybu(najmocniejszyTryb(rozkazy)), tryb) << rozkazy.size();
}

TEST(PlanAlarmu, TytulTrescILinki) {
    auto a = zTrybem(punkt(12, "2026-09-07 10:49:00"), std::nullopt);
    a.cel = "512|488";
    a.url = "https://pl231.wojowia.pl/game.php?village=1";
    // A window whose send was suggested inside it: the arrival fields moved with
    // the suggestion, the text shows the window moved by the travel time.
    a.rodzaj = Rodzaj::okno;
    a.oknoOd = lok("2026-09-07 06:49:00");
    a.oknoDo = lok("2026-09-07 06:51:00");
    a.czasStrzalu = lok("2026-09-07 06:50:30");
    // Four hours of travel move 06:49:00 - 06:51:00 to 10:49:00 - 10:51:00; reading wejscieOd
    // would show 10:50:30 instead.
    a.przelotMs = 4 * 3600000.0;
    a.wejscieOd = lok("2026-09-07 10:50:30");
    a.wejscieDo = lok("2026-09-07 10:52:30");
    auto b = zTrybem(punkt(7, "2026-09-07 10:49:00"), "cichy", "fejk");
    const Chwila czas = lok("2026-09-07 10:49:00");

    const PlanAlarmu jeden = planAlarmu({czas, {a}});
    EXPECT_EQ(jeden.tytul, "OFF o 10:49:00");
    EXPECT_EQ(jeden.tresc, "#12 OFF → 512|488 · wejście 10:49:00 - 10:51:00");

    // With two orders the title gives a count instead of a type, and the text has a line per
    // order. Order 7 has no target or address, so it shows a dash and adds no link.
    const PlanAlarmu dwa = planAlarmu({czas, {a, b}});
    EXPECT_EQ(dwa.tytul, "2 ataków o 10:49:00");
    EXPECT_EQ(dwa.tresc, "#12 OFF → 512|488 · wejście 10:49:00 - 10:51:00\n#7 fejk → —");
    EXPECT_EQ(dwa.linki, (std::vector<LinkAlarmu>{{12, a.url}}));
    EXPECT_EQ(dwa.tryb, TrybAlarmu::normalny);

    // An empty group still gives a plan, silent and without text.
    const PlanAlarmu pusty = planAlarmu({czas, {}});
    EXPECT_EQ(pusty.tytul, "0 ataków o 10:49:00");
    EXPECT_EQ(pusty.tresc, "");
    EXPECT_EQ(pusty.tryb, TrybAlarmu::cichy);
    EXPECT_FALSE(pusty.dzwiek);
}

struct PrzypadekSygnalu {
    std::optional<std::string> tryb;
    Stan stan;
    bool okno;  // a window order, else a point order
    const char* tytul;
    bool dzwiek, zapetl, naWierzch;
};

TEST(PlanSygnalu, CzasTytuluIGlosnoscWedlugStanu) {
    // An open window names its start, 10:00:00, while an alarm or a late signal names its end,
    // 10:05:00; a point order names its send time. Looping and staying on top need both glosny and
    // the alarm state, but sound needs only a mode other than cichy.
    const PrzypadekSygnalu przypadki[] = {
        {"glosny", Stan::mozna, true, "Okno otwarte: OFF o 10:00:00", true, false, false},
        {"glosny", Stan::alarm, true, "OFF o 10:05:00", true, true, true},
        {"glosny", Stan::spozniony, true, "Po czasie: OFF o 10:05:00", true, false, false},
        {"glosny", Stan::alarm, false, "OFF o 10:02:30", true, true, true},
        {"glosny", Stan::spozniony, false, "Po czasie: OFF o 10:02:30", true, false, false},
        {std::nullopt, Stan::alarm, true, "OFF o 10:05:00", true, false, false},
        {"cichy", Stan::mozna, true, "Okno otwarte: OFF o 10:00:00", false, false, false},
        {"cichy", Stan::alarm, false, "OFF o 10:02:30", false, false, false},
        {"cichy", Stan::spozniony, true, "Po czasie: OFF o 10:05:00", false, false, false},
    };
    for (const auto& p : przypadki) {
        // The point order's send point lies inside its window so that each
        // time in the title can only come from one field.
        Rozkaz r = p.okno ? okno(3, "2026-09-07 10:00:00", "2026-09-07 10:05:00") : punkt(3, "2026-09-07 10:02:30");
        if (!p.okno) {
            r.oknoOd = lok("2026-09-07 10:00:00");
            r.oknoDo = lok("2026-09-07 10:05:00");
        }
        r = zTrybem(r, p.tryb);
        const PlanAlarmu plan = planSygnalu(r, p.stan);
        SCOPED_TRACE(std::string(nazwaStanu(p.stan)) + " " + p.tryb.value_or("-") + (p.okno ? " okno" : " punkt"));
        EXPECT_EQ(plan.tytul, p.tytul);
        EXPECT_EQ(plan.dzwiek, p.dzwiek);
        EXPECT_EQ(plan.zapetl, p.zapetl);
        EXPECT_EQ(plan.naWierzch, p.naWierzch);
        EXPECT_EQ(nazwaTrybu(plan.tryb), p.tryb.value_or("normalny"));
        EXPECT_TRUE(plan.linki.empty());  // no url
    }
}

TEST(PlanJson, TamIZPowrotem) {
    // The 2.5 would not survive the round trip if link numbers were stored as integers.
    PlanAlarmu plan{TrybAlarmu::glosny, "OFF o 10:49:00", "#1 OFF → —", true, true, true, {{1, "https://a"}, {2.5, "b"}}};
    EXPECT_EQ(planZJson(planDoJson(plan)), plan);
    // Wrong types fall back one field at a time. A link without a url and the bare 7 are dropped,
    // but a link with a url survives a bad number and just loses it.
    const Json zepsuty = Json::parse(R"({"tryb": 5, "dzwiek": "tak", "linki": [{"nr": 1}, 7, {"nr": "x", "url": "u"}]})");
    const PlanAlarmu p = planZJson(zepsuty);
    EXPECT_EQ(p.tryb, TrybAlarmu::normalny);
    EXPECT_FALSE(p.dzwiek);
    ASSERT_EQ(p.linki.size(), 1u);
    EXPECT_EQ(p.linki[0].url, "u");
    EXPECT_EQ(p.linki[0].nr, std::nullopt);
    EXPECT_TRUE(planZJson(Json::parse(R"({"linki": "x"})")).linki.empty());
}

TEST(OpisWejscia, PrzedzialWysylkiPrzesunietyOPrzelot) {
    // A window 05:10:38-05:21:38 arriving 09:47:13-09:58:13, its send suggested at
    // 05:21:08: the arrival fields follow the suggestion and are no window.
    Rozkaz okno;
    okno.rodzaj = Rodzaj::okno;
    okno.oknoOd = lok("2026-09-07 05:10:38");
    okno.oknoDo = lok("2026-09-07 05:21:38");
    okno.czasStrzalu = lok("2026-09-07 05:21:08");
    // This is 4 h 36 min 35 s of travel. The window's end, 05:21:38, arrives at 09:58:13. The same
    // order read as a point is sent at 05:21:08 and arrives at 09:57:43, not at the stored
    // 10:17:43.
    okno.przelotMs = static_cast<double>(lok("2026-09-07 09:47:13") - okno.oknoOd);
    okno.wejscieOd = lok("2026-09-07 10:17:43");
    okno.wejscieDo = lok("2026-09-07 10:28:43");
    Rozkaz punkt = okno;
    punkt.rodzaj = Rodzaj::punkt;
    // With neither a travel time nor an arrival there is nothing to describe, so the result is
    // empty.
    Rozkaz bezPrzelotu;
    bezPrzelotu.czasStrzalu = lok("2026-09-07 10:00:00");
    Rozkaz samoWejscie = bezPrzelotu;  // the travel time read from the arrival and the send time
    samoWejscie.wejscieOd = lok("2026-09-07 10:30:00");
    const std::pair<Rozkaz, std::optional<OpisWejscia>> przypadki[] = {
        {okno, OpisWejscia{"pon 07.09", "09:47:13 - 09:58:13"}},
        {punkt, OpisWejscia{"pon 07.09", "09:57:43"}},
        {bezPrzelotu, std::nullopt},
        {samoWejscie, OpisWejscia{"pon 07.09", "10:30:00"}},
    };
    for (const auto& [r, opis] : przypadki) EXPECT_EQ(opisWejscia(r), opis) << (r.rodzaj ? nazwaRodzaju(*r.rodzaj) : "-");
}

}  // namespace
}  // namespace tykacz
