// The bridge to the desktop host: outside it nothing is called; inside, the
// commands go out with their exact arguments and no failure escapes.

#include "ui/most.h"

#include <gtest/gtest.h>

#include "tests/ui/atrapa_srodowiska.h"

using namespace tykacz::ui;
using namespace tykacz::sygnal;

namespace tykacz {
namespace {

using testy::AtrapaSrodowiska;

// One situation of the host, with the results and the command names it must lead to.
struct PrzypadekMostu {
    const char* opis;
    bool host;
    // Use "" and not a null pointer for no failure: the test reads the first character to decide.
    const char* nieudane;  // a command the host fails, or ""
    // What each call resolved to, in this order: wywolaj, naWierzch,
    // powiadomSystemowo, wyslijPush(request), wyslijPush(none).
    nlohmann::json wynikWywolaj;
    bool powiadomiono;
    bool wyslano;
    // Names in the order sent, including a command that the host then fails.
    std::vector<std::string> polecenia;
};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside the struct.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const PrzypadekMostu& p, std::ostream* os) { *os << p.opis; }

class MostHosta : public ::testing::TestWithParam<PrzypadekMostu> {};

TEST_P(MostHosta, PoleceniaIWynikiBezOdrzucen) {
    const auto& p = GetParam();
    AtrapaSrodowiska s;
    s.host = p.host;
    if (*p.nieudane) s.nieudanePolecenia.insert(p.nieudane);
    // The fake is passed twice because it fills both roles that the constructor asks for.
    Most most(s, s);
    EXPECT_EQ(most.dostepne(), p.host);

    // Null is a valid answer here, so the start value is a text: if the callback were never
    // called, "nic" would remain and the check would fail. The value is read straight after the
    // call, which relies on the fake answering before it returns.
    nlohmann::json wynik = "nic";
    most.wywolaj("ustaw_tooltip", {{"tekst", ""}}, [&](const nlohmann::json& w) { wynik = w; });
    EXPECT_EQ(wynik, p.wynikWywolaj);
    nlohmann::json naWierzch = "nic";
    most.naWierzch([&](const nlohmann::json& w) { naWierzch = w; });
    EXPECT_EQ(naWierzch, nullptr);
    // These start empty for the same reason: a callback that never ran must not pass for false.
    std::optional<bool> powiadomiono, wyslano, bezZadania;
    most.powiadomSystemowo({"OFF o 10:49:00", "#1 OFF → 500|500", false, {}}, [&](bool b) { powiadomiono = b; });
    EXPECT_EQ(powiadomiono, p.powiadomiono);
    ZadaniePush zadanie{"https://ntfy.sh/", nlohmann::ordered_json{{"topic", "k"}, {"title", "t"}}};
    most.wyslijPush(zadanie, [&](bool b) { wyslano = b; });
    EXPECT_EQ(wyslano, p.wyslano);
    // Without a request the answer is false even inside the host, and nothing is sent, which is
    // why the expected list has a single "wyslij_push".
    most.wyslijPush(std::nullopt, [&](bool b) { bezZadania = b; });
    EXPECT_EQ(bezZadania, false);
    // This call reports no result, so its only trace is the last name in the command list.
    most.zWierzchu();

    std::vector<std::string> polecenia;
    for (const auto& [nazwa, argumenty] : s.wywolaniaHosta) polecenia.push_back(nazwa);
    EXPECT_EQ(polecenia, p.polecenia);
    // The indexes follow the order of the calls above: 1 is naWierzch, 2 the notification, 3 the
    // push. Outside the host no command goes out, so there would be nothing to index.
    if (p.host) {
        EXPECT_EQ(s.argumentyHostaTekst[2], R"({"tytul":"OFF o 10:49:00","tresc":"#1 OFF → 500|500"})");
        // The comparison is by exact text, so key order matters. The request uses ordered_json,
        // which keeps "topic" before "title"; a plain json object would sort them the other way
        // round.
        EXPECT_EQ(s.argumentyHostaTekst[3], R"({"url":"https://ntfy.sh/","ladunek":{"topic":"k","title":"t"}})");
        EXPECT_EQ(s.argumentyHostaTekst[1], "{}");
    }
}

// The order of the calls in the test body. The failing rows use it as well, since one failed
// command must not stop those after it.
const std::vector<std::string> WSZYSTKIE = {"ustaw_tooltip", "pokaz_na_wierzchu", "powiadom", "wyslij_push",
                                            "zdejmij_z_wierzchu"};

// The description becomes part of the test name, so each must be unique and hold only letters,
// digits and underscores. In the failing rows just the result of the failed command turns false.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, MostHosta,
    ::testing::Values(PrzypadekMostu{"poza_hostem", false, "", nullptr, false, false, {}},
                      PrzypadekMostu{"w_hoscie", true, "", nullptr, true, true, WSZYSTKIE},
                      PrzypadekMostu{"powiadom_zawodzi", true, "powiadom", nullptr, false, true, WSZYSTKIE},
                      PrzypadekMostu{"push_zawodzi", true, "wyslij_push", nullptr, true, false, WSZYSTKIE}),
    [](const auto& info) { return std::string(info.param.opis); });

// The href attribute is the link as written, while adres is the full address it resolves to; the
// two can differ.
ElementZdarzenia element(std::string tag, std::map<std::string, std::string> atrybuty, std::string adres = "") {
    ElementZdarzenia e;
    e.tag = std::move(tag);
    e.atrybuty = std::move(atrybuty);
    e.adres = std::move(adres);
    return e;
}

// The anchor row shows why the resolved address is not enough: "#plan" resolves to an http
// address, yet it must stay within the page, so the written href has to count.
TEST(LinkiWHoscie, PrzechwytujeTylkoAdresyWWW) {
    const ElementZdarzenia ikona = element("SPAN", {});
    const ElementZdarzenia www = element("A", {{"href", "https://wojowia.pl/x"}}, "https://wojowia.pl/x");
    const ElementZdarzenia poczta = element("A", {{"href", "mailto:a@b.pl"}}, "mailto:a@b.pl");
    const ElementZdarzenia kotwica = element("A", {{"href", "#plan"}}, "http://127.0.0.1/index.html#plan");
    const struct {
        const char* opis;
        bool host;
        // The elements from the click target outwards. A click on an icon starts at the SPAN and
        // reaches the link one step later.
        std::vector<ElementZdarzenia> droga;
        bool przechwycony;
    } przypadki[] = {
        {"link", true, {www}, true},
        {"ikona_w_linku", true, {ikona, www}, true},
        {"poczta", true, {poczta}, false},
        {"kotwica", true, {kotwica}, false},
        {"poza_hostem", false, {www}, false},
    };
    for (const auto& p : przypadki) {
        AtrapaSrodowiska s;
        s.host = p.host;
        Most most(s, s);
        Zdarzenie z;
        z.rodzaj = "click";
        z.droga = p.droga;
        EXPECT_EQ(most.przechwycLinki(z), p.przechwycony) << p.opis;
    }
}

// A failed opening still counts as intercepted. The error reaches the page as a document event,
// with the host's message appended to a fixed introduction.
TEST(LinkiWHoscie, NieudaneOtwarcieToZdarzenieBledu) {
    AtrapaSrodowiska s;
    s.host = true;
    s.otwarcieZawodzi = "Error: brak przeglądarki";
    Most most(s, s);
    std::string blad;
    // The listener has to be in place before the click, since the event is sent during
    // przechwycLinki.
    s.nasluchujZdarzen({"rozpiska:blad"}, [&](const Zdarzenie& z) {
        blad = z.szczegoly;
        return OdpowiedzNaZdarzenie{};
    });
    Zdarzenie z;
    z.droga = {element("A", {{"href", "https://wojowia.pl/"}}, "https://wojowia.pl/")};
    EXPECT_TRUE(most.przechwycLinki(z));
    const std::string tekst = "Nie udało się otworzyć przeglądarki: Error: brak przeglądarki";
    EXPECT_EQ(blad, tekst);
    // The size is asserted first because the next lines index the entry, and it also proves that
    // the error was announced just once.
    ASSERT_EQ(s.zdarzeniaDokumentu.size(), 1u);
    EXPECT_EQ(s.zdarzeniaDokumentu[0].first, "rozpiska:blad");
    EXPECT_EQ(s.zdarzeniaDokumentu[0].second, tekst);
    EXPECT_EQ(s.otwarte, std::vector<std::string>{"https://wojowia.pl/"});
}

}  // namespace
}  // namespace tykacz
