/*
 * Turns a request to ring into tones scheduled ahead on the audio clock, plus one timer that
 * repeats the series or marks it as ended. Starting and stopping share the one current sound,
 * whose tone ids and timer are what a stop cancels.
 */
#include "ui/dzwiek.h"

#include <utility>

namespace tykacz::ui {

Ton pisk(double start, double czestotliwosc, double dlugosc, double glosnosc) {
    Ton t;
    t.ksztalt = "square";
    t.czestotliwosc = czestotliwosc;
    t.start = start;
    t.koniec = start + dlugosc;
    // The points must not run back in time, so a beep needs at least 0.03 s; with 0.16 s they fall
    // at 0, 0.01, 0.14 and 0.16 s.
    t.obwiednia = {{start, 0.0},
                   {start + 0.01, glosnosc},
                   {start + dlugosc - 0.02, glosnosc},
                   {start + dlugosc, 0.0}};
    return t;
}

std::vector<Ton> seria(double od, double glosnosc) {
    std::vector<Ton> tony;
    for (int i = 0; i < PISKOW; ++i)
        tony.push_back(pisk(od + i * ODSTEP, i % 2 == 0 ? TON_WYSOKI : TON_NISKI, DLUGOSC, glosnosc));
    return tony;
}

bool zastapicDzwiek(bool graWPetli, bool nowyWPetli, bool petlaMaPowod) {
    return nowyWPetli || !graWPetli || !petlaMaPowod;
}

bool Dzwiek::zaplanujSerie(double glosnosc, std::vector<int>& oscylatory) {
    const auto zegar = audio_.zegarDzwieku();
    if (!zegar) return false;
    for (const auto& ton : seria(*zegar + OPOZNIENIE_STARTU, glosnosc))
        oscylatory.push_back(audio_.zagrajTon(ton));
    return true;
}

void Dzwiek::zagraj(const OpcjeDzwieku& opcje) {
    // Checked before stopping: without an audio clock the current sound is left as it is.
    if (!audio_.zegarDzwieku()) return;
    zatrzymaj();
    Biezacy b;
    zaplanujSerie(opcje.glosnosc, b.oscylatory);
    const double glosnosc = opcje.glosnosc;
    if (opcje.zapetl) {
        b.powtarzacz = zegar_.ustawInterwal(OKRES_PETLI_DZWIEKU_MS, [this, glosnosc] {
            if (biezacy_) zaplanujSerie(glosnosc, biezacy_->oscylatory);
        });
    } else {
        // The series is over 20 + 820 = 840 ms after it is scheduled, so 920 ms leaves 80 ms to
        // spare.
        b.koniec = zegar_.ustawOpoznienie(KONIEC_SERII_MS, [this] {
            // The series has ended by itself: its tones are already silent.
            if (biezacy_) biezacy_->koniec.reset();
            biezacy_.reset();
        });
    }
    biezacy_ = std::move(b);
}

void Dzwiek::zatrzymaj() {
    if (!biezacy_) return;
    // Taken out first, so that gra() is already false while the timers and tones are cancelled.
    Biezacy b = std::move(*biezacy_);
    biezacy_.reset();
    if (b.powtarzacz) zegar_.anulujTimer(*b.powtarzacz);
    if (b.koniec) zegar_.anulujTimer(*b.koniec);
    for (int o : b.oscylatory) audio_.zatrzymajTon(o);
}

}  // namespace tykacz::ui
