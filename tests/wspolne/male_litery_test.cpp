#include <gtest/gtest.h>

#include "wspolne/tekst.h"

namespace tykacz {
namespace {

struct PrzypadekMalych {
    std::string tekst;
    std::string male;
};

class MalymiLiterami : public ::testing::TestWithParam<PrzypadekMalych> {};

TEST_P(MalymiLiterami, JakDomyslneOdwzorowanieUnicode) {
    EXPECT_EQ(malymiLiterami(GetParam().tekst), GetParam().male);
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, MalymiLiterami,
    ::testing::Values(
        PrzypadekMalych{"WojMir", "wojmir"},
        PrzypadekMalych{"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń"},
        PrzypadekMalych{"МОСКВА Жук Ёж", "москва жук ёж"},
        PrzypadekMalych{"ŐRSÉG ĞŞ ČŘŽ ŁÓDŹ Ŋ", "őrség ğş čřž łódź ŋ"},
        // No Turkish rule, whatever the machine's locale: I is i.
        PrzypadekMalych{"ISTANBUL", "istanbul"},
        // Unconditional special mapping: one capital, two small characters.
        PrzypadekMalych{"İ", "i\u0307"},
        // Title-case digraphs, the capital sharp s and the Kelvin sign.
        PrzypadekMalych{"Ǆǅǆẞ\u212A", "ǆǆǆßk"},
        // Lower-casing is not case folding: these stay as they are.
        PrzypadekMalych{"ßſς", "ßſς"},
        // The capital sigma is final after a letter at the end of a word,
        // case-ignorable characters in between or after not changing that.
        PrzypadekMalych{"ΟΔΥΣΣΕΥΣ", "οδυσσευς"},
        PrzypadekMalych{"ΟΔΥΣΣΕΥΣ ΚΑΙ ΑΣ.", "οδυσσευς και ας."},
        PrzypadekMalych{"Α'Σ", "α'ς"},
        PrzypadekMalych{"ΑΣ'Β", "ασ'β"},
        PrzypadekMalych{"Σ", "σ"},
        PrzypadekMalych{" Σ1", " σ1"},
        PrzypadekMalych{"AΣ", "aς"},
        // A byte that is no UTF-8 stays and does not stop the mapping, nor
        // count as a letter before a sigma.
        PrzypadekMalych{std::string("A\xFF" "B"), std::string("a\xFF" "b")},
        PrzypadekMalych{std::string("\xFFΣ"), std::string("\xFFσ")},
        PrzypadekMalych{"", ""}));

}  // namespace
}  // namespace tykacz
