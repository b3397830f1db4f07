#pragma once
// Reading JSON text in time proportional to it.

#include <string_view>

#include "wspolne/json.h"

namespace tykacz {

// Reads JSON text as Json::parse(tekst, nullptr, false) does (a repeated
// member keeps its first place and takes the last value; damaged text gives
// a discarded value), in time proportional to the text: the library's own
// reader looks every member up among those before it, which is quadratic in
// an object's size.
Json parsujJson(std::string_view tekst);

}  // namespace tykacz
