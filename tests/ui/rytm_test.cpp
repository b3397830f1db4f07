#include "ui/rytm.h"

#include <gtest/gtest.h>

#include <utility>

#include "ui/zegar_gry.h"

namespace tykacz {
namespace {

using namespace ui;

constexpr Chwila S = 1'797'370'680'000;  // a whole second

TEST(RytmPetli, NastepnyTikPoPelnejSekundzieAlboWChwiliZmiany) {
    struct Przypadek {
        Chwila teraz;
        std::optional<Chwila> zmiana;
        Chwila ms;
    } przypadki[] = {
        {S, std::nullopt, 1004},
        {S + 4, std::nullopt, 1000},
        {S + 250, std::nullopt, 754},
        {S + 999, std::nullopt, 5},      // a tick that came early still aims past the second
        {S + 1003, std::nullopt, 1001},  // a tick before its mark is still in the new second
        {S + 250, S + 444, 194},         // an alarm between two seconds
        {S + 250, S + 1002, 752},        // sooner than the tick after the second
        {S + 250, S + 5000, 754},
        {S + 250, S + 250, 754},    // a change already reached is not waited for
        {-250, std::nullopt, 254},  // before the epoch the seconds still align
    };
    for (const auto& p : przypadki) EXPECT_EQ(doNastepnegoTiku(p.teraz, p.zmiana), p.ms) << p.teraz - S;
}

TEST(RytmPetli, PracaRazNaSekundeIWChwiliZmiany) {
    struct Przypadek {
        const char* opis;
        std::optional<OstatniaPraca> ostatnia;
        Chwila teraz;
        bool praca;
    } przypadki[] = {
        {"pierwszy tik", std::nullopt, S + 4, true},
        {"drugi tik tej samej sekundy", OstatniaPraca{S + 4, std::nullopt}, S + 30, false},
        {"nowa sekunda", OstatniaPraca{S + 4, std::nullopt}, S + 1000, true},
        {"zmiana stanu w tej sekundzie", OstatniaPraca{S + 4, S + 444}, S + 444, true},
        {"przed zmiana", OstatniaPraca{S + 4, S + 444}, S + 443, false},
        {"zegar cofniety", OstatniaPraca{S + 4, std::nullopt}, S - 3'600'000 + 4, true},
        {"zegar cofniety o ulamek sekundy", OstatniaPraca{S + 4, std::nullopt}, S - 1, true},
    };
    for (const auto& p : przypadki) EXPECT_EQ(czasNaPrace(p.ostatnia, p.teraz), p.praca) << p.opis;
}

// The aligned loop works once a second, a little more at an alarm's instant;
// the clock measurement sees that cadence as no jump, and a real one as one.
TEST(RytmPetli, PomiarZegaraWidziSkokiNieKadencje) {
    const Chwila pomiar = S - 10 * MS_MINUTA;
    std::optional<Chwila> ostatni;
    for (const Chwila t : {S + 4, S + 444, S + 1004, S + 1010, S + 2004, S + 3004})
        EXPECT_FALSE(trzebaZmierzyc(std::exchange(ostatni, t), pomiar, t, 1000)) << t - S;
    EXPECT_TRUE(trzebaZmierzyc(S + 3004, pomiar, S + 3004 - 6000, 1000));
    EXPECT_TRUE(trzebaZmierzyc(S + 3004, pomiar, S + 3004 + 7000, 1000));
}

}  // namespace
}  // namespace tykacz
