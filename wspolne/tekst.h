#pragma once
// UTF-8 text helpers shared by the parsers and the views.

#include <cstddef>
#include <string>
#include <string_view>

namespace tykacz {

// Decodes one code point at `poz` and moves `poz` past it. A malformed
// sequence yields U+FFFD and consumes one byte, so any byte string can be
// walked without error.
char32_t nastepnyZnak(std::string_view tekst, std::size_t& poz);

void dopiszZnak(std::string& cel, char32_t znak);

bool poprawneUtf8(std::string_view tekst);

// UTF-16 (a Windows wide string) in UTF-8. A lone surrogate keeps its
// three-byte form, which poprawneUtf8 refuses: broken text stays broken
// instead of turning into other characters.
std::string utf8ZUtf16(std::u16string_view tekst);

// White space as the page's scripts know it: the ASCII spaces and line
// breaks, no-break space, the Unicode space separators, line and paragraph
// separators and the byte order mark.
bool bialyZnak(char32_t znak);

// Text without white space at both ends.
std::string_view przytnij(std::string_view tekst);

// Text with every white-space character removed.
std::string bezBialychZnakow(std::string_view tekst);

// Unicode simple case folding of the whole text: two texts that differ only
// in letter case (Polish letters too) fold to the same text.
std::string zlozWielkosc(std::string_view tekst);

// The Unicode default lower-case mapping of the whole text, the same on
// every machine whatever its locale: unconditional special mappings included
// (İ gives two characters) and the capital sigma taking its final form at the
// end of a word. Bytes that are no UTF-8 stay as they are.
std::string malymiLiterami(std::string_view tekst);

// The Unicode default upper-case mapping of the whole text, unconditional
// special mappings included (ß gives SS). Bytes that are no UTF-8 stay.
std::string wielkimiLiterami(std::string_view tekst);

// Whether `tekst` contains `szukany` in any letter case.
bool zawieraBezWielkosci(std::string_view tekst, std::string_view szukany);

inline bool cyfraAscii(char c) { return c >= '0' && c <= '9'; }

// strtod of the whole text in the "C" locale, whatever the process's locale
// (a host may run under one whose decimal sign is a comma).
double liczbaC(std::string_view tekst);

}  // namespace tykacz
