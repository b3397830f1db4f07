#pragma once
// The settings view: which of the two views shows, the controls that show a
// setting (theme, zoom, grouping, lead time), and the handlers that change
// them. Theme and zoom write their own controls at once; the rest is drawn
// by the refresh.

#include <optional>
#include <string_view>

#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/widok.h"

namespace tykacz::ui {

struct Motyw {
    std::string_view id;
    std::string_view nazwa;
};
inline constexpr Motyw MOTYWY[] = {{"ciemny", "Ciemny"}, {"jasny", "Jasny"}};

inline constexpr double ZOOM_MIN = 70;
inline constexpr double ZOOM_MAX = 200;

bool czyZnanyMotyw(std::string_view id);

// A number read from a field or from outside; none unless the whole text is
// a finite decimal number.
std::optional<double> liczbaZTekstu(std::string_view tekst);

// The settings section, the bottom bar's settings button, the grouping box.
void odswiezUstawienia(const StanStrony& stan, Widok& widok);
// The lead time field, unless the user is typing in it.
void pokazWyprzedzenie(const StanStrony& stan, Widok& widok);

// Transitions between the views.
void przelaczUstawienia(StanStrony& stan);  // "⚙ Ustawienia" / "← Plan"
void wrocDoPlanu(StanStrony& stan);

// An unknown theme is the default one. Writes the root's theme and the
// theme list with its choice.
void ustawMotyw(StanStrony& stan, std::string_view id, Widok& widok);
// Percent, clamped to ZOOM_MIN..ZOOM_MAX; zero or not finite is 100.
void ustawZoom(StanStrony& stan, double procent, Dokument& dokument);

}  // namespace tykacz::ui
