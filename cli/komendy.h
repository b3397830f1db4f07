#pragma once
// Shared pieces of tykacz-cli's commands.

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "rozpiska/rozkaz_json.h"
#include "rozpiska/parse.h"
#include "silnik/stany.h"

namespace tykacz::cli {

// Bad input or arguments: one line on stderr, exit status 2.
struct BladWejscia : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options after the command name. Each known option takes a value; an
// option listed in `powtarzalne` may repeat, and all its values are kept.
struct Opcje {
    std::map<std::string, std::vector<std::string>> wartosci;
    bool ma(const std::string& nazwa) const { return wartosci.count(nazwa) > 0; }
    const std::string& jedna(const std::string& nazwa) const { return wartosci.at(nazwa).back(); }
    std::vector<std::string> wszystkie(const std::string& nazwa) const {
        return ma(nazwa) ? wartosci.at(nazwa) : std::vector<std::string>{};
    }
};
// The program's arguments in UTF-8: its name, the command, the options.
using Argumenty = std::vector<std::string>;

Opcje opcje(const Argumenty& a, std::initializer_list<std::string> znane,
            std::initializer_list<std::string> powtarzalne = {});

std::int64_t calkowita(const std::string& tekst, const std::string& nazwa);
std::int64_t wymaganaCalkowita(const Opcje& o, const std::string& nazwa);

// --teraz (required) and --wyprzedzenie (optional) of the commands that
// look at orders at an instant.
struct ChwilaIOpcje {
    Chwila teraz;
    silnik::OpcjeStanu opcje;
};
ChwilaIOpcje chwilaIOpcje(const Opcje& o);

// How schedules are parsed: `--rok N` fixes the planner year; without it a
// planner date falls in the year nearest to `teraz` (the clock when none).
rozpiska::OpcjeParsowania opcjeParsowania(const Opcje& o, std::optional<Chwila> teraz);

// All of standard input, which must be UTF-8.
std::string wejscie();
// A file's whole text, which must be UTF-8.
std::string plik(const std::string& sciezka);

Json listaDoJson(const std::vector<rozpiska::Rozkaz>& rozkazy);
// A JSON array of order objects on standard input.
std::vector<rozpiska::Rozkaz> rozkazyZWejscia();

// All of standard input as one JSON document.
Json jsonZWejscia();

// The commands.
int parsujKomenda(const Argumenty& a);
int stanKomenda(const Argumenty& a);
int swiatKomenda(const Argumenty& a);
int dzwonKomenda(const Argumenty& a);
int przebiegKomenda(const Argumenty& a);
int przelotKomenda(const Argumenty& a);
int wczytajKomenda(const Argumenty& a);
int alarmKomenda(const Argumenty& a);
int pushKomenda(const Argumenty& a);
int qrKomenda(const Argumenty& a);

}  // namespace tykacz::cli
