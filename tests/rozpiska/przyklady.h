#pragma once
// The sample schedules of przyklady/, read whole.

#include <fstream>
#include <sstream>
#include <string>

namespace tykacz::testy {

inline std::string przyklad(const std::string& nazwa) {
    std::ifstream plik(std::string(TYKACZ_KATALOG_TESTOW) + "/../przyklady/" + nazwa, std::ios::binary);
    std::stringstream tresc;
    tresc << plik.rdbuf();
    return tresc.str();
}

}  // namespace tykacz::testy
