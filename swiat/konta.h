#pragma once
// Accounts and links: whether an order is sent from the player's own village
// or from another player's account they stand in for, and the link to open
// for it. A substitution link differs from an ordinary one only by the
// parameter `t` with the owner's player number. Roles are worked out each
// time they are shown, because the world data comes later than the schedule,
// or never; with an empty nick there are no roles at all.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "swiat/indeks.h"

namespace tykacz::swiat {

// World code -> the world's index.
using Indeksy = std::map<std::string, Indeks, std::less<>>;

inline constexpr std::string_view MOJE = "moje";
inline constexpr std::string_view ZASTEPSTWO = "zastepstwo";

struct Rola {
    std::string_view rola;              // MOJE or ZASTEPSTWO
    const GraczIndeksu* gracz = nullptr;  // the source village's owner, in the index
    bool operator==(const Rola&) const = default;
};

inline constexpr std::string_view PODPOWIEDZ_BEZ_DANYCH = "Sprawdzę po wczytaniu rozpiski i danych świata.";
inline constexpr std::string_view PODPOWIEDZ_BLAD_DANYCH =
    "Nie udało się pobrać danych świata, więc wioski widać jako współrzędne. Sprawdzę, gdy dane dotrą.";

// The number of the link's query parameter "village" (the first one whose
// value begins with digits).
std::optional<double> idWioski(std::string_view link);

std::optional<Rola> rolaRozkazu(const rozpiska::Rozkaz& rozkaz, const Indeks* indeks, std::string_view nick);

// The address without the first `t` parameter of its query.
std::string bezT(std::string_view adres);

// For a substitution the owner's `t` at the end of the query, for an own
// village no `t`; the anchor stays last. Without a role the link as it is.
std::string linkDoOtwarcia(std::string_view link, const std::optional<Rola>& rola);

const Indeks* indeksRozkazu(const rozpiska::Rozkaz& rozkaz, const Indeksy& indeksy);
std::string linkRozkazu(const rozpiska::Rozkaz& rozkaz, const Indeksy& indeksy, std::string_view nick);

// Order number -> the owner's name, for substitutions only. Orders whose
// number is not a whole number are left out: the plan cannot show them.
std::map<int, std::string> zastepstwa(const std::vector<rozpiska::Rozkaz>& rozkazy, const Indeksy& indeksy,
                                      std::string_view nick);

// The world codes of the orders' links, each once, in order of first appearance.
std::vector<std::string> swiatyRozkazow(const std::vector<rozpiska::Rozkaz>& rozkazy);

// "pl231" gives "231"; any other code stays whole.
std::string krotko(std::string_view kod);
// "świat 231"; none without a code.
std::optional<std::string> opisSwiata(const std::optional<std::string>& kod);

// The hint under the nick field: on which worlds (of `swiaty`, when given)
// a player of that name is known and on which not, and on which the data
// could not be fetched (`bezDanych`, worlds without an index).
std::string podpowiedzNicka(const Indeksy& indeksy, std::string_view nick,
                            const std::optional<std::vector<std::string>>& swiaty = std::nullopt,
                            const std::set<std::string>& bezDanych = {});

}  // namespace tykacz::swiat
