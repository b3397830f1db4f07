/*
 * Tables of inputs and expected results pin down how moments, spans and counts become the texts on
 * screen, and how typed text becomes time again. Most moments are built by lok from wall-clock
 * text, so the expectations are in Warsaw local time whatever the epoch value is. A typed time is
 * followed in stages: czasZTekstu turns text into fields, then naDacie or czasWPrzedziale puts
 * such fields on a date, with skl building the fields for all three. The table loops print the
 * input of a failing row, so one bad row can be told from the rest.
 */
#include "ui/format.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/pomocnik.h"

using namespace tykacz::ui;
using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz {
namespace {

using testy::lok;

// Padding only adds characters: 7 becomes "07", while 123 is not cut. The minus sign counts
// towards the width, so -5 is already two characters long and gets no zero.
TEST(Dwucyfrowo, DopelniaZeremDoDwochZnakow) {
    const std::pair<long long, const char*> przypadki[] = {{0, "00"}, {7, "07"}, {12, "12"}, {123, "123"}, {-5, "-5"}};
    for (const auto& [n, tekst] : przypadki) EXPECT_EQ(dwucyfrowo(n), tekst) << n;
}

// One moment with its expected text from five formatters. The short date has no field of its own,
// because the loop derives it from dzienSkrot.
struct PolaChwili {
    Chwila t;
    const char* godzina;
    const char* godzinaMs;
    const char* dzienSkrot;
    const char* htmlCzasu;
    const char* poleCzasu;
};

// Whole seconds are the special case: htmlCzasu then leaves the millisecond span out altogether,
// while godzinaMs and poleCzasuTekst still print ":000".
TEST(PolaChwili, SaLokalneZDwucyfrowymiPolami) {
    const PolaChwili przypadki[] = {
        {lok("2026-09-07 08:05:10.309"), "08:05:10", "08:05:10:309", "pon 07.09",
         "08:05:10<span class=\"ms\">:309</span>", "07.09 08:05:10:309"},
        {lok("2026-09-06 23:59:59.007"), "23:59:59", "23:59:59:007", "niedz 06.09",
         "23:59:59<span class=\"ms\">:007</span>", "06.09 23:59:59:007"},
        {lok("2026-09-09 00:00:00"), "00:00:00", "00:00:00:000", "śr 09.09", "00:00:00", "09.09 00:00:00:000"},
        // The epoch is one in the morning in Warsaw, a Thursday.
        {0, "01:00:00", "01:00:00:000", "czw 01.01", "01:00:00", "01.01 01:00:00:000"},
        // 10:00:00.050 UTC in summer: two hours ahead.
        {1'782'900'000'050, "12:00:00", "12:00:00:050", "śr 01.07",
         "12:00:00<span class=\"ms\">:050</span>", "01.07 12:00:00:050"},
    };
    for (const auto& p : przypadki) {
        // Six checks share one row, so the trace names the moment whichever of them fails.
        SCOPED_TRACE(p.poleCzasu);
        EXPECT_EQ(godzina(p.t), p.godzina);
        EXPECT_EQ(godzinaMs(p.t), p.godzinaMs);
        EXPECT_EQ(dzienSkrot(p.t), p.dzienSkrot);
        // The expected short date is what follows the space in the day text: "pon 07.09" gives
        // "07.09". This ties the two formatters together.
        EXPECT_EQ(dataKrotka(p.t), std::string(p.dzienSkrot).substr(std::string(p.dzienSkrot).find(' ') + 1));
        EXPECT_EQ(htmlCzasu(p.t), p.htmlCzasu);
        EXPECT_EQ(poleCzasuTekst(p.t), p.poleCzasu);
    }
}

// The ends are compared as milliseconds, not as printed text: one millisecond apart still gives
// two hours that look identical. An end on the next day gets no date, so 08:05:10 - 01:00:00 is a
// correct result.
TEST(Zakres, JednaGodzinaTylkoDlaTejSamejMilisekundy) {
    const Chwila t = lok("2026-09-07 08:05:10");
    EXPECT_EQ(zakres(t, t), "08:05:10");
    EXPECT_EQ(zakres(t, t + 1), "08:05:10 - 08:05:10");
    EXPECT_EQ(zakres(t, lok("2026-09-08 01:00:00")), "08:05:10 - 01:00:00");
}

// The singular is for exactly 1, so 21 takes the third form. The second form needs a last digit of
// 2 to 4, unless the last two digits are 12 to 14: 22 gives "rozkazy", 112 gives "rozkazów".
TEST(Odmiana, PolskaLiczbaMnoga) {
    EXPECT_EQ(odmiana(1, "rozkaz", "rozkazy", "rozkazów"), "rozkaz");
    for (long long n : {2, 3, 4, 22, 23, 24, 102})
        EXPECT_EQ(odmiana(n, "rozkaz", "rozkazy", "rozkazów"), "rozkazy") << n;
    // Zero takes the third form, and so does -2: a negative count is not treated like its absolute
    // value.
    for (long long n : {0, 5, 11, 12, 13, 14, 15, 21, 25, 111, 112, -2})
        EXPECT_EQ(odmiana(n, "rozkaz", "rozkazy", "rozkazów"), "rozkazów") << n;
}

// Halves round up: 1499 ms is one second, 1500 ms is two. Minutes do not carry into hours, so
// 6,000,000 ms, or 6000 seconds, reads "100:00". Negative spans and NaN both fall back to "00:00".
TEST(Mmss, ZaokraglaDoSekundINieSchodziPonizejZera) {
    const std::pair<double, const char*> przypadki[] = {
        {-5000, "00:00"},  {0, "00:00"},       {1499, "00:01"},
        {1500, "00:02"},   {60'000, "01:00"},  {150'000, "02:30"},
        {6'000'000, "100:00"}, {std::numeric_limits<double>::quiet_NaN(), "00:00"},
    };
    for (const auto& [ms, tekst] : przypadki) EXPECT_EQ(mmss(ms), tekst) << ms;
}

// A number without a colon means minutes: "2" is 120,000 ms. Seconds may have one digit and are
// read as a number, so "2:5" equals "2:05". Minutes take up to three digits and seconds stop at
// 59. Blanks are dropped around the text but refused inside it.
TEST(MmssNaMs, CzytaMinutyISekundy) {
    const std::pair<const char*, std::optional<Chwila>> przypadki[] = {
        {"2:30", 150'000},     {"  2:30 \t", 150'000}, {"0:45", 45'000},  {"2:5", 125'000},
        {"2:05", 125'000},     {"2", 120'000},         {"0", 0},          {"150", 9'000'000},
        {"999:59", 59'999'000}, {"007", 420'000},
        {"", std::nullopt},    {"   ", std::nullopt},   {"2:60", std::nullopt}, {"1000", std::nullopt},
        {"2:305", std::nullopt}, {"abc", std::nullopt}, {"-1", std::nullopt}, {"2:", std::nullopt},
        {":30", std::nullopt}, {"2:3a", std::nullopt},  {"2.5", std::nullopt}, {"2 :30", std::nullopt},
        {"1000:00", std::nullopt},
    };
    for (const auto& [napis, ms] : przypadki) EXPECT_EQ(mmssNaMs(napis), ms) << '"' << napis << '"';
}

// Day and month come last and stay empty when the text had no date, which naDacie and
// czasWPrzedziale tell apart from a typed one.
SkladoweCzasu skl(int h, int min, int s, int ms, std::optional<int> d = {}, std::optional<int> m = {}) {
    return {h, min, s, ms, d, m};
}

// After hours and minutes, the digit count decides what a colon group means: "8:05:12" has 12
// seconds, but "8:05:1" has 100 ms and "8:05:123" has 123 ms. After a dot it is a fraction at any
// length, so "8:05.12" is 120 ms. Fractions fill up from the right: 3 and 30 both mean 300 ms. The
// day is checked against 1 to 31 without regard to the month, so 31.02 passes here and naDacie
// deals with it.
TEST(CzasZTekstu, PrzyjmujeTylkoOpisaneKsztalty) {
    const std::pair<const char*, std::optional<SkladoweCzasu>> przypadki[] = {
        {"8:05", skl(8, 5, 0, 0)},
        {"08:05:10", skl(8, 5, 10, 0)},
        {"08:05:10.309", skl(8, 5, 10, 309)},
        {"08:05:10:309", skl(8, 5, 10, 309)},
        {"08:05:10:30", skl(8, 5, 10, 300)},
        {"08:05:10.3", skl(8, 5, 10, 300)},
        {"8:05:1", skl(8, 5, 0, 100)},
        {"8:05:123", skl(8, 5, 0, 123)},
        {"8:05:12", skl(8, 5, 12, 0)},
        {"8:05.12", skl(8, 5, 0, 120)},
        {"07.09 08:05:10", skl(8, 5, 10, 0, 7, 9)},
        {"05.09 10:34:22:444", skl(10, 34, 22, 444, 5, 9)},
        {"7.9 8:05", skl(8, 5, 0, 0, 7, 9)},
        {"  7.9 \t 8:05\n", skl(8, 5, 0, 0, 7, 9)},
        {"7.9\u00a08:05", skl(8, 5, 0, 0, 7, 9)},
        {"31.02 23:59:59.999", skl(23, 59, 59, 999, 31, 2)},
        {"0:00", skl(0, 0, 0, 0)},
        // Out of range.
        {"24:00", std::nullopt},
        {"23:60", std::nullopt},
        {"23:59:60", std::nullopt},
        {"32.01 10:00", std::nullopt},
        {"0.01 10:00", std::nullopt},
        {"10.13 10:00", std::nullopt},
        {"10.0 10:00", std::nullopt},
        // Shapes that do not match.
        {"8:5", std::nullopt},
        {"8:05:10.1234", std::nullopt},
        {"8:05:1234", std::nullopt},
        {"8:05:", std::nullopt},
        {"8:05:10.", std::nullopt},
        {"8:05:10,3", std::nullopt},
        {"108:05", std::nullopt},
        {"8", std::nullopt},
        {"", std::nullopt},
        {"07.09.2026 08:05", std::nullopt},
        {"07.09 2026 08:05", std::nullopt},
        {"07.0908:05", std::nullopt},
        {"07.09", std::nullopt},
        {"07.09 ", std::nullopt},
        {"123.09 08:05", std::nullopt},
        {"7.9 8:05 x", std::nullopt},
        {"8 :05", std::nullopt},
        {"٨:05", std::nullopt},
    };
    // The quotes around the input make leading and trailing blanks visible in a failure.
    for (const auto& [napis, wynik] : przypadki) EXPECT_EQ(czasZTekstu(napis), wynik) << '"' << napis << '"';
}

TEST(NaDacie, PodmieniaGodzineADatyTylkoGdyWpisana) {
    const Chwila wzorzec = lok("2026-09-07 08:05:10.309");
    EXPECT_EQ(naDacie(wzorzec, skl(23, 1, 2, 3)), lok("2026-09-07 23:01:02.003"));
    EXPECT_EQ(naDacie(wzorzec, skl(0, 0, 0, 0, 5, 1)), lok("2026-01-05 00:00:00"));
    // The year is the pattern's; a day the month lacks rolls over.
    EXPECT_EQ(naDacie(lok("2026-05-01 12:00:00"), skl(10, 0, 0, 0, 31, 2)), lok("2026-03-03 10:00:00"));
    // 2028 is a leap year, so 31 February runs two days past the 29th and lands on 2 March, not on
    // 3 March as in 2026.
    EXPECT_EQ(naDacie(lok("2028-05-01 12:00:00"), skl(10, 0, 0, 0, 31, 2)), lok("2028-03-02 10:00:00"));
    // A time skipped by the spring change is read with winter time.
    EXPECT_EQ(naDacie(lok("2026-03-29 12:00:00"), skl(2, 30, 0, 0)), lok("2026-03-29 03:30:00"));
}

// Without a typed date, the time goes on the day that brings it closest to the range, and a moment
// inside the range is at distance zero. For 11:59:59.999 the 7th lies 11:00:00.001 before the
// start and the 8th 10:59:59.999 after the end, so the 8th wins by two milliseconds.
TEST(CzasWPrzedziale, NajblizszaChwilaDoZakresu) {
    struct Przypadek {
        const char* od;
        // The underscore is needed because do is a C++ keyword.
        const char* do_;
        SkladoweCzasu typed;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"2026-09-07 23:00:00", "2026-09-08 01:00:00", skl(0, 30, 0, 0), "2026-09-08 00:30:00"},
        {"2026-09-07 23:00:00", "2026-09-08 01:00:00", skl(23, 30, 0, 0), "2026-09-07 23:30:00"},
        // Equally far from both ends: the earlier candidate wins.
        {"2026-09-07 23:00:00", "2026-09-08 01:00:00", skl(12, 0, 0, 0), "2026-09-07 12:00:00"},
        {"2026-09-07 23:00:00", "2026-09-08 01:00:00", skl(11, 59, 59, 999), "2026-09-08 11:59:59.999"},
        {"2026-09-07 00:10:00", "2026-09-07 00:10:00", skl(23, 55, 0, 0), "2026-09-06 23:55:00"},
        {"2026-09-07 23:50:00", "2026-09-07 23:50:00", skl(0, 5, 0, 0), "2026-09-08 00:05:00"},
        // A typed date always wins, however far.
        {"2026-09-07 23:00:00", "2026-09-08 01:00:00", skl(0, 30, 0, 0, 1, 9), "2026-09-01 00:30:00"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(czasWPrzedziale({lok(p.od), lok(p.do_)}, p.typed), lok(p.wynik)) << p.wynik;
}

// One millisecond across midnight is enough to make two days, and the year counts too: the same
// day and month in 2027 does not match.
TEST(TenSamDzien, LokalnaDataKalendarzowa) {
    EXPECT_TRUE(tenSamDzien(lok("2026-09-07 00:00:00"), lok("2026-09-07 23:59:59.999")));
    EXPECT_FALSE(tenSamDzien(lok("2026-09-07 23:59:59.999"), lok("2026-09-08 00:00:00")));
    EXPECT_FALSE(tenSamDzien(lok("2026-09-07 12:00:00"), lok("2027-09-07 12:00:00")));
    // 23:30 UTC is already the next day in Warsaw.
    EXPECT_FALSE(tenSamDzien(lok("2026-09-07 22:00:00"), lok("2026-09-08 01:30:00")));
}

// The span is rounded to the nearest second before the shape is chosen: 499 ms is still "teraz",
// 500 ms is "01", and 59,500 ms becomes 60 seconds and so "1:00". Under a minute there are only
// two-digit seconds; the leading minutes or hours are not padded.
TEST(DoWysylki, ZaokraglaDoNajblizszejSekundy) {
    const Chwila t = lok("2026-09-07 10:00:00");
    const std::pair<Chwila, const char*> przypadki[] = {
        {-5000, "teraz"}, {0, "teraz"},      {400, "teraz"},      {499, "teraz"},
        {500, "01"},      {7000, "07"},      {59'499, "59"},      {59'500, "1:00"},
        {754'000, "12:34"}, {3'600'000, "1:00:00"}, {5'025'000, "1:23:45"}, {36'000'000, "10:00:00"},
    };
    // The first argument is the present and the second the send time, so a negative value means
    // the time has passed.
    for (const auto& [zostalo, tekst] : przypadki) EXPECT_EQ(doWysylki(t, t + zostalo), tekst) << zostalo;
}

// Unlike doWysylki this rounds up, so "0:00" appears only when nothing is left: 1 ms still reads
// "0:01". Blinking includes exactly 10,000 ms and goes on after the time has passed; 10,001 ms
// reads "0:11" and is steady. Rounding can also bring in the hours: 3,599,001 ms becomes
// "1:00:00".
TEST(Licznik, ZaokraglaWGoreIMigaWOstatnichDziesieciuSekundach) {
    const std::tuple<Chwila, const char*, bool> przypadki[] = {
        {-3000, "0:00", true},     {0, "0:00", true},           {1, "0:01", true},
        {400, "0:01", true},       {7000, "0:07", true},        {10'000, "0:10", true},
        {10'001, "0:11", false},   {59'001, "1:00", false},     {754'000, "12:34", false},
        {3'599'001, "1:00:00", false}, {3'600'000, "1:00:00", false}, {3'723'000, "1:02:03", false},
    };
    for (const auto& [ms, tekst, miga] : przypadki) EXPECT_EQ(licznik(ms), (Licznik{tekst, miga})) << ms;
}

// The remaining time follows the rounding of doWysylki: 400 ms before the time it says to send
// now, 500 ms before it still says "za 01". From 10:36:26 to 10:49:00 there are 754 seconds, hence
// 12:34.
TEST(OpisTray, TypGodzinaIIleZostalo) {
    Rozkaz r;
    r.typ = "OFF";
    const Chwila t = lok("2026-09-07 10:36:26");
    const Chwila czas = lok("2026-09-07 10:49:00");
    EXPECT_EQ(opisTray(std::nullopt, t), "Wojowia Alarm — brak rozkazów");
    EXPECT_EQ(opisTray(NastepnyTermin{&r, czas, "punkt"}, t), "OFF o 10:49:00 — za 12:34");
    EXPECT_EQ(opisTray(NastepnyTermin{&r, czas, "punkt"}, czas - 400), "OFF o 10:49:00 — wysyłaj teraz");
    EXPECT_EQ(opisTray(NastepnyTermin{&r, czas, "punkt"}, czas - 500), "OFF o 10:49:00 — za 01");
    // The description is plain text and not HTML, so markup in the type must come through
    // unescaped.
    r.typ = "<b>fejk</b>";
    EXPECT_EQ(opisTray(NastepnyTermin{&r, czas, "punkt"}, czas + 1000), "<b>fejk</b> o 10:49:00 — wysyłaj teraz");
}

// The result has to fit both element text and double-quoted attributes; an apostrophe is left
// alone, so single-quoted attributes are outside its scope. NUL becomes U+FFFD. Text with bidi
// controls is wrapped in U+2068 and U+2069, and isolates it leaves open are closed first: U+2067
// without its end yields two closing marks, one for itself and one for the wrapper. An open
// override needs no mark of its own, because closing the isolate around it ends it.
TEST(Esc, ZamieniaZnakiZnacznikowINul) {
    // The inputs are string_views so that the row with NUL can give its length of 7; read as a C
    // string it would end after "OFF".
    const std::pair<std::string_view, const char*> przypadki[] = {
        {"", ""},
        {"OFF", "OFF"},
        {"a & b", "a &amp; b"},
        {"&amp;", "&amp;amp;"},
        {"<img src=x onerror=\"alert(1)\">", "&lt;img src=x onerror=&quot;alert(1)&quot;&gt;"},
        {"it's", "it's"},
        {"zażółć \"gęślą\"", "zażółć &quot;gęślą&quot;"},
        {std::string_view("OFF\0<b>", 7), "OFF\xEF\xBF\xBD&lt;b&gt;"},
        // A text with bidi controls is isolated, and what it leaves open is closed.
        {"\u202Eodwrócony", "\u2068\u202Eodwrócony\u2069"},
        {"\u202Ea\u202C & b", "\u2068\u202Ea\u202C &amp; b\u2069"},
        {"\u2067a\u202D", "\u2068\u2067a\u202D\u2069\u2069"},
        {"\u2066a\u2069b", "\u2068\u2066a\u2069b\u2069"},
        {"a\u2069\u202Eb", "\u2068a\u202Eb\u2069"},  // its own PDI would end the isolate early
        {"\u2069", "\u2068\u2069"},
        {"\xE2\x80", "\xE2\x80"},  // cut short: no control
    };
    for (const auto& [tekst, wynik] : przypadki) EXPECT_EQ(esc(tekst), wynik) << tekst;
    // A missing value gives the same empty text as an empty one, and a present value is escaped
    // like any other.
    EXPECT_EQ(esc(std::optional<std::string>()), "");
    EXPECT_EQ(esc(std::optional<std::string>("<")), "&lt;");
}

}  // namespace
}  // namespace tykacz
