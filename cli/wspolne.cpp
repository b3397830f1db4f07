/*
 * Turns command-line options, stdin and files into checked values for the commands, and orders
 * into JSON. Options are first collected as text and converted when a command asks for them.
 * Failures found here are thrown as BladWejscia with a message naming the option, the file or the
 * input.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli/komendy.h"
#include "rozpiska/parse.h"
#include "wspolne/tekst.h"

using namespace tykacz::rozpiska;

namespace tykacz::cli {

// Scanning starts at 2, after the program and command names. Options come in name and value pairs:
// for "stan --teraz 5" the name is a[2], the ++i takes a[3], and the loop ends at 4. The value is
// taken as it stands, so a following option name would be consumed as a value.
Opcje opcje(const Argumenty& a, std::initializer_list<std::string> znane,
            std::initializer_list<std::string> powtarzalne) {
    Opcje wynik;
    for (std::size_t i = 2; i < a.size(); ++i) {
        const std::string& nazwa = a[i];
        if (std::find(znane.begin(), znane.end(), nazwa) == znane.end())
            throw BladWejscia("nieznana opcja " + nazwa);
        if (i + 1 >= a.size()) throw BladWejscia("opcja " + nazwa + " wymaga wartosci");
        const bool powtarzalna = std::find(powtarzalne.begin(), powtarzalne.end(), nazwa) != powtarzalne.end();
        if (wynik.ma(nazwa) && !powtarzalna) throw BladWejscia("opcja " + nazwa + " podana dwa razy");
        wynik.wartosci[nazwa].push_back(a[++i]);
    }
    return wynik;
}

std::int64_t calkowita(const std::string& tekst, const std::string& nazwa) {
    const auto wartosc = liczba(tekst);
    // The 9e15 limit lies below 2^53, so a double holds the whole number exactly and the cast to
    // 64 bits cannot overflow. A fraction such as 1.5 differs from its truncation and is refused,
    // as is NaN, which equals nothing.
    if (tekst.empty() || !wartosc || *wartosc != std::trunc(*wartosc) || std::fabs(*wartosc) > 9e15)
        throw BladWejscia("opcja " + nazwa + " wymaga liczby calkowitej, podano: " + tekst);
    return static_cast<std::int64_t>(*wartosc);
}

std::int64_t wymaganaCalkowita(const Opcje& o, const std::string& nazwa) {
    if (!o.ma(nazwa)) throw BladWejscia("brak opcji " + nazwa);
    return calkowita(o.jedna(nazwa), nazwa);
}

ChwilaIOpcje chwilaIOpcje(const Opcje& o) {
    ChwilaIOpcje wynik{wymaganaCalkowita(o, "--teraz"), {}};
    if (o.ma("--wyprzedzenie")) wynik.opcje.wyprzedzenieMs = static_cast<double>(wymaganaCalkowita(o, "--wyprzedzenie"));
    return wynik;
}

// An explicit --rok wins, and the moment is then left out even if the caller gave one. Otherwise
// the year comes from that moment in local time, with the system clock standing in when there is
// none.
OpcjeParsowania opcjeParsowania(const Opcje& o, std::optional<Chwila> teraz) {
    if (o.ma("--rok")) return {static_cast<int>(calkowita(o.jedna("--rok"), "--rok")), std::nullopt};
    if (!teraz) {
        const auto zegar = std::chrono::system_clock::now().time_since_epoch();
        teraz = std::chrono::duration_cast<std::chrono::milliseconds>(zegar).count();
    }
    return {polaLokalne(*teraz).rok, teraz};
}

std::string wejscie() {
    std::string tekst{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (!poprawneUtf8(tekst)) throw BladWejscia("wejscie nie jest poprawnym tekstem UTF-8");
    return tekst;
}

std::string plik(const std::string& sciezka) {
    // The path is UTF-8: on Windows the narrow name would be read in the code page.
    std::ifstream f(std::filesystem::path(std::u8string(sciezka.begin(), sciezka.end())), std::ios::binary);
    if (!f) throw BladWejscia("nie mozna odczytac pliku " + sciezka);
    // An empty file gives an empty string: inserting no characters sets the fail bit on s, which
    // is not tested.
    std::ostringstream s;
    s << f.rdbuf();
    std::string tekst = s.str();
    if (!poprawneUtf8(tekst)) throw BladWejscia("plik " + sciezka + " nie jest poprawnym tekstem UTF-8");
    return tekst;
}

Json listaDoJson(const std::vector<Rozkaz>& rozkazy) {
    Json lista = Json::array();
    for (const auto& r : rozkazy) lista.push_back(rozkazDoJson(r));
    return lista;
}

// Just the parser's error is translated; the UTF-8 error thrown by wejscie() passes through with
// its own message.
Json jsonZWejscia() {
    try {
        return Json::parse(wejscie());
    } catch (const Json::parse_error&) {
        throw BladWejscia("wejscie nie jest poprawnym JSON");
    }
}

// An empty array gives an empty list, while one element that is not an object rejects the whole
// input.
std::vector<Rozkaz> rozkazyZWejscia() {
    const Json j = jsonZWejscia();
    if (!j.is_array()) throw BladWejscia("wejscie musi byc tablica JSON rozkazow");
    std::vector<Rozkaz> rozkazy;
    for (const auto& e : j) {
        if (!e.is_object()) throw BladWejscia("kazdy rozkaz musi byc obiektem JSON");
        rozkazy.push_back(rozkazZJson(e));
    }
    return rozkazy;
}

}  // namespace tykacz::cli
