// tykacz-cli: what the alarm clock reads from a schedule, on the command line.
//
//   tykacz-cli parsuj [--rok N]                         schedule text on stdin
//   tykacz-cli stan --teraz MS [--wyprzedzenie MS]      JSON array of orders on stdin
//
// Output is one JSON document on stdout. Bad input or arguments give one line
// on stderr and exit status 2.

#include <cmath>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rozpiska/parse.h"
#include "rozpiska/rozkaz_json.h"
#include "silnik/stany.h"
#include "wspolne/tekst.h"

namespace {

using namespace tykacz;

struct BladWejscia : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const char* const UZYCIE =
    "uzycie: tykacz-cli parsuj [--rok N] | tykacz-cli stan --teraz MS [--wyprzedzenie MS]";

// --name value pairs; every option of a command must be known.
std::map<std::string, std::string> opcje(int argc, char** argv, std::initializer_list<std::string> znane) {
    std::map<std::string, std::string> wynik;
    for (int i = 2; i < argc; ++i) {
        const std::string nazwa = argv[i];
        if (std::find(znane.begin(), znane.end(), nazwa) == znane.end())
            throw BladWejscia("nieznana opcja " + nazwa);
        if (i + 1 >= argc) throw BladWejscia("opcja " + nazwa + " wymaga wartosci");
        wynik[nazwa] = argv[++i];
    }
    return wynik;
}

std::int64_t calkowita(const std::string& tekst, const std::string& nazwa) {
    const auto wartosc = liczba(tekst);
    if (tekst.empty() || !wartosc || *wartosc != std::trunc(*wartosc) || std::fabs(*wartosc) > 9e15)
        throw BladWejscia("opcja " + nazwa + " wymaga liczby calkowitej, podano: " + tekst);
    return static_cast<std::int64_t>(*wartosc);
}

std::string wejscie() {
    std::string tekst{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (!poprawneUtf8(tekst)) throw BladWejscia("wejscie nie jest poprawnym tekstem UTF-8");
    return tekst;
}

Json listaDoJson(const std::vector<Rozkaz>& rozkazy) {
    Json lista = Json::array();
    for (const auto& r : rozkazy) lista.push_back(rozkazDoJson(r));
    return lista;
}

std::vector<Rozkaz> rozkazyZWejscia() {
    Json j;
    try {
        j = Json::parse(wejscie());
    } catch (const Json::parse_error&) {
        throw BladWejscia("wejscie nie jest poprawnym JSON");
    }
    if (!j.is_array()) throw BladWejscia("wejscie musi byc tablica JSON rozkazow");
    std::vector<Rozkaz> rozkazy;
    for (const auto& e : j) {
        if (!e.is_object()) throw BladWejscia("kazdy rozkaz musi byc obiektem JSON");
        rozkazy.push_back(rozkazZJson(e));
    }
    return rozkazy;
}

int parsujKomenda(int argc, char** argv) {
    const auto o = opcje(argc, argv, {"--rok"});
    const int rok = o.count("--rok") ? static_cast<int>(calkowita(o.at("--rok"), "--rok")) : biezacyRok();
    const auto wynik = parsuj(wejscie(), OpcjeParsowania{rok});
    Json j = Json::object();
    j["format"] = wynik.format ? Json(*wynik.format) : Json(nullptr);
    j["rozkazy"] = listaDoJson(wynik.rozkazy);
    std::cout << j.dump() << '\n';
    return 0;
}

int stanKomenda(int argc, char** argv) {
    const auto o = opcje(argc, argv, {"--teraz", "--wyprzedzenie"});
    if (!o.count("--teraz")) throw BladWejscia("brak opcji --teraz");
    const Chwila teraz = calkowita(o.at("--teraz"), "--teraz");
    OpcjeStanu opcjeStanu;
    if (o.count("--wyprzedzenie"))
        opcjeStanu.wyprzedzenieMs = static_cast<double>(calkowita(o.at("--wyprzedzenie"), "--wyprzedzenie"));
    const auto rozkazy = rozkazyZWejscia();

    Json stany = Json::array();
    for (const auto& r : rozkazy)
        stany.push_back(Json{{"nr", liczbaJson(r.nr)}, {"stan", nazwaStanu(stanRozkazu(r, teraz, opcjeStanu))}});
    Json j = Json::object();
    j["stany"] = std::move(stany);
    if (const auto n = nastepnyTermin(rozkazy, teraz))
        j["nastepny"] = Json{{"nr", liczbaJson(n->rozkaz->nr)}, {"czas", n->czas}, {"jaki", n->jaki}};
    else
        j["nastepny"] = nullptr;
    const Rozkaz* aktualny = aktualnyRozkaz(rozkazy, teraz, opcjeStanu);
    j["aktualny"] = aktualny ? liczbaJson(aktualny->nr) : Json(nullptr);
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string komenda = argc > 1 ? argv[1] : "";
        if (komenda == "parsuj") return parsujKomenda(argc, argv);
        if (komenda == "stan") return stanKomenda(argc, argv);
        throw BladWejscia(UZYCIE);
    } catch (const BladWejscia& e) {
        std::cerr << "tykacz-cli: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tykacz-cli: " << e.what() << '\n';
        return 2;
    }
}
