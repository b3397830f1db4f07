#pragma once
// How world data travels: the transport the store is given, and the one rule
// for reading a map file's body (gzip unpacked, UTF-8 with replacement, no
// byte order mark) shared by the page's fetch and the host's fetch, so both
// hand the store the same text for the same bytes.
//
// Everything here is single-threaded and asynchronous by callback: a call
// hands over a function that is called exactly once with the outcome, either
// before the call returns or later from the caller's own event loop.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "swiat/zrodlo.h"

namespace tykacz::swiat {

// An outcome: a value, or the message telling why there is none.
template <typename T>
struct Wynik {
    std::optional<T> wartosc;
    std::string blad;  // empty when there is a value

    static Wynik ok(T w) { return Wynik{std::optional<T>(std::move(w)), {}}; }
    static Wynik porazka(std::string b) { return Wynik{std::nullopt, std::move(b)}; }
    bool udany() const { return wartosc.has_value(); }
};

// A response as the store reads it: the body is text, already unpacked when
// it was gzip data; empty for a 304.
struct OdpowiedzDanych {
    int status = 0;
    std::string tekst;
    Naglowki naglowki;
};

using PoOdpowiedzi = std::function<void(Wynik<OdpowiedzDanych>)>;

// A GET of `url` with `naglowki`, without cookies or credentials. Calls `po`
// exactly once: with the response, whatever its status, or with a failure
// when no response could be had (no network, refused address, damaged gzip).
using Transport = std::function<void(const std::string& url, const Naglowki& naglowki, PoOdpowiedzi po)>;

// The gzip signature: more than two bytes, the first two 0x1f and 0x8b. The
// map files are gzip files served as plain bytes, without a content encoding.
bool zaczynaSieOdGzip(std::string_view bajty);

// Bytes read as UTF-8 the way browsers decode text: every maximal invalid
// subpart becomes one U+FFFD, and one leading byte order mark is dropped.
std::string tekstZBajtow(std::string_view bajty);

// What a fetch function delivers: the response as the server sent it, the
// body's bytes untouched.
struct OdpowiedzSurowa {
    int status = 0;
    Naglowki naglowki;
    std::string bajty;  // not read for a 304
};

using Fetch = std::function<void(const std::string& url, const Naglowki& naglowki,
                                 std::function<void(Wynik<OdpowiedzSurowa>)> po)>;

// Unpacks a whole gzip stream; fails for damaged data.
using Rozpakowanie = std::function<void(std::string gzip, std::function<void(Wynik<std::string>)> po)>;

// The transport over a fetch function that gives raw bytes (the browser's):
// a 304 gives an empty text without looking at the body; otherwise a body
// with the gzip signature is unpacked by `rozpakuj` and the result, or the
// body itself, is read by `tekstZBajtow`. Failures of either pass on.
Transport transportFetch(Fetch fetch, Rozpakowanie rozpakuj);

}  // namespace tykacz::swiat
