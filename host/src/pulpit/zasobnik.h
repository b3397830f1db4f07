// The icon in the desktop's tray (notification area), which keeps the alarm
// clock reachable while its window is hidden, and the close rule that depends
// on it.
#pragma once

#include "platforma.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tykacz::host {

// The tray menu's items; MENU_ZASOBNIKA gives each its text and place.
enum class PozycjaZasobnika { Pokaz, Zakoncz };

struct PozycjaMenu {
    PozycjaZasobnika id;
    std::string_view tekst;
};

struct OpisZasobnika {
    std::string_view id;          // the icon's id
    std::string_view tytul;       // the item's name, shown where a tray names its icons
    std::string_view podpowiedz;  // the tooltip until the page sets one
    std::span<const PozycjaMenu> menu;  // in this order, all enabled
};

inline constexpr PozycjaMenu MENU_ZASOBNIKA[] = {
    {PozycjaZasobnika::Pokaz, "Pokaż"},
    {PozycjaZasobnika::Zakoncz, "Zakończ"},
};

inline constexpr OpisZasobnika OPIS_ZASOBNIKA{
    .id = "tykacz",
    .tytul = "Tykacz Wojowia",
    .podpowiedz = "Tykacz do rozpisek",
    .menu = MENU_ZASOBNIKA,
};

class Zasobnik {
public:
    virtual ~Zasobnik() = default;

    // Replaces the tooltip text; the icon and the menu never change.
    virtual void ustawPodpowiedz(std::string tekst) = 0;

    // Whether a tray shows the icon now, so that a hidden window can be
    // brought back through it.
    virtual bool widoczny() const = 0;
};

// What a menu item does: "Pokaż" brings the main window back (not on top),
// "Zakończ" ends the program with status 0 at once.
void wybranoZMenu(Platforma& platforma, PozycjaZasobnika pozycja);

// The question asked on closing the window when no tray shows the icon.
extern const Pytanie PYTANIE_BEZ_ZASOBNIKA;

// The close rule. The request is always cancelled. While a tray shows the
// icon the window is hidden and the page runs on. Without one a hidden window
// could never come back and the program never end, so the window asks:
// minimized (the default) it stays in the taskbar and its alarms keep time;
// ended, the program exits with status 0; dismissed, nothing changes.
void zamknijOkno(Platforma& platforma, Okno& okno, ProsbaZamkniecia& prosba, const Zasobnik* zasobnik);

}  // namespace tykacz::host
