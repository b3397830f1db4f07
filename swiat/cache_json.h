#pragma once
// The world data cache as JSON, the form the page keeps in its storage.

#include <optional>
#include <string>
#include <string_view>

#include "swiat/magazyn.h"

namespace tykacz::swiat {

// A map file's number as JSON writes it, null for none; the compact form
// writes the same digits.
void dopiszLiczbeDanych(std::string& cel, const Liczba& l);

// The persisted form: a JSON array of [key, {dane, znacznik, pobranoO}] in
// cache order, records with their fields in file order, `pobranoO` as ISO
// 8601 UTC text with milliseconds (null when none).
std::string cacheDoJson(const PamiecCache& pamiec);

// Reads the persisted form back, `pobranoO` as an instant (none when missing,
// null, empty or unreadable). None when the text is no JSON, not an array,
// or any element is not a pair of a text key and an entry whose `dane` is a
// list of records: a damaged or foreign value means an empty cache. An
// element whose key names no data kind is left out. A record field of the
// wrong type reads as none (numbers) or the empty text (names).
std::optional<PamiecCache> cacheZJson(std::string_view tekst);

}  // namespace tykacz::swiat
