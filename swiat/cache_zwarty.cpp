/*
 * Writes the cache as compact text and reads it back. After a fixed heading, each entry is one
 * tab-separated line (key, the two `znacznik` texts, `pobranoO`, record count, byte count)
 * followed by its rows, comma-separated in the order of `polaRekordu`. The byte count lets the
 * reader cut out the rows without scanning them and hand them to the parser that `parserRodzaju`
 * finds for the key; the record count then checks the parser's result. Damage found on the way
 * gives none for the whole cache, not a shorter one.
 */
#include "swiat/cache_zwarty.h"

#include <charconv>
#include <memory>
#include <variant>

#include "swiat/cache_json.h"
#include "wspolne/tekst.h"

namespace tykacz::swiat {

namespace {

// A header field: the bytes that would split the line or its fields, and
// the escape itself, percent-encoded.
void dopiszPoleNaglowka(std::string& c, std::string_view t) {
    // The percent sign is encoded too, or a text that already holds `%09` would come back as a
    // tab. Example: `a%09` is written as `a%2509`.
    for (const char z : t) {
        switch (z) {
            case '\t': c += "%09"; break;
            case '\n': c += "%0A"; break;
            case '\r': c += "%0D"; break;
            case '%': c += "%25"; break;
            default: c += z;
        }
    }
}

// The first character tells none from the empty text: none is `-`, an empty text `=`, and a text
// `-` becomes `=-`.
void dopiszMozeNaglowek(std::string& c, const std::optional<std::string>& t) {
    if (!t) {
        c += '-';
        return;
    }
    c += '=';
    dopiszPoleNaglowka(c, *t);
}

// A name as the map files carry it, only as encoded as it must be: the
// parser's decoding gives back exactly these bytes (every sequence written
// is a whole ASCII character, so none is ever broken).
void dopiszNazwe(std::string& c, std::string_view t) {
    // A comma or line break would split the row, so `a,b` becomes `a%2Cb`. A tab may stay, because
    // the reader looks for tabs in the entry's line and takes the rows by length.
    for (const char z : t) {
        switch (z) {
            case ',': c += "%2C"; break;
            case '\n': c += "%0A"; break;
            case '\r': c += "%0D"; break;
            case '%': c += "%25"; break;
            case '+': c += "%2B"; break;
            default: c += z;
        }
    }
}

// A number of a map file; none as a field the parser reads as none.
void dopiszPoleLiczby(std::string& c, const Liczba& l) {
    if (l)
        dopiszLiczbeDanych(c, l);
    else
        c += 'x';
}

// An owner or a tribe: none is 0, as in the game's own files.
void dopiszIdentyfikator(std::string& c, const Liczba& l) {
    // A stored 0 and none are both written as `0`, so the text no longer tells them apart.
    if (l)
        dopiszLiczbeDanych(c, l);
    else
        c += '0';
}

template <typename R>
void dopiszWiersz(std::string& c, const R& r) {
    bool pierwsze = true;
    for (const auto& p : polaRekordu<R>()) {
        if (!pierwsze) c += ',';
        pierwsze = false;
        if (!p.liczba) dopiszNazwe(c, r.*p.tekst);
        else if (p.identyfikator) dopiszIdentyfikator(c, r.*p.liczba);
        else dopiszPoleLiczby(c, r.*p.liczba);
    }
    // The last row ends with a line break too; `cacheZeZwartego` refuses rows that do not.
    c += '\n';
}

std::optional<std::string> poleNaglowka(std::string_view t) {
    std::string w;
    w.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '%') {
            w += t[i];
            continue;
        }
        const int bajt = bajtProcentowy(t, i);
        if (bajt < 0) return std::nullopt;
        w += static_cast<char>(bajt);
        // The two hex digits are passed here and the percent sign by the loop's own step: after
        // `%25` at 4, reading goes on at 7.
        i += 2;
    }
    return w;
}

// "-" is none, "=" starts a text; anything else is damage.
bool mozeNaglowek(std::string_view t, std::optional<std::string>& cel) {
    if (t == "-") {
        cel.reset();
        return true;
    }
    if (t.empty() || t[0] != '=') return false;
    cel = poleNaglowka(t.substr(1));
    return cel.has_value();
}

template <typename T>
bool liczbaCala(std::string_view t, T& cel) {
    const auto [koniec, blad] = std::from_chars(t.data(), t.data() + t.size(), cel);
    // The number must fill the field: `12x` stops before `x` and is refused, as is a value out of
    // range for `T`.
    return blad == std::errc() && koniec == t.data() + t.size() && !t.empty();
}

}  // namespace

