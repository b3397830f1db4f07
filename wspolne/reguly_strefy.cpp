#include "wspolne/reguly_strefy.h"

namespace tykacz {

namespace {

// The change's wall time in the year, in ms from the epoch as if UTC.
Chwila scianaZmiany(const ZmianaCzasu& z, std::int64_t rok) {
    const std::int64_t pierwszy = dniOdEpoki(rok, z.miesiac, 1);
    std::int64_t dzien = z.dzien - 1;
    if (z.rok == 0) {
        const std::int64_t dniMiesiaca = dniOdEpoki(rok, z.miesiac + 1, 1) - pierwszy;
        dzien = (z.dzienTygodnia - dzienTygodnia(pierwszy) + 7) % 7 + 7 * (z.dzien - 1);
        while (dzien >= dniMiesiaca) dzien -= 7;  // week 5 is the last, in a month with four such days too
    }
    return (pierwszy + dzien) * MS_DOBA + z.godzina * MS_GODZINA + z.minuta * MS_MINUTA + z.sekunda * MS_SEKUNDA +
           z.milisekunda;
}

}  // namespace

std::int64_t przesuniecieWgRegul(const std::function<RegulyStrefy(std::int64_t rok)>& regulyRoku, Chwila t) {
    std::int64_t rok = dataDnia(podzielWDol(t, MS_DOBA)).rok;
    RegulyStrefy r = regulyRoku(rok);
    const std::int64_t rokLokalny = dataDnia(podzielWDol(t + r.standardowe, MS_DOBA)).rok;
    if (rokLokalny != rok) r = regulyRoku(rok = rokLokalny);
    if (r.naLetni.miesiac == 0 || r.naStandardowy.miesiac == 0) return r.standardowe;
    const Chwila lato = scianaZmiany(r.naLetni, rok) - r.standardowe;
    const Chwila zima = scianaZmiany(r.naStandardowy, rok) - r.letnie;
    const bool letni = lato < zima ? (t >= lato && t < zima) : (t >= lato || t < zima);
    return letni ? r.letnie : r.standardowe;
}

}  // namespace tykacz
