#pragma once
// Reading JSON text in time proportional to it.

#include <optional>
#include <string>
#include <string_view>

#include "wspolne/json.h"

namespace tykacz {

// Reads JSON text as Json::parse(tekst, nullptr, false) does (a repeated
// member keeps its first place and takes the last value; damaged text gives
// a discarded value), in time proportional to the text: the library's own
// reader looks every member up among those before it, which is quadratic in
// an object's size.
Json parsujJson(std::string_view tekst);

// Readers of stored records, member by member: a member that is absent or of
// another type reads as null or none, so damaged input never throws.
// A member of an object; null when the value is no object or has no such member.
const Json& pole(const Json& obiekt, std::string_view nazwa);
std::optional<std::string> tekstJson(const Json& j);
// A number that is finite; none for anything else.
std::optional<double> skonczonaJson(const Json& j);
// True only for the value true.
bool prawdaJson(const Json& j);

}  // namespace tykacz
