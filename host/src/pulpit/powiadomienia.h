// Desktop notifications under the program's own identity.
#pragma once

#include "platforma.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tykacz::host {

// A button the page asked for; its `id` goes back to the page when pressed.
struct PrzyciskPowiadomienia {
    std::string id;
    std::string etykieta;
    bool operator==(const PrzyciskPowiadomienia&) const = default;
};

struct Powiadomienie {
    std::string tytul;
    std::string tresc;  // lines split by line feeds
    bool pilne = false;  // stays on screen until the user answers it
    std::vector<PrzyciskPowiadomienia> przyciski;  // beside "Pokaż", in this order
    bool operator==(const Powiadomienie&) const = default;
};

// The label of the button that only brings the window back.
inline constexpr std::string_view ETYKIETA_POKAZ = "Pokaż";

// The command's arguments: `tytul` and `tresc` texts; `pilne` a boolean and
// `przyciski` a list of {id, etykieta} texts with a non-empty id, both
// optional. Throws BladPolecenia.
Powiadomienie powiadomienieZArgumentow(const nlohmann::json& argumenty);

// What the user chose on a notification: the id of one of its buttons, or
// empty for the notification itself and "Pokaż". Runs on the main thread.
using PoWyborze = std::function<void(const std::string& przycisk)>;

class Powiadomienia {
public:
    virtual ~Powiadomienia() = default;

    // Starts showing the notification and returns without waiting for it. A
    // failure is written to stderr as "nie udalo sie pokazac powiadomienia:
    // <description>".
    virtual void pokaz(Powiadomienie p) = 0;
};

// The setup step's first part: the identity, whose failure is the stderr line
// "nie udalo sie zarejestrowac tozsamosci powiadomien: <description>" and
// start-up goes on.
void zarejestrujTozsamoscLubZglos(const std::function<void(const KonfiguracjaAplikacji&)>& rejestracja,
                                  const KonfiguracjaAplikacji& konfiguracja);

}  // namespace tykacz::host
