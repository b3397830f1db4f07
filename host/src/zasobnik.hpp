// The icon in the desktop's tray (notification area), which keeps the alarm
// clock reachable while its window is hidden.
#pragma once

#include "platforma.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tykacz::host {

class Zasobnik {
public:
    virtual ~Zasobnik() = default;

    // Replaces the tooltip text; the icon and the menu never change.
    virtual void ustawPodpowiedz(std::string tekst) = 0;
};

}  // namespace tykacz::host
