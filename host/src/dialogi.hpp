// The page's dialogs as the desktop's own: its confirmations as modal
// questions of the window, and the file it offers for download saved, and
// the file its file input asks for opened, through the platform's file
// dialogs. Test switches may answer them instead (uruchomienie.hpp).
#pragma once

#include "platforma.hpp"
#include "uruchomienie.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tykacz::host {

using WybranyPlik = std::function<void(std::optional<std::filesystem::path>)>;

// Called on the main thread; every answer comes later, on the main thread,
// at most once (never when the window is gone first).
class Dialogi {
public:
    virtual ~Dialogi() = default;

    // The page's confirm(): the text in a modal question of the window with
    // "Anuluj" and "OK"; true only for "OK".
    virtual void potwierdz(Okno& okno, std::string tekst, std::function<void(bool)> odpowiedz) = 0;
    // Where to save a file of the suggested name: a save dialog of the window
    // starting in `folder`, which asks before replacing a file; none when
    // cancelled.
    virtual void gdzieZapisac(Okno& okno, std::string nazwa, std::filesystem::path folder, WybranyPlik odpowiedz) = 0;
    // Which file to open: an open dialog of the window showing files of the
    // accepted types (MIME types, or extensions with their dot) first; none
    // when cancelled.
    virtual void coOtworzyc(Okno& okno, std::vector<std::string> typy, WybranyPlik odpowiedz) = 0;
};

// Where a save dialog starts: the user's documents folder when there is
// one, else the downloads folder, else the home folder.
std::filesystem::path folderZapisu(const std::optional<std::filesystem::path>& dokumenty,
                                   const std::optional<std::filesystem::path>& pobrane,
                                   const std::filesystem::path& dom);

// The dialogs with the run's test answers in place of those they set:
// a confirmation answered yes or no, a save put into the test folder under
// the suggested name, an open given the test file. The rest go to
// `platformy` (which may be null: then they are cancelled).
std::unique_ptr<Dialogi> dialogiZOdpowiedziamiTestowymi(const UstawieniaUruchomienia& ustawienia,
                                                       std::unique_ptr<Dialogi> platformy);

// The dialogs of this build (defined by the backend).
std::unique_ptr<Dialogi> utworzDialogi();

}  // namespace tykacz::host
