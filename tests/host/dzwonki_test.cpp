// The host's keeping of the page's rings: when it rings by itself, when it
// reloads a silent page, and that a ring is never performed twice.
#include "start/aplikacja.h"
#include "atrapy.h"
#include "dzwonki/dzwonki.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tykacz::host {
namespace {

// Builds a ring whose title carries its instant, so a check on "Atak 1003000" shows which ring was
// performed. The state is fixed at "alarm", which makes the key of the ring {id, "alarm"}; the
// tests that confirm or skip a ring depend on that pair.
Dzwonek dzwonek(std::int64_t chwila, std::string id, bool naWierzch = false) {
    return Dzwonek{chwila, std::move(id), "alarm", "Atak " + std::to_string(chwila), "Wioska", naWierzch, std::nullopt};
}

TEST(DecyzjeDzwonkow, KtoreDzwoniHost) {
    const std::vector<Dzwonek> lista{dzwonek(10'000, "a"), dzwonek(20'000, "b")};
    struct Przypadek {
        const char* opis;
        // No value means that the page has not beaten yet. That differs from 0, which is a beat at
        // instant zero and so a very long silence.
        std::optional<std::int64_t> bicie;
        std::int64_t teraz;
        std::set<KluczDzwonka> zalatwione;
        // Positions in lista, not ids: {1} stands for ring "b".
        std::vector<std::size_t> oczekiwane;
    };
    // Two conditions must hold together. The silence is teraz minus bicie and must reach 2 000 ms:
    // a beat at 28 001 leaves 1 999 and nothing rings, a beat at 28 000 leaves exactly 2 000. The
    // grace is 1 500 ms after the ring's instant: "a" at 10 000 is due at 11 500 and not at 11
    // 499. A handled ring is matched by id and state together, so {"a", "mozna"} does not cover
    // {"a", "alarm"}.
    const Przypadek przypadki[] = {
        {"przed pierwszym biciem nic", std::nullopt, 30'000, {}, {}},
        {"strona bije: nic", 29'000, 30'000, {}, {}},
        {"cisza krotsza niz 2 s: nic", 28'001, 30'000, {}, {}},
        {"cisza 2 s, oba po zwloce", 28'000, 30'000, {}, {0, 1}},
        {"zwloka 1,5 s jeszcze nie minela", 0, 11'499, {}, {}},
        {"zwloka minela rowno", 0, 11'500, {}, {0}},
        {"potwierdzony lub zadzwoniony pominiety", 0, 30'000, {{"a", "alarm"}}, {1}},
        {"inny stan tego rozkazu nie zalatwia", 0, 30'000, {{"a", "mozna"}}, {0, 1}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(doZadzwonienia(lista, p.zalatwione, p.bicie, p.teraz), p.oczekiwane) << p.opis;
}

TEST(DecyzjeDzwonkow, NastepnaChwilaIPrzeladowanie) {
    const std::vector<Dzwonek> lista{dzwonek(10'000, "a"), dzwonek(20'000, "b")};
    // The ring waits for both its grace and the page's silence; the reload
    // comes after 10 s of silence, once.
    EXPECT_EQ(nastepnaDecyzja(lista, {}, 0, false), 10'000);
    // The ring is decided at the later of its instant plus 1 500 and the last beat plus 2 000.
    // Here that is 11 500 against 11 000; the reload, due at 19 000, comes after it.
    EXPECT_EQ(nastepnaDecyzja(lista, {}, 9'000, false), 11'500);
    // A beat one second later turns it round: the silence ends at 12 000, after the grace at 11
    // 500.
    EXPECT_EQ(nastepnaDecyzja(lista, {}, 10'000, false), 12'000);
    // With "a" handled and the reload already spent, "b" is next at 20 000 + 1 500; the silence
    // was long enough at 14 000.
    EXPECT_EQ(nastepnaDecyzja(lista, {{"a", "alarm"}}, 12'000, true), 21'500);
    // Nothing left to ring and no reload to wait for means no timer at all.
    EXPECT_EQ(nastepnaDecyzja(lista, {{"a", "alarm"}, {"b", "alarm"}}, 12'000, true), std::nullopt);
    EXPECT_EQ(nastepnaDecyzja(lista, {}, std::nullopt, false), std::nullopt);
    EXPECT_EQ(nastepnaDecyzja({}, {}, 0, false), std::nullopt);
    // The limit is inclusive: 9 999 ms of silence is too short, 10 000 is enough. The three
    // refusals below hold however long the silence: a reload already made, a page that never beat,
    // and an empty list.
    EXPECT_FALSE(doPrzeladowania(lista, 0, false, 9'999));
    EXPECT_TRUE(doPrzeladowania(lista, 0, false, 10'000));
    EXPECT_FALSE(doPrzeladowania(lista, 0, true, 50'000));
    EXPECT_FALSE(doPrzeladowania(lista, std::nullopt, false, 50'000));
    EXPECT_FALSE(doPrzeladowania({}, 0, false, 50'000));
}

struct Straz {
    AtrapaPlatformy platforma;
    Rozszerzenia rozszerzenia;
    // The raw pointers are for looking at the recorded calls. The constructor hands ownership to
    // rozszerzenia, so they must not be deleted here.
    AtrapaPowiadomien* powiadomienia = new AtrapaPowiadomien;
    AtrapaZasobnika* zasobnik = new AtrapaZasobnika;
    Straz() {
        // A round starting instant, so ring times in the tests read as an offset: 1'003'000 is
        // three seconds after the start.
        platforma.czasTimerow = 1'000'000;
        rozszerzenia.powiadomienia.reset(powiadomienia);
        rozszerzenia.zasobnik.reset(zasobnik);
        // The guard's clock is the counter that drives the fake timers, so one uplynelo moves
        // both. The lambda holds this, so a Straz must stay where it was built and not be copied.
        rozszerzenia.dzwonki = utworzStrazDzwonkow(platforma, rozszerzenia, [this] { return platforma.czasTimerow; });
    }
    StrazDzwonkow& straz() { return *rozszerzenia.dzwonki; }
};

TEST(StrazDzwonkow, ZamarlaStronaDzwoniRazPrzezHosta) {
    Straz s;
    s.straz().ustaw({dzwonek(1'003'000, "a", true), dzwonek(1'005'000, "b")});
    // Beats until 1 001 000, then silence: "a" rings at 1 004 500 (its
    // grace), "b" at 1 006 500, each once, with one armed timer at a time.
    s.platforma.uplynelo(1'000);
    s.straz().bicie();
    // From 1 001 000 this reaches 1 004 499, one millisecond before the grace of "a" ends. The
    // silence passed its two seconds at 1 003 000, so the grace alone holds the ring back.
    s.platforma.uplynelo(3'499);
    EXPECT_TRUE(s.powiadomienia->pokazane.empty());
    EXPECT_EQ(s.platforma.timery.size(), 1u);
    s.platforma.uplynelo(1);
    EXPECT_EQ(s.powiadomienia->pokazane, (std::vector<Powiadomienie>{{"Atak 1003000", "Wioska", true, {}}})) << "a loud ring is urgent";
    // The window is raised because "a" was built with naWierzch set; the fake records the steps in
    // the order they were made.
    EXPECT_EQ(s.platforma.okno_.kroki, (std::vector<std::string>{"przywroc", "pokaz", "fokus", "na_wierzch"}));
    EXPECT_EQ(s.zasobnik->podpowiedzi, (std::vector<std::string>{"Atak 1003000"}));
    // Reaches 1 006 500, exactly the end of the grace of "b".
    s.platforma.uplynelo(2'000);
    EXPECT_EQ(s.powiadomienia->pokazane.size(), 2u);
    EXPECT_EQ(s.platforma.okno_.kroki.size(), 4u);  // "b" is not loud

    // The page wakes: it hears of both, once, and confirming them finds them rung.
    s.straz().ustaw({});
    // The list was emptied just before, yet both keys are reported: what the host has rung is
    // remembered apart from the list. The first beat hands the keys over, and the next one has
    // nothing new.
    EXPECT_EQ(s.straz().bicie(), (std::vector<KluczDzwonka>{{"a", "alarm"}, {"b", "alarm"}}));
    EXPECT_TRUE(s.straz().bicie().empty());
    // True tells the page that the host has already rung this key, so it must not ring it again.
    // Reporting a key through bicie does not erase that memory.
    EXPECT_TRUE(s.straz().potwierdz({"a", "alarm"}));
    EXPECT_TRUE(s.straz().potwierdz({"b", "alarm"}));
    // Same id, other state: a different key, which the host has not rung.
    EXPECT_FALSE(s.straz().potwierdz({"b", "mozna"}));
    s.platforma.uplynelo(60'000);
    EXPECT_EQ(s.powiadomienia->pokazane.size(), 2u);
}

TEST(StrazDzwonkow, PotwierdzonyPrzezStroneNieDzwoniINieDzwoniPonownie) {
    Straz s;
    s.straz().ustaw({dzwonek(1'001'000, "a"), dzwonek(1'002'000, "b")});
    // The page confirms "a" on time, then freezes: only "b" is the host's.
    s.platforma.uplynelo(1'000);
    // False means that the host has not rung it and the page may. The call also marks "a" as
    // handled, which keeps the host silent about it below.
    EXPECT_FALSE(s.straz().potwierdz({"a", "alarm"}));
    // At 1 011 000 the grace of "b", over at 1 003 500, is long past.
    s.platforma.uplynelo(10'000);
    ASSERT_EQ(s.powiadomienia->pokazane.size(), 1u);
    EXPECT_EQ(s.powiadomienia->pokazane[0].tytul, "Atak 1002000");
    // An edit brings "a" back later: handled no more, the host keeps it again.
    s.straz().ustaw({dzwonek(1'020'000, "a")});
    // The clock reaches 1 041 000, beyond 1 021 500 where the moved "a" falls due. The earlier
    // confirmation belonged to its old instant and does not silence the new one.
    s.platforma.uplynelo(30'000);
    EXPECT_EQ(s.powiadomienia->pokazane.size(), 2u);
}

TEST(StrazDzwonkow, CichaStronaPrzeladowanaRazNaCisze) {
    Straz s;
    // The ring is far away, so the reload alone is under test. No beat is sent either: the ten
    // seconds run from the set-up at 1 000 000.
    s.straz().ustaw({dzwonek(5'000'000, "a")});
    s.platforma.uplynelo(9'999);
    EXPECT_EQ(s.platforma.odnowienia, 0);
    s.platforma.uplynelo(1);
    EXPECT_EQ(s.platforma.odnowienia, 1);
    // Ten more minutes of the same silence bring no second reload. The clock stands at 1 610 000,
    // still well before the ring.
    s.platforma.uplynelo(600'000);
    EXPECT_EQ(s.platforma.odnowienia, 1);
    // The reloaded page beats again; a new silence, a new reload.
    s.straz().bicie();
    s.platforma.uplynelo(10'000);
    EXPECT_EQ(s.platforma.odnowienia, 2);
}

TEST(StrazDzwonkow, PoleceniaMostu) {
    Straz s;
    // Built on the same rozszerzenia as the guard, so what the commands change can be read back
    // through s.straz().
    Polecenia polecenia = utworzPolecenia(s.platforma, s.rozszerzenia);
    AtrapaOkna& okno = s.platforma.okno_;
    const nlohmann::json wpis = {{"chwila", 1'001'000}, {"zrodloId", "a"}, {"stan", "alarm"}, {"tytul", "T"},
                                 {"tresc", "X"}, {"naWierzch", false},
                                 {"push", {{"url", "http://127.0.0.1:1/"}, {"ladunek", {{"topic", "t"}}}}}};
    // bez and z copy the valid entry and drop or replace one field, so a refusal can be put down
    // to that field and to nothing else.
    auto bez = [&](const char* pole) {
        nlohmann::json w = wpis;
        w.erase(pole);
        return w;
    };
    auto z = [&](const char* pole, nlohmann::json wartosc) {
        nlohmann::json w = wpis;
        w[pole] = std::move(wartosc);
        return w;
    };
    // Pairs of command name and arguments. In the row with wpis and 5 a good entry stands beside a
    // bad one, and the whole list must be refused; another row is one entry over the limit.
    const nlohmann::json zle[] = {
        {"ustaw_dzwonki", nlohmann::json::object()},
        {"ustaw_dzwonki", {{"dzwonki", {bez("chwila")}}}},
        {"ustaw_dzwonki", {{"dzwonki", {z("chwila", 1.5)}}}},
        {"ustaw_dzwonki", {{"dzwonki", {bez("stan")}}}},
        {"ustaw_dzwonki", {{"dzwonki", {z("naWierzch", "tak")}}}},
        {"ustaw_dzwonki", {{"dzwonki", {z("push", {{"url", "http://127.0.0.1:1/"}})}}}},
        {"ustaw_dzwonki", {{"dzwonki", nlohmann::json::array({wpis, 5})}}},
        {"ustaw_dzwonki", {{"dzwonki", std::vector<nlohmann::json>(NAJWIECEJ_DZWONKOW + 1, wpis)}}},
        {"potwierdz_dzwonki", {{"dzwonki", {{{"zrodloId", "a"}}}}}},
    };
    for (const auto& w : zle)
        EXPECT_THROW(polecenia.wykonaj(okno, w[0].get<std::string>(), w[1]), BladPolecenia) << w.dump();
    // Checked after all the refused calls: had one of them stored even its good entries, the list
    // would not be empty.
    EXPECT_TRUE(s.straz().lista().empty());

    // The later entry is sent first to show the sorting. A null push is accepted and means no
    // push. Both entries have the key {"a", "alarm"} and both are kept.
    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_dzwonki", {{"dzwonki", {z("chwila", 1'009'000), z("push", nullptr)}}}),
              nullptr);
    ASSERT_EQ(s.straz().lista().size(), 2u);
    EXPECT_EQ(s.straz().lista()[0].chwila, 1'001'000);  // sorted by instant
    ASSERT_TRUE(s.straz().lista()[1].push);
    EXPECT_EQ(s.straz().lista()[1].push->url, "http://127.0.0.1:1/");
    EXPECT_EQ(polecenia.wykonaj(okno, "bicie_strony", nullptr), nlohmann::json::array());
    // Exactly 1 002 500: the grace of the first ring ends here, and the beat at 1 000 000 is more
    // than two seconds old.
    s.platforma.uplynelo(2'500);
    EXPECT_EQ(polecenia.wykonaj(okno, "bicie_strony", nullptr), nlohmann::json::parse(R"([{"zrodloId":"a","stan":"alarm"}])"));
    // One answer for each key, in the order asked: "a" was rung by the host, "c" was never known
    // to it.
    EXPECT_EQ(polecenia.wykonaj(okno, "potwierdz_dzwonki",
                                {{"dzwonki", {{{"zrodloId", "a"}, {"stan", "alarm"}}, {{"zrodloId", "c"}, {"stan", "alarm"}}}}}),
              nlohmann::json({true, false}));
}

}  // namespace
}  // namespace tykacz::host
