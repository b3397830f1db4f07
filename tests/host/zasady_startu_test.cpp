/*
 * Checks the exact instance name and log path, then feeds error text char by char to see where
 * lines are cut.
 */
#include "start/zasady_startu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tykacz::host {
namespace {

TEST(ZasadyStartu, JednaInstancjaIDziennikWProfilu) {
    EXPECT_EQ(nazwaJedynejInstancji(KONFIGURACJA), "Local\\pl.wojowia.tykacz");
    // The folders differ, so a log put under podreczne fails here.
    EXPECT_EQ(plikDziennika({.dane = "/dane/pl.wojowia.tykacz", .podreczne = "/tmp"}),
              std::filesystem::path("/dane/pl.wojowia.tykacz/tykacz.log"));
}

// Lines go on only whole, an empty one too; an unfinished tail waits.
TEST(ZasadyStartu, LinieBledowTylkoCale) {
    LinieBledow linie;
    std::vector<std::string> oddane;
    for (char z : std::string("nie udalo sie: x\n\nżółw\nreszta"))
        if (auto l = linie.dopisz(z)) oddane.push_back(*l);
    EXPECT_EQ(oddane, (std::vector<std::string>{"nie udalo sie: x", "", "żółw"}));
    // Needs the same object: it still holds "reszta", which this newline releases without the
    // newline itself.
    EXPECT_EQ(linie.dopisz('\n'), "reszta");
}

}  // namespace
}  // namespace tykacz::host
