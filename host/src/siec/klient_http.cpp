/*
 * Reads the loopback server of a test run: the port follows the last ":", and the rest must be
 * "[::1]" or four decimal parts starting with 127. Everything else throws.
 */
#include "siec/klient_http.h"

#include <algorithm>
#include <stdexcept>

namespace tykacz::host {

SerwerTestowy serwerTestowyZ(const std::string& tekst) {
    const auto zly = [&] { return std::invalid_argument("serwer testowy nie jest adresem petli zwrotnej: " + tekst); };
    const auto dwukropek = tekst.rfind(':');
    if (dwukropek == std::string::npos) throw std::invalid_argument("serwer testowy bez portu: " + tekst);
    const std::string adres = tekst.substr(0, dwukropek);
    const std::string port = tekst.substr(dwukropek + 1);
    const auto cyfry = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Digits and length are tested before std::stoi, so it can neither meet a stray character nor
    // overflow; "0" and "65536" are refused.
    if (!cyfry(port) || port.size() > 5 || std::stoi(port) < 1 || std::stoi(port) > 65535) throw zly();
    if (adres == "[::1]") return {"::1", std::stoi(port)};
    // 127.a.b.c, each part 0-255 without a leading zero's ambiguity.
    if (!adres.starts_with("127.")) throw zly();
    int czesci = 0;
    // The "<=" gives a trailing dot an empty last part, so "127.0.0.1." is refused rather than
    // read as four parts.
    for (std::size_t poczatek = 0; poczatek <= adres.size();) {
        const auto kropka = std::min(adres.find('.', poczatek), adres.size());
        const std::string czesc = adres.substr(poczatek, kropka - poczatek);
        if (!cyfry(czesc) || czesc.size() > 3 || std::stoi(czesc) > 255) throw zly();
        ++czesci;
        poczatek = kropka + 1;
    }
    if (czesci != 4) throw zly();
    return {adres, std::stoi(port)};
}

}  // namespace tykacz::host
