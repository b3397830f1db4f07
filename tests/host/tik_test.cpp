// The host's tick: a few ms after each whole second of the wall clock, one
// timer at a time, aligned again after the clock jumps, sent to the page.
#include "atrapy.h"
#include "dzwonki/tik.h"

#include <gtest/gtest.h>

#include <vector>

namespace tykacz::host {
namespace {

TEST(TikHosta, PoKazdejPelnejSekundzieZegaraSciennego) {
    AtrapaPlatformy platforma;
    // The wall clock runs with the timers' clock, from 250 ms into a second;
    // `skok` moves it alone, as a clock set by hand.
    std::int64_t skok = 1'797'370'680'250;
    std::vector<std::int64_t> tiki;
    const auto zegar = [&] { return skok + platforma.czasTimerow; };
    // Runs the one armed timer at its time.
    const auto doTiku = [&](int ile) {
        for (int i = 0; i < ile; ++i) {
            ASSERT_EQ(platforma.timery.size(), 1u);
            platforma.uplynelo(platforma.timery[0].kiedy - platforma.czasTimerow);
        }
    };
    {
        TikHosta tik(platforma, zegar, [&] { tiki.push_back(zegar()); });
        doTiku(3);
        EXPECT_EQ(tiki, (std::vector<std::int64_t>{1'797'370'681'004, 1'797'370'682'004, 1'797'370'683'004}));
        // Set back by 10.5 s between two ticks: the armed one lands off the
        // second, the one after on the new clock's second.
        skok -= 10'500;
        tiki.clear();
        doTiku(2);
        EXPECT_EQ(tiki, (std::vector<std::int64_t>{1'797'370'673'504, 1'797'370'674'004}));
    }
    EXPECT_TRUE(platforma.timery.empty());
}

TEST(TikHosta, TrafiaDoStronyGlownegoOkna) {
    AtrapaPlatformy platforma;
    const auto tik = utworzTikStrony(platforma, [&] { return platforma.czasTimerow; });
    platforma.uplynelo(1'004);
    ASSERT_EQ(platforma.okno_.zdarzenia.size(), 1u);
    EXPECT_EQ(platforma.okno_.zdarzenia[0].first, "tik");
    platforma.oknoIstnieje = false;
    platforma.uplynelo(1'000);
    EXPECT_EQ(platforma.okno_.zdarzenia.size(), 1u);
    EXPECT_EQ(platforma.timery.size(), 1u);  // it ticks on for a window made later
}

}  // namespace
}  // namespace tykacz::host
