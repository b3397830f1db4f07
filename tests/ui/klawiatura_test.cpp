// The keyboard's decisions: what silences, what moves, where a move lands.

#include "ui/klawiatura.h"

#include <gtest/gtest.h>

#include "tests/pomocnik.h"

using namespace tykacz::ui;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

// Mind the order of the flags: meta comes before shift, so a shifted key needs three false values
// ahead of it.
Zdarzenie klawisz(std::string k, bool ctrl = false, bool alt = false, bool meta = false, bool shift = false) {
    Zdarzenie z;
    z.rodzaj = "keydown";
    z.klawisz = std::move(k);
    z.ctrl = ctrl;
    z.alt = alt;
    z.meta = meta;
    z.shift = shift;
    return z;
}

// Sets only the type of the focused field. Its tag is not part of the event here and goes to the
// tested functions as a separate argument, so rows using this also pass "INPUT".
Zdarzenie spacjaNaPolu(std::string typ) {
    Zdarzenie z = klawisz(" ");
    z.aktywnyTyp = std::move(typ);
    return z;
}

// One key press with the answers expected from both functions. An empty akcja means the key is
// left to the browser, the system or the field.
struct Przypadek {
    const char* opis;
    Zdarzenie z;
    // The tag name of the focused element in capitals, or empty when nothing has the focus.
    std::string aktywny;
    bool wycisza;
    std::optional<AkcjaKlawisza> akcja;
};

// The two functions must agree: wherever czySpacjaWycisza says yes, the action is wycisz, and no
// other row has that action.
TEST(Klawiatura, SpacjaIAkcjeKlawiszy) {
    using A = AkcjaKlawisza;
    // What counts is whether the focused element needs the key itself. Text areas and text-like
    // inputs keep the space, and an input without a type counts as text, while a checkbox gives
    // the space up. A select gives up the space but keeps its arrows. Modifiers are matched
    // exactly: Enter needs Ctrl without Alt, and an arrow with Ctrl does nothing.
    const std::vector<Przypadek> przypadki = {
        {"spacja na stronie", klawisz(" "), "", true, A::wycisz},
        {"stara nazwa spacji", klawisz("Spacebar"), "", true, A::wycisz},
        {"shift+spacja też", klawisz(" ", false, false, false, true), "", true, A::wycisz},
        {"ctrl+spacja dla systemu", klawisz(" ", true), "", false, std::nullopt},
        {"alt+spacja dla systemu", klawisz(" ", false, true), "", false, std::nullopt},
        {"meta+spacja dla systemu", klawisz(" ", false, false, true), "", false, std::nullopt},
        // Focus left on a button or a link must not turn the key into a click.
        {"spacja na przycisku wycisza", klawisz(" "), "BUTTON", true, A::wycisz},
        {"spacja na linku wycisza", klawisz(" "), "A", true, A::wycisz},
        {"spacja na liście wycisza", klawisz(" "), "SELECT", true, A::wycisz},
        {"spacja na polu wyboru wycisza", spacjaNaPolu("checkbox"), "INPUT", true, A::wycisz},
        {"typ pola bez względu na wielkość liter", spacjaNaPolu("CHECKBOX"), "INPUT", true, A::wycisz},
        {"spacja w polu wklejania to pisanie", klawisz(" "), "TEXTAREA", false, std::nullopt},
        {"spacja w polu tekstowym to pisanie", spacjaNaPolu("text"), "INPUT", false, std::nullopt},
        {"pole bez typu jest tekstowe", klawisz(" "), "INPUT", false, std::nullopt},
        {"spacja w polu czasu to pisanie", spacjaNaPolu("time"), "INPUT", false, std::nullopt},
        {"spacja na innym elemencie", klawisz(" "), "DIV", true, A::wycisz},
        {"ctrl+enter otwiera", klawisz("Enter", true), "", false, A::otworz},
        {"ctrl+enter na przycisku otwiera", klawisz("Enter", true), "BUTTON", false, A::otworz},
        {"ctrl+enter w polu wklejania nic", klawisz("Enter", true), "TEXTAREA", false, std::nullopt},
        {"ctrl+alt+enter nic", klawisz("Enter", true, true), "", false, std::nullopt},
        {"sam enter nic", klawisz("Enter"), "", false, std::nullopt},
        {"strzałka w dół", klawisz("ArrowDown"), "", false, A::nastepny},
        {"strzałka w górę z przycisku", klawisz("ArrowUp"), "BUTTON", false, A::poprzedni},
        {"escape zwija", klawisz("Escape"), "", false, A::zwin},
        {"escape w polu należy do pola", klawisz("Escape"), "INPUT", false, std::nullopt},
        {"strzałka w liście wyboru", klawisz("ArrowDown"), "SELECT", false, std::nullopt},
        {"ctrl+strzałka nic", klawisz("ArrowDown", true), "", false, std::nullopt},
        {"inny klawisz nic", klawisz("a"), "", false, std::nullopt},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(czySpacjaWycisza(p.z, p.aktywny), p.wycisza) << p.opis;
        const auto akcja = akcjaKlawisza(p.z, p.aktywny);
        // Names are compared instead of enum values so that a failure can be read, with "-"
        // standing for no action.
        EXPECT_EQ(akcja ? nazwaAkcjiKlawisza(*akcja) : "-", p.akcja ? nazwaAkcjiKlawisza(*p.akcja) : "-") << p.opis;
    }
}

// The list is given in number order on purpose, so that a step following list position or number
// would give different answers from one following send time.
TEST(Klawiatura, SasiedniRozkazWKolejnosciPlanu) {
    // Numbers out of send-time order: the plan's order is 2, 5, 1.
    const std::vector<Rozkaz> rozkazy = {testy::punkt(1, "2026-09-07 12:00:00"), testy::punkt(2, "2026-09-07 10:00:00"),
                                         testy::punkt(5, "2026-09-07 11:00:00")};
    // An empty nr means that no order is expanded; krok is 1 for down and -1 for up.
    struct P {
        const char* opis;
        std::optional<int> nr;
        int krok;
        std::optional<int> wynik;
    };
    // The telling rows start from 1, the latest order: one step up gives 5, and a step down stays
    // at 1 because the ends do not wrap. With nothing expanded, or with a number not in the list
    // such as 9, the direction is ignored and the earliest order, 2, is chosen.
    const std::vector<P> przypadki = {
        {"nic rozwinięte: pierwszy", std::nullopt, 1, 2},
        {"nic rozwinięte, w górę: też pierwszy", std::nullopt, -1, 2},
        {"spoza listy: pierwszy", 9, 1, 2},
        {"następny w kolejności czasu", 2, 1, 5},
        {"poprzedni w kolejności czasu", 1, -1, 5},
        {"na końcu zostaje", 1, 1, 1},
        {"na początku zostaje", 2, -1, 2},
    };
    for (const auto& p : przypadki) EXPECT_EQ(sasiedniRozkaz(rozkazy, p.nr, p.krok), p.wynik) << p.opis;
    // With no orders there is nowhere to land, even from a given number, so callers must expect an
    // empty result.
    EXPECT_EQ(sasiedniRozkaz({}, 1, 1), std::nullopt);
}

}  // namespace
}  // namespace tykacz
