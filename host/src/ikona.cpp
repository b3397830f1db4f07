#include "ikona.hpp"

#include <algorithm>
#include <array>
#include <cmath>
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

bool wKole(Punkt p, Punkt srodek, float promien) {
    float dx = p.x - srodek.x, dy = p.y - srodek.y;
    return dx * dx + dy * dy <= promien * promien;
}

// A segment from a to b with round ends, of the given half-width.
bool wOdcinku(Punkt p, Punkt a, Punkt b, float polowaGrubosci) {
    float abx = b.x - a.x, aby = b.y - a.y;
    float t = ((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby);
    t = std::clamp(t, 0.0f, 1.0f);
    return wKole(p, {a.x + t * abx, a.y + t * aby}, polowaGrubosci);
}

Punkt naObwodzie(Punkt srodek, float promien, float katOdGory) {
    return {srodek.x + promien * std::sin(katOdGory), srodek.y - promien * std::cos(katOdGory)};
}

// The colour of one point of the unit square, painted back to front; false
// where the icon is transparent.
bool kolorPunktu(Punkt p, Kolor& kolor) {
    constexpr Punkt srodek{0.5f, 0.56f};
    constexpr float pi = std::numbers::pi_v<float>;
    bool cos = false;
    auto maluj = [&](bool trafiony, Kolor k) {
        if (trafiony) {
            kolor = k;
            cos = true;
        }
    };
    // Legs.
    maluj(wOdcinku(p, {0.30f, 0.80f}, {0.18f, 0.95f}, 0.045f), OBRYS);
    maluj(wOdcinku(p, {0.70f, 0.80f}, {0.82f, 0.95f}, 0.045f), OBRYS);
    // Hammer between the bells.
    maluj(wOdcinku(p, {0.5f, 0.08f}, {0.5f, 0.22f}, 0.03f), OBRYS);
    // Bells.
    for (Punkt dzwonek : {Punkt{0.22f, 0.20f}, Punkt{0.78f, 0.20f}}) {
        maluj(wKole(p, dzwonek, 0.165f), OBRYS);
        maluj(wKole(p, dzwonek, 0.135f), ZLOTY);
    }
    // Body and face.
    maluj(wKole(p, srodek, 0.40f), OBRYS);
    maluj(wKole(p, srodek, 0.375f), CZERWONY);
    maluj(wKole(p, srodek, 0.29f), TARCZA);
    // Hour marks.
    for (int i = 0; i < 12; ++i) {
        float kat = 2 * pi * static_cast<float>(i) / 12;
        float dlugosc = i % 3 == 0 ? 0.06f : 0.03f;
        maluj(wOdcinku(p, naObwodzie(srodek, 0.25f, kat), naObwodzie(srodek, 0.25f - dlugosc, kat), 0.016f),
              WSKAZOWKI);
    }
    // Hands at ten to twelve, and the pin.
    maluj(wOdcinku(p, srodek, naObwodzie(srodek, 0.20f, 0.0f), 0.022f), WSKAZOWKI);
    maluj(wOdcinku(p, srodek, naObwodzie(srodek, 0.14f, -pi / 3), 0.03f), WSKAZOWKI);
    maluj(wKole(p, srodek, 0.04f), CZERWONY);
    return cos;
}

std::uint8_t bajt(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

ObrazRgba narysujIkone(int rozmiar) {
    ObrazRgba obraz;
    obraz.szerokosc = obraz.wysokosc = rozmiar;
    obraz.piksele.resize(static_cast<std::size_t>(rozmiar) * rozmiar * 4);
    const int probek = rozmiar <= 32 ? 8 : 4;  // per axis, for smooth edges
    for (int y = 0; y < rozmiar; ++y) {
        for (int x = 0; x < rozmiar; ++x) {
            float r = 0, g = 0, b = 0;
            int trafione = 0;
            for (int sy = 0; sy < probek; ++sy) {
                for (int sx = 0; sx < probek; ++sx) {
                    Punkt p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / probek) / rozmiar,
                            (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / probek) / rozmiar};
                    Kolor k{};
                    if (kolorPunktu(p, k)) {
                        r += k.r;
                        g += k.g;
                        b += k.b;
                        ++trafione;
                    }
                }
            }
            std::uint8_t* px = &obraz.piksele[(static_cast<std::size_t>(y) * rozmiar + x) * 4];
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

}  // namespace tykacz::host
