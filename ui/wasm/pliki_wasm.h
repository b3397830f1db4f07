#pragma once
// What the browser offers the user beside the document: downloads and the
// file picker, the clipboard and web notifications.

#include <map>

#include "ui/srodowisko.h"

namespace tykacz::ui::wasm {

class PlikiWasm : public virtual Pliki, public virtual Schowek, public virtual PowiadomieniaWeb {
public:
    void pobierzPlik(std::string_view nazwa, std::string_view typ, std::string_view tresc) override;
    void otworzWyborPliku(std::string_view id) override;
    void czytajPlik(std::string_view id, std::size_t limit, std::function<void(OdczytPliku)> po) override;
    void kopiuj(std::string_view tekst, std::function<void(bool)> po) override;
    std::string uprawnieniePowiadomien() override;
    void poprosOPowiadomienia() override;
    void pokazPowiadomienie(std::string_view tytul, std::string_view tresc, bool wymagaInterakcji) override;

    // From the glue.
    void poOdczycie(int uchwyt, bool wybrany, bool udane, const char* tekst, int dlugosc);
    void poSkopiowaniu(int uchwyt, bool udane);

private:
    std::map<int, std::function<void(OdczytPliku)>> poOdczycie_;
    std::map<int, std::function<void(bool)>> poSkopiowaniu_;
};

}  // namespace tykacz::ui::wasm
