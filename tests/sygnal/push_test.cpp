/*
 * Checks push notifications sent through ntfy: making a random channel name, reading settings from
 * a stored session, building the request for a plan and the address to subscribe to. The settings
 * keep the channel as it was stored, blanks around it included; the request and the subscription
 * address each trim it, so both end on the same topic. A missing or blank channel gives neither.
 */
#include "sygnal/push.h"

#include <gtest/gtest.h>

#include <set>

using namespace tykacz::rozpiska;
using namespace tykacz::sygnal;

namespace tykacz {
namespace {

PlanAlarmu planZLinkami(int ile, std::string tryb = "normalny") {
    PlanAlarmu plan{trybZNazwy(std::optional<std::string>(tryb)), "3 ataków o 10:49:00", "#1 OFF → —\n#2 fejk → 1|1", true, false, false, {}};
    // Numbers start at 1 and repeat in the address, so a test can tell which link landed where.
    for (int i = 1; i <= ile; ++i) plan.linki.push_back({static_cast<double>(i), "https://pl1.wojowia.pl/?v=" + std::to_string(i)});
    return plan;
}

UstawieniaPush wlaczone(std::optional<std::string> kanal, std::string serwer = std::string(SERWER_DOMYSLNY)) {
    return {true, std::move(kanal), std::move(serwer)};
}

TEST(NowyKanal, ZnakiZeWstrzyknietegoLosowania) {
    EXPECT_EQ(nowyKanal([] { return 0.0; }), "wojowia-aaaaaaaaaa");
    EXPECT_EQ(nowyKanal([] { return 0.999; }), "wojowia-9999999999");
    double u = 0;
    // Call k returns the middle of the k-th of 36 equal steps: the first gives 1/72, index 0, and
    // the tenth 19/72, index 9. The letters come out in order only if each character takes exactly
    // one draw.
    EXPECT_EQ(nowyKanal([&] { return (u += 1) / 36 - 1.0 / 72; }), "wojowia-abcdefghij");
    // A generator that strays out of [0, 1) stays inside the table.
    EXPECT_EQ(nowyKanal([] { return 1.0; }), "wojowia-9999999999");
    EXPECT_EQ(nowyKanal([] { return -0.5; }), "wojowia-aaaaaaaaaa");
}

TEST(NowyKanal, DomyslnieZBezpiecznegoZrodla) {
    std::set<std::string> kanaly;
    for (int i = 0; i < 20; ++i) {
        const std::string k = nowyKanal();
        ASSERT_EQ(k.size(), PREFIKS_KANALU.size() + DLUGOSC_KANALU);
        ASSERT_EQ(k.substr(0, PREFIKS_KANALU.size()), PREFIKS_KANALU);
        for (char c : k.substr(PREFIKS_KANALU.size())) ASSERT_NE(ZNAKI.find(c), std::string_view::npos) << k;
        kanaly.insert(k);
    }
    // The set drops repeats, so twenty entries mean that no two names were equal.
    EXPECT_EQ(kanaly.size(), 20u);
    for (int i = 0; i < 1000; ++i) {
        const double u = losujBezpiecznie();
        ASSERT_TRUE(u >= 0 && u < 1) << u;
    }
}

TEST(ZadaniePush, NicDoWyslania) {
    const std::pair<const char*, UstawieniaPush> przypadki[] = {
        {"wylaczony", {false, "wojowia-abc", std::string(SERWER_DOMYSLNY)}},
        {"bez kanalu", wlaczone(std::nullopt)},
        {"pusty kanal", wlaczone("")},
        {"same spacje", wlaczone("  ")},
    };
    for (const auto& [opis, u] : przypadki) EXPECT_EQ(zadaniePush(planZLinkami(1), u), std::nullopt) << opis;
}

TEST(ZadaniePush, AdresTematIPriorytet) {
    // Trailing slashes shrink to one, and the topic travels in the body, not in the address.
    const auto z = zadaniePush(planZLinkami(0, "glosny"), wlaczone(" wojowia-abc ", "https://push.example.org//"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->url, "https://push.example.org/");
    // Comparing the dumped text also fixes the order of the keys, which a Json type that sorts
    // them would break.
    EXPECT_EQ(z->ladunek.dump(), R"({"topic":"wojowia-abc","title":"3 ataków o 10:49:00",)"
                                 R"("message":"#1 OFF → —\n#2 fejk → 1|1","priority":5})");
    // Unknown and empty mode names fall back to normalny, hence 3.
    const std::pair<std::string, int> priorytety[] = {{"cichy", 2}, {"normalny", 3}, {"glosny", 5}, {"", 3}, {"ryk", 3}};
    for (const auto& [tryb, priorytet] : priorytety)
        EXPECT_EQ(zadaniePush(planZLinkami(0, tryb), wlaczone("k"))->ladunek["priority"], priorytet) << tryb;
    EXPECT_EQ(zadaniePush(planZLinkami(0), wlaczone("k", ""))->url, "https://ntfy.sh/");
}

TEST(ZadaniePush, KlikIPrzyciskiZLinkow) {
    // The first link goes to the click, the next three become buttons and the fifth is left out:
    // ntfy takes at most three actions.
    const auto piec = zadaniePush(planZLinkami(5), wlaczone("k"))->ladunek;
    EXPECT_EQ(piec["click"], "https://pl1.wojowia.pl/?v=1");
    EXPECT_EQ(piec["actions"].dump(),
              R"([{"action":"view","label":"#2","url":"https://pl1.wojowia.pl/?v=2"},)"
              R"({"action":"view","label":"#3","url":"https://pl1.wojowia.pl/?v=3"},)"
              R"({"action":"view","label":"#4","url":"https://pl1.wojowia.pl/?v=4"}])");
    const auto jeden = zadaniePush(planZLinkami(1), wlaczone("k"))->ladunek;
    EXPECT_TRUE(jeden.contains("click"));
    // With no link left for a button the key is absent, not an empty list.
    EXPECT_FALSE(jeden.contains("actions"));
    const auto zero = zadaniePush(planZLinkami(0), wlaczone("k"))->ladunek;
    EXPECT_FALSE(zero.contains("click"));
    EXPECT_FALSE(zero.contains("actions"));
}

TEST(UstawieniaZSesji, UszkodzonePolaBioraDomyslne) {
    const std::string domyslny(SERWER_DOMYSLNY);
    // Only a JSON true switches pushes on; the text "true" and the number 1 do not. Each field
    // falls back alone, so a bad flag leaves a good channel in place.
    const std::pair<const char*, UstawieniaPush> przypadki[] = {
        {"null", USTAWIENIA_DOMYSLNE},
        {"{}", USTAWIENIA_DOMYSLNE},
        {R"({"push": "tak"})", USTAWIENIA_DOMYSLNE},
        {R"({"push": null})", USTAWIENIA_DOMYSLNE},
        {R"({"push": {"wlaczony": "true", "kanal": "wojowia-x"}})", {false, "wojowia-x", domyslny}},
        {R"({"push": {"wlaczony": true, "kanal": " k ", "serwer": "https://a.b"}})", {true, " k ", "https://a.b"}},
        {R"({"push": {"wlaczony": 1, "kanal": "  ", "serwer": " "}})", USTAWIENIA_DOMYSLNE},
        {R"({"push": {"kanal": 5, "serwer": ["x"]}})", USTAWIENIA_DOMYSLNE},
    };
    for (const auto& [sesja, oczekiwane] : przypadki) EXPECT_EQ(ustawieniaZSesji(Json::parse(sesja)), oczekiwane) << sesja;
}

TEST(AdresSubskrypcji, SchematNtfyIHost) {
    const std::pair<UstawieniaPush, std::optional<std::string>> przypadki[] = {
        {{true, std::nullopt, "https://ntfy.sh"}, std::nullopt},
        {{true, "", "https://ntfy.sh"}, std::nullopt},
        {{false, "wojowia-abc", ""}, "ntfy://ntfy.sh/wojowia-abc"},
        {{false, "wojowia-abc", "https://ntfy.sh"}, "ntfy://ntfy.sh/wojowia-abc"},
        // A plain http server stays plain: the app would try https on a bare host.
        {{false, "k", "http://moj.serwer.pl/ntfy//"}, "ntfy://moj.serwer.pl/ntfy/k?secure=false"},
        {{false, "k", "http://192.168.1.5:8080"}, "ntfy://192.168.1.5:8080/k?secure=false"},
        {{false, "k", "moj.serwer.pl:8080"}, "ntfy://moj.serwer.pl:8080/k"},
        // Only one scheme is removed.
        {{false, "k", "https://http://x"}, "ntfy://http://x/k"},
        // The same topic the pushes go to: without stray spaces.
        {{false, " k ", "https://ntfy.sh"}, "ntfy://ntfy.sh/k"},
        {{false, "  ", "https://ntfy.sh"}, std::nullopt},
    };
    for (const auto& [u, adres] : przypadki) EXPECT_EQ(adresSubskrypcji(u), adres) << u.serwer;
}

}  // namespace
}  // namespace tykacz
