/*
 * Describes the clock once, as a list of discs and round-ended segments in a unit square whose y
 * grows downwards, and renders that list in two ways. narysujIkone takes several samples per
 * pixel, looks up the frontmost shape at each and turns the hits into colour and opacity. ikonaSvg
 * writes one element per shape in list order, where later elements paint over earlier ones. The
 * order of the list is therefore the layering in both outputs.
 */
#include "ikona.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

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

// The angle is in radians, clockwise from the top; the cosine is subtracted because y grows
// downwards. Angle 0 is straight above the centre, pi / 2 to its right.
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
        // The smaller gold disc covers all but a dark rim of 0.165 - 0.135 = 0.03. The body below
        // gets its outline the same way, so the larger disc must be added first.
        kolo(dzwonek, 0.165f, OBRYS);
        kolo(dzwonek, 0.135f, ZLOTY);
    }
    // Body and face.
    kolo(srodek, 0.40f, OBRYS);
    kolo(srodek, 0.375f, CZERWONY);
    kolo(srodek, 0.29f, TARCZA);
    // Hour marks.
    for (int i = 0; i < 12; ++i) {
        float kat = 2 * pi * static_cast<float>(i) / 12;
        // Every third mark is longer: i = 3 reaches inwards from radius 0.25 to 0.19, i = 1 only
        // to 0.22.
        float dlugosc = i % 3 == 0 ? 0.06f : 0.03f;
        odcinek(naObwodzie(srodek, 0.25f, kat), naObwodzie(srodek, 0.25f - dlugosc, kat), 0.016f, WSKAZOWKI);
    }
    // Hands at ten to twelve, and the pin.
    odcinek(srodek, naObwodzie(srodek, 0.20f, 0.0f), 0.022f, WSKAZOWKI);
    // -pi / 3 is 60 degrees anticlockwise from the top, two hour marks back, so this shorter and
    // thicker hand points at ten.
    odcinek(srodek, naObwodzie(srodek, 0.14f, -pi / 3), 0.03f, WSKAZOWKI);
    kolo(srodek, 0.04f, CZERWONY);
    return k;
}

bool wKole(Punkt p, Punkt srodek, float promien) {
    float dx = p.x - srodek.x, dy = p.y - srodek.y;
    return dx * dx + dy * dy <= promien * promien;
}

bool wKsztalcie(Punkt p, const Ksztalt& k) {
    float abx = k.b.x - k.a.x, aby = k.b.y - k.a.y;
    float dlugosc2 = abx * abx + aby * aby;
    // A disc has no length to project onto; leaving here also avoids dividing by zero below.
    if (dlugosc2 == 0) return wKole(p, k.a, k.promien);
    // t is where the nearest point of the segment lies, 0 at a and 1 at b; the clamp is what makes
    // the ends round. For the hammer, from y 0.08 to 0.22, a point at y 0.24 gives t = 1.14, cut
    // to 1, and its distance of 0.02 to that end is within 0.03.
    float t = std::clamp(((p.x - k.a.x) * abx + (p.y - k.a.y) * aby) / dlugosc2, 0.0f, 1.0f);
    return wKole(p, {k.a.x + t * abx, k.a.y + t * aby}, k.promien);
}

// The colour of one point of the unit square: the frontmost shape's; false
// where the icon is transparent.
bool kolorPunktu(const std::vector<Ksztalt>& rysunek, Punkt p, Kolor& kolor) {
    // The list runs back to front, so the first hit from its end is the visible shape. `kolor` is
    // left untouched on a miss.
    for (auto k = rysunek.rbegin(); k != rysunek.rend(); ++k) {
        if (wKsztalcie(p, *k)) {
            kolor = k->kolor;
            return true;
        }
    }
    return false;
}

std::uint8_t bajt(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// At most two decimals, without trailing zeros: 11.52 stays, 128.00 becomes 128. The decimal point
// stops the stripping, so 10.00 gives 10 and not 1.
std::string liczba(float v) {
    char bufor[32];
    std::snprintf(bufor, sizeof bufor, "%.2f", static_cast<double>(v));
    std::string s = bufor;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string kolorSvg(Kolor k) {
    // Exactly '#', six hex digits and the terminating null; bajt keeps each channel to two digits.
    char bufor[8];
    std::snprintf(bufor, sizeof bufor, "#%02x%02x%02x", bajt(k.r), bajt(k.g), bajt(k.b));
    return bufor;
}

}  // namespace

ObrazRgba narysujIkone(int rozmiar) {
    const std::vector<Ksztalt> rysunek = ksztalty();
    ObrazRgba obraz;
    obraz.szerokosc = obraz.wysokosc = rozmiar;
    // The new bytes are zero, so a pixel that no shape touches keeps zero colour as well as zero
    // alpha.
    obraz.piksele.resize(static_cast<std::size_t>(rozmiar) * rozmiar * 4);
    const int probek = rozmiar <= 32 ? 8 : 4;  // per axis, for smooth edges
    for (int y = 0; y < rozmiar; ++y) {
        for (int x = 0; x < rozmiar; ++x) {
            float r = 0, g = 0, b = 0;
            int trafione = 0;
            for (int sy = 0; sy < probek; ++sy) {
                for (int sx = 0; sx < probek; ++sx) {
                    // Samples sit in the middle of their cells: with 32 pixels and 8 samples per
                    // axis the first is at 0.5 / 8 / 32 of the width.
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
            // Colour is averaged over the hits alone, since the pixels are not premultiplied;
            // dividing by all samples would darken the edges. Coverage goes into alpha instead: 16
            // hits of 64 give 0.25, stored as 64.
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

std::string ikonaSvg() {
    constexpr float skala = 256;
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const Ksztalt& k : ksztalty()) {
        if (k.a.x == k.b.x && k.a.y == k.b.y) {
            svg += "  <circle cx=\"" + liczba(k.a.x * skala) + "\" cy=\"" + liczba(k.a.y * skala) + "\" r=\"" +
                   liczba(k.promien * skala) + "\" fill=\"" + kolorSvg(k.kolor) + "\"/>\n";
        } else {
            // `promien` is half the line's width, hence the doubling: 0.03 becomes a stroke of
            // 15.36 units. The round caps match the clamped ends in wKsztalcie.
            svg += "  <line x1=\"" + liczba(k.a.x * skala) + "\" y1=\"" + liczba(k.a.y * skala) + "\" x2=\"" +
                   liczba(k.b.x * skala) + "\" y2=\"" + liczba(k.b.y * skala) + "\" stroke=\"" + kolorSvg(k.kolor) +
                   "\" stroke-width=\"" + liczba(2 * k.promien * skala) + "\" stroke-linecap=\"round\"/>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace tykacz::host
