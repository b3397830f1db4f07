/*
 * Checks the parsing of pasted order lists from the small steps up to the whole: recognizing the
 * format, cutting a table into rows and cells, reading links, coordinates and times, naming types,
 * reading numbers, then parsuj, which joins these steps. Most tests are tables of input and
 * expected result, and no test depends on another. Expected times come from lok in the local zone,
 * so they hold only with the zone that the test program's main sets or demands.
 */
#include "rozpiska/parse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/pomocnik.h"

using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

// The order of the checks decides when several formats fit. Without a link nothing is recognized.
// With a table tag, "Launch Time" wins over "Czas wyjścia", and "tabela" is what remains. Without
// one, a coordinate before the bold arrow wins over a numbered line with a color or size tag.
TEST(WykryjFormat, KolejnoscRozpoznawania) {
    struct Przypadek {
        const char* tekst;
        std::optional<std::string> format;
    } przypadki[] = {
        {"", std::nullopt},
        {"[table][*]1[|]2[/table]", std::nullopt},  // no link at all
        {"[table][url=x]a[/url]", "tabela"},
        {"[table][url=x]a[/url] LAUNCH TIME", "snipe"},
        {"[table][url=x] czas WYJŚCIA", "planer"},
        {"[table][url=x] Launch Time i Czas wyjścia", "snipe"},
        {"[TABLE][url=x] 500|500 [b]->[/b]", "standard"},  // the table tag is exact
        {"[url=x] 499|612  \n [b]->[/b]\n1. [color=red]x", "standard"},
        {"[url=x] 1000|612 [b]->[/b]", "standard"},  // a match may start inside a run of digits
        {"[url=x] 499|6123 [b]->[/b]", std::nullopt},
        {"[url=x] 499| [b]->[/b]", std::nullopt},
        {"[url=x]\n  12. [color=#f00]a", "prosty"},
        {"[url=x]\n3.\n[size=9]a", "prosty"},
        {"[url=x] 3. [color=red]", std::nullopt},  // not at the start of a line
        {"[url=x]\n3. [Color=red]", std::nullopt},
        {"[url=x]\n3 . [color=red]", std::nullopt},
    };
    for (const auto& p : przypadki) EXPECT_EQ(wykryjFormat(p.tekst), p.format) << p.tekst;
}

// The heading before the first [*] and rows of white space alone are dropped, so the first result
// is the first row of data.
TEST(Komorki, WierszeTabeli) {
    const auto w = wierszeTabeli("[table][**]a[||]b[/**][*] 1[|]x [*][*]  \n[*]2[|]y[/table] podpis");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "1[|]x");
    EXPECT_EQ(w[1], "2[|]y podpis");  // text after the closing tag stays in the last row
    // Empty cells are kept, because a column is known by its position: dropping the middle one
    // would move "b" from the third place to the second.
    const auto k = komorki(" a [|][|] b\n");
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0], "a");
    EXPECT_EQ(k[1], "");
    EXPECT_EQ(k[2], "b");
}

