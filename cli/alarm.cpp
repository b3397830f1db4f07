/*
 * Turns a state name and one order into a signal plan, printed as a single line of JSON. The
 * option is checked before standard input is read, so a bad state fails without waiting for an
 * order.
 */
#include <iostream>

#include "cli/komendy.h"
#include "sygnal/alarm.h"

using namespace tykacz::sygnal;
using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::cli {

// The signal plan of one order (a JSON object on stdin) in state --stan.
int alarmKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--stan"});
    if (!o.ma("--stan")) throw BladWejscia("brak opcji --stan");
    std::optional<Stan> stan;
    // Only states listed here are accepted; a new one must be added or its name is refused as
    // unknown.
    for (Stan s : {Stan::oczekuje, Stan::mozna, Stan::alarm, Stan::spozniony, Stan::zrobiony})
        if (nazwaStanu(s) == o.jedna("--stan")) stan = s;
    if (!stan) throw BladWejscia("nieznany stan " + o.jedna("--stan"));
    const Json rozkaz = jsonZWejscia();
    if (!rozkaz.is_object()) throw BladWejscia("wejscie musi byc obiektem JSON rozkazu");
    std::cout << planDoJson(planSygnalu(rozkazZJson(rozkaz), *stan)).dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
