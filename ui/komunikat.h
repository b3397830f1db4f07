#pragma once
// The message line at the end of the content: an error stays until the next
// message, until it is hidden or closed by its cross or Escape; a
// confirmation hides itself after a while.

#include <optional>
#include <string_view>

#include "ui/srodowisko.h"
#include "ui/widok.h"

namespace tykacz::ui {

// Told once when storage starts refusing writes, and once when it takes them again.
inline constexpr std::string_view BLAD_ZAPISU =
    "Postęp nie jest zapisywany: pamięć programu odmawia zapisu. Oznaczenia działają, ale po ponownym uruchomieniu przepadną.";
inline constexpr std::string_view ZAPIS_WZNOWIONY = "Postęp znów jest zapisywany.";

class Komunikat {
public:
    Komunikat(Widok& widok, Zegar& zegar) : widok_(widok), zegar_(zegar) {}

    // An error comes with its close button (`ID_ZAMKNIJ_KOMUNIKAT`).
    void pokazBlad(std::string_view tekst);
    // Hidden again after `msZnikania` (> 0), unless another message came first.
    void pokazOk(std::string_view tekst, int msZnikania);
    void ukryj();
    // An error is on screen (Escape closes it).
    bool bladWidoczny() const { return blad_; }

private:
    void anulujZnikanie();

    bool blad_ = false;
    Widok& widok_;
    Zegar& zegar_;
    std::optional<UchwytTimera> znikanie_;
};

}  // namespace tykacz::ui
