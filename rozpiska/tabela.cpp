/*
 * Turns table text into orders, one for each row that has at least nine cells, a link in the
 * second and send times in the sixth. Other rows are dropped without notice, and the list is
 * returned through posortujPoStarcie.
 */
#include "rozpiska/parse.h"

namespace tykacz::rozpiska {

std::vector<Rozkaz> parsujTabele(std::string_view tekst, const OpcjeParsowania&) {
    std::vector<Rozkaz> rozkazy;
    for (const std::string& wiersz : wierszeTabeli(tekst)) {
        const auto k = komorki(wiersz);
        if (k.size() < 9) continue;
        const auto link = tekstUrl(k[1]);
        const auto wysylka = parujCzasy(k[5]);
        if (!link || !wysylka) continue;

        Rozkaz r;
        r.nr = nrZLiczby(liczbaTekstu(k[0]));
        r.url = link->url;
        r.typ = rozpoznajTyp(link->etykieta);
        r.off = liczba(k[2]);
        r.burzenie = pusteNaNull(k[4]);
        r.oknoOd = naDate(wysylka->data, wysylka->od);
        r.oknoDo = koniecOknaOd(r.oknoOd, wysylka->data, wysylka->do_);
        r.czasStrzalu = r.oknoOd;
        // The arrival is optional: when this cell cannot be read, the order is kept with both
        // arrival fields unset.
        if (const auto wejscie = parujCzasy(k[6])) {
            r.wejscieOd = naDate(wejscie->data, wejscie->od);
            r.wejscieDo = koniecOknaOd(*r.wejscieOd, wejscie->data, wejscie->do_);
        }
        r.zrodlo = koordynaty(k[7]);
        r.cel = koordynaty(k[8]);
        rozkazy.push_back(std::move(r));
    }
    return posortujPoStarcie(std::move(rozkazy));
}

}  // namespace tykacz::rozpiska
