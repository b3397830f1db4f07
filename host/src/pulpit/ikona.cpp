/*
 * Describes the clock once, as a list of discs and thick segments, and turns that list into pixels
 * or SVG text. narysujIkone() samples it into an RGBA image; plikIco() draws its own set of sizes
 * that way, while plikPng() and plikBmp() encode an image they are given. The binary formats are
 * built byte by byte in strings through little-endian and big-endian helpers, so the host's byte
 * order does not matter.
 */
#include "pulpit/ikona.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace tykacz::host {

namespace {

struct Kolor {
    float r, g, b;
};

constexpr Kolor OBRYS{0.23f, 0.07f, 0.05f};
constexpr Kolor CZERWONY{0.80f, 0.16f, 0.13f};
constexpr Kolor TARCZA{1.00f, 0.97f, 0.90f};
constexpr Kolor ZLOTY{0.93f, 0.67f, 0.13f};
constexpr Kolor WSKAZOWKI{0.15f, 0.12f, 0.12f};

struct Punkt {
    float x, y;
};

// One shape of the drawing in the unit square: a disc (a == b) or a segment
// from a to b with round ends; `promien` is the disc's radius or the
// segment's half-width. Both the raster and the SVG are drawn from these, so
// they never show two different clocks.
struct Ksztalt {
    Punkt a, b;
    float promien;
    Kolor kolor;
};

// The angle is in radians, clockwise from the top. y grows downwards, hence the minus before the
// cosine: angle 0 lies straight above `srodek`, pi / 2 to its right.
Punkt naObwodzie(Punkt srodek, float promien, float katOdGory) {
    return {srodek.x + promien * std::sin(katOdGory), srodek.y - promien * std::cos(katOdGory)};
}

// Back to front.
std::vector<Ksztalt> ksztalty() {
    constexpr Punkt srodek{0.5f, 0.56f};
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<Ksztalt> k;
    auto kolo = [&](Punkt p, float r, Kolor c) { k.push_back({p, p, r, c}); };
    auto odcinek = [&](Punkt a, Punkt b, float r, Kolor c) { k.push_back({a, b, r, c}); };
    // Legs.
    odcinek({0.30f, 0.80f}, {0.18f, 0.95f}, 0.045f, OBRYS);
    odcinek({0.70f, 0.80f}, {0.82f, 0.95f}, 0.045f, OBRYS);
    // Hammer between the bells.
    odcinek({0.5f, 0.08f}, {0.5f, 0.22f}, 0.03f, OBRYS);
    // Bells.
    for (Punkt dzwonek : {Punkt{0.22f, 0.20f}, Punkt{0.78f, 0.20f}}) {
        // The smaller gold disc covers the middle of the dark one and leaves a rim 0.03 wide.
        kolo(dzwonek, 0.165f, OBRYS);
        kolo(dzwonek, 0.135f, ZLOTY);
    }
    // Body and face.
    kolo(srodek, 0.40f, OBRYS);
    // Each disc covers the middle of the one before, so swapping them would hide the smaller. Red
    // stays visible between radius 0.29 and 0.375.
    kolo(srodek, 0.375f, CZERWONY);
    kolo(srodek, 0.29f, TARCZA);
    // Hour marks.
    for (int i = 0; i < 12; ++i) {
        float kat = 2 * pi * static_cast<float>(i) / 12;
        // Marks 0, 3, 6 and 9 are twice as long: they reach inwards from radius 0.25 to 0.19, the
        // others to 0.22.
        float dlugosc = i % 3 == 0 ? 0.06f : 0.03f;
        odcinek(naObwodzie(srodek, 0.25f, kat), naObwodzie(srodek, 0.25f - dlugosc, kat), 0.016f, WSKAZOWKI);
    }
    // Hands at ten to twelve, and the pin.
    odcinek(srodek, naObwodzie(srodek, 0.20f, 0.0f), 0.022f, WSKAZOWKI);
    // A negative angle turns counter-clockwise: -pi / 3 points at the mark with i = 10.
    odcinek(srodek, naObwodzie(srodek, 0.14f, -pi / 3), 0.03f, WSKAZOWKI);
    kolo(srodek, 0.04f, CZERWONY);
    return k;
}

bool wKole(Punkt p, Punkt srodek, float promien) {
    float dx = p.x - srodek.x, dy = p.y - srodek.y;
    // Comparing squares saves the root; a point exactly on the edge counts as inside.
    return dx * dx + dy * dy <= promien * promien;
}

bool wKsztalcie(Punkt p, const Ksztalt& k) {
    float abx = k.b.x - k.a.x, aby = k.b.y - k.a.y;
    float dlugosc2 = abx * abx + aby * aby;
    // A disc has no direction to project on, and the division below would be by zero.
    if (dlugosc2 == 0) return wKole(p, k.a, k.promien);
    // `t` is the place on the segment nearest to the point, 0 at a and 1 at b. Clamping it makes
    // the ends round: with a = (0, 0) and b = (1, 0), the point (1.2, 0.1) gets t = 1 and is
    // measured from b.
    float t = std::clamp(((p.x - k.a.x) * abx + (p.y - k.a.y) * aby) / dlugosc2, 0.0f, 1.0f);
    return wKole(p, {k.a.x + t * abx, k.a.y + t * aby}, k.promien);
}

// The colour of one point of the unit square: the frontmost shape's; false
// where the icon is transparent.
bool kolorPunktu(const std::vector<Ksztalt>& rysunek, Punkt p, Kolor& kolor) {
    // The list runs back to front, so the search starts at its end and the first hit decides. On a
    // miss `kolor` keeps its old value.
    for (auto k = rysunek.rbegin(); k != rysunek.rend(); ++k) {
        if (wKsztalcie(p, *k)) {
            kolor = k->kolor;
            return true;
        }
    }
    return false;
}

// Clamps first, so a value slightly outside 0 to 1 cannot wrap round in the byte; 0.5 gives 128.
std::uint8_t bajt(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Two decimals without trailing zeros: "23.04" stays, "128.00" becomes "128". The dot stops the
// loop, so the zeros of "100.00" before it survive.
std::string liczba(float v) {
    char bufor[32];
    std::snprintf(bufor, sizeof bufor, "%.2f", static_cast<double>(v));
    std::string s = bufor;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string kolorSvg(Kolor k) {
    // Exactly "#rrggbb" and the terminator; each byte prints as two digits, so OBRYS gives
    // #3b120d.
    char bufor[8];
    std::snprintf(bufor, sizeof bufor, "#%02x%02x%02x", bajt(k.r), bajt(k.g), bajt(k.b));
    return bufor;
}

}  // namespace

ObrazRgba narysujIkone(int rozmiar) {
    const std::vector<Ksztalt> rysunek = ksztalty();
    ObrazRgba obraz;
    obraz.szerokosc = obraz.wysokosc = rozmiar;
    obraz.piksele.resize(static_cast<std::size_t>(rozmiar) * rozmiar * 4);
    // At 16 pixels the body's dark rim, 0.025 wide, covers only 0.4 of a pixel, so small sizes
    // take 64 samples per pixel instead of 16.
    const int probek = rozmiar <= 32 ? 8 : 4;  // per axis, for smooth edges
    for (int y = 0; y < rozmiar; ++y) {
        for (int x = 0; x < rozmiar; ++x) {
            float r = 0, g = 0, b = 0;
            int trafione = 0;
            for (int sy = 0; sy < probek; ++sy) {
                for (int sx = 0; sx < probek; ++sx) {
                    // The added 0.5 puts each sample in the middle of its cell. At size 16 with 8
                    // samples per axis, the first x is 0.0625 / 16.
                    Punkt p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / probek) / rozmiar,
                            (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / probek) / rozmiar};
                    Kolor k{};
                    if (kolorPunktu(rysunek, p, k)) {
                        r += k.r;
                        g += k.g;
                        b += k.b;
                        ++trafione;
                    }
                }
            }
            std::uint8_t* px = &obraz.piksele[(static_cast<std::size_t>(y) * rozmiar + x) * 4];
            // The colour is the mean of the hits alone and the coverage goes into alpha, so a
            // half-covered red pixel stays fully red with alpha 128. Without hits the pixel keeps
            // the zeros from resize().
            if (trafione > 0) {
                px[0] = bajt(r / trafione);
                px[1] = bajt(g / trafione);
                px[2] = bajt(b / trafione);
            }
            px[3] = bajt(static_cast<float>(trafione) / static_cast<float>(probek * probek));
        }
    }
    return obraz;
}

