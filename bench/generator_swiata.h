/*
 * One generator, seeded once, feeds all three texts: tribes first, then players, then villages.
 * Each draw moves the state on, so adding, dropping or reordering a draw changes what comes after
 * it, even with the same seed. A row is an id, the encoded name (a tribe has a second, short one)
 * and plain numbers, parted by commas and ended by a newline. Names go through dopiszZakodowane,
 * which leaves no raw comma or newline to break a row. Ids in one text are drawn from the range
 * the others write, so the references between them resolve.
 */
#pragma once
// A made-up world as the game's map files would carry it: village.txt,
// player.txt and ally.txt with form-encoded Polish names. Seeded with its own
// generator, so every build (native or WebAssembly) gets the same bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace tykacz::generator {

struct TekstySwiata {
    std::string wioski;
    std::string gracze;
    std::string wojowia;
};

// Equal seeds give equal sequences, as stan_ is all that the class remembers. ponizej divides by
// its argument, so callers must never pass zero.
class Losowanie {
public:
    explicit Losowanie(std::uint64_t ziarno) : stan_(ziarno) {}
    // splitmix64
    std::uint64_t nastepna() {
        // The state moves by a fixed odd step and wraps modulo 2^64, which unsigned arithmetic
        // defines; the lines below only mix a copy of it.
        std::uint64_t z = (stan_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::uint64_t ponizej(std::uint64_t n) { return nastepna() % n; }
    // N comes from the array's type, so a word list can grow without a length to update. It is at
    // least 1, which keeps the modulo in ponizej valid.
    template <std::size_t N>
    std::string_view z(const std::string_view (&lista)[N]) {
        return lista[ponizej(N)];
    }

private:
    std::uint64_t stan_;
};

// The map files' encoding: letters, digits and "-_.*" as they are, a space as
// "+", every other byte as "%XX".
inline void dopiszZakodowane(std::string& cel, std::string_view tekst) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (const char c : tekst) {
        // Plain char may be signed, and a byte above 127 would then give a negative index into
        // HEX. As unsigned, the two bytes of "Ł" become "%C5%81".
        const auto b = static_cast<unsigned char>(c);
        // The ranges are spelled out rather than left to isalnum, whose answer depends on the
        // locale.
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '_' ||
            b == '.' || b == '*') {
            cel.push_back(c);
        } else if (b == ' ') {
            cel.push_back('+');
        } else {
            cel.push_back('%');
            cel.push_back(HEX[b >> 4]);
            cel.push_back(HEX[b & 15]);
        }
    }
}

namespace slowa {
// A list's length is the divisor of its draws, so adding or removing a word changes the generated
// world for the same seed.
inline constexpr std::string_view RDZENIE[] = {
    "Łukasz", "Wojmir", "Żbik", "Ścibor", "Mścisław", "Gród", "Źródło", "Kęty", "Ćma", "Jaźń", "Wilk", "Sokół",
    "Dąb", "Bór", "Głóg", "Rzeka", "Świt", "Mróz", "Orzeł", "Niedźwiedź", "Zamek", "Wieża", "Łąka", "Pszczoła",
    "Grzmot", "Kruk", "Ostrów", "Gniezno", "Kraków", "Płock", "Łódź", "Żelazo", "Miecz", "Tarcza", "Topór"};
inline constexpr std::string_view PRZYMIOTNIKI[] = {
    "Wielki", "Mały", "Dziki", "Stary", "Nowy", "Zły", "Biały", "Czarny", "Szary", "Złoty", "Żółty", "Śmiały",
    "Cichy", "Głośny", "Waleczny", "Północny", "Południowy", "Leśny"};
inline constexpr std::string_view WIOSKI[] = {"Wioska", "Osada", "Gród", "Twierdza", "Zagroda", "Przysiółek"};
inline constexpr std::string_view PLEMIONA[] = {"Bractwo", "Zakon", "Drużyna", "Wojowie", "Rycerze", "Łowcy",
                                                "Strażnicy", "Synowie", "Córy"};
}  // namespace slowa

inline void dopiszLiczbe(std::string& cel, std::uint64_t liczba) { cel += std::to_string(liczba); }

