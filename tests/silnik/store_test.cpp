/*
 * Checks that the progress of a schedule's orders survives being written and read back. Orders are
 * parsed from text, edited, turned into JSON under a key computed from the schedule, and laid over
 * a fresh parse of the same text, which must give equal orders. The same round trip runs through
 * storage in memory and through an exported file. Other tests fix the exact bytes and member order
 * of the records, and the rules for records that are old, incomplete or damaged. Storage that
 * refuses calls and the saved session are covered as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "tests/pomocnik.h"
#include "rozpiska/parse.h"
#include "wspolne/czas_iso.h"
#include "silnik/dzwonienie.h"
#include "silnik/edycje.h"
#include "wspolne/json_tekst.h"
#include "silnik/punkty.h"
#include "silnik/store.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz {
namespace {

using namespace store;
using testy::lok;
using testy::okno;
using testy::punkt;
using Slady = std::vector<std::string>;

// Reads a whole sample schedule into one string. A file that can't be opened gives an empty string
// and no error, so a wrong path shows up only later, for example as a wrong number of parsed
// orders.
std::string przyklad(const std::string& nazwa) {
    std::ifstream f(std::string(TYKACZ_KATALOG_TESTOW) + "/../przyklady/" + nazwa);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A schedule loaded as the page loads it, at an instant before its orders.
std::vector<Rozkaz> wczytaj(const std::string& tekst, const Json& stan) {
    auto rozkazy = parsuj(tekst, {2026}).rozkazy;
    // The calls run from the inside out: times are suggested first, the travel time is remembered
    // next, and the computed one is attached last. Saved progress goes on only after this, so that
    // a value in a record can replace one worked out from the text.
    rozkazy = dolaczWyliczonyPrzelot(zapamietajPrzelot(sugerujCzasy(std::move(rozkazy))));
    // The fixed instant keeps the result independent of the day the tests run. Renumbering comes
    // last, on the finished orders, so a list compared with this result has to be renumbered too.
    return przenumeruj(przygotujPoWczytaniu(nalozStan(std::move(rozkazy), stan), lok("2026-12-01 00:00:00"), {}));
}

// Storage that fails every call, by its result or by throwing.
class ZepsutyMagazyn : public Magazyn {
public:
    explicit ZepsutyMagazyn(bool rzuca) : rzuca_(rzuca) {}
    std::optional<std::string> pobierz(std::string_view) override {
        if (rzuca_) throw std::runtime_error("odmowa dostepu");
        // In this mode a failed read looks exactly like a key that was never stored.
        return std::nullopt;
    }
    bool ustaw(std::string_view, std::string_view) override {
        if (rzuca_) throw std::runtime_error("brak miejsca");
        return false;
    }
    bool usun(std::string_view) override {
        if (rzuca_) throw std::runtime_error("odmowa dostepu");
        return false;
    }

private:
    bool rzuca_;
};

// Each pair is checked in both directions. Years outside 0 to 9999 take a sign and six digits, and
// moments before 1970 are negative, so -1 is the last millisecond of 1969.
TEST(CzasIso, WBieIWDrugaStrone) {
    const std::pair<Chwila, const char*> przypadki[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {1788516305123, "2026-09-04T10:05:05.123Z"},
        {253402300800000, "+010000-01-01T00:00:00.000Z"},
        {-62198755200000, "-000001-01-01T00:00:00.000Z"},
        {NAJDALSZA_DATA, "+275760-09-13T00:00:00.000Z"},
    };
    for (const auto& [t, tekst] : przypadki) {
        EXPECT_EQ(tekstIso(t), tekst);
        EXPECT_EQ(chwilaZIso(tekst), t) << tekst;
    }
    // One millisecond past the last date there is no text at all, rather than a wrapped or clamped
    // one.
    EXPECT_FALSE(tekstIso(NAJDALSZA_DATA + 1));
    // As a browser reads them: a day past the month's end carries over, 24:00 is midnight.
    EXPECT_EQ(chwilaZIso("2026-02-31T00:00:00.000Z"), 1772496000000);
    // Midnight at the end of 1 January is the start of 2 January, 86400000 ms after 1767225600000.
    EXPECT_EQ(chwilaZIso("2026-01-01T24:00:00.000Z"), 1767312000000);
    // The format is strict: milliseconds and the final Z are required, offsets and trailing
    // characters are refused, and 24 is accepted as an hour only when the rest is zero. Year zero
    // with a minus sign and a moment past the last date are refused too.
    for (const char* zly : {"", "2026-13-01T00:00:00.000Z", "2026-01-01T23:59:60.000Z", "2026-01-01T24:00:01.000Z",
                            "2026-01-01T10:00:00Z", "2026-01-01T10:00:00.000+01:00", "2026-01-01T10:00:00.000Zx",
                            "-000000-01-01T00:00:00.000Z", "+275760-09-13T00:00:00.001Z", "2026-1-01T00:00:00.000Z",
                            "jutro"})
        EXPECT_FALSE(chwilaZIso(zly)) << zly;
}

// The expected keys are literal because saved progress is found again by this key. If the
// computation changed, progress already stored under the old key would no longer be found. The
// part after the dash is the number of orders: 2 for two orders, 0 for an empty list.
TEST(Store, KluczRozpiski) {
    Rozkaz a, b;
    a.nr = 1, a.url = "a", a.oknoOd = 1000;
    b.nr = 2, b.url = "b", b.oknoOd = 2000;
    EXPECT_EQ(kluczRozpiski({a, b}), "r1fxsfy0-2");
    // UTF-16 code units (a surrogate pair for the emoji), a number that is none.
    a.url = "Wyślij 😀", a.oknoOd = 5;
    // A missing number and a negative time must still give a stable key.
    b.nr = std::nullopt, b.url = "x", b.oknoOd = -3;
    EXPECT_EQ(kluczRozpiski({a, b}), "r1hsnj1l-2");
    EXPECT_EQ(kluczRozpiski({}), "r0-0");
}

// Compares the text and not the parsed value, because member order is part of what is checked.
// Times are written in UTC: 12:05:05 local on this September day becomes 10:05:05Z. Fields without
// a value are written as null and not left out.
TEST(Store, ZapisRozkazuCzlonyWKolejnosci) {
    Rozkaz r = okno(3, "2026-09-04 12:00:00", "2026-09-04 12:30:00");
    r.typ = "OFF";
    r.czasStrzalu = lok("2026-09-04 12:05:05");
    EXPECT_EQ(jsonTekst(zapisRozkazu(r)),
              R"({"status":"oczekuje","trybAlarmu":"normalny","czasStrzalu":"2026-09-04T10:05:05.000Z","reczny":false,)"
              R"("zadzwonione":[],"wyprzedzenieMs":null,"przelotMs":null,"wejscieWyliczone":false,"wejscieOd":null,)"
              R"("wejscieDo":null,"rodzaj":"okno","oknoOd":"2026-09-04T10:00:00.000Z","oknoDo":"2026-09-04T10:30:00.000Z",)"
              R"("typ":"OFF","priorytet":false})");
    // The second record gives other values to the fields that were empty or default above, and
    // clears the kind, so both the filled and the null form of the optional fields get written.
    r.status = Status::zrobiony, r.trybAlarmu = TrybAlarmu::glosny, r.reczny = true, r.zadzwonione = Slady{"mozna"};
    r.wyprzedzenieMs = 90000, r.przelotMs = 1234.5, r.wejscieWyliczone = true, r.priorytet = true;
    r.wejscieOd = r.wejscieDo = lok("2026-09-04 13:00:00");
    r.rodzaj.reset();
    EXPECT_EQ(jsonTekst(zapisRozkazu(r)),
              R"({"status":"zrobiony","trybAlarmu":"glosny","czasStrzalu":"2026-09-04T10:05:05.000Z","reczny":true,)"
              R"("zadzwonione":["mozna"],"wyprzedzenieMs":90000,"przelotMs":1234.5,"wejscieWyliczone":true,)"
              R"("wejscieOd":"2026-09-04T11:00:00.000Z","wejscieDo":"2026-09-04T11:00:00.000Z","rodzaj":null,)"
              R"("oknoOd":"2026-09-04T10:00:00.000Z","oknoDo":"2026-09-04T10:30:00.000Z","typ":"OFF","priorytet":true})");
    // JSON has no notation for NaN, so it has to become null.
    r.wyprzedzenieMs = NAN;
    EXPECT_TRUE(zapisRozkazu(r)["wyprzedzenieMs"].is_null());
}

// Progress saved, the same text parsed again and the progress laid over it,
// through storage (a restart) and through a schedule file.
TEST(Store, PostepPrzetrwaRestartIPlik) {
    const std::string tekst = przyklad("tabela.txt");
    auto rozkazy = wczytaj(tekst, Json::object());
    ASSERT_EQ(rozkazy.size(), 4u);
    // The key comes from the orders as parsed, before any time is suggested or edited. Edits
    // therefore can't change it, and the same text leads to the same key after a restart.
    const std::string klucz = kluczRozpiski(parsuj(tekst, {2026}).rozkazy);

    // The edits are spread over the four orders so that status, alarm mode, times, label, priority
    // and window each have something to lose on the way.
    rozkazy = odhacz(odhacz(odhacz(rozkazy, 1), 2), 4);
    rozkazy = ustawTryb(rozkazy, {2}, TrybAlarmu::glosny);
    rozkazy = ustawCzasRecznie(rozkazy, 3, lok("2026-12-15 22:40:00")).rozkazy;
    rozkazy = ustawTyp(rozkazy, {1}, "burzak");
    rozkazy = ustawPriorytet(rozkazy, {4}, true);
    rozkazy = ustawWejscieRecznie(rozkazy, 2, lok("2026-12-16 05:30:00")).rozkazy;
    rozkazy = zapiszEdycje(rozkazy, 4, {.rodzaj = Rodzaj::okno, .oknoOd = lok("2026-12-16 07:00:00"),
                                        .oknoDo = lok("2026-12-16 07:30:00")});
    // These two fields are set directly, by position in the list and not by order number.
    rozkazy[0].zadzwonione = Slady{"mozna", "alarm"};
    rozkazy[3].wyprzedzenieMs = 120000;
    // wczytaj ends with the same step, so without it here the edited list and the reloaded one
    // could differ in their numbers alone.
    rozkazy = przenumeruj(rozkazy);

    MagazynWPamieci magazyn;
    zapiszStan(magazyn, klucz, rozkazy);
    ASSERT_TRUE(magazyn.wartosci.count("rozpiska:" + klucz));
    // The reload starts from the bare text, so whatever the edits changed can come back only from
    // the stored record. Whole orders are compared, which also covers a field that someone adds to
    // the order but forgets to save.
    EXPECT_EQ(wczytaj(tekst, wczytajStan(magazyn, klucz)), rozkazy);

    // The export goes through its text form and the JSON parser, so escaping and number formatting
    // are part of the round trip, not just the value in memory.
    const Json plik = doEksportu({tekst, rozkazy, 45000, {}}, lok("2026-12-15 20:00:00"));
    const auto import = zImportu(Json::parse(tekstPliku(plik)));
    ASSERT_TRUE(import);
    EXPECT_EQ(import->tekst, tekst);
    EXPECT_EQ(import->wyprzedzenieMs, 45000);
    EXPECT_EQ(wczytaj(import->tekst, import->stan), rozkazy);
    // The hand-set order is a point again.
    const auto znow = wczytaj(tekst, import->stan);
    // Order 4 was edited into a window, so it is not one of the two points expected here.
    EXPECT_EQ(std::count_if(znow.begin(), znow.end(), [](const Rozkaz& r) { return r.reczny && r.rodzaj == Rodzaj::punkt; }), 2);
}

// Both rows are the same text, so nothing in the row itself tells them apart. If they shared one
// identity, they would share one record, and the mark on order 2 would show on both or be lost
// after a reload.
TEST(Store, PowtorzonyWierszMaWlasnyPostep) {
    const std::string wiersz = "[*]1[|][url=https://a]OFF[/url][|]1[|]0[|]-[|]2026-12-15 21:00:00-22:00:00[|][|]1|1[|]2|2\n";
    const std::string tekst = "[table]\n" + wiersz + wiersz + "[/table]";
    auto rozkazy = wczytaj(tekst, Json::object());
    ASSERT_EQ(rozkazy.size(), 2u);
    rozkazy = odhacz(rozkazy, 2);
    MagazynWPamieci magazyn;
    zapiszStan(magazyn, "k", rozkazy);
    const auto znow = wczytaj(tekst, wczytajStan(magazyn, "k"));
    EXPECT_EQ(znow, rozkazy);
    // The equality above would also hold if both rows had been marked done, so the difference
    // between them is checked separately.
    EXPECT_NE(znow[0].status, znow[1].status);
}

// The progress is written straight to text for speed; it must stay the very
// bytes the JSON value's writer gives, which older and newer builds read.
TEST(Store, TekstStanuToTeSameBajtyCoZapisWartosci) {
    // Each case starts from the same plain order with number 1 and changes only the fields it is
    // about.
    const auto zmieniony = [](std::function<void(Rozkaz&)> zmiana) {
        Rozkaz r = punkt(1, "2026-12-15 21:00:00");
        zmiana(r);
        return r;
    };
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();
    const struct {
        const char* opis;
        std::vector<Rozkaz> rozkazy;
    } przypadki[] = {
        {"pusta lista", {}},
        {"bez postepu", {punkt(1, "2026-12-15 21:00:00"), okno(2, "2026-12-15 21:00:00", "2026-12-15 22:00:00")}},
        {"znaki do ucieczki", {zmieniony([](Rozkaz& r) {
             // Covers characters with a short escape, control characters without one, and a slash,
             // which JSON allows to stand unescaped. The label below adds U+2028, a line separator
             // that is valid in JSON text.
             r.zrodloId = "a\"b\\c\n\t\x01\x1f/";
             r.typ = "\"OFF\"\r\b\f \xe2\x80\xa8";
             r.zadzwonione = Slady{"alarm", "\\", ""};
             r.status = Status::zrobiony;
             r.trybAlarmu = TrybAlarmu::glosny;
         })}},
        {"bajty spoza UTF-8", {zmieniony([](Rozkaz& r) {
             // A byte that never occurs in UTF-8, followed by a lead byte with nothing after it.
             r.zrodloId = "B\xff\xc3";
             // A lead byte followed by an ordinary character, an encoded surrogate, and a code
             // point above U+10FFFF. The valid two-byte letter at the end shows whether writing
             // resumes correctly after the broken bytes.
             r.typ = "\xc3\x28 \xed\xa0\x80 \xf4\x90\x80\x80 zolw\xc5\x82";
         })}},
        {"puste teksty", {zmieniony([](Rozkaz& r) {
             // Empty text and an empty list are values, which is not the same as having none.
             r.zrodloId = "";
             r.typ = "";
             r.zadzwonione = Slady{};
         })}},
        {"liczby nieskonczone i ulamkowe", {zmieniony([&](Rozkaz& r) {
             r.wyprzedzenieMs = NaN;
             r.przelotMs = INF;
         }), zmieniony([](Rozkaz& r) {
             r.nr = 2;
             r.zrodloId = "C";
             // Negative zero, a fraction, and the very large and very small numbers below are
             // where two number writers most easily part ways, in the sign, the digits or the use
             // of an exponent.
             r.wyprzedzenieMs = -0.0;
             r.przelotMs = 1234.5678;
         }), zmieniony([](Rozkaz& r) {
             r.nr = 3;
             r.zrodloId = "D";
             r.wyprzedzenieMs = 1e21;
             r.przelotMs = 1.5e-7;
         }), zmieniony([&](Rozkaz& r) {
             r.nr = NaN;
             r.zrodloId = "";
             // This is 2^53 + 1, which a double can't hold. The stored value is 9007199254740992,
             // and both writers have to print that one alike.
             r.wyprzedzenieMs = 9007199254740993.0;
             r.przelotMs = -INF;
         })}},
        {"czasy poza zasiegiem i brakujace", {zmieniony([](Rozkaz& r) {
             // tekstIso gives no text for this moment, while the two below need the signed
             // six-digit year. The direct writer has to handle both as the value's writer does.
             r.czasStrzalu = NAJDALSZA_DATA + 1;
             r.oknoOd = -62198755200000;
             r.oknoDo = 253402300800000;
             r.wejscieOd = -1;
             r.wejscieDo = std::nullopt;
             r.wejscieWyliczone = true;
             r.reczny = true;
             r.priorytet = true;
             r.rodzaj = std::nullopt;
         })}},
        // Numbers as names go first in ascending order; a repeated identity
        // keeps its first place and its last record.
        {"nazwy liczbowe i powtorzone", {zmieniony([](Rozkaz& r) { r.zrodloId = "Z"; }),
                                         zmieniony([](Rozkaz& r) { r.nr = 10; r.zrodloId = ""; }),
                                         zmieniony([](Rozkaz& r) { r.nr = 2; r.zrodloId = ""; }),
                                         zmieniony([](Rozkaz& r) { r.zrodloId = "01"; }),
                                         zmieniony([](Rozkaz& r) { r.zrodloId = "4294967295"; }),
                                         zmieniony([](Rozkaz& r) { r.zrodloId = "4294967294"; }),
                                         zmieniony([](Rozkaz& r) { r.zrodloId = "Z"; r.status = Status::zrobiony; }),
                                         zmieniony([](Rozkaz& r) { r.nr = 2; r.zrodloId = ""; r.typ = "drugi"; }),
                                         zmieniony([](Rozkaz& r) { r.nr = 0.5; r.zrodloId = ""; })}},
        {"duzy plan z rozpiski", [] {
             std::vector<Rozkaz> wszystkie;
             for (const char* plik : {"tabela.txt", "standard.txt", "prosty.txt", "planer.txt", "snipe.txt"})
                 for (const Rozkaz& r : wczytaj(przyklad(plik), Json::object())) wszystkie.push_back(r);
             std::vector<Rozkaz> duzy;
             for (int kopia = 0; kopia < 40; ++kopia)
                 for (Rozkaz r : wszystkie) {
                     // Suffixes #0 to #39 keep the copies apart. Without them the forty copies of
                     // an order would have one identity and collapse into a single record, and the
                     // plan would not be large.
                     r.zrodloId += "#" + std::to_string(kopia);
                     duzy.push_back(std::move(r));
                 }
             return duzy;
         }()},
    };
    for (const auto& p : przypadki) {
        const std::string tekst = tekstStanu(p.rozkazy);
        // The slower path through a JSON value is the reference. When a field is added to
        // zapisRozkazu, tekstStanu has to write it too, in the same place, or this comparison
        // fails.
        EXPECT_EQ(tekst, jsonTekst(mapaStanu(p.rozkazy))) << p.opis;
        // Every reader of JSON takes it, and it reads back as the same map.
        const Json wczytany = Json::parse(tekst, nullptr, false);
        ASSERT_TRUE(wczytany.is_object()) << p.opis;
        // Writing the parsed value again would merge a repeated name, so equal text also shows
        // that each name was written once.
        EXPECT_EQ(jsonTekst(wczytany), tekst) << p.opis;
    }
}

// One stored record and its effect on an order. The expectation is a change to the original order,
// so every field it doesn't touch is required to stay as parsed.
struct Nalozenie {
    const char* opis;
    const char* rekord;                      // JSON of the record stored under the order's identity
    std::function<void(Rozkaz&)> oczekiwane;  // what changes on the parsed order
};

TEST(Store, NalozStanRegulaPoRegule) {
    Rozkaz r = okno(2, "2026-09-04 10:00:00", "2026-09-04 12:00:00");
    r.typ = "OFF";
    r.zrodloId = "B";
    r.wejscieOd = lok("2026-09-04 14:00:00");
    r.przelotMs = 7200000;
    // What an order gets for these three fields when the record has no usable value for them. Most
    // cases start from here and then add their own change.
    const auto domyslne = [](Rozkaz& o) {
        o.status = Status::oczekuje;
        o.trybAlarmu = TrybAlarmu::normalny;
        o.zadzwonione = Slady{};
    };
    // Each field is judged by itself, and a value of the wrong type or an unknown word counts as
    // absent. Former states are translated: "wyslany" and "pominiety" become done, "przegapiony"
    // becomes late. A window is taken only with both ends and an end not before its start: 09:00Z
    // to 09:00Z is accepted as 11:00 local, 09:00Z to 08:00Z leaves the old window. A changed
    // label keeps the parsed one in typOryginalny.
    const Nalozenie przypadki[] = {
        {"pusty rekord", "{}", domyslne},
        {"stare stany", R"({"status":"wyslany"})", [&](Rozkaz& o) { domyslne(o), o.status = Status::zrobiony; }},
        {"pominiety", R"({"status":"pominiety"})", [&](Rozkaz& o) { domyslne(o), o.status = Status::zrobiony; }},
        {"przegapiony", R"({"status":"przegapiony"})", [&](Rozkaz& o) { domyslne(o), o.status = Status::spozniony; }},
        {"nieznany stan", R"({"status":"inny"})", domyslne},
        {"zle typy", R"({"status":5,"zadzwonione":"mozna","trybAlarmu":null,"reczny":"tak","priorytet":1,
                      "wyprzedzenieMs":"60000","przelotMs":null,"wejscieWyliczone":"tak","typ":7,"rodzaj":"x"})",
         domyslne},
        {"slady i tryb", R"({"zadzwonione":["mozna",3,"alarm"],"trybAlarmu":"cichy"})",
         [&](Rozkaz& o) { domyslne(o), o.zadzwonione = Slady{"mozna", "alarm"}, o.trybAlarmu = TrybAlarmu::cichy; }},
        {"reczny bez rodzaju to punkt", R"({"reczny":true,"czasStrzalu":"2026-09-04T08:30:00.000Z"})",
         [&](Rozkaz& o) { domyslne(o), o.reczny = true, o.rodzaj = Rodzaj::punkt, o.czasStrzalu = lok("2026-09-04 10:30:00"); }},
        {"reczne okno", R"({"reczny":true,"rodzaj":"okno"})", [&](Rozkaz& o) { domyslne(o), o.reczny = true; }},
        {"zepsute czasy", R"({"czasStrzalu":"wczoraj","wejscieOd":"","wejscieDo":null,"oknoOd":"2026-09-04T09:00:00.000Z"})",
         domyslne},
        {"okno", R"({"oknoOd":"2026-09-04T09:00:00.000Z","oknoDo":"2026-09-04T09:00:00.000Z"})",
         [&](Rozkaz& o) { domyslne(o), o.oknoOd = o.oknoDo = lok("2026-09-04 11:00:00"); }},
        {"okno konczy sie przed poczatkiem", R"({"oknoOd":"2026-09-04T09:00:00.000Z","oknoDo":"2026-09-04T08:00:00.000Z"})",
         domyslne},
        {"liczby i znaczniki",
         R"({"wyprzedzenieMs":30000,"przelotMs":1.5e6,"wejscieWyliczone":true,"priorytet":true,
             "wejscieOd":"2026-09-04T13:00:00.000Z","wejscieDo":"2026-09-04T13:30:00.000Z"})",
         [&](Rozkaz& o) {
             domyslne(o), o.wyprzedzenieMs = 30000, o.przelotMs = 1.5e6, o.wejscieWyliczone = true, o.priorytet = true;
             o.wejscieOd = lok("2026-09-04 15:00:00"), o.wejscieDo = lok("2026-09-04 15:30:00");
         }},
        // A lead time or travel time below 0 is refused: the order keeps its own.
        {"ujemne czasy", R"({"wyprzedzenieMs":-100000,"przelotMs":-5})", domyslne},
        {"zero to czas", R"({"wyprzedzenieMs":0,"przelotMs":0})",
         [&](Rozkaz& o) { domyslne(o), o.wyprzedzenieMs = 0, o.przelotMs = 0; }},
        {"ta sama etykieta", R"({"typ":"OFF"})", domyslne},
        {"inna etykieta", R"({"typ":"burzak"})", [&](Rozkaz& o) { domyslne(o), o.typ = "burzak", o.typOryginalny = "OFF"; }},
    };
    for (const auto& p : przypadki) {
        Rozkaz oczekiwany = r;
        p.oczekiwane(oczekiwany);
        // The record is stored under "B", the order's zrodloId, which is where nalozStan has to
        // look for it.
        const Json stan = {{"B", Json::parse(p.rekord)}};
        EXPECT_EQ(nalozStan({r}, stan)[0], oczekiwany) << p.opis;
    }
}

TEST(Store, NalozStanBezRekorduIKluczePoNumerze) {
    Rozkaz zrobiony = punkt(1, "2026-09-04 10:00:00");
    zrobiony.zrodloId = "A";
    zrobiony.status = Status::zrobiony;
    Rozkaz drugi = punkt(2, "2026-09-04 10:00:00");
    drugi.zrodloId = "B";
    // No record: defaults only where the order has no value.
    const auto swieze = nalozStan({zrobiony}, Json::object())[0];
    // The order was already done before the call, so a default must not push it back to waiting.
    EXPECT_EQ(swieze.status, Status::zrobiony);
    EXPECT_EQ(swieze.trybAlarmu, TrybAlarmu::normalny);
    EXPECT_EQ(swieze.zadzwonione, Slady{});

    // Older progress keyed by numbers; a record under the identity wins, and
    // one that is no object counts as none.
    const Json stan = Json::parse(R"({"1":{"status":"wyslany"},"2":{"status":"wyslany"},"B":{"trybAlarmu":"cichy"}})");
    const auto wynik = nalozStan({zrobiony, drugi}, stan);
    EXPECT_EQ(wynik[0].status, Status::zrobiony);
    // Records are not merged. The one under "B" holds no status, so the order is waiting, although
    // the record under "2" says it was sent.
    EXPECT_EQ(std::pair(wynik[1].status, wynik[1].trybAlarmu), std::pair(std::optional(Status::oczekuje), std::optional(TrybAlarmu::cichy)));
    // The number 5 under "B" is no record, so the lookup falls back to "2", and its old state is
    // read as done.
    EXPECT_EQ(nalozStan({drugi}, Json::parse(R"({"B":5,"2":{"status":"wyslany"}})"))[0].status, Status::zrobiony);

    for (const char* mapa : {"[]", "null", "5", R"("B")"})
        EXPECT_EQ(nalozStan({drugi}, Json::parse(mapa)), nalozStan({drugi}, Json::object())) << mapa;
}

TEST(Store, WczytajStanZUszkodzonychWartosci) {
    MagazynWPamieci magazyn;
    // Text that isn't JSON, JSON that isn't an object, and an object with a character after it all
    // read as empty progress, so a damaged entry can't stop the schedule from loading.
    for (const char* wartosc : {"", "[]", "null", "5", "{zepsute", "{\"B\":1}x", "\"tekst\""}) {
        magazyn.wartosci["rozpiska:k"] = wartosc;
        EXPECT_EQ(wczytajStan(magazyn, "k"), Json::object()) << wartosc;
    }
    EXPECT_EQ(wczytajStan(magazyn, "brak"), Json::object());
    magazyn.wartosci["rozpiska:k"] = R"({"B":{"status":"zrobiony"}})";
    EXPECT_EQ(wczytajStan(magazyn, "k"), Json::parse(magazyn.wartosci["rozpiska:k"]));

    skasujStan(magazyn, "k");
    EXPECT_FALSE(magazyn.wartosci.count("rozpiska:k"));
}

TEST(Store, MagazynKtoryOdmawia) {
    // Both kinds of refusal must look the same to the caller: writes report false, reads report
    // nothing stored, and no exception gets through.
    for (const bool rzuca : {false, true}) {
        ZepsutyMagazyn magazyn(rzuca);
        EXPECT_FALSE(zapiszStan(magazyn, "k", {punkt(1, "2026-09-04 10:00:00")}));
        EXPECT_NO_THROW(skasujStan(magazyn, "k"));
        EXPECT_FALSE(zapiszSesje(magazyn, Json{{"tekst", "x"}}));
        EXPECT_EQ(wczytajStan(magazyn, "k"), Json::object());
        EXPECT_FALSE(wczytajSesje(magazyn));
    }
}

// The session is kept as whole JSON under one fixed key. The expected text follows the order in
// which members were set, and a letter outside ASCII is written as it is, not as an escape.
TEST(Store, Sesja) {
    MagazynWPamieci magazyn;
    EXPECT_FALSE(wczytajSesje(magazyn));
    Json sesja = Json::object();
    sesja["tekst"] = "[table]\n\"ś\"";
    sesja["wyprzedzenieMs"] = 60000;
    sesja["zoom"] = 112.5;
    sesja["push"] = Json{{"wlaczony", false}, {"kanal", nullptr}};
    sesja["nowe"] = Json::array({1});  // written whole: a setting unknown here survives
    zapiszSesje(magazyn, sesja);
    EXPECT_EQ(magazyn.wartosci["rozpiska:sesja"],
              R"({"tekst":"[table]\n\"ś\"","wyprzedzenieMs":60000,"zoom":112.5,"push":{"wlaczony":false,"kanal":null},"nowe":[1]})");
    EXPECT_EQ(wczytajSesje(magazyn), sesja);

    // A session counts only if it is an object whose "tekst" is a string. Otherwise nothing is
    // returned, even when the other settings are readable.
    for (const char* zla : {R"({"tekst":5,"zoom":100})", R"({"zoom":100})", "[]", "null", "{", ""}) {
        magazyn.wartosci["rozpiska:sesja"] = zla;
        EXPECT_FALSE(wczytajSesje(magazyn)) << zla;
    }
}

TEST(Store, PlikRozpiski) {
    Rozkaz r = punkt(1, "2026-09-04 10:00:00");
    r.typ = "fejk";
    r.zrodloId = "u|1";
    const std::string tekst = tekstPliku(doEksportu({"tekst", {r}, 60000, {}}, 1788516305123));
    // Only the start and the end are compared as text, which fixes the member order, the two-space
    // indent and the lack of a final newline. The record in between is compared as a value further
    // down.
    const std::string poczatek =
        "{\n"
        "  \"wersja\": 1,\n"
        "  \"zapisano\": \"2026-09-04T10:05:05.123Z\",\n"
        "  \"tekst\": \"tekst\",\n"
        "  \"wyprzedzenieMs\": 60000,\n"
        "  \"stan\": {\n"
        "    \"u|1\": {\n"
        "      \"status\": \"oczekuje\",\n";
    EXPECT_EQ(tekst.substr(0, poczatek.size()), poczatek);
    const std::string koniec = "\"priorytet\": false\n    }\n  }\n}";
    EXPECT_EQ(tekst.substr(tekst.size() - koniec.size()), koniec);
    EXPECT_EQ(Json::parse(tekst)["stan"]["u|1"], zapisRozkazu(r));
    EXPECT_FALSE(Json::parse(tekst).contains("czesci")) << "one schedule: the file as it always was";

    // A merged list: `tekst` holds the first schedule, which a reader that knows
    // no parts loads whole; the parts come last and give back the joined text.
    const Json polaczony = doEksportu({"a\nb", {r}, 60000, {"a", "b"}}, 1788516305123);
    EXPECT_EQ(polaczony["tekst"], "a");
    EXPECT_EQ(polaczony["czesci"], Json::array({"a", "b"}));
    EXPECT_EQ(polaczony.items().begin().key(), "wersja");
    const auto import = zImportu(Json::parse(tekstPliku(polaczony)));
    ASSERT_TRUE(import);
    // The parts are joined with a newline, so "a" and "b" give back the text that was exported,
    // although the file's own "tekst" holds only "a".
    EXPECT_EQ(import->tekst, "a\nb");
    EXPECT_EQ(import->czesci, (std::vector<std::string>{"a", "b"}));
}

TEST(Store, OdczytPliku) {
    const Json stan = Json::parse(R"({"B":{"status":"zrobiony"}})");
    // A file and what reading it must give. The list of refused names defaults to empty, so only
    // the cases with negative durations need to state it.
    struct Przypadek {
        const char* plik;
        std::optional<double> wyprzedzenie;
        Json stan;
        std::string tekst;
        std::vector<std::string> czesci;
        std::vector<std::string> odrzucone = {};
    };
    // The progress is handed on unchanged, negative values included; only their names are reported
    // here. The first case holds four negative durations, one in the file and three in its orders,
    // but just two distinct names, so two are listed.
    const Json ujemne = Json::parse(R"({"B":{"przelotMs":-5,"wyprzedzenieMs":-1},"C":{"przelotMs":-7}})");
    const Przypadek dobre[] = {
        // Durations below 0 are named once each, file's and orders' alike; the rest loads.
        {R"({"tekst":"t","wyprzedzenieMs":-100000,"stan":{"B":{"przelotMs":-5,"wyprzedzenieMs":-1},"C":{"przelotMs":-7}}})",
         std::nullopt, ujemne, "t", {}, {"wyprzedzenieMs", "przelotMs"}},
        {R"({"tekst":"t","wyprzedzenieMs":0,"stan":{"C":{"przelotMs":-7}}})", 0, Json::parse(R"({"C":{"przelotMs":-7}})"), "t",
         {}, {"przelotMs"}},
        {R"({"wersja":1,"tekst":"t","wyprzedzenieMs":30000,"stan":{"B":{"status":"zrobiony"}}})", 30000, stan, "t", {}},
        {R"({"wersja":2,"tekst":"t","stan":null,"inne":1})", std::nullopt, Json::object(), "t", {}},
        {R"({"tekst":"t","wyprzedzenieMs":"30000","stan":[1]})", std::nullopt, Json::object(), "t", {}},
        {R"({"tekst":"t","stan":{},"czesci":["t","u","w"]})", std::nullopt, Json::object(), "t\nu\nw", {"t", "u", "w"}},
        // Parts that are not two or more texts are no parts: the text alone loads.
        {R"({"tekst":"t","stan":{},"czesci":["t"]})", std::nullopt, Json::object(), "t", {}},
        {R"({"tekst":"t","stan":{},"czesci":["t",5]})", std::nullopt, Json::object(), "t", {}},
        {R"({"tekst":"t","stan":{},"czesci":"t"})", std::nullopt, Json::object(), "t", {}},
    };
    for (const auto& p : dobre) {
        const auto wynik = zImportu(Json::parse(p.plik));
        ASSERT_TRUE(wynik) << p.plik;
        EXPECT_EQ(wynik->tekst, p.tekst) << p.plik;
        EXPECT_EQ(wynik->wyprzedzenieMs, p.wyprzedzenie) << p.plik;
        EXPECT_EQ(wynik->stan, p.stan) << p.plik;
        EXPECT_EQ(wynik->czesci, p.czesci) << p.plik;
        EXPECT_EQ(wynik->odrzucone, p.odrzucone) << p.plik;
    }
    // The schedule text is the one thing a file can't do without: if it is missing or not a
    // string, nothing is imported.
    for (const char* zly : {R"({"tekst":5,"stan":{}})", R"({"stan":{}})", "[]", "null", R"("t")"})
        EXPECT_FALSE(zImportu(Json::parse(zly))) << zly;
}

}  // namespace
}  // namespace tykacz
