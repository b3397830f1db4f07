/*
 * Turns the world data cache into JSON text and back. Writing walks the entries in order and
 * appends to one string, with `polaRekordu` giving the names and member pointers of a record type;
 * reading uses the same table, so both directions agree on the field names. Reading is one forward
 * pass of a `Skaner` shared by the nested helpers: they take their own part of the text and answer
 * false on a mismatch, which ends the whole read with none. A key is read before its entry, since
 * its last part chooses the record type.
 */
#include "swiat/cache_json.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <variant>

#include "wspolne/czas_iso.h"
#include "wspolne/json_tekst.h"
#include "swiat/skaner_cache.h"
#include "wspolne/tekst.h"


namespace tykacz::swiat {

void dopiszLiczbeDanych(std::string& cel, const Liczba& l) {
    if (!l) {
        cel += "null";
        return;
    }
    const double x = *l;
    // Whole numbers, nearly all of a map file, without the general algorithm.
    if (x == std::trunc(x) && std::fabs(x) < 9.0e15 && !(x == 0 && std::signbit(x))) {
        // The bound lies below 2^53, so the cast to `long long` is exact, and 24 bytes hold the
        // longest result (16 digits and a sign), so the error code of `to_chars` needs no check.
        // Minus zero is kept out because the cast would drop its sign; NaN fails the comparison
        // with `trunc` and infinity the bound, so they go to `dopiszLiczbeJson` too. Example:
        // 512.0 gives 512 here, 0.5 takes the general path.
        char bufor[24];
        const auto koniec = std::to_chars(bufor, bufor + sizeof bufor, static_cast<long long>(x)).ptr;
        cel.append(bufor, koniec);
        return;
    }
    dopiszLiczbeJson(cel, x);
}

namespace {

// The name goes out unescaped, so the names in `polaRekordu` must need no escaping.
void pole(std::string& cel, std::string_view nazwa, const Liczba& l) {
    cel += '"';
    cel += nazwa;
    cel += "\":";
    dopiszLiczbeDanych(cel, l);
}

// A text as JSON.stringify writes it; a name that needs no escaping (nearly
// every one) is copied whole.
void dopiszTekst(std::string& cel, std::string_view t) {
    bool wysokie = false;
    for (const char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || c == '"' || c == '\\') return dopiszTekstJson(cel, t);
        wysokie |= b >= 0x80;
    }
    // The UTF-8 check is paid only by a text with a byte of 0x80 or above; malformed bytes go to
    // `dopiszTekstJson` and are not copied raw.
    if (wysokie && !poprawneUtf8(t)) return dopiszTekstJson(cel, t);
    cel += '"';
    cel += t;
    cel += '"';
}

void pole(std::string& cel, std::string_view nazwa, const std::string& t) {
    cel += '"';
    cel += nazwa;
    cel += "\":";
    dopiszTekst(cel, t);
}

template <typename R>
void dopiszRekord(std::string& c, const R& r) {
    // The opening brace goes out with the first field, so the table must hold at least one;
    // otherwise a lone `}` would be written.
    char przed = '{';
    for (const auto& p : polaRekordu<R>()) {
        c += przed;
        przed = ',';
        if (p.liczba) pole(c, p.nazwa, r.*p.liczba);
        else pole(c, p.nazwa, r.*p.tekst);
    }
    c += '}';
}

void dopiszMozeTekst(std::string& c, const std::optional<std::string>& t) {
    if (t)
        dopiszTekstJson(c, *t);
    else
        c += "null";
}

}  // namespace

std::string cacheDoJson(const PamiecCache& pamiec) {
    std::string c;
    // Records are counted first so that the string starts with room for them: 1000 records reserve
    // 96256 bytes. This is an estimate, and the string can still grow past it.
    std::size_t rekordow = 0;
    for (const auto& [klucz, wpis] : pamiec)
        if (wpis.dane) rekordow += std::visit([](const auto& lista) { return lista.size(); }, *wpis.dane);
    c.reserve(rekordow * 96 + 256);
    c += '[';
    bool pierwszy = true;
    for (const auto& [klucz, wpis] : pamiec) {
        if (!pierwszy) c += ',';
        pierwszy = false;
        c += '[';
        dopiszTekstJson(c, klucz);
        c += ",{\"dane\":[";
        // An entry without data is written with an empty list, since the reader requires `dane`;
        // under a known kind it comes back as an empty list, not as no data.
        if (wpis.dane)
            std::visit(
                [&](const auto& lista) {
                    for (std::size_t i = 0; i < lista.size(); ++i) {
                        if (i) c += ',';
                        dopiszRekord(c, lista[i]);
                    }
                },
                *wpis.dane);
        c += "],\"znacznik\":{\"etag\":";
        dopiszMozeTekst(c, wpis.znacznik.etag);
        c += ",\"zmodyfikowano\":";
        dopiszMozeTekst(c, wpis.znacznik.zmodyfikowano);
        c += "},\"pobranoO\":";
        dopiszMozeTekst(c, wpis.pobranoO ? tekstIso(*wpis.pobranoO) : std::nullopt);
        c += "}]";
    }
    c += ']';
    return c;
}

