// The page's bridge to the host, the same on every platform: the script that
// defines window.mostTykacza in the page, and the host's side of its protocol.
// A backend only carries text: it injects the script, hands over every
// message string the page sends and passes the strings built here to the
// receiver its odbiorStrony() attached.
//
// Page to host, one JSON object per message:
//   {"id": n, "polecenie": nazwa, "argumenty": {...}}   a command call
//   {"id": n, "otworz": adres}                          open in the browser
//   {"wynikTestu": w} | {"wyjatekTestu": opis}          test hook results
// Host to page, the bridge's hidden receiver called with one object:
//   {"id": n, "wynik": w} | {"id": n, "blad": opis}     the answer to call n
//   {"zdarzenie": nazwa, "dane": d}                     a host event
#pragma once

#include "platforma.h"
#include "most/polecenia.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace tykacz::host {

// The bridge's script; `kanal` and `odbior` are the backend's
// Platforma::kanalStrony() and odbiorStrony().
std::string skryptMostu(std::string_view kanal, std::string_view odbior);

// The text that Okno::dostarcz hands to the page for `wiadomosc`. Text that
// is not valid UTF-8 arrives with U+FFFD in its place.
std::string tekstDostarczenia(const nlohmann::json& wiadomosc);

// The host's side of the bridge for every window of one platform.
class Most {
public:
    // Receives the result of a test script (test hooks only).
    using OdbiorWynikuTestu = std::function<void(const nlohmann::json& wynik)>;

    Most(Platforma& platforma, Polecenia polecenia) : platforma_(platforma), polecenia_(std::move(polecenia)) {}

    void ustawOdbiorWynikowTestu(OdbiorWynikuTestu odbior) { wynikiTestu_ = std::move(odbior); }

    // Handles one message that the page of `okno` sent. A call gets its answer
    // or its error (unknown command, bad argument, refused address); an
    // opening answers when the browser started or failed. A message that is
    // not one of the bridge's gets no answer and is written to stderr.
    void odbierz(Okno& okno, std::string_view wiadomosc);

private:
    void otworz(Okno& okno, long long id, std::string adres);

    Platforma& platforma_;
    Polecenia polecenia_;
    OdbiorWynikuTestu wynikiTestu_;
};

}  // namespace tykacz::host
