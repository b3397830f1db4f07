// Host commands that the page calls by name with named arguments.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tykacz::host {

class Okno;

// A call that cannot be carried out: unknown command, missing argument or an
// argument of the wrong type. The page's call is rejected with its text.
class BladPolecenia : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Polecenia {
public:
    // A handler reads and converts its arguments before it does anything, so
    // a bad argument fails the call with nothing done.
    using Obsluga = std::function<nlohmann::json(Okno& okno, const nlohmann::json& argumenty)>;

    void dodaj(std::string nazwa, Obsluga obsluga);

    // Runs the named command for the window that called. `argumenty` is an
    // object (null counts as no arguments). Throws BladPolecenia.
    nlohmann::json wykonaj(Okno& okno, const std::string& nazwa, const nlohmann::json& argumenty) const;

    // Argument readers for handlers; they throw BladPolecenia.
    static std::string tekst(const nlohmann::json& argumenty, const char* nazwa);
    static const nlohmann::json& wartosc(const nlohmann::json& argumenty, const char* nazwa);

private:
    std::map<std::string, Obsluga, std::less<>> obslugi_;
};

// Whether the page may have this address opened in the system's default
// browser: absolute http and https addresses only.
bool adresDoPrzegladarki(std::string_view adres);

}  // namespace tykacz::host