namespace {

template <typename R>
bool czytajPole(Skaner& s, std::string_view n, R& r) {
    for (const auto& p : polaRekordu<R>())
        if (p.nazwa == n) return p.liczba ? s.poleLiczby(r.*p.liczba) : s.poleTekstu(r.*p.tekst);
    // A name the table does not hold is skipped with its value, so an extra field does not spoil
    // the entry.
    return s.pominWartosc();
}

// An object's members, one by one, to `czlon(name)`, which reads the value.
template <typename Czlon>
bool czytajObiekt(Skaner& s, Czlon&& czlon) {
    // `czlon` must consume its value in full, because a comma or the closing brace is looked for
    // right after it.
    if (!s.jesli('{')) return false;
    if (s.jesli('}')) return true;
    do {
        const auto nazwa = s.nazwa();
        if (!nazwa || !s.jesli(':') || !czlon(*nazwa)) return false;
    } while (s.jesli(','));
    return s.jesli('}');
}

// A list of records into `lista`; with no list (a foreign kind) the records
// are only checked.
template <typename R>
bool czytajRekordy(Skaner& s, std::vector<R>* lista) {
    if (!s.jesli('[')) return false;
    if (s.jesli(']')) return true;
    do {
        if (s.nastepny() != '{') return false;
        if (!lista) {
            if (!s.pominWartosc()) return false;
            // In a do-while, `continue` jumps to the condition, so the comma after a skipped
            // record is still taken.
            continue;
        }
        // The reference stays valid while the record is read: the list grows again only in the
        // next turn.
        R& r = lista->emplace_back();
        if (!czytajObiekt(s, [&](std::string_view n) { return czytajPole(s, n, r); })) return false;
    } while (s.jesli(','));
    return s.jesli(']');
}

// The kind's empty list, from the key's last part; none for a foreign key.
std::optional<DaneRodzaju> daneDlaKlucza(const std::string& klucz) {
    // The last colon splits the key, so the part before it may hold colons itself: `a:b:gracze`
    // gives `gracze`.
    const auto dwukropek = klucz.rfind(':');
    if (dwukropek == std::string::npos) return std::nullopt;
    const std::string_view rodzaj = std::string_view(klucz).substr(dwukropek + 1);
    if (rodzaj == "wioski") return DaneRodzaju(std::vector<Wioska>{});
    if (rodzaj == "gracze") return DaneRodzaju(std::vector<Gracz>{});
    if (rodzaj == "wojowia") return DaneRodzaju(std::vector<Plemie>{});
    return std::nullopt;
}

bool czytajWpis(Skaner& s, std::optional<DaneRodzaju>& dane, WpisCache& wpis) {
    bool maDane = false;
    const bool dobry = czytajObiekt(s, [&](std::string_view n) {
        if (n == "dane") {
            // A second `dane` is refused: its records would be appended to those of the first.
            if (maDane) return false;
            maDane = true;
            if (!dane) return czytajRekordy<Wioska>(s, nullptr);
            return std::visit([&](auto& lista) { return czytajRekordy(s, &lista); }, *dane);
        }
        if (n == "znacznik") {
            // A `znacznik` that is no object is skipped, and the entry still counts.
            if (s.nastepny() != '{') return s.pominWartosc();
            return czytajObiekt(s, [&](std::string_view m) {
                if (m == "etag") return s.poleMozeTekstu(wpis.znacznik.etag);
                if (m == "zmodyfikowano") return s.poleMozeTekstu(wpis.znacznik.zmodyfikowano);
                return s.pominWartosc();
            });
        }
        if (n == "pobranoO") {
            std::optional<std::string> iso;
            if (!s.poleMozeTekstu(iso)) return false;
            wpis.pobranoO = iso ? chwilaZIso(*iso) : std::nullopt;
            return true;
        }
        return s.pominWartosc();
    });
    return dobry && maDane;
}

}  // namespace

std::optional<PamiecCache> cacheZJson(std::string_view tekst) {
    Skaner s(tekst);
    PamiecCache wynik;
    if (!s.jesli('[')) return std::nullopt;
    if (!s.jesli(']')) {
        do {
            if (!s.jesli('[')) return std::nullopt;
            auto klucz = s.tekst();
            if (!klucz || !s.jesli(',')) return std::nullopt;
            std::optional<DaneRodzaju> dane = daneDlaKlucza(*klucz);
            WpisCache wpis;
            // An entry under a foreign key is checked before it is dropped, so damage found in it
            // still refuses the whole text.
            if (s.nastepny() != '{' || !czytajWpis(s, dane, wpis) || !s.jesli(']')) return std::nullopt;
            if (dane) {
                // The list is complete before it moves behind the shared pointer; from there it is
                // const, so holders can share it without copying.
                wpis.dane = std::make_shared<const DaneRodzaju>(std::move(*dane));
                wynik.emplace_back(std::move(*klucz), std::move(wpis));
            }
        } while (s.jesli(','));
        if (!s.jesli(']')) return std::nullopt;
    }
    if (!s.koniec()) return std::nullopt;
    return wynik;
}

}  // namespace tykacz::swiat
