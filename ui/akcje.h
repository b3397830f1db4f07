#pragma once
// What the user's clicks in the plan do, as pure transitions on the page
// state: unfolding and folding, the details' actions, selecting and the
// selection bar's bulk changes, the quick edit of an arrival and the moves
// of the keyboard. Dialogs, saving and the refresh are the shell's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "ui/stan.h"
#include "ui/zdarzenia.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

inline constexpr std::string_view BLAD_BEZ_ZAZNACZENIA = "Najpierw zaznacz rozkazy — kliknij wiersze.";
inline constexpr std::string_view PYTANIE_USUN_ROZKAZ =
    "Usunąć ten rozkaz z listy?\n\nWróci po ponownym wgraniu rozpiski.";
inline constexpr std::string_view BRAK_PO_CZASIE = "Nie ma rozkazów po czasie.";

// How much of the page an action leaves to draw again.
enum class Odswiezenie { nic, panel, calosc };

// What an action of the plan leaves for the shell, carried out in this
// order: the field emptied, the sound silenced, the message shown or hidden,
// the orders saved, the address opened, the refresh, then the focus or the
// scrolling.
struct Skutki {
    Przerysuj przerysuj{};
    std::optional<std::string_view> wyczyscPole{};  // a control's id
    bool wycisz = false;
    std::optional<std::string> blad{};
    std::optional<std::string> ok{};
    bool ukryjKomunikat = false;
    bool zapisz = false;
    std::string link{};
    Odswiezenie odswiez = Odswiezenie::calosc;
    bool skupEdycje = false;     // the quick edit's field focused, its text selected
    std::optional<int> przewin{};  // the row of this order scrolled into view
};

// The question the user confirms before `p` is carried out; none when it is
// carried out at once (a bulk deletion without a selection only shows its error).
std::optional<std::string> pytanieAkcji(const StanStrony& stan, const Polecenie& p);
// The plan's actions (the details' buttons, rows, the selection bar, the
// quick edit, the top bar and the keyboard's moves) carried out on the
// state; any other action changes nothing and asks for no refresh.
Skutki akcjaPlanu(StanStrony& stan, const Polecenie& p, Chwila t);

// A click on a row (not on its details): in selection mode it selects,
// otherwise it unfolds the order or, when it is the unfolded one, folds
// everything. `wycisz`: the row clicked was ringing.
struct KlikWiersza {
    Przerysuj przerysuj;
    bool wycisz = false;
};
KlikWiersza kliknijWiersz(StanStrony& stan, int nr, bool zShiftem, const std::vector<rozpiska::Rozkaz>& lista, Chwila t);

// The details' buttons by `data-akcja`: "zrobione", "cofnij", "priorytet",
// "edytuj", "anuluj", "usun" (asked about by the shell first). `wykonana`
// false for anything else: no save and no refresh.
struct WynikAkcji {
    bool wykonana = false;
    bool wycisz = false;
};
WynikAkcji obsluzAkcje(StanStrony& stan, int nr, std::string_view akcja);

// With shift and an anchor shown in `lista`: every order from the anchor to
// `nr` in plan order joins the selection; otherwise `nr` is toggled. `nr`
// is the anchor afterwards.
void zaznacz(StanStrony& stan, int nr, bool zShiftem, const std::vector<rozpiska::Rozkaz>& lista);
// All of the shown list selected, or, when it all is, nothing at all.
Przerysuj zaznaczWszystkie(StanStrony& stan, const std::vector<rozpiska::Rozkaz>& lista);
// The error for a bulk change without a selection; none when there is one.
std::optional<std::string_view> wymagajZaznaczenia(const StanStrony& stan);

// Bulk changes of the selected orders (the selection must not be empty);
// each answers the confirmation to show, empty for none.
std::string ustawTrybZaznaczonym(StanStrony& stan, const std::string& tryb);
std::string ustawTypZaznaczonym(StanStrony& stan, const std::string& typ);
// Stars them all when one lacks the star, else takes the stars away.
void przelaczPriorytetZaznaczonych(StanStrony& stan);
// Done, and the selection cleared; a ringing alarm is left to the refresh.
void zrobioneZaznaczone(StanStrony& stan);
// Every loaded order late at `t`, shown or not, marked done.
struct PoCzasie {
    int ile = 0;
    std::string komunikat;
};
PoCzasie zrobionePoCzasie(StanStrony& stan, Chwila t);
// "Usunąć 5 rozkazów z listy?" and its second line.
std::string pytanieUsunieciaZaznaczonych(std::size_t ile);
Przerysuj usunZaznaczone(StanStrony& stan);

// The quick edit of an order's time in its details.
Przerysuj otworzSzybkaEdycje(StanStrony& stan, int nr, std::string_view pole);
Przerysuj zamknijSzybkaEdycje(StanStrony& stan);
// A typed arrival placed on the order's arrival range (a bare time on the
// side of midnight nearest to it, a typed date always winning). `blad`:
// the error to show, the edit's warning included; `zmieniono`: the orders
// changed and are to be saved.
struct ZatwierdzenieCzasu {
    Przerysuj przerysuj;
    std::optional<std::string> blad;
    bool zmieniono = false;
};
ZatwierdzenieCzasu zatwierdzSzybkaEdycje(StanStrony& stan, std::string_view wartosc);
// After a time moved: numbered again, and the unfolding follows the order
// with that link rather than its old number.
Przerysuj odswiezPoZmianieCzasu(StanStrony& stan, const std::string& url);

// The keyboard's moves: the order `krok` places from the unfolded one
// unfolds (the first when none is); none when the list is empty.
std::optional<int> rozwinSasiedni(StanStrony& stan, const std::vector<rozpiska::Rozkaz>& lista, Chwila t, int krok);
// Everything folded by hand.
Przerysuj zwinWszystko(StanStrony& stan);

}  // namespace tykacz::ui
