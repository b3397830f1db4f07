/*
 * Chooses the folder a save dialog starts in and, when the run sets test answers, wraps the
 * platform's dialogs in an object that replies from them. Each dialog method tries its own test
 * answer first, then hands the question and its callback to the wrapped dialogs, and with neither
 * it answers "no" or no file.
 */
#include "dialogi.hpp"

#include <utility>

namespace tykacz::host {

std::filesystem::path folderZapisu(const std::optional<std::filesystem::path>& dokumenty,
                                   const std::optional<std::filesystem::path>& pobrane,
                                   const std::filesystem::path& dom) {
    std::error_code blad;
    // Looping over pointers avoids copying the optionals, hence the double dereference. The
    // error_code overload turns a failed check into a skipped folder instead of an exception; dom
    // is returned without any check.
    for (const auto* folder : {&dokumenty, &pobrane})
        if (*folder && !(*folder)->empty() && std::filesystem::is_directory(**folder, blad)) return **folder;
    return dom;
}

namespace {

class DialogiTestowe final : public Dialogi {
public:
    DialogiTestowe(const UstawieniaUruchomienia& u, std::unique_ptr<Dialogi> platformy)
        : potwierdzenie_(u.potwierdzenieTestowe),
          folder_(u.folderZapisuTestowy),
          plik_(u.plikDoOtwarciaTestowy),
          platformy_(std::move(platformy)) {}

    void potwierdz(Okno& okno, std::string tekst, std::function<void(bool)> odpowiedz) override {
        // The optional is tested, not the answer in it: a set false replies "no" without asking
        // the platform.
        if (potwierdzenie_) return odpowiedz(*potwierdzenie_);
        if (!platformy_) return odpowiedz(false);
        platformy_->potwierdz(okno, std::move(tekst), std::move(odpowiedz));
    }
    void gdzieZapisac(Okno& okno, std::string nazwa, std::filesystem::path folder, WybranyPlik odpowiedz) override {
        // filename() drops directories from the suggested name, so "a/b.txt" lands in the test
        // folder as "b.txt".
        if (folder_) return odpowiedz(*folder_ / std::filesystem::path(nazwa).filename());
        if (!platformy_) return odpowiedz(std::nullopt);
        platformy_->gdzieZapisac(okno, std::move(nazwa), std::move(folder), std::move(odpowiedz));
    }
    void coOtworzyc(Okno& okno, std::vector<std::string> typy, WybranyPlik odpowiedz) override {
        if (plik_) return odpowiedz(*plik_);
        if (!platformy_) return odpowiedz(std::nullopt);
        platformy_->coOtworzyc(okno, std::move(typy), std::move(odpowiedz));
    }

private:
    std::optional<bool> potwierdzenie_;
    std::optional<std::filesystem::path> folder_;
    std::optional<std::filesystem::path> plik_;
    std::unique_ptr<Dialogi> platformy_;
};

}  // namespace

std::unique_ptr<Dialogi> dialogiZOdpowiedziamiTestowymi(const UstawieniaUruchomienia& ustawienia,
                                                       std::unique_ptr<Dialogi> platformy) {
    // With no test answer the platform's object goes back unwrapped, so a null platformy comes
    // back as null.
    if (!ustawienia.potwierdzenieTestowe && !ustawienia.folderZapisuTestowy && !ustawienia.plikDoOtwarciaTestowy)
        return platformy;
    return std::make_unique<DialogiTestowe>(ustawienia, std::move(platformy));
}

}  // namespace tykacz::host
