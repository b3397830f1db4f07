#include "rozpiska/rozkaz_json.h"

#include <gtest/gtest.h>


#include "wspolne/json_tekst.h"

using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

Rozkaz pelny() {
    Rozkaz r;
    r.nr = 3;
    r.typ = "OFF";
    r.url = "https://pl1.wojowia.pl/game.php?village=1&screen=place&light=5";
    r.oknoOd = 1'788'000'000'000;
    r.oknoDo = 1'788'000'060'000;
    r.czasStrzalu = 1'788'000'030'000;
    r.reczny = true;
    r.wejscieOd = 1'788'003'600'000;
    r.wejscieDo = 1'788'003'660'000;
    r.zrodlo = "500|500";
    r.cel = "503|504";
    r.off = 2.5;
    r.burzenie = "mur";
    r.czasZRozpiski = 1'788'000'031'000;
    r.rodzaj = Rodzaj::okno;
    r.zrodloId = "https://a|1788000000000";
    r.status = Status::spozniony;
    r.trybAlarmu = TrybAlarmu::glosny;
    r.priorytet = false;
    r.typOryginalny = "fejk";
    r.wyprzedzenieMs = 90'000;
    r.zadzwonione = std::vector<std::string>{"mozna", "alarm"};
    r.przelotMs = 3'600'000;
    r.wejscieWyliczone = true;
    return r;
}

TEST(RozkazJson, ZapisIOdczytWracajaDoTegoSamego) {
    // Members that may be null are always written; those added later only when set.
    const std::pair<Rozkaz, const char*> przypadki[] = {
        {pelny(),
         R"({"nr":3,"typ":"OFF","url":"https://pl1.wojowia.pl/game.php?village=1&screen=place&light=5",)"
         R"("oknoOd":1788000000000,"oknoDo":1788000060000,"czasStrzalu":1788000030000,"reczny":true,)"
         R"("wejscieOd":1788003600000,"wejscieDo":1788003660000,"zrodlo":"500|500","cel":"503|504","off":2.5,)"
         R"("burzenie":"mur","czasZRozpiski":1788000031000,"rodzaj":"okno","zrodloId":"https://a|1788000000000",)"
         R"("status":"spozniony","trybAlarmu":"glosny","priorytet":false,"typOryginalny":"fejk",)"
         R"("wyprzedzenieMs":90000,"zadzwonione":["mozna","alarm"],"przelotMs":3600000,"wejscieWyliczone":true})"},
        {Rozkaz{},
         R"({"nr":0,"typ":"","url":"","oknoOd":0,"oknoDo":0,"czasStrzalu":0,"reczny":false,"wejscieOd":null,)"
         R"("wejscieDo":null,"zrodlo":null,"cel":null,"off":null,"burzenie":null})"},
    };
    for (const auto& [r, tekst] : przypadki) {
        const Json j = rozkazDoJson(r);
        EXPECT_EQ(jsonTekst(j), tekst);
        EXPECT_EQ(rozkazZJson(j), r) << tekst;
        EXPECT_EQ(rozkazZJson(Json::parse(tekst)), r) << tekst;
    }
}

TEST(RozkazJson, UszkodzonePoleBierzeDomyslne) {
    const Rozkaz r = rozkazZJson(Json::parse(
        R"({"nr":"1","typ":7,"oknoOd":1000.9,"czasStrzalu":9e15,"reczny":1,"wejscieOd":"x","off":"2",)"
        R"("rodzaj":"kolo","status":"wyslany","trybAlarmu":"syrena","zadzwonione":["alarm",5],"priorytet":"tak"})"));
    EXPECT_EQ(r.nr, std::nullopt);
    EXPECT_EQ(r.typ, "");
    EXPECT_EQ(r.oknoOd, 1000);  // whole milliseconds
    EXPECT_EQ(r.oknoDo, 1000);  // the window's start stands in for its end and the send time
    EXPECT_EQ(r.czasStrzalu, 1000);
    EXPECT_FALSE(r.reczny);
    EXPECT_EQ(r.wejscieOd, std::nullopt);
    EXPECT_EQ(r.off, std::nullopt);
    EXPECT_EQ(r.rodzaj, std::nullopt);
    EXPECT_EQ(r.status, Status::zrobiony);  // an older version's name
    EXPECT_EQ(r.trybAlarmu, TRYB_DOMYSLNY);
    EXPECT_EQ(r.zadzwonione, std::vector<std::string>{"alarm"});
    EXPECT_EQ(r.priorytet, std::nullopt);
    EXPECT_EQ(rozkazZJson(Json::array()), Rozkaz{});
}

TEST(RozkazJson, NumerCalkowityAlboZadny) {
    // Only a whole number in range is a number; the rest reads as none, and
    // none is written as the older versions wrote not-a-number.
    const std::pair<const char*, std::optional<NrRozkazu>> przypadki[] = {
        {"7", 7},
        {"7.0", 7},
        {"-2", -2},
        {"2147483647", 2147483647},
        {"2.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"1e300", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& [nr, oczekiwany] : przypadki) {
        const Rozkaz r = rozkazZJson(Json::parse(std::string(R"({"nr":)") + nr + "}"));
        EXPECT_EQ(r.nr, oczekiwany) << nr;
        EXPECT_EQ(jsonTekst(rozkazDoJson(r)["nr"]), oczekiwany ? std::to_string(*oczekiwany) : "null") << nr;
    }
    EXPECT_EQ(nrTekst(std::nullopt), "NaN");
    EXPECT_EQ(nrTekst(-2), "-2");
}

}  // namespace
}  // namespace tykacz
