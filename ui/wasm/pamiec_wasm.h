#pragma once
// The page's storage in the browser: localStorage.

#include "ui/srodowisko.h"

namespace tykacz::ui::wasm {

class PamiecWasm : public virtual PamiecStrony {
public:
    OdczytMagazynu magazynPobierz(std::string_view klucz) override;
    bool magazynUstaw(std::string_view klucz, std::string_view wartosc) override;
    bool magazynUsun(std::string_view klucz) override;
};

}  // namespace tykacz::ui::wasm
