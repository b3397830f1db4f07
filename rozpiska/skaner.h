#pragma once
// Small hand-written scanning steps shared by the schedule parsers. Each
// takes a position and returns the position after what it read; none reads
// past the end of the text.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wspolne/tekst.h"
#include "wspolne/unicode_tabele.h"

namespace tykacz::rozpiska::skaner {

inline constexpr std::size_t BRAK = std::string_view::npos;

inline std::size_t pominBiale(std::string_view t, std::size_t poz) {
    while (poz < t.size()) {
        std::size_t dalej = poz;
        if (!bialyZnak(nastepnyZnak(t, dalej))) break;
        poz = dalej;
    }
    return poz;
}

inline std::size_t pominCyfry(std::string_view t, std::size_t poz) {
    while (poz < t.size() && cyfraAscii(t[poz])) ++poz;
    return poz;
}

inline bool zaczynaSieOd(std::string_view t, std::size_t poz, std::string_view co) {
    return t.substr(std::min(poz, t.size())).starts_with(co);
}

inline bool cyfryNa(std::string_view t, std::size_t poz, std::size_t ile) {
    if (poz > t.size() || ile > t.size() - poz) return false;
    for (std::size_t i = 0; i < ile; ++i)
        if (!cyfraAscii(t[poz + i])) return false;
    return true;
}

// dddd-dd-dd at poz
inline bool dataNa(std::string_view t, std::size_t poz) {
    return cyfryNa(t, poz, 4) && poz + 10 <= t.size() && t[poz + 4] == '-' && cyfryNa(t, poz + 5, 2) &&
           t[poz + 7] == '-' && cyfryNa(t, poz + 8, 2);
}

// dd:dd:dd at poz
inline bool godzinaNa(std::string_view t, std::size_t poz) {
    return poz + 8 <= t.size() && cyfryNa(t, poz, 2) && t[poz + 2] == ':' && cyfryNa(t, poz + 3, 2) &&
           t[poz + 5] == ':' && cyfryNa(t, poz + 6, 2);
}

// A number field as a pattern of `od` to `do_` digits reads it when the next
// character must be something else: the whole run of digits at `poz`, when
// its length is within the bounds. Returns the end of the field or BRAK.
inline std::size_t poleCyfr(std::string_view t, std::size_t poz, std::size_t od, std::size_t do_) {
    // One digit past the bound is enough to tell: a scan from every position
    // of a long run of digits stays linear.
    std::size_t koniec = poz;
    while (koniec < t.size() && koniec - poz <= do_ && cyfraAscii(t[koniec])) ++koniec;
    return koniec - poz >= od && koniec - poz <= do_ ? koniec : BRAK;
}

// The same for a field that nothing has to follow: at least `od` digits, of
// which at most `do_` are taken.
inline std::size_t poleCyfrNaKoncu(std::string_view t, std::size_t poz, std::size_t od, std::size_t do_) {
    std::size_t koniec = poz;
    while (koniec < t.size() && koniec - poz < do_ && cyfraAscii(t[koniec])) ++koniec;
    return koniec - poz >= od ? koniec : BRAK;
}

// A single character at `poz`.
inline bool znakNa(std::string_view t, std::size_t poz, char c) { return poz < t.size() && t[poz] == c; }

// Decimal digits as a whole number, for calendar fields (a few digits).
inline long long wartoscCyfr(std::string_view cyfry) {
    long long w = 0;
    for (char c : cyfry) w = w * 10 + (c - '0');
    return w;
}

// Day and month with a separator, optionally a four-digit year after another
// one, white space, then hour, minute and second: "5.9 14:2:51" in the
// planner, "5/09/2026 09:47:00" in the snipe calculator. Day, month and hour
// have one or two digits; minute and second `minutaOd` to two.
struct WzorTerminu {
    char separator;
    bool zRokiem;
    std::size_t minutaOd;
};
struct Termin {
    long long rok = 0, miesiac = 0, dzien = 0, godzina = 0, minuta = 0, sekunda = 0;
};

// The fields of the first place in the text that has the shape.
inline std::optional<Termin> pierwszyTermin(std::string_view t, const WzorTerminu& wzor) {
    for (std::size_t poz = 0; poz < t.size(); ++poz) {
        if (!cyfraAscii(t[poz])) continue;
        const std::size_t dzien = poleCyfr(t, poz, 1, 2);
        if (dzien == BRAK || !znakNa(t, dzien, wzor.separator)) continue;
        const std::size_t miesiac = poleCyfr(t, dzien + 1, 1, 2);
        if (miesiac == BRAK) continue;
        std::size_t rok = miesiac;
        if (wzor.zRokiem) {
            if (!znakNa(t, miesiac, wzor.separator)) continue;
            rok = poleCyfr(t, miesiac + 1, 4, 4);
            if (rok == BRAK) continue;
        }
        const std::size_t godzinaOd = pominBiale(t, rok);
        if (godzinaOd == rok) continue;
        const std::size_t godzina = poleCyfr(t, godzinaOd, 1, 2);
        if (godzina == BRAK || !znakNa(t, godzina, ':')) continue;
        const std::size_t minuta = poleCyfr(t, godzina + 1, wzor.minutaOd, 2);
        if (minuta == BRAK || !znakNa(t, minuta, ':')) continue;
        const std::size_t sekunda = poleCyfrNaKoncu(t, minuta + 1, wzor.minutaOd, 2);
        if (sekunda == BRAK) continue;
        const auto pole = [&](std::size_t od, std::size_t do_) { return wartoscCyfr(t.substr(od, do_ - od)); };
        Termin wynik;
        if (wzor.zRokiem) wynik.rok = pole(miesiac + 1, rok);
        wynik.miesiac = pole(dzien + 1, miesiac);
        wynik.dzien = pole(poz, dzien);
        wynik.godzina = pole(godzinaOd, godzina);
        wynik.minuta = pole(godzina + 1, minuta);
        wynik.sekunda = pole(minuta + 1, sekunda);
        return wynik;
    }
    return std::nullopt;
}

// Where `wzor` (ASCII) stands at `poz` in any letter case, the position
// after it, else BRAK. Letters compare by simple case folding, as a
// case-insensitive pattern does.
inline std::size_t bezWielkosciNa(std::string_view t, std::size_t poz, std::string_view wzor) {
    for (char w : wzor) {
        if (poz >= t.size()) return BRAK;
        if (unicode::zlozony(nastepnyZnak(t, poz)) != unicode::zlozony(static_cast<unsigned char>(w))) return BRAK;
    }
    return poz;
}

// The next "]" at or after a position, for scans that ask many times over one
// text: the brackets are listed once, on the first question.
class Zamkniecia {
public:
    explicit Zamkniecia(std::string_view t) : t_(t) {}

