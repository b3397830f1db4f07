#pragma once
// Every action carried out on the page state: the question the user
// confirms first, and the one dispatch from `Polecenie` to its handler.
// Each view's handlers live with the view (`plan`, `akcje`, `formularz`,
// `wklejanie`, `ustawienia`), all of one shape:
//     Skutek obsluz(StanStrony&, const Akcja&, const Kontekst&);
// the few that belong to no view are here.

#include <optional>
#include <string>

#include "ui/skutek.h"
#include "ui/stan.h"
#include "ui/zdarzenia.h"

namespace tykacz::ui {

// The question the user confirms before `p` is carried out; none when it is
// carried out at once (a bulk deletion without a selection only shows its
// error, a first load has nothing to replace). A chosen file is asked about
// as a paste is (`PYTANIE_ZASTAP`): only when it holds a schedule and a plan
// is loaded.
std::optional<std::string> pytanie(const StanStrony& stan, const Polecenie& p, const Kontekst& k);

// `p` carried out on the state by its handler (a name of its own, so that
// an action without a handler fails to compile). Afterwards the selection
// keeps only what the list shows, so that a bulk action never hits what
// the user cannot see.
Skutek obsluzPolecenie(StanStrony& stan, const Polecenie& p, const Kontekst& k);

Skutek obsluz(StanStrony& stan, const Brak&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const OtworzLink& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const Wycisz&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZamknijKomunikat&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const PokazBlad& a, const Kontekst&);
// A click on the unfolded order's "▶ Rozkaz", so that the link's own
// handling (silencing, the system browser) applies.
Skutek obsluz(StanStrony& stan, const OtworzRozwiniety&, const Kontekst&);

}  // namespace tykacz::ui
