/*
 * Converts instants to fixed-width UTC text and back without consulting the local zone. Writing
 * splits an instant into a day number and the time within that day; reading walks the text with
 * one shared position that cyfry and znak advance, then checks the fields and adds them up. Both
 * directions refuse instants beyond NAJDALSZA_DATA.
 */
#include "wspolne/czas_iso.h"

#include <cstdint>
#include <cstdio>

namespace tykacz {

namespace {

// `ile` decimal digits at `poz`, moving past them.
std::optional<int> cyfry(std::string_view t, std::size_t& poz, std::size_t ile) {
    // Checked before the loop so that it never reads past the end; on any failure poz stays where
    // it was.
    if (poz + ile > t.size()) return std::nullopt;
    int w = 0;
    for (std::size_t i = 0; i < ile; ++i) {
        const char c = t[poz + i];
        if (c < '0' || c > '9') return std::nullopt;
        w = w * 10 + (c - '0');
    }
    poz += ile;
    return w;
}

bool znak(std::string_view t, std::size_t& poz, char c) {
    if (poz >= t.size() || t[poz] != c) return false;
    ++poz;
    return true;
}

}  // namespace

std::optional<std::string> tekstIso(Chwila t) {
    if (t < -NAJDALSZA_DATA || t > NAJDALSZA_DATA) return std::nullopt;
    // Rounds down for instants before the epoch: -1 gives day -1, leaving 86399999 ms, which is
    // 23:59:59.999 on 1969-12-31. Plain division would give day 0 and a negative time.
    const std::int64_t dni = (t >= 0 ? t : t - (MS_DOBA - 1)) / MS_DOBA;
    const std::int64_t wDobie = t - dni * MS_DOBA;
    const DataDnia d = dataDnia(dni);
    char rok[16];
    if (d.rok >= 0 && d.rok <= 9999) std::snprintf(rok, sizeof rok, "%04d", static_cast<int>(d.rok));
    else std::snprintf(rok, sizeof rok, "%c%06d", d.rok < 0 ? '-' : '+', static_cast<int>(d.rok < 0 ? -d.rok : d.rok));
    char bufor[96];
    std::snprintf(bufor, sizeof bufor, "%s-%02d-%02dT%02d:%02d:%02d.%03dZ", rok, d.miesiac, d.dzien,
                  static_cast<int>(wDobie / MS_GODZINA), static_cast<int>(wDobie / MS_MINUTA % 60),
                  static_cast<int>(wDobie / MS_SEKUNDA % 60), static_cast<int>(wDobie % MS_SEKUNDA));
    return std::string(bufor);
}

std::optional<Chwila> chwilaZIso(std::string_view t) {
    std::size_t poz = 0;
    std::int64_t rok = 0;
    // The sign decides the width of the year: six digits after it, four without it.
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        const bool ujemny = t[0] == '-';
        ++poz;
        const auto r = cyfry(t, poz, 6);
        // Year zero has no minus sign.
        if (!r || (ujemny && *r == 0)) return std::nullopt;
        rok = ujemny ? -*r : *r;
    } else {
        const auto r = cyfry(t, poz, 4);
        if (!r) return std::nullopt;
        rok = *r;
    }
    std::optional<int> miesiac, dzien, godzina, minuta, sekunda, ms;
    // The order of the tests is the order of the text, as each one moves poz. A field of "00"
    // passes here, because only the presence of a value is tested; the last test refuses trailing
    // text.
    if (!znak(t, poz, '-') || !(miesiac = cyfry(t, poz, 2)) || !znak(t, poz, '-') || !(dzien = cyfry(t, poz, 2)) ||
        !znak(t, poz, 'T') || !(godzina = cyfry(t, poz, 2)) || !znak(t, poz, ':') ||
        !(minuta = cyfry(t, poz, 2)) || !znak(t, poz, ':') || !(sekunda = cyfry(t, poz, 2)) ||
        !znak(t, poz, '.') || !(ms = cyfry(t, poz, 3)) || !znak(t, poz, 'Z') || poz != t.size())
        return std::nullopt;
    // The day is not checked against its month: 2026-02-30 passes and dniOdEpoki carries it to 2
    // March.
    if (*miesiac < 1 || *miesiac > 12 || *dzien < 1 || *dzien > 31 || *minuta > 59 || *sekunda > 59) return std::nullopt;
    if (*godzina > 24 || (*godzina == 24 && (*minuta || *sekunda || *ms))) return std::nullopt;
    const Chwila wynik = dniOdEpoki(rok, *miesiac, *dzien) * MS_DOBA + *godzina * MS_GODZINA + *minuta * MS_MINUTA +
                         *sekunda * MS_SEKUNDA + *ms;
    // Six digits can name years beyond the reach, such as +999999, so the sum is checked as well.
    if (wynik < -NAJDALSZA_DATA || wynik > NAJDALSZA_DATA) return std::nullopt;
    return wynik;
}

}  // namespace tykacz
