// Build-time generator of what an installed program gives the desktop: the
// menu entry and the icons, made by the same code that writes the program's
// notification identity at every start, so the two never differ.
//
//   zasoby_pulpitu <share>
//
// writes <share>/applications/<id>.desktop (started as "tykacz" from PATH),
// <share>/icons/hicolor/<n>x<n>/apps/<id>.png and
// <share>/icons/hicolor/scalable/apps/<id>.svg.
#include "pulpit/ikona.h"
#include "start/konfiguracja.h"
#include "linux/tozsamosc.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    using namespace tykacz::host;
    if (argc != 2) {
        std::cerr << "uzycie: zasoby_pulpitu <katalog share>\n";
        return 2;
    }
    try {
        const std::filesystem::path share = argv[1];
        // The window's class is the application id (the backend sets it so).
        linux_::zapiszTozsamosc(KONFIGURACJA, share, "tykacz", KONFIGURACJA.identyfikator);
        const auto svg = share / "icons" / "hicolor" / "scalable" / "apps" /
                         (std::string(KONFIGURACJA.identyfikator) + ".svg");
        std::filesystem::create_directories(svg.parent_path());
        std::ofstream plik(svg, std::ios::binary | std::ios::trunc);
        plik << ikonaSvg();
        if (!plik.flush()) throw std::runtime_error("nie mozna zapisac " + svg.string());
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "zasoby_pulpitu: " << e.what() << '\n';
        return 1;
    }
}
