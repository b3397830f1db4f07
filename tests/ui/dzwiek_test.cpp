// The beep generator: what it schedules on the audio clock and when it stops.

#include "ui/dzwiek.h"

#include <gtest/gtest.h>

#include "tests/ui/atrapa_srodowiska.h"

using namespace tykacz::ui;

namespace tykacz {
namespace {

using testy::AtrapaSrodowiska;

// Reduces each pending timer to its delay in ms and whether it repeats, leaving out handle and
// callback, so a test can compare the whole set and catch a timer left behind.
std::vector<std::pair<int, bool>> timeryDzwieku(const AtrapaSrodowiska& s) {
    std::vector<std::pair<int, bool>> w;
    for (const auto& [u, t] : s.timery) w.emplace_back(t.ms, t.powtarzaj);
    return w;
}

// Four beeps start 0.22 s apart and last 0.16 s each: 3 * 0.22 + 0.16 = 0.82. The first starts
// 0.02 s after the call, so the last ends at 840 ms, 80 ms before the 920 ms mark.
TEST(StaleDzwieku, SeriaTrwa082SekundyAJejKoniecLiczySiePo920Ms) {
    EXPECT_DOUBLE_EQ(czasTrwaniaSerii(), 0.82);
    EXPECT_EQ(KONIEC_SERII_MS, 920);
}

TEST(SeriaDzwieku, CzteryPiskiNaPrzemianWysokiINiskiZMiekkimiBrzegami) {
    AtrapaSrodowiska s;
    s.zegarAudio = 5.0;
    Dzwiek d(s, s);
    d.zagraj();

    const struct {
        double start;
        double czestotliwosc;
    } oczekiwane[] = {{5.02, 880}, {5.24, 660}, {5.46, 880}, {5.68, 660}};
    // Stops the test here on a wrong count, since the loop below indexes four tones.
    ASSERT_EQ(s.tony.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Ton& t = s.tony[i].second;
        SCOPED_TRACE(i);
        EXPECT_EQ(t.ksztalt, "square");
        EXPECT_DOUBLE_EQ(t.czestotliwosc, oczekiwane[i].czestotliwosc);
        EXPECT_NEAR(t.start, oczekiwane[i].start, 1e-9);
        EXPECT_NEAR(t.koniec, oczekiwane[i].start + 0.16, 1e-9);
        ASSERT_EQ(t.obwiednia.size(), 4u);
        const double s0 = oczekiwane[i].start;
        // Gain points as (time, level): up within 10 ms, held at 0.18, down over the last 20 ms.
        // The first beep has them at 5.02, 5.03, 5.16 and 5.18.
        const std::pair<double, double> punkty[] = {
            {s0, 0}, {s0 + 0.01, 0.18}, {s0 + 0.14, 0.18}, {s0 + 0.16, 0}};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(t.obwiednia[k].first, punkty[k].first, 1e-9) << k;
            EXPECT_DOUBLE_EQ(t.obwiednia[k].second, punkty[k].second) << k;
        }
    }
}

TEST(SeriaDzwieku, JednorazowaGraDo920MsIKonczySieSama) {
    AtrapaSrodowiska s;
    s.zegarAudio = 0.0;
    Dzwiek d(s, s);
    d.zagraj();
    EXPECT_TRUE(d.gra());
    EXPECT_FALSE(d.graWPetli());
    EXPECT_EQ(timeryDzwieku(s), (std::vector<std::pair<int, bool>>{{920, false}}));
    s.uplywCzasu();
    EXPECT_FALSE(d.gra());
    EXPECT_TRUE(s.zatrzymaneTony.empty());  // its beeps end by themselves
    // Once the end timer has run, the series holds no tones, so a late stop touches nothing.
    d.zatrzymaj();
    EXPECT_TRUE(s.zatrzymaneTony.empty());
}

TEST(PetlaDzwieku, KolejnaSeriaCo1600MsOdBiezacegoCzasuAzDoZatrzymania) {
    AtrapaSrodowiska s;
    s.zegarAudio = 10.0;
    Dzwiek d(s, s);
    d.zagraj({.zapetl = true});
    EXPECT_TRUE(d.gra());
    EXPECT_TRUE(d.graWPetli());
    // A loop has just the repeating timer and no 920 ms end timer, so it plays until stopped.
    EXPECT_EQ(timeryDzwieku(s), (std::vector<std::pair<int, bool>>{{1600, true}}));

    // The audio clock and the timers are separate here, so the test moves the clock and fires the
    // callback by hand. The new series starts at 11.6 + 0.02 = 11.62.
    s.zegarAudio = 11.6;
    s.timery.begin()->second.co();
    ASSERT_EQ(s.tony.size(), 8u);
    EXPECT_NEAR(s.tony[4].second.start, 11.62, 1e-9);
    EXPECT_NEAR(s.tony[7].second.start, 11.62 + 3 * 0.22, 1e-9);

    d.zatrzymaj();
    EXPECT_FALSE(d.gra());
    EXPECT_FALSE(d.graWPetli());
    EXPECT_TRUE(s.timery.empty());
    // Stopping a loop covers both series, all eight tones in scheduling order, even the first
    // four, which ended by 10.84.
    std::vector<int> wszystkie;
    for (const auto& [u, t] : s.tony) wszystkie.push_back(u);
    EXPECT_EQ(s.zatrzymaneTony, wszystkie);
}

TEST(PetlaDzwieku, NowyDzwiekKonczyPetleIZaczynaSwoj) {
    AtrapaSrodowiska s;
    s.zegarAudio = 1.0;
    Dzwiek d(s, s);
    d.zagraj({.zapetl = true});
    d.zagraj();
    EXPECT_EQ(s.zatrzymaneTony.size(), 4u);  // the loop's series
    EXPECT_EQ(s.tony.size(), 8u);
    EXPECT_TRUE(d.gra());
    EXPECT_FALSE(d.graWPetli());
    // The loop's 1600 ms timer must be gone too, or it would start another series later.
    EXPECT_EQ(timeryDzwieku(s), (std::vector<std::pair<int, bool>>{{920, false}}));
}

TEST(PetlaDzwieku, SlabszaSeriaNieKonczyPetliKtoraMaPowod) {
    struct P {
        const char* opis;
        bool graWPetli, nowyWPetli, petlaMaPowod, zastapic;
    };
    // Only a loop that still has a reason, met by a single series, is kept; with no loop playing,
    // the reason flag changes nothing.
    const P przypadki[] = {
        {"seria przy pętli z powodem przepada", true, false, true, false},
        {"seria kończy pętlę bez powodu (jej rozkaz po czasie)", true, false, false, true},
        {"nowa pętla zastępuje pętlę", true, true, true, true},
        {"pętla zastępuje serię", false, true, true, true},
        {"seria zastępuje serię", false, false, true, true},
        {"cisza: wszystko gra", false, false, false, true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(zastapicDzwiek(p.graWPetli, p.nowyWPetli, p.petlaMaPowod), p.zastapic) << p.opis;
}

TEST(BezDzwieku, ZagrajNicNieRobi) {
    AtrapaSrodowiska s;  // no audio clock
    Dzwiek d(s, s);
    d.zagraj({.zapetl = true});
    d.zatrzymaj();
    // Without a clock even a loop request leaves no state or timer.
    EXPECT_FALSE(d.gra());
    EXPECT_TRUE(s.tony.empty());
    EXPECT_TRUE(s.timery.empty());
}

}  // namespace
}  // namespace tykacz
