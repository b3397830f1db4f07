#pragma once
// Sound in the browser: tones of the page's one audio context.

#include "ui/srodowisko.h"

namespace tykacz::ui::wasm {

class DzwiekWasm : public virtual Audio {
public:
    std::optional<double> zegarDzwieku() override;
    void obudzDzwiek() override;
    int zagrajTon(const Ton& ton) override;
    void zatrzymajTon(int uchwyt) override;
};

}  // namespace tykacz::ui::wasm
