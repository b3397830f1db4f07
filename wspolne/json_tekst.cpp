#include "wspolne/json_tekst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "wspolne/tekst.h"

namespace tykacz {

namespace {

// The digits of a positive number in scientific form: 0.d1d2... × 10^n.
struct Cyfry {
    std::string cyfry;
    int n = 0;
};

double przeczytaj(const std::string& cyfry, int n) {
    // d1.d2d3... e(n-1)
    std::string t;
    t += cyfry[0];
    if (cyfry.size() > 1) t += "." + cyfry.substr(1);
    t += "e" + std::to_string(n - 1);
    return std::strtod(t.c_str(), nullptr);
}

// The digits one unit in the last place up or down; the count of digits may
// change (999 + 1 = 1000, 100 - 1 = 099).
Cyfry sasiad(Cyfry c, int kierunek) {
    std::string& d = c.cyfry;
    int i = static_cast<int>(d.size()) - 1;
    if (kierunek > 0) {
        while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') d[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++c.n;
        } else {
            ++d[static_cast<std::size_t>(i)];
        }
    } else {
        while (i >= 0 && d[static_cast<std::size_t>(i)] == '0') d[static_cast<std::size_t>(i--)] = '9';
        if (i >= 0) --d[static_cast<std::size_t>(i)];
        if (d[0] == '0') {
            d.erase(d.begin());
            --c.n;
        }
    }
    return c;
}

// The fewest digits that read back as x, and among as many digits the ones
// nearest to x: the nearest p-digit decimal is tried, and when it misses,
// the one on the other side of x.
Cyfry najkrotsze(double x) {
    char bufor[48];
    Cyfry c;
    for (int p = 1; p <= 17; ++p) {
        std::snprintf(bufor, sizeof bufor, "%.*e", p - 1, x);
        const std::string_view t = bufor;
        const std::size_t e = t.find('e');
        c.cyfry.clear();
        for (std::size_t i = 0; i < e; ++i)
            if (t[i] != '.') c.cyfry += t[i];
        c.n = std::atoi(bufor + e + 1) + 1;
        const double blisko = przeczytaj(c.cyfry, c.n);
        if (blisko == x) break;
        const Cyfry inne = sasiad(c, blisko > x ? -1 : 1);
        if (!inne.cyfry.empty() && przeczytaj(inne.cyfry, inne.n) == x) {
            c = inne;
            break;
        }
    }
    while (c.cyfry.size() > 1 && c.cyfry.back() == '0') c.cyfry.pop_back();
    return c;
}

void dopiszLiczbe(std::string& wynik, double x) {
    if (std::isnan(x)) {
        wynik += "NaN";
        return;
    }
    if (x == 0) {
        wynik += '0';
        return;
    }
    if (x < 0) {
        wynik += '-';
        x = -x;
    }
    if (std::isinf(x)) {
        wynik += "Infinity";
        return;
    }
    // A whole number below 2^53 is its own shortest form; instants are such.
    if (x < 9007199254740992.0 && x == std::floor(x)) {
        wynik += std::to_string(static_cast<std::int64_t>(x));
        return;
    }
    const Cyfry c = najkrotsze(x);
    const int k = static_cast<int>(c.cyfry.size());
    const int n = c.n;
    if (k <= n && n <= 21) {
        wynik += c.cyfry;
        wynik.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        wynik += c.cyfry.substr(0, static_cast<std::size_t>(n));
        wynik += '.';
        wynik += c.cyfry.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        wynik += "0.";
        wynik.append(static_cast<std::size_t>(-n), '0');
        wynik += c.cyfry;
    } else {
        wynik += c.cyfry[0];
        if (k > 1) wynik += "." + c.cyfry.substr(1);
        const int w = n - 1;
        wynik += w < 0 ? "e-" : "e+";
        wynik += std::to_string(w < 0 ? -w : w);
    }
}

void dopiszTekst(std::string& wynik, std::string_view s) {
    static constexpr char HEX[] = "0123456789abcdef";
    wynik += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) {
            dopiszZnak(wynik, nastepnyZnak(s, i));
            continue;
        }
        ++i;
        switch (b) {
            case '"': wynik += "\\\""; break;
            case '\\': wynik += "\\\\"; break;
            case '\b': wynik += "\\b"; break;
            case '\f': wynik += "\\f"; break;
            case '\n': wynik += "\\n"; break;
            case '\r': wynik += "\\r"; break;
            case '\t': wynik += "\\t"; break;
            default:
                if (b < 0x20) {
                    wynik += "\\u00";
                    wynik += HEX[b >> 4];
                    wynik += HEX[b & 15];
                } else {
                    wynik += static_cast<char>(b);
                }
        }
    }
    wynik += '"';
}

