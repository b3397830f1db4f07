#pragma once
// The alarm sound: a series of four beeps of two alternating tones, played
// once or in a loop, synthesised through the environment's audio clock.
//
// What is scheduled when is decided here; the environment only plays the
// tones it is given. One piece of state: the sound that plays now.

#include <optional>
#include <vector>

#include "ui/srodowisko.h"

namespace tykacz::ui {

inline constexpr int PISKOW = 4;                 // beeps per series
inline constexpr double ODSTEP = 0.22;           // s, start of one beep to the start of the next
inline constexpr double DLUGOSC = 0.16;          // s, one beep
inline constexpr double GLOSNOSC_DOMYSLNA = 0.18;
inline constexpr int OKRES_PETLI_DZWIEKU_MS = 1600;  // start of one series to the next in a loop
inline constexpr double OPOZNIENIE_STARTU = 0.02;    // s after the audio clock's current time
inline constexpr double TON_WYSOKI = 880;
inline constexpr double TON_NISKI = 660;

// From the first beep's start to the last beep's end: 0.82 s.
constexpr double czasTrwaniaSerii() { return (PISKOW - 1) * ODSTEP + DLUGOSC; }

// After this long a one-shot series counts as ended: the series and 0.1 s.
inline constexpr int KONIEC_SERII_MS = static_cast<int>((czasTrwaniaSerii() + 0.1) * 1000 + 0.5);

// One beep: a square wave with a 10 ms attack and a 20 ms release.
Ton pisk(double start, double czestotliwosc, double dlugosc, double glosnosc);

// One series from `od` (audio-clock seconds): 880, 660, 880, 660 Hz.
std::vector<Ton> seria(double od, double glosnosc);

// Whether a new sound may replace the one that plays: a one-shot series never
// ends a loop that still has reason to ring (`petlaMaPowod`), it is left out.
bool zastapicDzwiek(bool graWPetli, bool nowyWPetli, bool petlaMaPowod);

struct OpcjeDzwieku {
    bool zapetl = false;
    double glosnosc = GLOSNOSC_DOMYSLNA;
};

class Dzwiek {
public:
    Dzwiek(Audio& audio, Zegar& zegar) : audio_(audio), zegar_(zegar) {}
    Dzwiek(const Dzwiek&) = delete;
    Dzwiek& operator=(const Dzwiek&) = delete;

    // Plays one series, or a loop of them; first stops whatever plays.
    // Without sound in the environment it does nothing.
    void zagraj(const OpcjeDzwieku& opcje = {});
    // Stops the current sound at once; nothing when nothing plays.
    void zatrzymaj();
    // A sound is current: a loop, or a one-shot series not yet ended.
    bool gra() const { return biezacy_.has_value(); }
    bool graWPetli() const { return biezacy_ && biezacy_->powtarzacz.has_value(); }

private:
    struct Biezacy {
        std::vector<int> oscylatory;
        std::optional<UchwytTimera> powtarzacz;
        std::optional<UchwytTimera> koniec;
    };

    // Schedules one series at the audio clock's time + the start delay;
    // false when there is no sound.
    bool zaplanujSerie(double glosnosc, std::vector<int>& oscylatory);

    Audio& audio_;
    Zegar& zegar_;
    std::optional<Biezacy> biezacy_;
};

}  // namespace tykacz::ui
