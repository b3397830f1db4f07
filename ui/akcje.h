#pragma once
// What the user's clicks in the plan do, as pure transitions on the page
// state: unfolding and folding, the details' actions, selecting and the
// selection bar's bulk changes, the quick edit of an arrival and the moves
// of the keyboard; each handler answers its `Skutek`, and dialogs, saving
// and the refresh are the shell's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "ui/skutek.h"
#include "ui/stan.h"
#include "ui/zdarzenia.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

inline constexpr std::string_view BLAD_BEZ_ZAZNACZENIA = "Najpierw zaznacz rozkazy — kliknij wiersze.";
inline constexpr std::string_view PYTANIE_USUN_ROZKAZ =
    "Usunąć ten rozkaz z listy?\n\nWróci po ponownym wgraniu rozpiski.";
inline constexpr std::string_view BRAK_PO_CZASIE = "Nie ma rozkazów po czasie.";

// The handlers of the plan's actions.
// "▶ Rozkaz": silences, and inside the host opens its address; the order
// stays unfolded, as its arrival is needed beside the game.
Skutek obsluz(StanStrony& stan, const OtworzRozkaz& a, const Kontekst&);
// The details' buttons. Done and undone leave the next current order to
// unfold by itself; done silences. Deleting is asked about first
// (`PYTANIE_USUN_ROZKAZ`) and numbers the rest again.
Skutek obsluz(StanStrony& stan, const Zrobione& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const Cofnij& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const Priorytet& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const UsunRozkaz& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const KliknijWiersz& a, const Kontekst& k);
// A notification's button does what the details' button does, on the order
// it was shown for; an order gone since does nothing.
Skutek obsluz(StanStrony& stan, const ZPowiadomienia& a, const Kontekst& k);
// The quick edit of an arrival.
Skutek obsluz(StanStrony& stan, const OtworzSzybkaEdycje& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZatwierdzSzybkaEdycje& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZamknijSzybkaEdycje&, const Kontekst&);
// The selection bar; without a selection a bulk change only shows
// `BLAD_BEZ_ZAZNACZENIA`. Deleting is asked about first.
Skutek obsluz(StanStrony& stan, const ZaznaczWszystkie&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const TrybZaznaczonym& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const TypZaznaczonym& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const PriorytetZaznaczonym&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZrobioneZaznaczone&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZrobionePoCzasie&, const Kontekst& k);
Skutek obsluz(StanStrony& stan, const UsunZaznaczone&, const Kontekst&);
// The top bar's return button, and the keyboard's moves.
Skutek obsluz(StanStrony& stan, const WrocDoAktualnego& a, const Kontekst&);
// The top bar's note of the sleep, for a while after the computer woke.
Skutek obsluz(StanStrony& stan, const Wybudzono& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const Nastepny&, const Kontekst& k);
Skutek obsluz(StanStrony& stan, const Poprzedni&, const Kontekst& k);
Skutek obsluz(StanStrony& stan, const Zwin&, const Kontekst&);

// A click on a row (not on its details): in selection mode it selects,
// otherwise it unfolds the order or, when it is the unfolded one, folds
// everything. `wycisz`: the row clicked was ringing.
struct KlikWiersza {
    Przerysuj przerysuj;
    bool wycisz = false;
};
KlikWiersza kliknijWiersz(StanStrony& stan, int nr, bool zShiftem, const std::vector<rozpiska::Rozkaz>& lista, Chwila t);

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