// 52,021 villages, 12,000 players and 700 tribes by default, as a large
// world of the game holds.
inline TekstySwiata wygenerujSwiat(std::uint64_t ziarno = 2026, int wiosek = 52021, int graczy = 12000,
                                   int plemion = 700) {
    Losowanie los(ziarno);
    TekstySwiata t;
    std::string nazwa;

    // The reserves are rough row sizes that spare repeated regrowth; a longer text still fits, as
    // the string grows. The cast comes first so that the product is not computed in int.
    t.wojowia.reserve(static_cast<std::size_t>(plemion) * 80);
    for (int i = 1; i <= plemion; ++i) {
        nazwa.assign(los.z(slowa::PLEMIONA)).append(" ").append(los.z(slowa::RDZENIE));
        if (los.ponizej(3) == 0) nazwa.append(" ").append(std::to_string(los.ponizej(100)));
        dopiszLiczbe(t.wojowia, i);
        t.wojowia += ',';
        dopiszZakodowane(t.wojowia, nazwa);
        t.wojowia += ',';
        nazwa.assign(los.z(slowa::RDZENIE).substr(0, 3)).append(los.ponizej(2) ? "!" : "");
        dopiszZakodowane(t.wojowia, nazwa);
        // Each figure builds on the one before: 10 members times 3 give 30 villages, and times 500
        // give 15,000 points. The number written after the points adds 0 to 49,999, so it is never
        // below them.
        const auto czlonkow = 1 + los.ponizej(60);
        const auto wsi = czlonkow * (1 + los.ponizej(20));
        const auto punkty = wsi * (100 + los.ponizej(9000));
        for (const auto liczba : {czlonkow, wsi, punkty, punkty + los.ponizej(50000), std::uint64_t(i)}) {
            t.wojowia += ',';
            dopiszLiczbe(t.wojowia, liczba);
        }
        t.wojowia += '\n';
    }

    t.gracze.reserve(static_cast<std::size_t>(graczy) * 50);
    for (int i = 1; i <= graczy; ++i) {
        nazwa.assign(los.z(slowa::PRZYMIOTNIKI)).append(los.ponizej(2) ? " " : "_").append(los.z(slowa::RDZENIE));
        if (los.ponizej(2) == 0) nazwa.append(std::to_string(los.ponizej(1000)));
        // Ids run from 1001 to 1000 + graczy, the same range from which the villages draw their
        // owners. Change both together.
        dopiszLiczbe(t.gracze, 1000 + i);
        t.gracze += ',';
        dopiszZakodowane(t.gracze, nazwa);
        t.gracze += ',';
        // Three players in ten get tribe 0, and the others an id from 1 to plemion, which the
        // first text holds. With players to write, plemion must therefore be at least 1.
        dopiszLiczbe(t.gracze, los.ponizej(10) < 3 ? 0 : 1 + los.ponizej(plemion));
        // This count is drawn on its own and is not the number of village rows that name the
        // player. A count of 0 also makes the points 0.
        const auto wsi = los.ponizej(30);
        for (const auto liczba : {wsi, wsi * (100 + los.ponizej(9000)), std::uint64_t(i)}) {
            t.gracze += ',';
            dopiszLiczbe(t.gracze, liczba);
        }
        t.gracze += '\n';
    }

    t.wioski.reserve(static_cast<std::size_t>(wiosek) * 50);
    for (int i = 1; i <= wiosek; ++i) {
        // Drawn before the name because it decides both the name and the owner, which is 0 for
        // these villages. About one in five is such a village, and it skips the three draws that
        // other names take.
        const bool barbarzynska = los.ponizej(5) == 0;
        if (barbarzynska)
            nazwa = "Wioska barbarzyńska";
        else
            nazwa.assign(los.z(slowa::WIOSKI)).append(" ").append(los.z(slowa::RDZENIE)).append(" ").append(
                std::to_string(los.ponizej(100)));
        dopiszLiczbe(t.wioski, 10000 + i);
        t.wioski += ',';
        dopiszZakodowane(t.wioski, nazwa);
        // Distinct places on a square of 229 x 229 fields around the middle
        // of the map, visited in a scattered order.
        const auto miejsce = (static_cast<std::uint64_t>(i) * 7919) % (229 * 229);
        // 229 is prime and does not divide 7919, so no place repeats while wiosek stays below 229
        // * 229 = 52,441; past that, places come round again. For i = 1 the place is 7919, which
        // is 34 * 229 + 133, giving x = 519 and y = 420. Both coordinates stay within 386 to 614.
        const auto x = 386 + miejsce % 229;
        const auto y = 386 + miejsce / 229;
        for (const auto liczba : {std::uint64_t(x), std::uint64_t(y),
                                  barbarzynska ? 0 : 1001 + los.ponizej(static_cast<std::uint64_t>(graczy)),
                                  26 + los.ponizej(12000), std::uint64_t(0)}) {
            t.wioski += ',';
            dopiszLiczbe(t.wioski, liczba);
        }
        t.wioski += '\n';
    }
    return t;
}

}  // namespace tykacz::generator
