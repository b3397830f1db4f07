// The page's dialogs as the desktop's own: its confirmations as modal
// questions of the window, and the file it offers for download saved, and
// the file its file input asks for opened, through the platform's file
// dialogs. Test switches may answer them instead (uruchomienie.h).
#pragma once

#include "platforma.h"
#include "start/profil.h"
#include "start/uruchomienie.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// A confirmation's text as a dialog shows it: the first paragraph as the
// question, the rest (after the first blank line) below it, maybe empty.
std::pair<std::string, std::string> akapityPotwierdzenia(const std::string& tekst);

// The page's dialogs as a backend's web view hands them over: a test run's
// answers first (uruchomienie.h), then the backend's dialogs, the save
// dialog starting in folderZapisu() of the user's folders. Without the
// backend's, what the test answers do not cover is cancelled.
class DialogiStrony {
public:
    DialogiStrony(const UstawieniaUruchomienia& ustawienia, std::unique_ptr<Dialogi> systemowe,
                  FolderyUzytkownika foldery);

    void potwierdz(Okno& okno, std::string tekst, std::function<void(bool)> odpowiedz);
    void gdzieZapisac(Okno& okno, std::string nazwa, WybranyPlik odpowiedz);
    void coOtworzyc(Okno& okno, std::vector<std::string> typy, WybranyPlik odpowiedz);

private:
    std::optional<bool> potwierdzenie_;
    std::optional<std::filesystem::path> folderTestowy_;
    std::optional<std::filesystem::path> plik_;
    std::unique_ptr<Dialogi> systemowe_;
    FolderyUzytkownika foldery_;
};

}  // namespace tykacz::host
