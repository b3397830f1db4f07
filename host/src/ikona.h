// The application icon, an alarm clock, drawn in code so that it is part of
// the executable and sharp at every size the desktop asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tykacz::host {

struct ObrazRgba {
    int szerokosc = 0;
    int wysokosc = 0;
    std::vector<std::uint8_t> piksele;  // RGBA, 8 bits each, not premultiplied, rows top-down
};

// rozmiar >= 1: a square of that many pixels.
ObrazRgba narysujIkone(int rozmiar);

// The same clock as a scalable SVG document of 256 × 256 units, for the icon
// theme's "scalable" folder.
std::string ikonaSvg();

}  // namespace tykacz::host
