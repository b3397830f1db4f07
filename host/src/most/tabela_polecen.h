// The host's commands, one row each: the page calls them by name
// (ui/protokol_mostu.h) through the bridge. A new command is a row of
// TABELA_POLECEN and its handler, in tabela_polecen.cpp.
#pragma once

#include "dzwonki/czuwanie.h"
#include "dzwonki/dzwonki.h"
#include "most/polecenia.h"
#include "zaplecze.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace tykacz::host {

struct DaneSwiataHosta;

// What the commands reach besides the window; any may be missing (a
// command then does its checks and nothing else).
struct Rozszerzenia {
    std::unique_ptr<Powiadomienia> powiadomienia;
    std::unique_ptr<Zasobnik> zasobnik;
    std::shared_ptr<const KlientHttp> klientHttp;  // the push's
    std::unique_ptr<StrazDzwonkow> dzwonki;
    std::unique_ptr<Czuwacz> czuwacz;              // keeping awake for the sends
    std::function<bool(std::optional<bool>)> autostart;  // the start at login (zaplecze.h)
    DaneSwiataHosta* daneSwiata = nullptr;         // the world data's; outlives the event loop
};

// Every handler reads and converts all its arguments first, throwing
// BladPolecenia: a bad one fails the call with nothing done.
struct WierszPolecenia {
    // Answers before it returns.
    using Teraz = nlohmann::json (*)(Platforma& platforma, Rozszerzenia& r, Okno& okno, const nlohmann::json& argumenty);
    // Answers later, once, on the main thread.
    using Pozniej = void (*)(Platforma& platforma, Rozszerzenia& r, Okno& okno, const nlohmann::json& argumenty,
                             Polecenia::Odpowiedz odpowiedz);

    std::string_view nazwa;
    std::variant<Teraz, Pozniej> obsluga;
};

extern const std::span<const WierszPolecenia> TABELA_POLECEN;

// The commands the page may call, over what `rozszerzenia` holds; both must
// outlive the result.
Polecenia utworzPolecenia(Platforma& platforma, Rozszerzenia& rozszerzenia);

}  // namespace tykacz::host
