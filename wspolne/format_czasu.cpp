/*
 * Builds short local-time texts by appending characters to one string. Each public function that
 * takes an instant gets its calendar fields from polaLokalne, and the small helpers append them,
 * so separators and padding are the same everywhere.
 */
#include "wspolne/format_czasu.h"

#include <cstddef>

namespace tykacz {

namespace {

void dopiszDwie(std::string& cel, int n) {
    // The two-character path below holds only for 0 to 99; anything else goes through dwucyfrowo,
    // which keeps all its digits.
    if (n < 0 || n > 99) {
        cel += dwucyfrowo(n);
        return;
    }
    cel += static_cast<char>('0' + n / 10);
    cel += static_cast<char>('0' + n % 10);
}

void dopiszGodzine(std::string& cel, const PolaCzasu& p) {
    dopiszDwie(cel, p.godzina);
    cel += ':';
    dopiszDwie(cel, p.minuta);
    cel += ':';
    dopiszDwie(cel, p.sekunda);
}

// Needs ms from 0 to 999, as polaLokalne gives it: 309 is split into 3, 0 and 9.
void dopiszMs(std::string& cel, int ms) {
    cel += static_cast<char>('0' + ms / 100);
    cel += static_cast<char>('0' + ms / 10 % 10);
    cel += static_cast<char>('0' + ms % 10);
}

void dopiszDate(std::string& cel, const PolaCzasu& p) {
    dopiszDwie(cel, p.dzien);
    cel += '.';
    dopiszDwie(cel, p.miesiac);
}

}  // namespace

std::string dwucyfrowo(long long n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

std::string godzina(Chwila data) {
    std::string wynik;
    wynik.reserve(8);
    dopiszGodzine(wynik, polaLokalne(data));
    return wynik;
}

std::string godzinaMs(Chwila data) {
    const PolaCzasu p = polaLokalne(data);
    std::string wynik;
    wynik.reserve(12);
    dopiszGodzine(wynik, p);
    wynik += ':';
    dopiszMs(wynik, p.milisekunda);
    return wynik;
}

std::string dataKrotka(Chwila data) {
    std::string wynik;
    dopiszDate(wynik, polaLokalne(data));
    return wynik;
}

std::string dzienSkrot(Chwila data) {
    const PolaCzasu p = polaLokalne(data);
    // The remainder keeps the index inside the table.
    std::string wynik(DNI[static_cast<std::size_t>(p.dzienTygodnia) % DNI.size()]);
    wynik += ' ';
    dopiszDate(wynik, p);
    return wynik;
}

std::string zakres(Chwila od, Chwila do_) {
    // Compares milliseconds, so two different instants within one second still print as a range
    // with equal ends.
    if (od == do_) return godzina(od);
    return godzina(od) + " - " + godzina(do_);
}

}  // namespace tykacz