std::string cacheDoZwartego(const PamiecCache& pamiec) {
    std::string c;
    std::size_t rekordow = 0;
    for (const auto& [klucz, wpis] : pamiec)
        if (wpis.dane) rekordow += std::visit([](const auto& lista) { return lista.size(); }, *wpis.dane);
    c.reserve(rekordow * 48 + 256);
    c += NAGLOWEK_CACHE_ZWARTEGO;
    // Rows are built in a buffer of their own because the line before them states their count and
    // length.
    std::string wiersze;
    for (const auto& [klucz, wpis] : pamiec) {
        wiersze.clear();
        std::size_t ile = 0;
        if (wpis.dane)
            std::visit(
                [&](const auto& lista) {
                    ile = lista.size();
                    for (const auto& r : lista) dopiszWiersz(wiersze, r);
                },
                *wpis.dane);
        dopiszPoleNaglowka(c, klucz);
        dopiszMozeNaglowek(c += '\t', wpis.znacznik.etag);
        dopiszMozeNaglowek(c += '\t', wpis.znacznik.zmodyfikowano);
        c += '\t';
        if (wpis.pobranoO)
            c += std::to_string(*wpis.pobranoO);
        else
            c += '-';
        // Two rows of 20 and 22 bytes, line breaks included, give the fields `2` and `42`.
        c += '\t' + std::to_string(ile) + '\t' + std::to_string(wiersze.size()) + '\n';
        c += wiersze;
    }
    return c;
}

std::optional<PamiecCache> cacheZeZwartego(std::string_view tekst) {
    if (!tekst.starts_with(NAGLOWEK_CACHE_ZWARTEGO)) return std::nullopt;
    PamiecCache wynik;
    // The heading alone gives an empty cache, not none.
    for (std::size_t p = NAGLOWEK_CACHE_ZWARTEGO.size(); p < tekst.size();) {
        const std::size_t koniecLinii = tekst.find('\n', p);
        if (koniecLinii == std::string_view::npos) return std::nullopt;
        std::string_view pola[6];
        std::size_t ile = 0;
        for (std::string_view linia = tekst.substr(p, koniecLinii - p);; ++ile) {
            const std::size_t tab = linia.find('\t');
            // `ile` is the index of the current field, and the break skips its increase: six
            // fields end with 5, while a seventh meets this test before it could be written past
            // the array.
            if (ile == 6) return std::nullopt;
            pola[ile] = linia.substr(0, tab);
            if (tab == std::string_view::npos) break;
            linia.remove_prefix(tab + 1);
        }
        if (ile != 5) return std::nullopt;
        auto klucz = poleNaglowka(pola[0]);
        WpisCache wpis;
        std::size_t rekordow = 0, bajtow = 0;
        if (!klucz || !mozeNaglowek(pola[1], wpis.znacznik.etag) ||
            !mozeNaglowek(pola[2], wpis.znacznik.zmodyfikowano) || !liczbaCala(pola[4], rekordow) ||
            !liczbaCala(pola[5], bajtow))
            return std::nullopt;
        if (pola[3] != "-") {
            Chwila t = 0;
            if (!liczbaCala(pola[3], t)) return std::nullopt;
            wpis.pobranoO = t;
        }
        p = koniecLinii + 1;
        // Subtracting keeps the test right for a huge count, where `p + bajtow` could wrap; `p` is
        // at most the text's size here.
        if (bajtow > tekst.size() - p) return std::nullopt;
        const std::string_view wiersze = tekst.substr(p, bajtow);
        p += bajtow;
        if (!wiersze.empty() && wiersze.back() != '\n') return std::nullopt;
        const auto dwukropek = klucz->rfind(':');
        const ParserDanych* parser =
            dwukropek == std::string::npos ? nullptr : parserRodzaju(std::string_view(*klucz).substr(dwukropek + 1));
        // `p` already stands past the rows, so an entry of an unknown kind is left out and reading
        // goes on with the next one; its record count stays unchecked.
        if (!parser) continue;
        auto dane = std::make_shared<const DaneRodzaju>(parser->parsuj(wiersze));
        // A different count means the rows did not parse into as many records as the line states,
        // so the cache is refused rather than taken in part.
        if (std::visit([](const auto& lista) { return lista.size(); }, *dane) != rekordow) return std::nullopt;
        wpis.dane = std::move(dane);
        wynik.emplace_back(std::move(*klucz), std::move(wpis));
    }
    return wynik;
}

}  // namespace tykacz::swiat
