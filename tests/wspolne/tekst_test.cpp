#include "wspolne/tekst.h"

#include <gtest/gtest.h>

namespace tykacz {
namespace {

TEST(Tekst, SkladanieWielkosciLiter) {
    EXPECT_EQ(zlozWielkosc("CZAS WYJŚCIA"), zlozWielkosc("Czas wyjścia"));
    EXPECT_EQ(zlozWielkosc("ĄĆĘŁŃÓŚŹŻ"), "ąćęłńóśźż");
    EXPECT_EQ(zlozWielkosc("ΣΊΣΥΦΟΣ Жук"), "σίσυφοσ жук");
    EXPECT_TRUE(zawieraBezWielkosci("Wyślij LAUNCH time", "launch TIME"));
    // Bytes that are no UTF-8 stay as they are and do not stop the folding.
    EXPECT_EQ(zlozWielkosc(std::string("A\xFF" "B", 3)), std::string("a\xFF" "b", 3));
}

TEST(Tekst, BialeZnakiJakWSkryptach) {
    EXPECT_EQ(przytnij(" \t\u00a0x y\u3000\n"), "x y");
    EXPECT_EQ(przytnij("\u2028\ufeff"), "");
    EXPECT_EQ(bezBialychZnakow("13\u202f443 \u2009"), "13443");
}

TEST(Tekst, PoprawnoscUtf8) {
    EXPECT_TRUE(poprawneUtf8("zażółć \xEF\xBF\xBD"));  // a real U+FFFD is fine
    for (const std::string& zle : {std::string("\xC0\xAF"), std::string("\xED\xA0\x80"), std::string("a\xE2\x82"),
                                  std::string("\xF5\x80\x80\x80")})
        EXPECT_FALSE(poprawneUtf8(zle));
}

TEST(Tekst, Utf8ZUtf16) {
    const struct {
        std::u16string wejscie;
        std::string wynik;
    } przypadki[] = {
        {u"", ""},
        {u"Łódź → 😀", "Łódź → 😀"},  // two, three and four bytes: a surrogate pair joined
        // Lone surrogates, high or low, at the end or mid-text, keep their own
        // three bytes: invalid UTF-8.
        {u"a\xD83D", "a\xED\xA0\xBD"},
        {u"\xDE00" "b", "\xED\xB8\x80" "b"},
        {u"\xD83D" "x\xDE00", "\xED\xA0\xBD" "x\xED\xB8\x80"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(utf8ZUtf16(p.wejscie), p.wynik);
    EXPECT_FALSE(poprawneUtf8(utf8ZUtf16(u"\xD83D")));
}

}  // namespace
}  // namespace tykacz
