/*
 * Checks which orders signal at a given moment and how the marks in zadzwonione stop the same
 * state from signalling twice. A tick first asks doZadzwonienia for pairs of order and state, then
 * stores them with oznaczZadzwonione, and the marked list goes into the next tick. Further cases
 * cover the silent marking after loading, the clearing of marks when an order is moved, and the
 * decision to stop a looping signal. The times in the tests fall on one fixed day.
 */
#include "silnik/dzwonienie.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/pomocnik.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

// A lead of 60 000 ms: an order ending at 12:00:00 goes into alarm at 11:59:00.
const OpcjeStanu MINUTA{60'000};

Chwila o(const char* godzina) { return lok(std::string("2026-09-04 ") + godzina); }

Rozkaz okno(std::optional<NrRozkazu> nr, const char* od, const char* do_) {
    return testy::okno(nr, std::string("2026-09-04 ") + od, std::string("2026-09-04 ") + do_);
}

Rozkaz punkt(std::optional<NrRozkazu> nr, const char* czas) {
    return testy::punkt(nr, std::string("2026-09-04 ") + czas);
}

std::vector<std::string> stany(const std::vector<Para>& pary) {
    std::vector<std::string> wynik;
    for (const auto& p : pary) wynik.emplace_back(nazwaStanu(p.stan));
    return wynik;
}

// The page's tick: who signals, then record it.
std::vector<std::string> tik(std::vector<Rozkaz>& lista, const char* kiedy) {
    // The pairs must be computed before the list is replaced, and lista is a reference so that the
    // marks last until the next call. Without the second step the same state would signal on the
    // following tick again.
    const auto pary = doZadzwonienia(lista, o(kiedy), MINUTA);
    lista = oznaczZadzwonione(lista, pary);
    return stany(pary);
}

TEST(Dzwonienie, KazdyStanRazWZyciuOkna) {
    std::vector<Rozkaz> lista = {okno(1, "10:00:00", "12:00:00")};
    using V = std::vector<std::string>;
    EXPECT_EQ(tik(lista, "09:59:59"), V{});
    EXPECT_EQ(tik(lista, "10:00:00"), V{"mozna"});
    EXPECT_EQ(tik(lista, "10:00:01"), V{});
    EXPECT_EQ(tik(lista, "11:59:00"), V{"alarm"});
    EXPECT_EQ(tik(lista, "11:59:30"), V{});
    // One millisecond past the end is already late; 12:00:00 itself still counts as alarm.
    EXPECT_EQ(tik(lista, "12:00:00.001"), V{"spozniony"});
    EXPECT_EQ(tik(lista, "13:00:00"), V{});
    EXPECT_EQ(slady(lista[0]), (V{"mozna", "alarm", "spozniony"}));
}

TEST(Dzwonienie, SkokZegaraDajeTylkoBiezacyStan) {
    std::vector<Rozkaz> lista = {punkt(1, "12:00:00")};
    EXPECT_EQ(tik(lista, "11:00:00"), std::vector<std::string>{});
    // The clock skips the whole alarm stretch from 11:59:00 to 12:00:00. The missed state is
    // neither signalled afterwards nor added to the marks.
    EXPECT_EQ(tik(lista, "12:30:00"), std::vector<std::string>{"spozniony"});
    EXPECT_FALSE(maSlad(lista[0], Stan::alarm));
}

TEST(Dzwonienie, SladyUszkodzoneLiczaSieJakoPuste) {
    Rozkaz oznaczony = okno(1, "10:00:00", "12:00:00");
    oznaczony.zadzwonione = std::vector<std::string>{"mozna", "alarm"};
    Rozkaz bezSladow = okno(2, "10:00:00", "13:00:00");  // the list missing altogether
    // At 11:59:30 the first order is in alarm, which is already marked. The second closes at
    // 13:00:00, so it is merely open, and its unset list of marks counts as empty: it is the one
    // pair returned.
    const auto pary = doZadzwonienia({oznaczony, bezSladow}, o("11:59:30"), MINUTA);
    ASSERT_EQ(pary.size(), 1u);
    EXPECT_EQ(pary[0].rozkaz.nr, 2);
    EXPECT_EQ(pary[0].stan, Stan::mozna);
}

TEST(Dzwonienie, DwieParyTegoSamegoNumeruOznaczajaPozniejsza) {
    const std::vector<Rozkaz> lista = {okno(1, "10:00:00", "12:00:00"), okno(2, "10:00:00", "12:00:00")};
    // Both pairs carry the order as it was before any mark. The result holds the later pair's mark
    // alone, not the two merged, and the order without a pair comes back unchanged.
    const auto wynik = oznaczZadzwonione(lista, {{lista[0], Stan::mozna}, {lista[0], Stan::alarm}});
    EXPECT_EQ(slady(wynik[0]), std::vector<std::string>{"alarm"});
    EXPECT_EQ(wynik[1], lista[1]);
}

TEST(Dzwonienie, SladyIdaZaRozkazemKtoryZadzwonilANieZaNumerem) {
    // Orders read from a saved list may share a number, or have none yet.
    for (const std::optional<NrRozkazu> nr : {std::optional<NrRozkazu>(7), std::optional<NrRozkazu>()}) {
        SCOPED_TRACE(nr ? *nr : -1);
        Rozkaz przeszly = okno(nr, "08:00:00", "09:00:00");
        przeszly.zadzwonione = std::vector<std::string>{"spozniony"};
        const std::vector<Rozkaz> lista = {okno(nr, "10:00:00", "12:00:00"), przeszly};
        // Only the first order signals at 11:00:00, as the past one already has its late mark.
        // Matching by number would put the new mark on both, since they share the number or both
        // lack one.
        const auto wynik = oznaczZadzwonione(lista, doZadzwonienia(lista, o("11:00:00"), MINUTA));
        EXPECT_EQ(slady(wynik[0]), std::vector<std::string>{"mozna"});
        EXPECT_EQ(slady(wynik[1]), std::vector<std::string>{"spozniony"});
        EXPECT_TRUE(doZadzwonienia(wynik, o("11:00:01"), MINUTA).empty());
    }
}

TEST(Dzwonienie, PoWczytaniuPrzeszleICiszaOtwartych) {
    // Loaded at 11:00:00: an open window and a past one are marked silently,
    // a point due within the lead time rings on the first tick.
    std::vector<Rozkaz> lista = {okno(1, "10:00:00", "12:00:00"), okno(2, "08:00:00", "09:00:00"),
                                 punkt(3, "11:00:30")};
    Rozkaz zrobiony = okno(4, "08:00:00", "09:00:00");
    zrobiony.status = Status::zrobiony;
    lista.push_back(zrobiony);
    lista = przygotujPoWczytaniu(lista, o("11:00:00"), MINUTA);
    EXPECT_EQ(slady(lista[0]), std::vector<std::string>{"mozna"});
    EXPECT_EQ(slady(lista[1]), std::vector<std::string>{"spozniony"});
    EXPECT_TRUE(slady(lista[2]).empty());
    // A finished order passes through loading without gaining any mark, though its window has
    // passed.
    EXPECT_EQ(lista[3], zrobiony);
    const auto pary = doZadzwonienia(lista, o("11:00:00"), MINUTA);
    ASSERT_EQ(pary.size(), 1u);
    EXPECT_EQ(pary[0].rozkaz.nr, 3);
    EXPECT_EQ(pary[0].stan, Stan::alarm);
}

TEST(Dzwonienie, CofniecieDzwoniPonownie) {
    std::vector<Rozkaz> lista = {punkt(1, "12:00:00")};
    EXPECT_EQ(tik(lista, "11:59:10"), std::vector<std::string>{"alarm"});
    lista[0].status = Status::zrobiony;
    EXPECT_EQ(tik(lista, "11:59:20"), std::vector<std::string>{});
    // Taken back and moved: the marks are emptied, so it rings at its new time.
    lista[0].status = Status::oczekuje;
    // A point keeps its send time and both window ends equal, so the three fields move together.
    lista[0].czasStrzalu = lista[0].oknoOd = lista[0].oknoDo = o("12:30:00");
    lista[0] = wyczyscSladyPoZmianie(lista[0]);
    EXPECT_EQ(tik(lista, "12:00:00"), std::vector<std::string>{});
    // 12:29:00 is the new time less the lead. The alarm mark left from 11:59:10 would have kept
    // this tick silent had it not been cleared.
    EXPECT_EQ(tik(lista, "12:29:00"), std::vector<std::string>{"alarm"});
}

TEST(Dzwonienie, UciszaniePetli) {
    std::vector<Rozkaz> lista = {punkt(1, "12:00:00")};
    EXPECT_FALSE(uciszycPetle(lista, o("11:00:00"), MINUTA));         // a one-shot signal plays on
    // The last argument says that the signal is a looping one; when left out, nothing is silenced
    // even if no order rings.
    EXPECT_TRUE(uciszycPetle(lista, o("11:00:00"), MINUTA, true));    // nothing rings
    EXPECT_FALSE(uciszycPetle(lista, o("11:59:30"), MINUTA, true));   // still ringing
    lista[0].status = Status::zrobiony;
    EXPECT_TRUE(uciszycPetle(lista, o("11:59:30"), MINUTA, true));    // the last one was done
}

}  // namespace
}  // namespace tykacz
