// The tray icon's balloon, which notifications fall back to where Windows
// has no toast manager.
#pragma once

#include "pulpit/zasobnik.h"

#include <functional>
#include <string_view>

namespace tykacz::host {

class BalonZasobnika {
public:
    virtual ~BalonZasobnika() = default;
    // Shows a balloon on the tray icon; false when the shell refused it.
    virtual bool pokazBalon(std::string_view tytul, std::string_view tresc) = 0;
    // Runs on the main thread when the user clicks the balloon.
    virtual void poKliknieciuBalonu(std::function<void()> f) = 0;
    // The tray icon of this process, once it exists (main thread only).
    static BalonZasobnika* aktywny;
};

}  // namespace tykacz::host
