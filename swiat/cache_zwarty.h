#pragma once
// The world data cache in its compact form, for a file of its own.

#include <optional>
#include <string>
#include <string_view>

#include "swiat/magazyn.h"

namespace tykacz::swiat {

// The compact stored form, for a store kept in a file of its own (no
// storage quota): half the JSON's size and read by the map files' own
// parsers. Its first line is NAGLOWEK_CACHE_ZWARTEGO; then per entry, in
// cache order, one line of tab-separated key, etag, Last-Modified (each
// "-" for none, else "=" and the text with tab, line feed, carriage return
// and "%" percent-encoded), `pobranoO` in milliseconds ("-" for none), the
// record count and the byte length of the records that follow: one line each
// in the map file's own form, names form-encoded so that they read back
// exactly. Numbers read back the same (an owner or tribe of 0 as none, as
// the map files' own 0 does).
inline constexpr std::string_view NAGLOWEK_CACHE_ZWARTEGO = "tykacz-dane-swiata 1\n";
std::string cacheDoZwartego(const PamiecCache& pamiec);

// Reads the compact form back; none for anything that is not one whole
// (another first line, a cut or damaged entry, a record count that does not
// match its rows, trailing bytes): a damaged or foreign file means an empty
// cache. An entry whose key names no data kind is left out.
std::optional<PamiecCache> cacheZeZwartego(std::string_view tekst);

}  // namespace tykacz::swiat
