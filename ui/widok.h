#pragma once
// The document as the views write it: markup put into a container only when
// it differs from the last markup put there, and the texts and attributes
// that show state written only when they change. What was last written lives
// here, apart from the model.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
    // The texts and attributes of the page's own elements (never of the
    // elements a container's markup makes, which a rewrite replaces): each
    // goes to the document only when it differs from what was last written
    // there, since the full refresh repeats them all and nearly every one is
    // unchanged.
    void ustawTekst(std::string_view id, std::string_view tekst);
    void ustawAtrybut(std::string_view id, std::string_view nazwa, std::string_view wartosc);
    void usunAtrybut(std::string_view id, std::string_view nazwa);
    // A field's value and a box's tick, which the user changes too: written
    // when they differ from what was last written, until `zapomnijPole`
    // says the user may have touched the control.
    void ustawWartoscPola(std::string_view id, std::string_view wartosc);
    void ustawZaznaczenie(std::string_view id, bool zaznaczony);
    void zapomnijPole(std::string_view id);
    // Whether `ustawWartoscPola(id, wartosc)` would leave the field as it is.
    bool poleMa(std::string_view id, std::string_view wartosc) const;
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
    std::optional<std::string> otwarteMenu_;  // the data-nr whose panel's menu was open when written over
    // Texts by id, and attributes by id and name (none: removed), as last
    // written.
    std::map<std::string, std::string, std::less<>> teksty_;
    std::map<std::pair<std::string, std::string>, std::optional<std::string>, std::less<>> atrybuty_;
    // Form controls' values ("1" and "0" for a box) as last written.
    std::map<std::string, std::string, std::less<>> pola_;
};

// The ids of a row of the list and of the slot for its panel under it.
std::string idWiersza(std::string_view nr);
std::string idPanelu(std::string_view nr);

}  // namespace tykacz::ui
