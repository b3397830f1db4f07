// The application icon, an alarm clock, drawn in code so that it is part of
// the executable and sharp at every size the desktop asks for.
#pragma once

#include <cstdint>
#include <vector>

namespace tykacz::host {

struct ObrazRgba {
    int szerokosc = 0;
    int wysokosc = 0;
    std::vector<std::uint8_t> piksele;  // RGBA, 8 bits each, not premultiplied, rows top-down
};

ObrazRgba narysujIkone(int rozmiar);

}  // namespace tykacz::host