class Pisarz {
public:
    explicit Pisarz(int wciecie) : odstep_(static_cast<std::size_t>(std::clamp(wciecie, 0, 10)), ' ') {}

    std::string wynik;

    void pisz(const Json& j, std::size_t poziom) {
        switch (j.type()) {
            case Json::value_t::boolean: wynik += j.get<bool>() ? "true" : "false"; break;
            case Json::value_t::number_integer: calkowita(j.get<std::int64_t>()); break;
            case Json::value_t::number_unsigned: bezZnaku(j.get<std::uint64_t>()); break;
            case Json::value_t::number_float: {
                const double x = j.get<double>();
                if (std::isfinite(x)) dopiszLiczbe(wynik, x);
                else wynik += "null";
                break;
            }
            case Json::value_t::string: dopiszTekst(wynik, j.get_ref<const std::string&>()); break;
            case Json::value_t::array: tablica(j, poziom); break;
            case Json::value_t::object: obiekt(j, poziom); break;
            default: wynik += "null";
        }
    }

private:
    std::string odstep_;

    static constexpr std::uint64_t DOKLADNE = 9007199254740992ULL;  // 2^53: every whole number below reads exactly

    void calkowita(std::int64_t x) {
        if (x < 0) {
            const std::uint64_t m = 0 - static_cast<std::uint64_t>(x);
            if (m <= DOKLADNE) wynik += std::to_string(x);
            else dopiszLiczbe(wynik, static_cast<double>(x));
        } else {
            bezZnaku(static_cast<std::uint64_t>(x));
        }
    }

    void bezZnaku(std::uint64_t x) {
        if (x <= DOKLADNE) wynik += std::to_string(x);
        else dopiszLiczbe(wynik, static_cast<double>(x));
    }

    void nowaLinia(std::size_t poziom) {
        if (odstep_.empty()) return;
        wynik += '\n';
        for (std::size_t i = 0; i < poziom; ++i) wynik += odstep_;
    }

    void tablica(const Json& j, std::size_t poziom) {
        if (j.empty()) {
            wynik += "[]";
            return;
        }
        wynik += '[';
        bool pierwszy = true;
        for (const Json& e : j) {
            if (!pierwszy) wynik += ',';
            pierwszy = false;
            nowaLinia(poziom + 1);
            pisz(e, poziom + 1);
        }
        nowaLinia(poziom);
        wynik += ']';
    }

    void obiekt(const Json& j, std::size_t poziom) {
        if (j.empty()) {
            wynik += "{}";
            return;
        }
        std::vector<std::pair<std::uint32_t, Json::const_iterator>> indeksy;
        std::vector<Json::const_iterator> reszta;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (const auto i = indeksTablicy(it.key())) indeksy.emplace_back(*i, it);
            else reszta.push_back(it);
        }
        std::stable_sort(indeksy.begin(), indeksy.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        wynik += '{';
        bool pierwszy = true;
        const auto czlon = [&](Json::const_iterator it) {
            if (!pierwszy) wynik += ',';
            pierwszy = false;
            nowaLinia(poziom + 1);
            dopiszTekst(wynik, it.key());
            wynik += odstep_.empty() ? ":" : ": ";
            pisz(it.value(), poziom + 1);
        };
        for (const auto& [i, it] : indeksy) czlon(it);
        for (const auto& it : reszta) czlon(it);
        nowaLinia(poziom);
        wynik += '}';
    }
};

}  // namespace

std::optional<std::uint32_t> indeksTablicy(std::string_view nazwa) {
    if (nazwa.empty() || nazwa.size() > 10 || (nazwa.size() > 1 && nazwa[0] == '0')) return std::nullopt;
    std::uint64_t w = 0;
    for (const char c : nazwa) {
        if (!cyfraAscii(c)) return std::nullopt;
        w = w * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (w > 4294967294ULL) return std::nullopt;
    return static_cast<std::uint32_t>(w);
}

std::string liczbaTekst(double x) {
    std::string wynik;
    dopiszLiczbe(wynik, x);
    return wynik;
}

void dopiszLiczbeJson(std::string& cel, double x) { dopiszLiczbe(cel, x); }

void dopiszTekstJson(std::string& cel, std::string_view tekst) { dopiszTekst(cel, tekst); }

std::string jsonTekst(const Json& wartosc, int wciecie) {
    Pisarz p(wciecie);
    p.pisz(wartosc, 0);
    return std::move(p.wynik);
}

}  // namespace tykacz
