#pragma once
// The clock and timers in the browser.

#include <functional>
#include <map>

#include "ui/srodowisko.h"

namespace tykacz::ui::wasm {

class ZegarWasm : public virtual Zegar {
public:
    Chwila teraz() override;
    UchwytTimera ustawInterwal(int ms, std::function<void()> co) override;
    UchwytTimera ustawOpoznienie(int ms, std::function<void()> co) override;
    UchwytTimera poKlatce(std::function<void()> co) override;
    void anulujTimer(UchwytTimera uchwyt) override;

    // From the glue: the timer under the handle is due.
    void timer(int uchwyt);

private:
    struct Timer {
        std::function<void()> co;
        bool powtarzaj = false;
    };

    // A negative `ms` waits for the next frame's paint.
    UchwytTimera nowyTimer(int ms, std::function<void()> co, bool powtarzaj);

    std::map<int, Timer> timery_;
};

}  // namespace tykacz::ui::wasm
