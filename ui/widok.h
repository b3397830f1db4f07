#pragma once
// The document as the views write it: markup put into a container only when
// it differs from the last markup put there, and the attributes that show
// state. The cache of that markup lives here, apart from the model.

#include <map>
#include <string>
#include <string_view>

#include "ui/srodowisko.h"
#include "ui/stan.h"

namespace tykacz::ui {

class Widok {
public:
    explicit Widok(Dokument& dokument) : dokument_(dokument) {}

    Dokument& dokument() { return dokument_; }

    // Replaces the container's content unless the markup is the one last set.
    void ustawHtml(std::string_view id, const std::string& html);
    // The next `ustawHtml` of the container writes whatever it is given.
    void zapomnij(std::string_view id);
    void zapomnij(const Przerysuj& co);
    // Whether the container shows the markup last set and not forgotten.
    bool wypisany(std::string_view id) const { return html_.find(id) != html_.end(); }
    // `hidden` for every show and hide.
    void pokaz(std::string_view id, bool widoczny);
    // "true" or "false" in the attribute (aria-pressed, aria-selected).
    void ustawFlage(std::string_view id, std::string_view atrybut, bool wartosc);

private:
    Dokument& dokument_;
    // The markup last put into each container, by the container's id.
    std::map<std::string, std::string, std::less<>> html_;
};

}  // namespace tykacz::ui