// The label ends at the next bracket, so "x[b]y[/b]" gives only "x", and a closing tag is not
// required. A link with an empty address is skipped and the next one is read, while an empty label
// is accepted.
TEST(Komorki, TekstUrl) {
    struct Przypadek {
        const char* komorka;
        std::optional<std::pair<std::string, std::string>> wynik;
    } przypadki[] = {
        {"[url= https://a/b?c=1 ] Wyślij OFF [/url]", std::pair{"https://a/b?c=1", "Wyślij OFF"}},
        {"[url=https://a\nb c]x[b]y[/b][/url]", std::pair{"https://a\nb c", "x"}},
        {"[url=]pusty[/url] [url=h]dalej", std::pair{"h", "dalej"}},
        {"[url=h][/url]", std::pair{"h", ""}},
        {"[url=bez konca", std::nullopt},
        {"tekst", std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto t = tekstUrl(p.komorka);
        // Must stop the test on a mismatch, because the lines below read p.wynik whenever t has a
        // value.
        ASSERT_EQ(t.has_value(), p.wynik.has_value()) << p.komorka;
        if (t) {
            EXPECT_EQ(t->url, p.wynik->first);
            EXPECT_EQ(t->etykieta, p.wynik->second);
        }
    }
}

// Inside [coord] tags the number of digits is free, and a malformed pair gives way to the next
// tag. Without tags the pair must fill the whole cell apart from outer spaces, and "1000|5" is
// already too long.
TEST(Komorki, Koordynaty) {
    struct Przypadek {
        const char* komorka;
        std::optional<std::string> wynik;
    } przypadki[] = {
        {"[coord]499|612[/coord]", "499|612"},
        {" 499|612 ", "499|612"},
        {"1000|5", std::nullopt},
        {"Wioska 499|612", std::nullopt},
        {"Wioska [coord]1234|00612[/coord] podpis", "1234|00612"},
        {"[coord]x|1[/coord] [coord]07|8[/coord]", "07|8"},
        {"499|612 podpis", std::nullopt},
        {"|612", std::nullopt},
    };
    for (const auto& p : przypadki) EXPECT_EQ(koordynaty(p.komorka), p.wynik) << p.komorka;
}

TEST(Komorki, ParujCzasy) {
    // Tags and line breaks between the date and the times are skipped, and a third time is
    // ignored.
    const auto c = parujCzasy("[b]2026-09-04[/b]\n21:17:55 - 00:17:55 23:00:00");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->data, "2026-09-04");
    EXPECT_EQ(c->od, "21:17:55");
    EXPECT_EQ(c->do_, "00:17:55");
    // Hours need two digits, and both times must follow the date: a time in front of it is not
    // counted.
    for (const char* bez : {"2026-09-04 9:05:00-10:00:00", "2026-09-04 21:17:55", "21:17:55 2026-09-04 22:00:00",
                            "26-09-04 21:17:55-22:00:00", ""})
        EXPECT_FALSE(parujCzasy(bez)) << bez;
    // Times glued to more digits are still found where the pattern fits.
    const auto sklejone = parujCzasy("2026-09-041221:17:5522:00:00");
    // After the date "2026-09-04" the scan passes over "12" and finds 21:17:55, with 22:00:00
    // directly behind it.
    ASSERT_TRUE(sklejone);
    EXPECT_EQ(sklejone->od, "21:17:55");
    EXPECT_EQ(sklejone->do_, "22:00:00");
}

// An end earlier than the start falls on the next day, an equal one stays on the same day. Fields
// out of range carry over: September 31 is October 1, hour 24 makes it October 2, and second 60
// adds a minute. In the autumn case the clock shows 23 hours, and the repeated hour makes 24.
TEST(Czasy, NaDateIKoniecOkna) {
    EXPECT_EQ(naDate("2026-09-04", "21:17:55"), lok("2026-09-04 21:17:55"));
    EXPECT_EQ(koniecOkna("2026-09-04", "21:17:55", "00:17:55"), lok("2026-09-05 00:17:55"));
    EXPECT_EQ(koniecOkna("2026-09-04", "12:05:05", "12:05:05"), lok("2026-09-04 12:05:05"));
    EXPECT_EQ(naDate("2026-09-31", "24:00:60"), lok("2026-10-02 00:01:00"));
    // The next day is a calendar day: over the autumn change it is 25 hours.
    EXPECT_EQ(koniecOkna("2026-10-24", "23:00:00", "22:00:00") - naDate("2026-10-24", "23:00:00"), 24 * MS_GODZINA);
}

