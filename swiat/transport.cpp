/*
 * Turns raw HTTP responses into text for the store. The function made by transportFetch runs the
 * fetch, then takes one of four ways: a failure passes on, a 304 ends with empty text, a gzip body
 * goes through the unpacker, and other bodies go straight to tekstZBajtow. Unpacked data is
 * decoded by that same function, so both kinds of body follow one set of rules. Status and headers
 * travel along unchanged.
 */
#include "swiat/transport.h"

namespace tykacz::swiat {

// The casts matter where char is signed: 0x8b would then be negative and never equal.
bool zaczynaSieOdGzip(std::string_view bajty) {
    return bajty.size() > 2 && static_cast<unsigned char>(bajty[0]) == 0x1f &&
           static_cast<unsigned char>(bajty[1]) == 0x8b;
}

// Example: the bytes 41 E2 82 41 give "A", one U+FFFD for the unfinished E2 82, then "A".
std::string tekstZBajtow(std::string_view b) {
    static constexpr std::string_view ZASTEPCZY = "\xEF\xBF\xBD";
    std::string wynik;
    wynik.reserve(b.size());
    const std::size_t n = b.size();
    std::size_t i = 0;
    if (n >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < n) {
        // Runs of ASCII are copied whole: map files are nearly all ASCII.
        std::size_t j = i;
        while (j < n && static_cast<unsigned char>(b[j]) < 0x80) ++j;
        wynik.append(b.data() + i, j - i);
        i = j;
        if (i >= n) break;

        const auto pierwszy = static_cast<unsigned char>(b[i]);
        std::size_t potrzeba = 0;
        // Limits for the second byte only; later bytes use 80 to BF. The narrower cases keep out
        // overlong forms: E0 80 becomes two replacements, one for each byte.
        unsigned char dol = 0x80;
        unsigned char gora = 0xBF;
        if (pierwszy >= 0xC2 && pierwszy <= 0xDF) {
            potrzeba = 1;
        } else if (pierwszy >= 0xE0 && pierwszy <= 0xEF) {
            potrzeba = 2;
            if (pierwszy == 0xE0) dol = 0xA0;
            if (pierwszy == 0xED) gora = 0x9F;  // no surrogates
        } else if (pierwszy >= 0xF0 && pierwszy <= 0xF4) {
            potrzeba = 3;
            if (pierwszy == 0xF0) dol = 0x90;
            if (pierwszy == 0xF4) gora = 0x8F;  // nothing past U+10FFFF
        } else {
            // Stray continuation bytes, C0, C1 and everything from F5 up can start no character.
            wynik += ZASTEPCZY;
            ++i;
            continue;
        }
        // The bytes that continue the sequence; the first one that cannot is
        // read again as the start of what follows.
        std::size_t k = i + 1;
        bool cala = true;
        for (std::size_t m = 0; m < potrzeba; ++m, ++k) {
            if (k >= n) {
                cala = false;
                break;
            }
            const auto c = static_cast<unsigned char>(b[k]);
            if (c < (m == 0 ? dol : 0x80) || c > (m == 0 ? gora : 0xBF)) {
                cala = false;
                break;
            }
        }
        if (cala) {
            wynik.append(b.data() + i, k - i);
        } else {
            wynik += ZASTEPCZY;
        }
        // k is at least i + 1 here, so the loop moves on even after a broken sequence.
        i = k;
    }
    return wynik;
}

Transport transportFetch(Fetch fetch, Rozpakowanie rozpakuj) {
    return [fetch = std::move(fetch), rozpakuj = std::move(rozpakuj)](const std::string& url, const Naglowki& naglowki,
                                                                     PoOdpowiedzi po) {
        // The unpacker is copied, not moved, because the transport may be called many times; `po`
        // belongs to this call alone and is moved along.
        fetch(url, naglowki, [rozpakuj, po = std::move(po)](Wynik<OdpowiedzSurowa> w) mutable {
            if (!w.udany()) return po(Wynik<OdpowiedzDanych>::porazka(std::move(w.blad)));
            OdpowiedzSurowa& s = *w.wartosc;
            if (s.status == 304) return po(Wynik<OdpowiedzDanych>::ok({304, {}, std::move(s.naglowki)}));
            if (!zaczynaSieOdGzip(s.bajty))
                return po(Wynik<OdpowiedzDanych>::ok({s.status, tekstZBajtow(s.bajty), std::move(s.naglowki)}));
            // Status and headers are taken out of the response now, because it is gone if the
            // unpacker answers after this callback has returned.
            const int status = s.status;
            rozpakuj(std::move(s.bajty), [status, naglowki = std::move(s.naglowki),
                                          po = std::move(po)](Wynik<std::string> rozpakowane) mutable {
                if (!rozpakowane.udany()) return po(Wynik<OdpowiedzDanych>::porazka(std::move(rozpakowane.blad)));
                po(Wynik<OdpowiedzDanych>::ok({status, tekstZBajtow(*rozpakowane.wartosc), std::move(naglowki)}));
            });
        });
    };
}

}  // namespace tykacz::swiat
