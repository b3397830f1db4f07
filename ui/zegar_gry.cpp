/*
 * Judges how far the computer's clock is from the game server's and turns that into text, a
 * warning and a correction. A JSON answer enters through ocenaZJson as an estimate; stanZegara
 * classifies it, and the description and the warning rest on that verdict, while poprawkaZegara
 * takes the raw offset. Nothing is kept between calls, so the caller holds the last estimate and
 * tick.
 */
#include "ui/zegar_gry.h"

#include <cstdlib>

#include "ui/format.h"
#include "ui/protokol_mostu.h"

namespace tykacz::ui {

namespace {

// Tenths of a second with a decimal comma: 3240 gives "3,2".
std::string sekundy(Chwila ms) {
    // Adding 50 rounds to the nearest tenth: 3250 gives 33, so "3,3". The sign is dropped because
    // opisStanu words the direction.
    const Chwila dziesiate = (std::llabs(ms) + 50) / 100;
    return std::to_string(dziesiate / 10) + "," + std::to_string(dziesiate % 10);
}

std::string_view opisStanu(StanZegara s) {
    switch (s) {
        case StanZegara::spieszy: return "spieszy się o ";
        case StanZegara::pozni: return "późni się o ";
        case StanZegara::zgodny: break;
    }
    return "zgodny z serwerem gry";
}

}  // namespace

bool trzebaZmierzyc(std::optional<Chwila> ostatniTik, std::optional<Chwila> pomiar, Chwila teraz, Chwila okres) {
    // The last test catches a clock set back to before the measurement, whose age would otherwise
    // be negative and stay under the limit.
    if (!pomiar || teraz - *pomiar >= POMIAR_ZEGARA_CO || teraz < *pomiar) return true;
    if (!ostatniTik) return false;
    // How far the gap between ticks strays from the period: with a period of 1000, ticks 9000
    // apart give 8000, a jump ahead.
    const Chwila odchylenie = teraz - *ostatniTik - okres;
    if (odchylenie < -SKOK_ZEGARA) return true;
    return odchylenie > SKOK_ZEGARA && teraz - *pomiar >= POMIAR_PO_SKOKU;
}

StanZegara stanZegara(const swiat::OcenaZegara& ocena) {
    const Chwila ile = std::llabs(ocena.przesuniecie);
    // An offset of 800 with an error of 900 counts as agreement, since its direction is not
    // certain; 800 with an error of 300 does not.
    if (ile < ZGODNOSC_ZEGARA || ile <= ocena.niepewnosc) return StanZegara::zgodny;
    // The offset is the server's clock minus the computer's: positive, the computer is behind.
    return ocena.przesuniecie > 0 ? StanZegara::pozni : StanZegara::spieszy;
}

std::string opisZegara(const std::optional<ZegarGry>& zegar, bool wedlugZegaraGry) {
    // Offline the setting is on and does nothing: it must say so.
    if (!zegar) return wedlugZegaraGry ? std::string(BRAK_POMIARU_ZEGARA) : std::string();
    const StanZegara s = stanZegara(zegar->ocena);
    std::string tekst = "Zegar komputera: " + std::string(opisStanu(s));
    if (s != StanZegara::zgodny) tekst += sekundy(zegar->ocena.przesuniecie) + " s względem serwera gry";
    // godzina gives "10:42:07"; the first five characters drop the seconds.
    return tekst + " (±" + sekundy(zegar->ocena.niepewnosc) + " s, sprawdzono " +
           godzina(zegar->sprawdzono).substr(0, 5) + ")";
}

bool ostrzegacOZegarze(const std::optional<ZegarGry>& zegar, bool wedlugZegaraGry) {
    return zegar && !wedlugZegaraGry && stanZegara(zegar->ocena) != StanZegara::zgodny &&
           std::llabs(zegar->ocena.przesuniecie) >= OSTRZEZENIE_ZEGARA;
}

// Expects an estimate that ostrzegacOZegarze accepts: the phrase for agreeing clocks leaves no
// room for the amount appended here.
std::string htmlOstrzezeniaZegara(const ZegarGry& zegar) {
    return "<span class=\"pasek-gorny__zegar\" role=\"alert\">⚠ Zegar komputera " +
           std::string(opisStanu(stanZegara(zegar.ocena))) + sekundy(zegar.ocena.przesuniecie) +
           " s</span><button type=\"button\" class=\"pasek-gorny__wedlug-gry\">" + std::string(TEKST_ZEGAR_GRY) +
           "</button>";
}

Chwila poprawkaZegara(const std::optional<ZegarGry>& zegar, bool wedlugZegaraGry) {
    // Applied in full even when stanZegara calls the clocks equal, so an offset of 300 still
    // shifts the time by 300.
    return zegar && wedlugZegaraGry ? zegar->ocena.przesuniecie : 0;
}

std::optional<swiat::OcenaZegara> ocenaZJson(const Json& wynik) {
    if (!wynik.is_object()) return std::nullopt;
    const auto liczba = [&](std::string_view nazwa) -> std::optional<Chwila> {
        const auto it = wynik.find(std::string(nazwa));
        // A fraction such as 3.0 is refused too, not rounded.
        if (it == wynik.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<Chwila>();
    };
    const auto przesuniecie = liczba(protokol::ARG_PRZESUNIECIE),
               niepewnosc = liczba(protokol::ARG_NIEPEWNOSC), probki = liczba(protokol::ARG_PROBKI);
    if (!przesuniecie || !niepewnosc || !probki || *niepewnosc < 0 || *probki < 1) return std::nullopt;
    return swiat::OcenaZegara{*przesuniecie, *niepewnosc, static_cast<int>(*probki)};
}

}  // namespace tykacz::ui
