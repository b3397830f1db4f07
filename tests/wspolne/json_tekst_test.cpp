// Expected texts were taken from node (JSON.stringify and String of the same
// values), so that what this program stores reads like what the page stored.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "wspolne/json_tekst.h"

namespace tykacz {
namespace {

// One finite double and the exact text that both liczbaTekst and jsonTekst must give for it.
struct LiczbaNaTekst {
    double x;
    const char* tekst;
};

// The digits are the fewest that read back as the same double, so 0.1 + 0.7 shows its rounding
// error. Plain notation runs from 1e-6 up to just below 1e21: 1e20 is written out with all its
// zeros while 1e21 turns into "1e+21", and 0.000001 stays plain while 1e-7 takes an exponent.
// Negative zero loses its sign.
TEST(JsonTekst, LiczbyJakWSkryptach) {
    const LiczbaNaTekst przypadki[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {-1, "-1"},
        {0.1, "0.1"},
        {0.1 + 0.7, "0.7999999999999999"},
        {1.0 / 3, "0.3333333333333333"},
        {1234.5, "1234.5"},
        {4.35, "4.35"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {8.41e21, "8.41e+21"},
        {1e23, "1e+23"},
        {1.25e25, "1.25e+25"},
        {1e-7, "1e-7"},
        {5e-7, "5e-7"},
        {1.5e-7, "1.5e-7"},
        {0.000001, "0.000001"},
        {0.0000015, "0.0000015"},
        {3e-6, "0.000003"},
        {123e-20, "1.23e-18"},
        {5e-324, "5e-324"},
        {1.5e-323, "1.5e-323"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-1.5e300, "-1.5e+300"},
        {1765432100123.0, "1765432100123"},
        {-1765432100123.0, "-1765432100123"},
        {9007199254740991.0, "9007199254740991"},
        {9007199254740992.0, "9007199254740992"},
        {9007199254740994.0, "9007199254740994"},
        {1152921504606846976.0, "1152921504606847000"},
        {9223372036854775808.0, "9223372036854776000"},
        {100.0 / 3 * 1e15, "33333333333333336"},
        {9.5367431640625e-7, "9.5367431640625e-7"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(liczbaTekst(p.x), p.tekst) << p.tekst;
        EXPECT_EQ(jsonTekst(Json(p.x)), p.tekst) << p.tekst;
    }
    // Here the two functions part: the bare text names the value, while JSON has no such numbers
    // and gets null.
    EXPECT_EQ(liczbaTekst(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(liczbaTekst(-INFINITY), "-Infinity");
    EXPECT_EQ(jsonTekst(Json::array({NAN, INFINITY, 0.5})), "[null,null,0.5]");
}

// Integers go through double before they are written, so those beyond 2^53 may change.
// 9007199254740993 lies halfway between two doubles and goes to the even one, ending in 992; the
// largest uint64 rounds up to 2^64, whose shortest digits are padded with zeros.
TEST(JsonTekst, CalkowitePonad2Do53CzytaneJakLiczbySkryptow) {
    EXPECT_EQ(jsonTekst(Json(std::int64_t{-9007199254740992})), "-9007199254740992");
    EXPECT_EQ(jsonTekst(Json(std::int64_t{9007199254740993})), "9007199254740992");
    EXPECT_EQ(jsonTekst(Json(std::uint64_t{18446744073709551615ULL})), "18446744073709552000");
    EXPECT_EQ(jsonTekst(Json(std::numeric_limits<std::int64_t>::min())), "-9223372036854776000");
}

TEST(JsonTekst, TekstyZUcieczkaJakJsonStringify) {
    EXPECT_EQ(jsonTekst(Json("a\"b\\c\b\f\n\r\t\x01\x1f\x7f\u2028é😀/")),
              "\"a\\\"b\\\\c\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\u2028é😀/\"");
    // Bytes that are no UTF-8 cannot make the writer fail.
    EXPECT_EQ(jsonTekst(Json(std::string("x\xff"))), "\"x\uFFFD\"");
}

TEST(JsonTekst, ObiektyTabliceIWciecie) {
    Json j = Json::object();
    j["z"] = Json::array({1, Json::array(), Json::object()});
    // "10" goes in before "2" so that neither insertion order nor text order can pass for numeric
    // order.
    j["10"] = true;
    j["2"] = nullptr;
    j["x"] = Json{{"a", Json::array({1, 2})}};
    // "-1" and "007" are not array indices, having a sign and leading zeros, so they keep their
    // insertion place after "x".
    j["-1"] = 0;
    j["007"] = 1;
    // Array indices first, in ascending order, as the scripts keep them.
    EXPECT_EQ(jsonTekst(j), R"({"2":null,"10":true,"z":[1,[],{}],"x":{"a":[1,2]},"-1":0,"007":1})");
    // With an indent of 2 the member order is the same, and empty arrays and objects stay on one
    // line.
    EXPECT_EQ(jsonTekst(j, 2),
              "{\n"
              "  \"2\": null,\n"
              "  \"10\": true,\n"
              "  \"z\": [\n"
              "    1,\n"
              "    [],\n"
              "    {}\n"
              "  ],\n"
              "  \"x\": {\n"
              "    \"a\": [\n"
              "      1,\n"
              "      2\n"
              "    ]\n"
              "  },\n"
              "  \"-1\": 0,\n"
              "  \"007\": 1\n"
              "}");
}

}  // namespace
}  // namespace tykacz
