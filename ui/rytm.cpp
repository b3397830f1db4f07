#include "ui/rytm.h"

#include <algorithm>

namespace tykacz::ui {

namespace {

// The whole second an instant falls in, before the epoch too.
Chwila sekunda(Chwila t) { return t >= 0 ? t / MS_SEKUNDA : -((-t + MS_SEKUNDA - 1) / MS_SEKUNDA); }

}  // namespace

Chwila doNastepnegoTiku(Chwila teraz, std::optional<Chwila> zmiana) {
    Chwila kiedy = (sekunda(teraz) + 1) * MS_SEKUNDA + ZAPAS_TIKU;
    if (zmiana && *zmiana > teraz) kiedy = std::min(kiedy, *zmiana);
    return kiedy - teraz;
}

bool czasNaPrace(const std::optional<OstatniaPraca>& ostatnia, Chwila teraz) {
    if (!ostatnia || sekunda(teraz) != sekunda(ostatnia->kiedy)) return true;
    return ostatnia->zmiana && teraz >= *ostatnia->zmiana;
}

}  // namespace tykacz::ui
