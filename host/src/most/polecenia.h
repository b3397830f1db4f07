// Host commands that the page calls by name with named arguments.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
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

    void dodaj(std::string_view nazwa, Obsluga obsluga);

    // The answer of a command that finishes later: its value, or the text the
    // page's call is rejected with. Called once, on the main thread.
    struct Wynik {
        nlohmann::json wartosc;
        std::optional<std::string> blad;
    };
    using Odpowiedz = std::function<void(Wynik wynik)>;
    // A command whose work runs off the main thread. It checks its arguments
    // before it starts anything (throwing BladPolecenia, and then never
    // answering) and hands `odpowiedz` its answer later.
    using ObslugaPozniej = std::function<void(Okno& okno, const nlohmann::json& argumenty, Odpowiedz odpowiedz)>;

    void dodajPozniej(std::string_view nazwa, ObslugaPozniej obsluga);

    // Runs the named command for the window that called. `argumenty` is an
    // object (null counts as no arguments). Throws BladPolecenia, also for a
    // command that answers later.
    nlohmann::json wykonaj(Okno& okno, const std::string& nazwa, const nlohmann::json& argumenty) const;

    // Runs a command of either kind: a plain one answers before this returns,
    // one added with dodajPozniej when its work is done. Throws BladPolecenia
    // for a call that cannot start, with nothing done.
    void wykonaj(Okno& okno, const std::string& nazwa, const nlohmann::json& argumenty, Odpowiedz odpowiedz) const;

    // Argument readers for handlers; they throw BladPolecenia.
    static std::string tekst(const nlohmann::json& argumenty, std::string_view nazwa);
    static const nlohmann::json& wartosc(const nlohmann::json& argumenty, std::string_view nazwa);

private:
    const nlohmann::json& sprawdzArgumenty(const std::string& nazwa, const nlohmann::json& argumenty) const;

    std::map<std::string, Obsluga, std::less<>> obslugi_;
    std::map<std::string, ObslugaPozniej, std::less<>> obslugiPozniej_;
};

// Whether the page may have this address opened in the system's default
// browser: absolute http and https addresses only.
bool adresDoPrzegladarki(std::string_view adres);

}  // namespace tykacz::host
