// The host's tick: the page's event ZDARZENIE_TIK a few ms after every whole
// second of the wall clock, from the platform's own one-shot timer, so a web
// engine that slows a hidden page's timers delays nothing the page does each
// second. Armed afresh from the clock at each tick, so a drift or a clock
// jump is aligned again at the next one.
#pragma once

#include "platforma.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tykacz::host {

// The ms from `teraz` (the wall clock) to the host's next tick: the page's
// own rule for its loop, whole seconds without changes of state.
std::int64_t doNastepnegoTikuHosta(std::int64_t teraz);

class TikHosta {
public:
    using Zegar = std::function<std::int64_t()>;  // the wall clock in ms

    // Ticks from now on; `tyknij` runs on the main thread at every tick.
    TikHosta(Platforma& platforma, Zegar zegar, std::function<void()> tyknij);
    ~TikHosta();
    TikHosta(const TikHosta&) = delete;
    TikHosta& operator=(const TikHosta&) = delete;

private:
    void nastaw();

    Platforma& platforma_;
    Zegar zegar_;
    std::function<void()> tyknij_;
    std::uint64_t timer_ = 0;
};

// The tick sent to the page of the main window, when it exists.
std::unique_ptr<TikHosta> utworzTikStrony(Platforma& platforma, TikHosta::Zegar zegar);

}  // namespace tykacz::host
