/*
 * Turns the page's report into held inhibitors, an armed wake timer and a warning push before
 * sleep. Czuwacz keeps the last report and applies it against the clock in zastosuj, both when a
 * report arrives and after a wake. On the way to sleep, sen either lets the system go at once or
 * sends the push first and lets it go when that has ended. The free functions hold the time rules
 * and take the instant as an argument.
 */
#include "dzwonki/czuwanie.h"

#include "siec/push.h"

#include "ui/protokol_mostu.h"

#include <iostream>

namespace tykacz::host {

namespace {

std::optional<Chwila> chwilaLubNic(const nlohmann::json& argumenty, std::string_view nazwa) {
    const auto it = argumenty.find(std::string(nazwa));
    // An absent argument and an explicit null both mean none.
    if (it == argumenty.end() || it->is_null()) return std::nullopt;
    if (!it->is_number()) throw BladPolecenia("argument " + std::string(nazwa) + " nie jest liczba");
    return it->get<Chwila>();
}

}  // namespace

ZgloszenieCzuwania zgloszenieZJson(const nlohmann::json& argumenty) {
    using namespace protokol;
    ZgloszenieCzuwania z;
    const nlohmann::json& nieUsypiaj = Polecenia::wartosc(argumenty, ARG_NIE_USYPIAJ);
    if (!nieUsypiaj.is_boolean()) throw BladPolecenia("argument nieUsypiaj nie jest wartoscia logiczna");
    z.nieUsypiaj = nieUsypiaj.get<bool>();
    z.alarm = chwilaLubNic(argumenty, ARG_ALARM);
    // A missing end becomes 0, which lies before any present-day clock reading, so blokadyCzuwania
    // then asks for no lock.
    z.koniec = chwilaLubNic(argumenty, ARG_KONIEC).value_or(0);
    z.powod = Polecenia::tekst(argumenty, ARG_POWOD);
    const auto it = argumenty.find(std::string(ARG_OSTRZEZENIE));
    if (it != argumenty.end() && !it->is_null()) {
        if (!it->is_object()) throw BladPolecenia("argument ostrzezenie nie jest obiektem");
        z.ostrzezenie = ZgloszenieCzuwania::Ostrzezenie{Polecenia::tekst(*it, ARG_URL), Polecenia::wartosc(*it, ARG_LADUNEK)};
    }
    return z;
}

Blokady blokadyCzuwania(const ZgloszenieCzuwania& z, Chwila teraz) {
    // The comparison is strict: at koniec == teraz both locks are given up. The alarm itself may
    // already have passed, since it is the first send and koniec the last.
    const bool cos = z.alarm.has_value() && z.koniec > teraz;
    return {cos && z.nieUsypiaj, cos && z.ostrzezenie.has_value()};
}

std::optional<Chwila> chwilaBudzenia(const ZgloszenieCzuwania& z, Chwila teraz) {
    // An alarm at 600000 gives a wake at 480000; from teraz = 480000 on there is none.
    if (!z.alarm || *z.alarm - BUDZENIE_PRZED_MS <= teraz) return std::nullopt;
    return *z.alarm - BUDZENIE_PRZED_MS;
}

Chwila czasSnu(std::optional<Chwila> zasniecie, Chwila wybudzenie) {
    if (!zasniecie || wybudzenie < *zasniecie) return 0;
    return wybudzenie - *zasniecie;
}

Czuwacz::Czuwacz(Platforma& platforma, std::shared_ptr<const KlientHttp> klient, Zegar zegar)
    : platforma_(platforma), klient_(std::move(klient)), zegar_(std::move(zegar)) {}

Czuwacz::~Czuwacz() = default;

void Czuwacz::ustawCzuwanie(std::unique_ptr<Czuwanie> czuwanie) { czuwanie_ = std::move(czuwanie); }

void Czuwacz::zglos(ZgloszenieCzuwania z, Polecenia::Odpowiedz odpowiedz) {
    // Stored before it is applied, because zastosuj and later sen read the report from here.
    zgloszenie_ = std::move(z);
    zastosuj(std::move(odpowiedz));
}

void Czuwacz::zastosuj(Polecenia::Odpowiedz odpowiedz) {
    using namespace protokol;
    const Chwila teraz = zegar_();
    const Blokady blokady = blokadyCzuwania(zgloszenie_, teraz);
    if (!czuwanie_) {
        if (odpowiedz) odpowiedz({nlohmann::json{{ARG_TRZYMA, false}, {ARG_BLAD, "brak obslugi usypiania"}}, {}});
        return;
    }
    // Called even when nothing is coming: the none it then passes disarms a timer left from an
    // earlier report.
    czuwanie_->ustawBudzenie(chwilaBudzenia(zgloszenie_, teraz));
    czuwanie_->ustaw(blokady, std::string(KONFIGURACJA.nazwaProduktu), zgloszenie_.powod,
                     [blokady, odpowiedz = std::move(odpowiedz)](std::optional<std::string> blad) {
                         if (blad) std::cerr << "nie udalo sie wstrzymac usypiania: " << *blad << std::endl;
                         if (!odpowiedz) return;
                         odpowiedz({nlohmann::json{{ARG_TRZYMA, !blad && blokady.bezczynnosc},
                                                   {ARG_BLAD, blad ? nlohmann::json(*blad) : nlohmann::json()}},
                                    {}});
                     });
}

void Czuwacz::sen(bool zasypia) {
    const Chwila teraz = zegar_();
    if (!zasypia) {
        const Chwila spal = czasSnu(zasniecie_, teraz);
        // Cleared so that a second wake with no sleep between them reports 0 instead of counting
        // the same sleep again.
        zasniecie_.reset();
        if (Okno* okno = platforma_.okno(KONFIGURACJA.okno.etykieta))
            okno->emituj(protokol::ZDARZENIE_WYBUDZENIE, nlohmann::json{{protokol::ARG_SPAL_MS, spal}});
        // Delays of sleep are taken anew after every wake.
        zastosuj({});
        return;
    }
    zasniecie_ = teraz;
    // uspienie is true just when the report has a warning, which is what makes the dereferences of
    // ostrzezenie below valid.
    if (!blokadyCzuwania(zgloszenie_, teraz).uspienie) {
        if (czuwanie_) czuwanie_->pozwolZasnac();
        return;
    }
    // The delay the system grants is short: the push is sent at once and the
    // system let go as soon as it ended.
    wyslijPush(platforma_, klient_, std::string(KONFIGURACJA.okno.etykieta), zgloszenie_.ostrzezenie->url,
               zgloszenie_.ostrzezenie->ladunek, [zywy = zywy_.slad()](Platforma&) {
                   // The push may end after this object is gone or its backend replaced by none,
                   // so both are checked first.
                   if (Czuwacz* ja = zywy.obiekt(); ja && ja->czuwanie_) ja->czuwanie_->pozwolZasnac();
               });
}

}  // namespace tykacz::host
