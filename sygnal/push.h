#pragma once
// The push request to the player's phone through an ntfy channel: the
// settings with their defaults and their reading from a saved session, the
// random channel name, the request for an alarm plan, and the address that
// subscribes a phone. Sending is the host's job; nothing here touches the
// network.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rozpiska/rozkaz_json.h"
#include "sygnal/alarm.h"

namespace tykacz::sygnal {

// The characters of a channel name's random part.
inline constexpr std::string_view ZNAKI = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t DLUGOSC_KANALU = 10;
inline constexpr std::string_view PREFIKS_KANALU = "wojowia-";

inline constexpr std::string_view SERWER_DOMYSLNY = "https://ntfy.sh";
// The ntfy app shows at most three action buttons under a message.
inline constexpr std::size_t MAKS_PRZYCISKOW = 3;

struct UstawieniaPush {
    bool wlaczony = false;
    std::optional<std::string> kanal;
    std::string serwer{SERWER_DOMYSLNY};
    bool operator==(const UstawieniaPush&) const = default;
};

inline const UstawieniaPush USTAWIENIA_DOMYSLNE{};

// A uniformly distributed number in [0, 1).
using Losuj = std::function<double()>;

// Draws from the system's cryptographically secure source (losoweBajty):
// in WebAssembly the browser's crypto.getRandomValues.
double losujBezpiecznie();

// "wojowia-" and ten characters of ZNAKI. The name is the channel's only
// protection, hence a secure source by default.
std::string nowyKanal(const Losuj& losuj = losujBezpiecznie);

struct ZadaniePush {
    std::string url;  // the server's address and one "/"
    Json ladunek;     // topic, title, message, priority[, click][, actions]
    bool operator==(const ZadaniePush&) const = default;
};

// None when push is off or there is no channel: nothing to send.
std::optional<ZadaniePush> zadaniePush(const PlanAlarmu& plan, const UstawieniaPush& ustawienia);

// The session's `push` member field by field; whatever is missing or
// damaged takes its default.
UstawieniaPush ustawieniaZSesji(const Json& sesja);

// "ntfy://" + the server's host (and path) + "/" + the channel, and for an
// http:// server PARAMETR_BEZ_SZYFROWANIA; none without a channel.
inline constexpr std::string_view PARAMETR_BEZ_SZYFROWANIA = "?secure=false";
std::optional<std::string> adresSubskrypcji(const UstawieniaPush& ustawienia);

}  // namespace tykacz::sygnal
