// The proportional reader against the library's own: the same value, the
// same member order, the same fate of damaged text.

#include <gtest/gtest.h>

#include <string>

#include "wspolne/json_czytanie.h"

namespace tykacz {
namespace {

TEST(ParsujJson, JakBiblioteka) {
    const char* teksty[] = {
        "{}",
        "[]",
        "null",
        "true",
        "-12.5e3",
        "18446744073709551615",
        "\"tekst \\u0105\\n\"",
        R"({"b":1,"a":[1,{"z":null,"y":false}],"c":{"d":{"e":"f"}}})",
        // A repeated member keeps its first place and takes the last value.
        R"({"x":1,"y":2,"x":{"n":3}})",
        R"([{"a":1,"a":2},{"a":3}])",
        R"(  {"pusty":"", "":"pusta nazwa"}  )",
    };
    for (const char* t : teksty) {
        const Json oczekiwany = Json::parse(t, nullptr, false);
        const Json j = parsujJson(t);
        EXPECT_EQ(j, oczekiwany) << t;
        EXPECT_EQ(j.dump(), oczekiwany.dump()) << t;
    }
}

TEST(ParsujJson, UszkodzonyTekstOdrzucony) {
    for (const char* t : {"", "{", "{\"a\":}", "[1,]", "{\"a\":1}}", "nul", "{\"a\" 1}", "[1] [2]", "/* x */ 1"})
        EXPECT_TRUE(parsujJson(t).is_discarded()) << t;
}

TEST(ParsujJson, DuzyObiektWKolejnosci) {
    std::string t = "{";
    for (int i = 0; i < 5000; ++i) t += (i ? ",\"k" : "\"k") + std::to_string((i * 7919) % 5000) + "\":" + std::to_string(i);
    t += ",\"k17\":\"ostatni\"}";
    const Json j = parsujJson(t);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.dump(), Json::parse(t).dump());
    EXPECT_EQ(j.size(), 5000u);
    EXPECT_EQ(j["k17"], "ostatni");
}

}  // namespace
}  // namespace tykacz
