#pragma once
// The document as the views write it: markup put into a container only when
// it differs from the last markup put there, and the attributes that show
// state. The cache of that markup lives here, apart from the model.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ui/srodowisko.h"
#include "ui/stan.h"

namespace tykacz::ui {

class Widok {
public:
    explicit Widok(Dokument& dokument) : dokument_(dokument) {}

    Dokument& dokument() { return dokument_; }

    // Replaces the container's content unless the markup is the one last
    // set; whether it wrote.
    bool ustawHtml(std::string_view id, const std::string& html);
    // The next `ustawHtml` of the container writes whatever it is given.
    void zapomnij(std::string_view id);
    void zapomnij(const Przerysuj& co);
    // Whether the container shows the markup last set and not forgotten.
    bool wypisany(std::string_view id) const { return html_.find(id) != html_.end(); }
    // `hidden` for every show and hide.
    void pokaz(std::string_view id, bool widoczny);
    // "true" or "false" in the attribute (aria-pressed, aria-selected).
    void ustawFlage(std::string_view id, std::string_view atrybut, bool wartosc);

    // The list's unfolded order: the row `nr` (a data-nr value) marked
    // unfolded and its panel slot showing `html`, the row unfolded before
    // folded; none folds it. Only what changed is written, so that moving
    // the panel costs two rows, not the list.
    void rozwin(const std::optional<std::string>& nr, const std::string& html);
    // The list was written anew: every row is folded and every slot empty.
    void listaNaNowo();

private:
    Dokument& dokument_;
    // The markup last put into each container, by the container's id.
    std::map<std::string, std::string, std::less<>> html_;
    std::optional<std::string> rozwiniety_;  // the data-nr of the unfolded row on screen
};

// The ids of a row of the list and of the slot for its panel under it.
std::string idWiersza(std::string_view nr);
std::string idPanelu(std::string_view nr);

}  // namespace tykacz::ui
