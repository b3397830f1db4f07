#pragma once
// The page's model: the one record the views are drawn from and the handlers
// change. It holds no view cache and no timer handle; those belong to the
// shell (`strona`) and its `Widok`.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "swiat/konta.h"
#include "sygnal/push.h"
#include "ui/czuwanie.h"
#include "ui/zegar_gry.h"

namespace tykacz::ui {

// The list's two tabs: orders still to send and orders done.
enum class Zakladka { plan, zrealizowane };
// The two views of the page.
enum class Panel { plan, ustawienia };

// The tab's name in the document's `data-zakladka`.
constexpr std::string_view nazwaZakladki(Zakladka z) { return z == Zakladka::plan ? "plan" : "zrealizowane"; }
// Any other name is the plan tab.
constexpr Zakladka zakladkaZNazwy(std::string_view nazwa) {
    return nazwa == "zrealizowane" ? Zakladka::zrealizowane : Zakladka::plan;
}

inline constexpr std::string_view MOTYW_DOMYSLNY = "ciemny";

// Which row is unfolded: the current order by itself, one order unfolded by
// hand, or everything folded by hand.
struct RozwinietyAktualny {
    bool operator==(const RozwinietyAktualny&) const = default;
};
struct RozwinietyRecznie {
    rozpiska::NrRozkazu nr = 0;
    bool operator==(const RozwinietyRecznie&) const = default;
};
struct ZwinieteRecznie {
    bool operator==(const ZwinieteRecznie&) const = default;
};
using Rozwiniecie = std::variant<RozwinietyAktualny, RozwinietyRecznie, ZwinieteRecznie>;

// The quick edit of one time in the details.
struct EdycjaCzasu {
    int nr = 0;
    std::string pole;
};

struct StanStrony {
    std::vector<rozpiska::Rozkaz> rozkazy;
    std::string tekst;
    std::optional<std::string> klucz;
    Zakladka zakladka = Zakladka::plan;
    std::optional<std::string> filtrTypu;
    Rozwiniecie rozwiniety;
    std::optional<EdycjaCzasu> edycja;
    std::optional<int> formularz;
    bool zaznaczanie = false;
    std::set<int> zaznaczone;
    std::optional<int> ostatnieZaznaczenie;
    Panel panel = Panel::plan;
    bool wklejanie = false;
    double wyprzedzenieMs = silnik::WYPRZEDZENIE_DOMYSLNE;
    double zoom = 100;
    std::string motyw = std::string(MOTYW_DOMYSLNY);
    bool grupowanie = false;
    bool wedlugZegaraGry = false;  // the page's clock follows the game server's
    std::optional<ZegarGry> zegarGry;  // the last estimate; none before the first
    std::string nick;
    bool wHoscie = false;           // the page runs inside the desktop host
    bool nieUsypiaj = true;         // the computer kept awake before a send
    bool poZalogowaniu = false;     // the host started at login
    // What the host last answered about keeping awake, and about the login start.
    Czuwanie czuwanieZgloszone;  // what the host was last told of
    std::optional<OdpowiedzCzuwania> czuwanieHosta;
    std::optional<std::string> bladAutostartu;
    // When the computer woke up and how long it slept; none before a sleep.
    std::optional<std::pair<Chwila, Chwila>> wybudzenie;
    sygnal::UstawieniaPush push = sygnal::USTAWIENIA_DOMYSLNE;
    bool pokazParowanie = false;  // the phone pairing box is open
    // The schedules `tekst` was joined from, one for a schedule never merged.
    std::vector<std::string> czesci;
    // The world indexes that have arrived, by world code; every order reads
    // its own world's. Never emptied: earlier schedules' worlds stay.
    swiat::Indeksy indeksy;
    // The worlds whose data could not be fetched at the last request.
    std::set<std::string> swiatyBezDanych;
};

// The containers whose markup a transition makes stale: the document may
// show something the last markup does not, so the next refresh redraws them.
struct Przerysuj {
    bool pasek = false;
    bool lista = false;
    bool filtry = false;
    bool panel = false;  // the unfolded order's panel, written again even when its markup is the same
};

// The engine's options from the state.
inline silnik::OpcjeStanu opcjeCzasu(const StanStrony& stan) { return silnik::OpcjeStanu{stan.wyprzedzenieMs}; }

// Clears the selection, its anchor, the unfolded order, the quick edit and
// the edit form; every container is redrawn.
inline Przerysuj wyczyscWybor(StanStrony& stan) {
    stan.zaznaczone.clear();
    stan.ostatnieZaznaczenie.reset();
    stan.rozwiniety = RozwinietyAktualny{};
    stan.edycja.reset();
    stan.formularz.reset();
    return {true, true, true};
}

}  // namespace tykacz::ui
