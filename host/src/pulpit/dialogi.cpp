/*
 * Answers each dialog from the first source that has an answer: the test setting, then the system
 * dialogs, then a refusal. The first and last call `odpowiedz` before the method returns, while
 * system dialogs answer later, so a caller must cope with both orders.
 */
#include "pulpit/dialogi.h"

#include <utility>

namespace tykacz::host {

std::pair<std::string, std::string> akapityPotwierdzenia(const std::string& tekst) {
    const auto podzial = tekst.find("\n\n");
    if (podzial == std::string::npos) return {tekst, ""};
    // Skips the two line feeds themselves: "A\n\nB\n\nC" gives "A" and "B\n\nC".
    return {tekst.substr(0, podzial), tekst.substr(podzial + 2)};
}

DialogiStrony::DialogiStrony(const UstawieniaUruchomienia& u, std::unique_ptr<Dialogi> systemowe,
                             FolderyUzytkownika foldery)
    : potwierdzenie_(u.potwierdzenieTestowe),
      folderTestowy_(u.folderZapisuTestowy),
      plik_(u.plikDoOtwarciaTestowy),
      systemowe_(std::move(systemowe)),
      foldery_(std::move(foldery)) {}

void DialogiStrony::potwierdz(Okno& okno, std::string tekst, std::function<void(bool)> odpowiedz) {
    if (potwierdzenie_) return odpowiedz(*potwierdzenie_);
    if (!systemowe_) return odpowiedz(false);
    systemowe_->potwierdz(okno, std::move(tekst), std::move(odpowiedz));
}

void DialogiStrony::gdzieZapisac(Okno& okno, std::string nazwa, WybranyPlik odpowiedz) {
    // filename() drops directories from the suggested name, so "a/b.json" becomes b.json directly
    // in the test folder.
    if (folderTestowy_) return odpowiedz(*folderTestowy_ / std::filesystem::path(nazwa).filename());
    if (!systemowe_) return odpowiedz(std::nullopt);
    systemowe_->gdzieZapisac(okno, std::move(nazwa), folderZapisu(foldery_), std::move(odpowiedz));
}

void DialogiStrony::coOtworzyc(Okno& okno, std::vector<std::string> typy, WybranyPlik odpowiedz) {
    if (plik_) return odpowiedz(*plik_);
    if (!systemowe_) return odpowiedz(std::nullopt);
    systemowe_->coOtworzyc(okno, std::move(typy), std::move(odpowiedz));
}

}  // namespace tykacz::host
