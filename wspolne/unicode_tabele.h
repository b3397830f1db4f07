#pragma once
// Tables generated from the Unicode Character Database
// (narzedzia/unicode/generuj_tabele.py).

namespace tykacz::unicode {

// Simple case folding (statuses C and S of CaseFolding.txt).
char32_t zlozony(char32_t znak);

// The default lower-case mapping of one character, where it gives one
// character (UnicodeData.txt, overlaid by the unconditional single-character
// mappings of SpecialCasing.txt). Characters without a mapping map to
// themselves.
char32_t malaLitera(char32_t znak);
// The unconditional lower-case mappings of SpecialCasing.txt that give more
// than one character: the characters, ended by 0; null for every other one.
const char32_t* malaLiteraWieloznakowa(char32_t znak);

// The default upper-case mapping, built the same way: one character here,
// the mappings to more than one character (ß gives SS) there.
char32_t wielkaLitera(char32_t znak);
const char32_t* wielkaLiteraWieloznakowa(char32_t znak);

// General categories of UnicodeData.txt: a capital letter (Lu) and a letter
// of any kind (L), of every alphabet.
bool jestWielkaLitera(char32_t znak);
bool jestLitera(char32_t znak);

// The derived properties Cased and Case_Ignorable (DerivedCoreProperties.txt),
// which decide the final form of the capital sigma.
bool zWielkoscia(char32_t znak);
bool pomijanyPrzyWielkosci(char32_t znak);

}  // namespace tykacz::unicode
