#pragma once
// A scanner of JSON text made for the world data cache's JSON form.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "swiat/parsery.h"
#include "wspolne/tekst.h"

namespace tykacz::swiat {

// The value of a number already checked against the JSON grammar. Whole
// numbers of up to 15 digits, nearly all of a map file, are exact in a double
// and need no general conversion.
inline double wartoscLiczby(std::string_view t) {
    const bool minus = !t.empty() && t[0] == '-';
    const std::string_view cyfry = t.substr(minus ? 1 : 0);
    if (cyfry.size() <= 15 && cyfry.find_first_not_of("0123456789") == std::string_view::npos) {
        double x = 0;
        for (const char c : cyfry) x = x * 10 + (c - '0');
        return minus ? -x : x;
    }
    return liczbaC(t);
}

// A scanner of JSON text made for the persisted form: the cache of a large
// world is several megabytes, read at every start. It builds no document and
// reads names and numbers straight into the records; any value it does not
// need is checked and passed over. Strict JSON: anything else is damage.
class Skaner {
public:
    explicit Skaner(std::string_view t) : t_(t) {}

    void pominBiale() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
    }
    bool koniec() {
        pominBiale();
        return p_ == t_.size();
    }
    char nastepny() {
        pominBiale();
        return p_ < t_.size() ? t_[p_] : '\0';
    }
    // Consumes the character when it comes next.
    bool jesli(char c) {
        if (nastepny() != c) return false;
        ++p_;
        return true;
    }

    std::optional<std::string> tekst() {
        if (!jesli('"')) return std::nullopt;
        std::string w;
        bool wysokie = false;
        for (;;) {
            const std::size_t od = p_;
            while (p_ < t_.size() && t_[p_] != '"' && t_[p_] != '\\' && static_cast<unsigned char>(t_[p_]) >= 0x20) {
                wysokie |= static_cast<unsigned char>(t_[p_]) >= 0x80;
                ++p_;
            }
            w.append(t_.data() + od, p_ - od);
            if (p_ >= t_.size() || static_cast<unsigned char>(t_[p_]) < 0x20) return std::nullopt;
            if (t_[p_++] == '"') break;
            if (p_ >= t_.size()) return std::nullopt;
            switch (t_[p_++]) {
                case '"': w += '"'; break;
                case '\\': w += '\\'; break;
                case '/': w += '/'; break;
                case 'b': w += '\b'; break;
                case 'f': w += '\f'; break;
                case 'n': w += '\n'; break;
                case 'r': w += '\r'; break;
                case 't': w += '\t'; break;
                case 'u': {
                    auto znak = szesnastkowo();
                    if (!znak) return std::nullopt;
                    char32_t z = *znak;
                    if (z >= 0xD800 && z <= 0xDBFF && t_.substr(p_, 2) == "\\u") {
                        const std::size_t wroc = p_;
                        p_ += 2;
                        const auto niski = szesnastkowo();
                        if (niski && *niski >= 0xDC00 && *niski <= 0xDFFF)
                            z = 0x10000 + ((z - 0xD800) << 10) + (*niski - 0xDC00);
                        else
                            p_ = wroc;
                    }
                    if (z >= 0xD800 && z <= 0xDFFF) z = 0xFFFD;  // a lone half of a pair
                    dopiszZnak(w, z);
                    break;
                }
                default: return std::nullopt;
            }
        }
        if (wysokie && !poprawneUtf8(w)) return std::nullopt;
        return w;
    }

    // A member's name: a view of the text itself when it has no escapes, as
    // every name of the stored form; valid until the next name is read.
    std::optional<std::string_view> nazwa() {
        if (nastepny() != '"') return std::nullopt;
        const std::size_t od = p_ + 1;
        std::size_t k = od;
        while (k < t_.size() && t_[k] != '"' && t_[k] != '\\' && static_cast<unsigned char>(t_[k]) >= 0x20 &&
               static_cast<unsigned char>(t_[k]) < 0x80)
            ++k;
        if (k < t_.size() && t_[k] == '"') {
            p_ = k + 1;
            return t_.substr(od, k - od);
        }
        auto t = tekst();
        if (!t) return std::nullopt;
        nazwa_ = std::move(*t);
        return std::string_view(nazwa_);
    }

    // A number by the JSON grammar.
    std::optional<double> liczba() {
        pominBiale();
        const std::size_t od = p_;
        if (p_ < t_.size() && t_[p_] == '-') ++p_;
        if (p_ < t_.size() && t_[p_] == '0') {
            ++p_;
        } else if (!cyfry()) {
            return std::nullopt;
        }
        if (p_ < t_.size() && t_[p_] == '.') {
            ++p_;
            if (!cyfry()) return std::nullopt;
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            if (!cyfry()) return std::nullopt;
        }
        return wartoscLiczby(t_.substr(od, p_ - od));
    }

    bool slowo(std::string_view s) {
        pominBiale();
        if (t_.substr(p_, s.size()) != s) return false;
        p_ += s.size();
        return true;
    }

    // Any one value, checked and passed over.
    bool pominWartosc(int glebokosc = 0) {
        if (glebokosc > 256) return false;
        switch (nastepny()) {
            case '"': return tekst().has_value();
            case 't': return slowo("true");
            case 'f': return slowo("false");
            case 'n': return slowo("null");
            case '[':
                ++p_;
                if (jesli(']')) return true;
                do {
                    if (!pominWartosc(glebokosc + 1)) return false;
                } while (jesli(','));
                return jesli(']');
            case '{':
                ++p_;
                if (jesli('}')) return true;
                do {
                    if (!nazwa() || !jesli(':') || !pominWartosc(glebokosc + 1)) return false;
                } while (jesli(','));
                return jesli('}');
            default: return liczba().has_value();
        }
    }

    // A number where one belongs: null and any other value give none.
    bool poleLiczby(Liczba& cel) {
        const char c = nastepny();
        if (c == '-' || (c >= '0' && c <= '9')) {
            const auto x = liczba();
            if (!x) return false;
            cel = std::isfinite(*x) ? Liczba(*x) : std::nullopt;
            return true;
        }
        cel = std::nullopt;
        return pominWartosc();
    }

    // A name where one belongs: any other value gives the empty text.
    bool poleTekstu(std::string& cel) {
        if (nastepny() == '"') {
            auto t = tekst();
            if (!t) return false;
            cel = std::move(*t);
            return true;
        }
        cel.clear();
        return pominWartosc();
    }

    // A text or null where an optional text belongs; any other value gives none.
    bool poleMozeTekstu(std::optional<std::string>& cel) {
        if (nastepny() == '"') {
            cel = tekst();
            return cel.has_value();
        }
        cel.reset();
        return pominWartosc();
    }

private:
    bool cyfry() {
        const std::size_t od = p_;
        while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
        return p_ > od;
    }

    std::optional<char32_t> szesnastkowo() {
        if (p_ + 4 > t_.size()) return std::nullopt;
        char32_t z = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = t_[p_++];
            z <<= 4;
            if (c >= '0' && c <= '9') z |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') z |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') z |= static_cast<char32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return z;
    }

    std::string_view t_;
    std::size_t p_ = 0;
    std::string nazwa_;
};

}  // namespace tykacz::swiat
