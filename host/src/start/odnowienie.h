// When to load the page again after its web process ended: at once after a
// calm stretch, then with a pause that doubles while the process keeps dying
// soon after each load, so that a page that crashes on start cannot spin the
// machine. Platform-neutral: a backend asks on each end and says when it
// loaded the page again.
#pragma once

#include <cstdint>
#include <optional>

namespace tykacz::host {

class OdnowienieStrony {
public:
    // A process that lived this long after a load again ends a streak of crashes.
    static constexpr std::int64_t SPOKOJ_MS = 30'000;
    static constexpr std::int64_t PIERWSZA_PAUZA_MS = 1'000;
    static constexpr std::int64_t NAJDLUZSZA_PAUZA_MS = 60'000;

    // The web process ended at `teraz` (a monotonic instant in ms, never
    // decreasing between calls): the pause in ms before loading the page
    // again, 0 to load it at once, at most NAJDLUZSZA_PAUZA_MS.
    std::int64_t poKoncu(std::int64_t teraz);
    // The page was loaded again at `teraz`, after the pause given last.
    void zaladowano(std::int64_t teraz) { ostatnieLadowanie_ = teraz; }

private:
    std::optional<std::int64_t> ostatnieLadowanie_;
    std::int64_t pauza_ = 0;
};

}  // namespace tykacz::host