namespace {

// Least significant byte first: 40 in four bytes is 28 00 00 00. `bajty` must not exceed 4, the
// width of `v`.
void dopisz(std::string& s, std::uint32_t v, int bajty) {
    for (int i = 0; i < bajty; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A BITMAPINFOHEADER: `wysokoscWpisana` counts an icon's mask rows too.
void naglowekDib(std::string& s, int szerokosc, int wysokoscWpisana, int bity, std::uint32_t rozmiarPikseli) {
    dopisz(s, 40, 4);
    dopisz(s, static_cast<std::uint32_t>(szerokosc), 4);
    // A positive height tells readers that the rows run bottom-up, which is how both callers write
    // them.
    dopisz(s, static_cast<std::uint32_t>(wysokoscWpisana), 4);
    dopisz(s, 1, 2);
    dopisz(s, static_cast<std::uint32_t>(bity), 2);
    dopisz(s, 0, 4);
    dopisz(s, rozmiarPikseli, 4);
    for (int i = 0; i < 4; ++i) dopisz(s, 0, 4);
}

// One image as an icon's DIB: BGRA rows bottom-up, then an empty AND mask.
std::string obrazDib(const ObrazRgba& o) {
    std::string s;
    // The mask has one bit per pixel and rows padded to 32 bits: 20 pixels take 4 bytes, 48 take
    // 8.
    const std::uint32_t wierszMaski = ((static_cast<std::uint32_t>(o.szerokosc) + 31) / 32) * 4;
    naglowekDib(s, o.szerokosc, o.wysokosc * 2,
                32, static_cast<std::uint32_t>(o.szerokosc * o.wysokosc * 4) + wierszMaski * static_cast<std::uint32_t>(o.wysokosc));
    for (int y = o.wysokosc - 1; y >= 0; --y)
        for (int x = 0; x < o.szerokosc; ++x) {
            const std::uint8_t* p = &o.piksele[(static_cast<std::size_t>(y) * o.szerokosc + x) * 4];
            s += static_cast<char>(p[2]);
            s += static_cast<char>(p[1]);
            s += static_cast<char>(p[0]);
            s += static_cast<char>(p[3]);
        }
    s.append(wierszMaski * static_cast<std::size_t>(o.wysokosc), '\0');
    return s;
}

}  // namespace

std::string plikIco() {
    const int rozmiary[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    std::vector<std::string> obrazy;
    for (int r : rozmiary) obrazy.push_back(obrazDib(narysujIkone(r)));
    std::string ico;
    dopisz(ico, 0, 2);
    dopisz(ico, 1, 2);
    dopisz(ico, static_cast<std::uint32_t>(obrazy.size()), 2);
    // The first image follows the 6-byte header and one 16-byte entry per image: with nine images,
    // at 150.
    std::uint32_t przesuniecie = 6 + 16 * static_cast<std::uint32_t>(obrazy.size());
    for (std::size_t i = 0; i < obrazy.size(); ++i) {
        ico += static_cast<char>(rozmiary[i] == 256 ? 0 : rozmiary[i]);  // 0 stands for 256
        ico += static_cast<char>(rozmiary[i] == 256 ? 0 : rozmiary[i]);
        dopisz(ico, 0, 2);
        dopisz(ico, 1, 2);
        dopisz(ico, 32, 2);
        dopisz(ico, static_cast<std::uint32_t>(obrazy[i].size()), 4);
        dopisz(ico, przesuniecie, 4);
        przesuniecie += static_cast<std::uint32_t>(obrazy[i].size());
    }
    // Must keep the order of the entries, whose offsets were summed in it.
    for (const auto& o : obrazy) ico += o;
    return ico;
}

namespace {

void dopiszBe(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint32_t crc32(std::string_view dane) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char c : dane) {
        crc ^= c;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One chunk: length, type and data, the CRC of type and data.
void kawalekPng(std::string& png, std::string_view typ, std::string_view dane) {
    // The length counts the data only, without the four bytes of the type.
    dopiszBe(png, static_cast<std::uint32_t>(dane.size()));
    const std::string tresc = std::string(typ) + std::string(dane);
    png += tresc;
    dopiszBe(png, crc32(tresc));
}

}  // namespace

std::string plikPng(const ObrazRgba& obraz) {
    std::string surowe;  // each row after its filter byte, 0: none
    const std::size_t wiersz = static_cast<std::size_t>(obraz.szerokosc) * 4;
    for (int y = 0; y < obraz.wysokosc; ++y) {
        surowe += '\0';
        surowe.append(reinterpret_cast<const char*>(obraz.piksele.data()) + y * wiersz, wiersz);
    }
    std::string zlib = "\x78\x01";
    // A stored block's length has 16 bits, hence at most 65535 bytes each. A 256-pixel square has
    // 256 rows of 1025 bytes, 262400 in all, and takes five blocks. `od == 0` lets empty data
    // still get its one final block.
    for (std::size_t od = 0; od < surowe.size() || od == 0; od += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, surowe.size() - od);
        zlib += static_cast<char>(od + n >= surowe.size() ? 1 : 0);  // BFINAL, BTYPE 00: stored
        dopisz(zlib, static_cast<std::uint32_t>(n), 2);
        // The format repeats the length with its bits inverted, as a check.
        dopisz(zlib, static_cast<std::uint32_t>(~n & 0xffff), 2);
        zlib.append(surowe, od, n);
        if (surowe.empty()) break;
    }
    std::uint32_t a = 1, b = 0;  // Adler-32 of the raw data
    for (unsigned char c : surowe) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // The checksum is big-endian, unlike the block lengths above.
    dopiszBe(zlib, b << 16 | a);
    std::string ihdr;
    dopiszBe(ihdr, static_cast<std::uint32_t>(obraz.szerokosc));
    dopiszBe(ihdr, static_cast<std::uint32_t>(obraz.wysokosc));
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter choice, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    kawalekPng(png, "IHDR", ihdr);
    kawalekPng(png, "IDAT", zlib);
    kawalekPng(png, "IEND", "");
    return png;
}

std::string plikBmp(const ObrazRgba& obraz, int szerokosc, int wysokosc) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 15 and take 16.
    const std::uint32_t wiersz = (static_cast<std::uint32_t>(szerokosc) * 3 + 3) / 4 * 4;
    const std::uint32_t rozmiar = wiersz * static_cast<std::uint32_t>(wysokosc);
    std::string s = "BM";
    dopisz(s, 14 + 40 + rozmiar, 4);
    dopisz(s, 0, 4);
    dopisz(s, 14 + 40, 4);
    naglowekDib(s, szerokosc, wysokosc, 24, rozmiar);
    // Only a third of the spare height goes above the image, so it sits higher than the middle: 90
    // spare rows leave 30 above and 60 below.
    const int x0 = (szerokosc - obraz.szerokosc) / 2, y0 = (wysokosc - obraz.wysokosc) / 3;
    for (int y = wysokosc - 1; y >= 0; --y) {
        for (int x = 0; x < szerokosc; ++x) {
            const int ox = x - x0, oy = y - y0;
            float r = 1, g = 1, b = 1;
            if (ox >= 0 && oy >= 0 && ox < obraz.szerokosc && oy < obraz.wysokosc) {
                const std::uint8_t* p = &obraz.piksele[(static_cast<std::size_t>(oy) * obraz.szerokosc + ox) * 4];
                const float a = p[3] / 255.0f;  // over the white field
                r = p[0] / 255.0f * a + (1 - a);
                g = p[1] / 255.0f * a + (1 - a);
                b = p[2] / 255.0f * a + (1 - a);
            }
            s += static_cast<char>(bajt(b));
            s += static_cast<char>(bajt(g));
            s += static_cast<char>(bajt(r));
        }
        s.append(wiersz - static_cast<std::uint32_t>(szerokosc) * 3, '\0');
    }
    return s;
}

std::string ikonaSvg() {
    constexpr float skala = 256;
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    // SVG paints later elements over earlier ones, so the back-to-front list can be written as it
    // stands.
    for (const Ksztalt& k : ksztalty()) {
        if (k.a.x == k.b.x && k.a.y == k.b.y) {
            svg += "  <circle cx=\"" + liczba(k.a.x * skala) + "\" cy=\"" + liczba(k.a.y * skala) + "\" r=\"" +
                   liczba(k.promien * skala) + "\" fill=\"" + kolorSvg(k.kolor) + "\"/>\n";
        } else {
            // `promien` is half the segment's width, hence the doubling; round caps match the
            // clamped ends in wKsztalcie().
            svg += "  <line x1=\"" + liczba(k.a.x * skala) + "\" y1=\"" + liczba(k.a.y * skala) + "\" x2=\"" +
                   liczba(k.b.x * skala) + "\" y2=\"" + liczba(k.b.y * skala) + "\" stroke=\"" + kolorSvg(k.kolor) +
                   "\" stroke-width=\"" + liczba(2 * k.promien * skala) + "\" stroke-linecap=\"round\"/>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace tykacz::host
