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

// The icon as a Windows .ico file: 32-bit images at every size the shell asks for.
std::string plikIco();

// `obraz` as a PNG file (RGBA, the data in stored deflate blocks: no
// compressor needed, the reader's inflate takes them as they are).
std::string plikPng(const ObrazRgba& obraz);

// `obraz` centred on a `szerokosc` × `wysokosc` (each >= the image's) white
// field as a 24-bit Windows bitmap, the installer's wizard picture.
std::string plikBmp(const ObrazRgba& obraz, int szerokosc, int wysokosc);

// The same clock as a scalable SVG document of 256 × 256 units, for the icon
// theme's "scalable" folder.
std::string ikonaSvg();

}  // namespace tykacz::host
