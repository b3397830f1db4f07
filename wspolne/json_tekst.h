#pragma once
// JSON text exactly as the page's scripts write it (JSON.stringify), so that
// what this program stores reads back byte for byte like what the page and
// its older versions stored under the same keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wspolne/json.h"

namespace tykacz {

// A number as the scripts turn it into text: the shortest digits that read
// back as the same number, "1e+21" and "1.5e-7" from those magnitudes on,
// no trailing ".0", "0" for minus zero, "NaN", "Infinity", "-Infinity".
std::string liczbaTekst(double x);

// The same number, and a string as `jsonTekst` writes it, appended to `cel`:
// for writers of large documents that build no JSON value first.
void dopiszLiczbeJson(std::string& cel, double x);
void dopiszTekstJson(std::string& cel, std::string_view tekst);

// Whether an object's member name is an array index ("0", "17"), which the
// scripts keep ahead of all other names, in ascending order.
std::optional<std::uint32_t> indeksTablicy(std::string_view nazwa);

// The value as JSON.stringify(value, null, wciecie) writes it: numbers as
// above (not finite ones as null), strings with only the quote, the
// backslash and control characters escaped, object members whose names are
// array indices ("0", "17") first in ascending order and the rest in their
// order; an indentation of 0 writes everything on one line. Bytes that are no
// UTF-8 are written as U+FFFD.
std::string jsonTekst(const Json& wartosc, int wciecie = 0);

}  // namespace tykacz
