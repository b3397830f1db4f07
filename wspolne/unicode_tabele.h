#pragma once
// Tables generated from the Unicode Character Database
// (narzedzia/unicode/generuj_tabele.py).

namespace tykacz::unicode {

// Simple case folding (statuses C and S of CaseFolding.txt).
char32_t zlozony(char32_t znak);

}  // namespace tykacz::unicode
