// The page's coming rings for the host, and the host's arbitration of a
// ring: what the host rang is marked and saved, never performed again.

#include "ui/dzwonki.h"

#include <gtest/gtest.h>

#include "silnik/store.h"
#include "tests/ui/pomocnik.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::ui;

namespace tykacz {
namespace {

using namespace testy;

Rozkaz punkt(NrRozkazu nr, Chwila strzal, std::vector<std::string> slady = {}) {
    Rozkaz r;
    r.nr = nr;
    r.zrodloId = "p" + std::to_string(nr);
    r.rodzaj = Rodzaj::punkt;
    r.oknoOd = r.oknoDo = r.czasStrzalu = strzal;
    r.zadzwonione = std::move(slady);
    return r;
}

Rozkaz okno(std::optional<NrRozkazu> nr, Chwila od, Chwila do_) {
    Rozkaz r;
    r.nr = nr;
    r.rodzaj = Rodzaj::okno;
    r.oknoOd = od;
    r.oknoDo = do_;
    r.czasStrzalu = od;
    return r;
}

TEST(NadchodzaceDzwonki, WejsciaWStanyZSygnalemWHoryzoncie) {
    constexpr Chwila T = 1'000'000'000;
    Rozkaz zrobiony = punkt(5, T + 100'000);
    zrobiony.status = Status::zrobiony;
    const std::vector<Rozkaz> rozkazy{
        punkt(1, T + 100'000),                       // alarm 60 s before, late 1 ms after
        punkt(2, T + 30'000, {"alarm"}),             // in alarm already: late only
        okno(3, T + 10'000, T + 600'000),            // may send, alarm, late
        punkt(4, T + HORYZONT_DZWONKOW_MS + 60'001), // alarm beyond the horizon
        zrobiony,
    };
    std::vector<std::tuple<Chwila, std::string, Stan>> wynik;
    for (const auto& d : nadchodzaceDzwonki(rozkazy, T, OpcjeStanu{}, {}, "", {}))
        wynik.emplace_back(d.chwila - T, d.id, d.stan);
    using W = std::tuple<Chwila, std::string, Stan>;
    EXPECT_EQ(wynik, (std::vector<W>{{10'000, "nr:3", Stan::mozna},
                                     {30'001, "p2", Stan::spozniony},
                                     {40'000, "p1", Stan::alarm},
                                     {100'001, "p1", Stan::spozniony},
                                     {540'000, "nr:3", Stan::alarm},
                                     {600'001, "nr:3", Stan::spozniony}}));
    // The lead time of the options moves the alarms.
    const auto zWyprzedzeniem = nadchodzaceDzwonki({punkt(1, T + 100'000)}, T, OpcjeStanu{5'000.0}, {}, "", {});
    ASSERT_FALSE(zWyprzedzeniem.empty());
    EXPECT_EQ(zWyprzedzeniem[0].chwila, T + 95'000);
}

// The sample table in the host: its fake (#3) is due at ALARM_FEJKA.
struct StronaWHoscie : StronaTestowa {
    StronaWHoscie() : StronaTestowa(true, true) {}
    void tyknij(Chwila t) {
        s.zegar = t;
        strona->tik();
    }
    std::vector<std::string> polecenia() const {
        std::vector<std::string> w;
        for (const auto& [nazwa, a] : s.wywolaniaHosta)
            if (nazwa != "ustaw_tooltip" && nazwa != "zmierz_zegar_gry") w.push_back(nazwa);
        return w;
    }
    nlohmann::json ostatnie(std::string_view polecenie) const {
        for (auto it = s.dzwonkiHosta.rbegin(); it != s.dzwonkiHosta.rend(); ++it)
            if (it->first == polecenie) return it->second;
        return nullptr;
    }
    std::vector<std::string> slady(int nr) const {
        for (const auto& r : stan().rozkazy)
            if (r.nr == nr) return r.zadzwonione.value_or(std::vector<std::string>{});
        return {};
    }
};

TEST(DzwonkiHosta, ListaIBicieZKazdymOdswiezeniem) {
    StronaWHoscie p;
    const auto lista = p.ostatnie("ustaw_dzwonki");
    ASSERT_TRUE(lista.is_object());
    bool fejk = false;
    for (const auto& d : lista["dzwonki"]) {
        EXPECT_GT(d["chwila"].get<Chwila>(), PRZED_FEJKIEM);
        EXPECT_LE(d["chwila"].get<Chwila>(), PRZED_FEJKIEM + HORYZONT_DZWONKOW_MS);
        if (d["chwila"] == ALARM_FEJKA && d["stan"] == "alarm") {
            fejk = true;
            EXPECT_EQ(d["tytul"], "fejk o 22:41:03");
            EXPECT_EQ(d["tresc"], "#3 fejk → 511|598");
            EXPECT_TRUE(d["push"].is_null());
        }
    }
    EXPECT_TRUE(fejk) << lista.dump();
    // A second with nothing new beats without a new list.
    p.s.dzwonkiHosta.clear();
    p.tyknij(PRZED_FEJKIEM + 1000);
    ASSERT_EQ(p.s.dzwonkiHosta.size(), 1u);
    EXPECT_EQ(p.s.dzwonkiHosta[0].first, "bicie_strony");
    // The ring leaves the list once it rang.
    p.tyknij(ALARM_FEJKA);
    for (const auto& d : p.ostatnie("ustaw_dzwonki")["dzwonki"])
        EXPECT_FALSE(d["chwila"] == ALARM_FEJKA && d["stan"] == "alarm");
}

TEST(DzwonkiHosta, PierscienHostaOznaczonyIZapisanyBezPonownegoSygnalu) {
    struct Przypadek {
        const char* opis;
        nlohmann::json potwierdzenie;  // the host's answer
        bool strona;                   // the page performs the ring
    };
    const Przypadek przypadki[] = {
        {"host nie dzwonil", nlohmann::json::array({false}), true},
        {"host juz dzwonil", nlohmann::json::array({true}), false},
        {"odpowiedz nie do odczytania", nlohmann::json::object(), true},
    };
    for (const auto& c : przypadki) {
        StronaWHoscie p;
        p.s.odpowiedziDzwonkow["potwierdz_dzwonki"] = c.potwierdzenie;
        if (!c.strona)
            p.s.odpowiedziDzwonkow["bicie_strony"] = nlohmann::json::parse(R"([{"zrodloId":"x","stan":"alarm"}])");
        p.s.wywolaniaHosta.clear();
        p.s.zdarzeniaDokumentu.clear();
        p.s.zegarAudio = 3.0;
        p.tyknij(ALARM_FEJKA);
        const auto potwierdzenie = p.ostatnie("potwierdz_dzwonki");
        ASSERT_EQ(potwierdzenie["dzwonki"].size(), 1u) << c.opis;
        EXPECT_EQ(potwierdzenie["dzwonki"][0]["stan"], "alarm") << c.opis;
        EXPECT_EQ(p.slady(3), std::vector<std::string>{"alarm"}) << c.opis;
        // The beeps are the page's alone: they sound either way.
        EXPECT_EQ(p.polecenia().empty(), !c.strona) << c.opis;
        EXPECT_FALSE(p.s.tony.empty()) << c.opis;
    }
}

TEST(DzwonkiHosta, ZgloszonePrzezHostaOznaczoneIZapisane) {
    StronaWHoscie p;
    const std::string klucz = "rozpiska:" + *p.stan().klucz;
    // The host rang the fake while the page stood; the page's refresh comes
    // when the order is already late, so only the beat's answer brings "alarm".
    std::string id;
    for (const auto& r : p.stan().rozkazy)
        if (r.nr == 3) id = identyfikatorRozkazu(r);
    // Both of its rings reported: "spozniony" is marked by the refresh too.
    p.s.odpowiedziDzwonkow["bicie_strony"] =
        nlohmann::json::array({{{"zrodloId", id}, {"stan", "spozniony"}}, {{"zrodloId", id}, {"stan", "alarm"}}});
    p.s.odpowiedziDzwonkow["potwierdz_dzwonki"] = nlohmann::json::array({true});
    p.s.wywolaniaHosta.clear();
    p.tyknij(PO_FEJKU);
    EXPECT_EQ(p.slady(3), (std::vector<std::string>{"alarm", "spozniony"}));  // in the order they were reached
    EXPECT_TRUE(p.polecenia().empty());
    const auto postep = nlohmann::json::parse(p.s.magazyn.at(klucz));
    bool zapisany = false;
    for (const auto& [k, w] : postep.items())
        if (w.contains("zadzwonione") && w["zadzwonione"] == nlohmann::json({"alarm", "spozniony"})) zapisany = true;
    EXPECT_TRUE(zapisany) << postep.dump();
}

}  // namespace
}  // namespace tykacz
