// The host's side of the page's bridge: which messages get which answer, what
// a bad call leaves undone, opening links, events and test results.
#include "atrapy.h"
#include "most/most.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tykacz::host {
namespace {

// The bridge over the commands of the program, with recording extensions.
struct Stanowisko {
    // The body runs after the members are initialised, so the commands inside most are created
    // before the two fakes are in place. The fakes see a call just when a command looks its
    // extension up as it runs. The raw pointers get their values here and serve for the checks,
    // while rozszerzenia owns the objects.
    Stanowisko() {
        rozszerzenia.powiadomienia.reset(powiadomienia = new AtrapaPowiadomien);
        rozszerzenia.zasobnik.reset(zasobnik = new AtrapaZasobnika);
    }
    AtrapaOkna& okno() { return platforma.okno_; }

    AtrapaPlatformy platforma;
    Rozszerzenia rozszerzenia;
    AtrapaPowiadomien* powiadomienia;
    AtrapaZasobnika* zasobnik;
    // Declared last because its initialiser uses platforma and rozszerzenia; moved above them it
    // would work on members not yet constructed. Being destroyed first, it also never outlives
    // them.
    Most most{platforma, utworzPolecenia(platforma, rozszerzenia)};
};

TEST(Most, OdpowiedziIBledyWywolan) {
    struct Przypadek {
        const char* wiadomosc;
        nlohmann::json odpowiedz;  // null: no answer at all
        const char* blad;          // the error's text contains this (answers with "blad")
    };
    // An answer needs a whole number as id: a text "13", 1.5 or no id at all gives silence, even
    // when the command itself is correct. With a usable id, an error is answered and never
    // swallowed, including a "polecenie" or "otworz" of the wrong type.
    const Przypadek przypadki[] = {
        {R"({"id":1,"polecenie":"ustaw_tooltip","argumenty":{"tekst":"12:00 Wioska"}})", {{"id", 1}, {"wynik", nullptr}}, nullptr},
        {R"({"id":2,"polecenie":"zdejmij_z_wierzchu"})", {{"id", 2}, {"wynik", nullptr}}, nullptr},
        {R"({"id":3,"polecenie":"ustaw_tooltip"})", {{"id", 3}}, "brak argumentu tekst"},
        {R"({"id":4,"polecenie":"nie_ma","argumenty":{}})", {{"id", 4}}, "nieznane polecenie: nie_ma"},
        {R"({"id":5,"polecenie":"powiadom","argumenty":"zle"})", {{"id", 5}}, "nie sa obiektem"},
        {R"({"id":6,"polecenie":"powiadom","argumenty":{"tytul":"Atak","tresc":7}})", {{"id", 6}}, "tresc"},
        {R"({"id":7,"polecenie":7})", {{"id", 7}}, "niepoprawne wywolanie polecenia"},
        {R"({"id":8})", {{"id", 8}}, "niepoprawne wywolanie polecenia"},
        {R"({"id":9,"otworz":5})", {{"id", 9}}, "niepoprawne wywolanie polecenia"},
        // A lone surrogate, which the page's JSON writer lets through: no
        // Unicode text, but the call still gets its answer.
        {R"({"id":10,"polecenie":"ustaw_tooltip","argumenty":{"tekst":"\ud800"}})", {{"id", 10}}, "niepoprawne"},
        {R"({"id":11,"otworz":"file:///etc/passwd"})", {{"id", 11}}, "nieobslugiwany adres: file:///etc/passwd"},
        {R"x({"id":12,"otworz":"javascript:alert(1)"})x", {{"id", 12}}, "nieobslugiwany adres"},
        // Nothing to answer to.
        {R"({"polecenie":"ustaw_tooltip","argumenty":{"tekst":"x"}})", nullptr, nullptr},
        {R"({"id":"13","polecenie":"ustaw_tooltip","argumenty":{"tekst":"x"}})", nullptr, nullptr},
        {R"({"id":1.5,"polecenie":"ustaw_tooltip","argumenty":{"tekst":"x"}})", nullptr, nullptr},
        {R"([1,2])", nullptr, nullptr},
        {"nie json", nullptr, nullptr},
        {"", nullptr, nullptr},
        {R"({"wynikTestu":1})", nullptr, nullptr},  // without test hooks
    };
    for (const auto& p : przypadki) {
        // A fresh set for each message, so the counts and the empty records below belong to that
        // message alone.
        Stanowisko s;
        s.most.odbierz(s.okno(), p.wiadomosc);
        // False for a null expectation as well, so messages that get no answer are also checked
        // for having done nothing.
        const bool dobre = p.odpowiedz.contains("wynik");
        if (p.odpowiedz.is_null()) {
            EXPECT_TRUE(s.okno().wiadomosci.empty()) << p.wiadomosc;
        } else {
            // ASSERT and not EXPECT, because the next line reads the first answer and would go
            // past the end of an empty list.
            ASSERT_EQ(s.okno().odpowiedzi.size(), 1u) << p.wiadomosc;
            const nlohmann::json& o = s.okno().odpowiedzi[0];
            EXPECT_EQ(o["id"], p.odpowiedz["id"]) << p.wiadomosc;
            if (dobre) {
                // Comparing the whole object also proves that a success carries no "blad" beside
                // its result.
                EXPECT_EQ(o, p.odpowiedz) << p.wiadomosc;
            } else {
                ASSERT_TRUE(o.contains("blad") && o["blad"].is_string()) << o;
                EXPECT_FALSE(o.contains("wynik")) << o;
                // Looks for a part of the text, so the table can name just the telling words of an
                // error.
                EXPECT_NE(o["blad"].get<std::string>().find(p.blad), std::string::npos) << o;
            }
        }
        // A call that failed did nothing.
        if (!dobre) {
            EXPECT_TRUE(s.zasobnik->podpowiedzi.empty()) << p.wiadomosc;
            EXPECT_TRUE(s.powiadomienia->pokazane.empty()) << p.wiadomosc;
            EXPECT_TRUE(s.okno().kroki.empty()) << p.wiadomosc;
        }
        // Holds for every row: those with "otworz" carry an address or a value that must be
        // refused before any browser is started.
        EXPECT_TRUE(s.platforma.otwierane.empty()) << p.wiadomosc;
    }
}

TEST(Most, OtwarcieOdpowiadaGdyPrzegladarkaRuszyLubNie) {
    Stanowisko s;
    // Three launches are left pending. The platform receives each address together with a function
    // to call when the launch ends, and the test calls these itself.
    s.most.odbierz(s.okno(), R"({"id":1,"otworz":"https://wojowia.pl/a?b=1#c"})");
    s.most.odbierz(s.okno(), R"({"id":2,"otworz":"HTTP://wojowia.pl/"})");
    s.most.odbierz(s.okno(), R"({"id":3,"otworz":"https://wojowia.pl/"})");
    ASSERT_EQ(s.platforma.otwierane.size(), 3u);
    // The address is passed on whole, with its query and fragment.
    EXPECT_EQ(s.platforma.otwierane[0].first, "https://wojowia.pl/a?b=1#c");
    EXPECT_TRUE(s.okno().odpowiedzi.empty());  // nothing before the launch ends

    // The second launch ends before the first, so the answers come in the order of the endings and
    // the page must match them by id. A text is the reason of a failure and becomes "blad"; no
    // value means success and becomes a null "wynik".
    s.platforma.otwierane[1].second(std::string("brak przegladarki"));
    s.platforma.otwierane[0].second(std::nullopt);
    EXPECT_EQ(s.okno().odpowiedzi, (std::vector<nlohmann::json>{{{"id", 2}, {"blad", "brak przegladarki"}},
                                                                {{"id", 1}, {"wynik", nullptr}}}));
    // The window went away meanwhile: the answer has nowhere to go.
    s.platforma.oknoIstnieje = false;
    s.platforma.otwierane[2].second(std::nullopt);
    // The third ending adds nothing and must not touch the missing window.
    EXPECT_EQ(s.okno().odpowiedzi.size(), 2u);
}

TEST(Most, ZdarzenieDochodziNawetZTekstemSpozaUtf8) {
    AtrapaOkna okno;
    // Neither byte can occur in UTF-8. Each is replaced by U+FFFD, the bytes EF BF BD, so the
    // event still arrives and the readable part survives.
    okno.emituj("push-blad", "nie udalo sie wyslac push: \xff\xfe");
    // Quotes, a line break and a closing script tag would break out of a carelessly built script;
    // the page must receive them unchanged.
    okno.emituj("push-blad", nlohmann::json{{"a", {1, "Żółw — \"cytat\"\n</script>"}}});
    ASSERT_EQ(okno.zdarzenia.size(), 2u);
    EXPECT_EQ(okno.zdarzenia[0].first, "push-blad");
    EXPECT_EQ(okno.zdarzenia[0].second, "nie udalo sie wyslac push: \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(okno.zdarzenia[1].second, (nlohmann::json{{"a", {1, "Żółw — \"cytat\"\n</script>"}}}));
}

TEST(Most, WynikiSkryptuTestowegoTylkoZHakami) {
    Stanowisko s;
    std::vector<nlohmann::json> wyniki;
    // Setting a receiver is what turns test results on. Without one, as in the table of the first
    // test, such a message is ignored.
    s.most.ustawOdbiorWynikowTestu([&](const nlohmann::json& w) { wyniki.push_back(w); });
    s.most.odbierz(s.okno(), R"({"wynikTestu":{"stan":"complete"}})");
    // A null result is still a result: the presence of the key decides and not its value.
    s.most.odbierz(s.okno(), R"({"wynikTestu":null})");
    // An exception comes through the same receiver, wrapped as an object with "wyjatek", so it can
    // be told from an ordinary result.
    s.most.odbierz(s.okno(), R"({"wyjatekTestu":"TypeError: x is undefined"})");
    EXPECT_EQ(wyniki, (std::vector<nlohmann::json>{
                          {{"stan", "complete"}}, nullptr, {{"wyjatek", "TypeError: x is undefined"}}}));
    // Results go one way, and the page gets no answer to them.
    EXPECT_TRUE(s.okno().wiadomosci.empty());
    // Calls keep working beside them.
    s.most.odbierz(s.okno(), R"({"id":1,"polecenie":"zdejmij_z_wierzchu"})");
    EXPECT_EQ(s.okno().odpowiedzi.size(), 1u);
}

}  // namespace
}  // namespace tykacz::host