// Several words may fit one label: "szlachcic" wins over OFF even when it comes later, but between
// "fejk" and "szlachcic" the earlier one wins here. "def" and "deff" count only as whole words, so
// "def-owy" is support while "def_1" is not. What fits nothing becomes "fejk".
TEST(Typy, RozpoznajTyp) {
    struct Przypadek {
        const char* etykieta;
        const char* typ;
    } przypadki[] = {
        {"Wyślij FEJK[100 off]", "fejk"},
        {"OFF ze szlachcicem", "szlachcic"},
        {"Wyślij OFF[100k na ZAGRODA]", "OFF"},
        {"deff", "wsparcie"},
        {"DEF", "wsparcie"},
        {"def-owy", "wsparcie"},
        {"defensywa", "fejk"},
        {"deffy", "fejk"},
        {"def_1", "fejk"},
        {"Obrona", "wsparcie"},
        {"WSPARCIE", "wsparcie"},
        {"[b]OFF[/b]", "OFF"},
        {"(fejk) Szlachcic", "fejk"},
        {"Szlachcic (fejk)", "szlachcic"},
        {"SZLACHTA", "szlachcic"},
        {"snob", "szlachcic"},
        {"Burzak", "burzak"},
        {"Atak", "fejk"},
        {"", "fejk"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(rozpoznajTyp(p.etykieta), p.typ) << p.etykieta;
}

// Unlike rozpoznajTyp, an unknown or empty label gets a class of its own, "typ--inny", and is not
// treated as "fejk".
TEST(Typy, KlasaTypu) {
    struct Przypadek {
        const char* etykieta;
        const char* klasa;
    } przypadki[] = {
        {"Szlachcic", "typ--szlachcic"}, {"Taran", "typ--inny"},           {"OFF", "typ--off"},
        {"Wyślij OFF na szlachcica", "typ--szlachcic"}, {"FEJK", "typ--fejk"}, {"wsparcie", "typ--wsparcie"},
        {"burzak", "typ--burzak"},       {"", "typ--inny"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(klasaTypu(p.etykieta), p.klasa) << p.etykieta;
    // Comparing whole vectors fixes the order of the labels as well as their set.
    EXPECT_EQ(TYPY_ETYKIET, (std::vector<std::string_view>{"fejk", "burzak", "OFF", "szlachcic", "wsparcie"}));
}

// White space is removed everywhere, also the no-break kinds used between thousands, so an empty
// cell reads as 0. Prefixed hex, octal and binary numbers are read, but not with a sign. A value
// too large for a double gives no result instead of infinity.
TEST(Liczby, Liczba) {
    struct Przypadek {
        const char* tekst;
        std::optional<double> wynik;
    } przypadki[] = {
        {"13 443", 13443},      {"", 0},        {"-", std::nullopt},   {"1,5", std::nullopt},
        {"12k", std::nullopt},  {" -1.5e3 ", -1500}, {"0x1F", 31},    {"0o17", 15},
        {"0b101", 5},           {"0X", std::nullopt}, {"-0x10", std::nullopt}, {".5", 0.5},
        {"5.", 5},              {"+7", 7},      {"1e", std::nullopt},  {"Infinity", std::nullopt},
        {"1e999", std::nullopt}, {"13\u00a0443\u202f", 13443}, {"[b]5[/b]", std::nullopt}, {"\t\n", 0},
    };
    for (const auto& p : przypadki) EXPECT_EQ(liczba(p.tekst), p.wynik) << p.tekst;
    // liczbaTekstu trims only the ends, so the inner space makes this not a number. NaN is unequal
    // even to itself, hence isnan.
    EXPECT_TRUE(std::isnan(liczbaTekstu("1 2")));
    EXPECT_EQ(liczbaTekstu(" 12 "), 12);
    EXPECT_EQ(liczbaTekstu(""), 0);
}

TEST(Liczby, PusteNaNull) {
    EXPECT_EQ(pusteNaNull(""), std::nullopt);
    EXPECT_EQ(pusteNaNull("-"), std::nullopt);
    // Only a single dash stands for an empty cell; longer text made of dashes is kept.
    EXPECT_EQ(pusteNaNull("--"), "--");
    EXPECT_EQ(pusteNaNull("100k na ZAGRODA"), "100k na ZAGRODA");
}

// Equal ends of the window make a point, different ends a window. An order's id is its address and
// window start in milliseconds; repeats get "#2", "#3" in list order, and the first keeps the bare
// id.
TEST(Rama, RodzajIIdentyfikatory) {
    Rozkaz punkt;
    punkt.oknoOd = punkt.oknoDo = 5;
    EXPECT_EQ(nadajRodzaj(punkt).rodzaj, Rodzaj::punkt);
    Rozkaz okno;
    okno.oknoDo = 1;
    EXPECT_EQ(nadajRodzaj(okno).rodzaj, Rodzaj::okno);

    Rozkaz r;
    r.url = "https://x";
    r.oknoOd = 1797369475000;
    Rozkaz inny = r;
    inny.oknoOd = 1;
    // The different order in second place checks that repeats are counted per id, not by position
    // or only between neighbours.
    const auto z = nadajIdZrodla({r, inny, r, r});
    const std::string baza = "https://x|1797369475000";
    EXPECT_EQ(z[0].zrodloId, baza);
    EXPECT_EQ(z[1].zrodloId, "https://x|1");
    EXPECT_EQ(z[2].zrodloId, baza + "#2");
    EXPECT_EQ(z[3].zrodloId, baza + "#3");
}

TEST(Rama, ParsujNieznanyIPustyFormat) {
    const auto nic = parsuj("zwykły tekst", {2026});
    EXPECT_EQ(nic.format, std::nullopt);
    EXPECT_TRUE(nic.rozkazy.empty());
    // Recognised, but no usable row: the format with an empty list.
    const auto pusta = parsuj("[table][*]a[|][url=x]y[/url][/table]", {2026});
    // A caller can thus tell text in no known format from a known format without usable rows: here
    // the row has a link but no times.
    EXPECT_EQ(pusta.format, "tabela");
    EXPECT_TRUE(pusta.rozkazy.empty());
    EXPECT_EQ(PARSERY.size(), 5u);
}

TEST(Rama, ZlyTekstNieZatrzymujeParsowania) {
    std::string smieci;
    // The step is odd, so the low byte runs through all 256 values, among them zero bytes and
    // sequences that are not valid UTF-8.
    for (int i = 0; i < 20000; ++i) smieci.push_back(static_cast<char>((i * 7919) & 0xFF));
    const std::vector<std::string> teksty = {
        smieci,
        "[table][url=" + std::string(100000, '[') + "]",
        "[url=[*][*][|][|][/table][coord]1|[/coord]" + std::string(100000, '|'),
        "[table]" + std::string(50000, '\n') + "[url=x]",
        "[table]" + std::string(100000, 'a') + "[*][url=" + std::string(100000, ' ') + "][/table]",
    };
    // Only the absence of an exception is checked; what is read from such text does not matter
    // here.
    for (const auto& t : teksty) EXPECT_NO_THROW(parsuj(t, {2026}));

    // A 5 MB paste of one row repeated: every copy is read.
    const std::string wiersz =
        "[*]1[|][url=https://pl231.wojowia.pl/game.php?village=1&screen=place&target=2]Wyślij OFF[/url][|]13 443[|]0"
        "[|]-[|]2026-09-04 21:17:55-00:17:55[|][|][coord]499|612[/coord][|][coord]511|598[/coord]\n";
    std::string duzy = "[table]";
    while (duzy.size() < 5'000'000) duzy += wiersz;
    const auto wynik = parsuj(duzy, {2026});
    // The 7 is the length of "[table]". Only whole rows were appended, so the division leaves no
    // remainder.
    EXPECT_EQ(wynik.rozkazy.size(), (duzy.size() - 7) / wiersz.size());
    // All rows share one address and start, so the last one's suffix must equal the number of
    // orders.
    EXPECT_EQ(wynik.rozkazy.back().zrodloId.substr(wynik.rozkazy.back().zrodloId.rfind('#')),
              "#" + std::to_string(wynik.rozkazy.size()));
}

}  // namespace
}  // namespace tykacz
