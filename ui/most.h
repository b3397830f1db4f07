#pragma once
// The page's bridge to the desktop host: every other page module reaches the
// host through it. Outside the host none of its functions calls anything,
// and none ever fails loudly: failures become null, false, or the document
// event "rozpiska:blad".

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wspolne/json.h"

#include "sygnal/push.h"
#include "ui/srodowisko.h"

namespace tykacz::ui {

inline constexpr std::string_view ZDARZENIE_BLEDU = "rozpiska:blad";
inline constexpr std::string_view BLAD_PRZEGLADARKI = "Nie udało się otworzyć przeglądarki: ";

// A system notification: `pilne` keeps it on screen until answered; each
// button's `id` comes back in the host's event when it is pressed.
struct PrzyciskSystemowy {
    std::string id;
    std::string etykieta;
    bool operator==(const PrzyciskSystemowy&) const = default;
};
struct PowiadomienieSystemowe {
    std::string tytul;
    std::string tresc;
    bool pilne = false;
    std::vector<PrzyciskSystemowy> przyciski;
    bool operator==(const PowiadomienieSystemowe&) const = default;
};

class Most {
public:
    using PoWyniku = std::function<void(const Json&)>;
    using PoPowodzeniu = std::function<void(bool)>;

    Most(Host& host, Dokument& dokument) : host_(host), dokument_(dokument) {}

    // The page runs inside the desktop host.
    bool dostepne();
    // The command's answer, or null outside the host and when the call fails.
    void wywolaj(std::string_view nazwa, const Json& argumenty = Json::object(),
                 PoWyniku po = {});
    void naWierzch(PoWyniku po = {});
    void zWierzchu(PoWyniku po = {});
    // True when the host's `powiadom` completed; false outside or on failure.
    void powiadomSystemowo(const PowiadomienieSystemowe& p, PoPowodzeniu po = {});
    void ustawTooltip(const std::string& tekst);
    // False without a request (push off, no channel) or outside the host,
    // without calling anything; else whether the host accepted it.
    void wyslijPush(const std::optional<sygnal::ZadaniePush>& zadanie, PoPowodzeniu po = {});
    // A click on, or inside, a link to the web: inside the host it opens in
    // the system browser and the click's default is to be cancelled (true).
    // A failure to open dispatches "rozpiska:blad" with the message.
    bool przechwycLinki(const Zdarzenie& z);
    // Opens the address in the system browser; a failure as above.
    void otworzLink(const std::string& adres);

private:
    void wywolajWprost(std::string_view nazwa, const Json& argumenty, PoPowodzeniu po);

    Host& host_;
    Dokument& dokument_;
};

// The address of the nearest link to the web on the event's way, none when
// the nearest link leads elsewhere or there is none.
std::optional<std::string> linkDoSieci(const Zdarzenie& z);

}  // namespace tykacz::ui