    std::size_t od(std::size_t poz) {
        if (!spisane_) {
            for (std::size_t p = t_.find(']'); p != BRAK; p = t_.find(']', p + 1)) pozycje_.push_back(p);
            spisane_ = true;
        }
        const auto it = std::lower_bound(pozycje_.begin(), pozycje_.end(), poz);
        return it == pozycje_.end() ? BRAK : *it;
    }

private:
    std::string_view t_;
    std::vector<std::size_t> pozycje_;
    bool spisane_ = false;
};

// The text without the tags that `tagNa` (text, position of a "[", the
// brackets) recognises, giving the position after the tag or BRAK. One pass
// from left to right: what the removal joins is not looked at again.
template <typename F>
std::string usunTagi(std::string_view t, F&& tagNa) {
    std::string wynik;
    Zamkniecia zamkniecia(t);
    std::size_t p = 0;
    while (p < t.size()) {
        const std::size_t nawias = t.find('[', p);
        if (nawias == BRAK) {
            wynik.append(t.substr(p));
            break;
        }
        wynik.append(t.substr(p, nawias - p));
        const std::size_t za = tagNa(t, nawias, zamkniecia);
        if (za == BRAK) {
            wynik.push_back('[');
            p = nawias + 1;
        } else {
            p = za;
        }
    }
    return wynik;
}

// The text without any bracket tag: "[", one or more characters other than
// "]" (a "/" among them), and "]".
inline std::string bezTagow(std::string_view t) {
    return usunTagi(t, [](std::string_view, std::size_t nawias, Zamkniecia& zamkniecia) {
        const std::size_t zamkniecie = zamkniecia.od(nawias + 1);
        return zamkniecie == BRAK || zamkniecie == nawias + 1 ? BRAK : zamkniecie + 1;
    });
}

}  // namespace tykacz::rozpiska::skaner
