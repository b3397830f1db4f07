#include "ui/strona.h"

#include "ui/protokol_mostu.h"

#include <iterator>
#include <utility>

#include "silnik/dzwonienie.h"
#include "silnik/edycje.h"
#include "silnik/json_tekst.h"
#include "ui/akcje.h"
#include "ui/format.h"
#include "ui/formularz.h"
#include "ui/pasek.h"
#include "ui/plan.h"
#include "ui/sesja.h"
#include "ui/szczegoly.h"
#include "ui/ustawienia.h"
#include "ui/wklejanie.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz::ui {

Strona::Strona(Srodowisko& srodowisko)
    : srodowisko_(srodowisko),
      most_(srodowisko, srodowisko),
      dzwiek_(srodowisko, srodowisko),
      alarmy_(dzwiek_, most_, srodowisko, srodowisko),
      magazyn_(srodowisko),
      swiaty_(stan_, most_, srodowisko, srodowisko, srodowisko, [this] { return teraz(); },
                  [this] { odswiezWidok(); }),
      widok_(srodowisko),
      komunikat_(widok_, srodowisko) {}

void Strona::uruchom() {
    if (!srodowisko_.maElement("lista")) return;
    podepnijZdarzenia();
    wznowSesje();
    startPetli();
}

// The one place that reads the clock.
Chwila Strona::teraz() { return srodowisko_.teraz(); }

// --- events -----------------------------------------------------------------

void Strona::podepnijZdarzenia() {
    srodowisko_.nasluchujZdarzen(std::vector<std::string>(std::begin(RODZAJE_ZDARZEN), std::end(RODZAJE_ZDARZEN)),
                                 [this](const Zdarzenie& z) { return obsluzZdarzenie(z); });
    if (most_.dostepne()) {
        srodowisko_.nasluchujHosta(protokol::ZDARZENIE_PUSH_BLAD, [this](const Json& ladunek) {
            pokazBlad(ladunek.is_string() ? ladunek.get<std::string>() : silnik::jsonTekst(ladunek));
        });
    }
}

OdpowiedzNaZdarzenie Strona::obsluzZdarzenie(const Zdarzenie& z) {
    // The user may have changed the control: the next refresh writes it again.
    if (!z.droga.empty() && !z.droga.front().id.empty()) widok_.zapomnijPole(z.droga.front().id);
    const KontekstZdarzenia k{most_.dostepne(), dzwiek_.gra(), stan_.panel, !stan_.rozkazy.empty(),
                              stan_.edycja.has_value()};
    const Polecenie p = polecenieZdarzenia(z, k);
    // A click rather than opening the address, so that the link's own
    // handling (silencing, the system browser) applies; no link, no key taken.
    if (p.akcja == Akcja::otworzRozwiniety) return {srodowisko_.kliknij("lista", "akcja--rozkaz")};
    wykonaj(p);
    return {p.zablokujDomyslne};
}

// The actions that change only the state end with a refresh; the rest
// carry their own effects.
void Strona::wykonaj(const Polecenie& p) {
    switch (p.akcja) {
        case Akcja::brak: return;
        case Akcja::otworzLink: return most_.otworzLink(p.tekst);
        case Akcja::przelaczWklejanie: {
            const bool otwarte = przelaczWklejanie(stan_);
            odswiezWidok();
            if (otwarte) przygotujPole(srodowisko_);
            return;
        }
        case Akcja::przelaczZaznaczanie: przerysuj(przelaczZaznaczanie(stan_)); break;
        case Akcja::przelaczUstawienia: przelaczUstawienia(stan_); break;
        case Akcja::wrocDoPlanu: wrocDoPlanu(stan_); break;
        case Akcja::wczytaj: return wczytajZPola();
        case Akcja::dolacz: return dolaczZPola();
        case Akcja::anulujWklejanie: zamknijWklejanie(stan_); break;
        case Akcja::filtrujTyp: przerysuj(filtrujWedlugTypu(stan_, p.typ)); break;
        case Akcja::wybierzZakladke: przerysuj(wybierzZakladke(stan_, p.zakladka)); break;
        case Akcja::ustawMotyw: ustawMotyw(stan_, p.tekst, widok_); return zapiszUstawienia();
        case Akcja::ustawZoom:
            ustawZoom(stan_, liczbaZTekstu(p.tekst).value_or(0), srodowisko_);
            return zapiszUstawienia();
        case Akcja::wycisz: uciszAlarm(); break;
        case Akcja::pokazBlad: return pokazBlad(p.tekst);
        // Only the panel changes: the list stays as it is on screen.
        case Akcja::otworzFormularz: przerysuj(otworzFormularz(stan_, *p.nr)); return odswiezPanel();
        case Akcja::zamknijFormularz: przerysuj(zamknijFormularz(stan_)); return odswiezPanel();
        case Akcja::zapiszFormularz: {
            const ZapisFormularza zapis = zapiszFormularz(stan_, *p.nr, p.kontrolki);
            // What the user typed stays in the form for another try.
            if (zapis.blad) return pokazBlad(*zapis.blad);
            ukryjKomunikat();
            przerysuj(zapis.przerysuj);
            zapiszPostep();
            break;
        }
        case Akcja::zmienRodzaj: return pokazRodzaj(srodowisko_, p.tekst);
        case Akcja::otworzRozkaz:
        case Akcja::akcjaRozkazu:
        case Akcja::otworzSzybkaEdycje:
        case Akcja::kliknijWiersz:
        case Akcja::zatwierdzSzybkaEdycje:
        case Akcja::zamknijSzybkaEdycje:
        case Akcja::zaznaczWszystkie:
        case Akcja::trybZaznaczonym:
        case Akcja::typZaznaczonym:
        case Akcja::priorytetZaznaczonym:
        case Akcja::zrobioneZaznaczone:
        case Akcja::zrobionePoCzasie:
        case Akcja::usunZaznaczone:
        case Akcja::wrocDoAktualnego:
        case Akcja::nastepny:
        case Akcja::poprzedni:
        case Akcja::zwin: {
            if (const auto pytanie = pytanieAkcji(stan_, p); pytanie && !srodowisko_.potwierdz(*pytanie)) return;
            return zastosuj(akcjaPlanu(stan_, p, teraz()));
        }
        case Akcja::otworzRozwiniety: return;  // answered in obsluzZdarzenie
        case Akcja::zmienWyprzedzenie: return zastosuj(zmienWyprzedzenie(stan_, p.tekst));
        case Akcja::pokazWyprzedzenie: return pokazWyprzedzenie(stan_, widok_);
        case Akcja::zmienGrupowanie: return zastosuj(zmienGrupowanie(stan_, p.zaznaczony));
        case Akcja::zmienNick: return zastosuj(zmienNick(stan_, p.tekst));
        case Akcja::przelaczPush: return zastosuj(przelaczPush(stan_, p.zaznaczony));
        case Akcja::zmienKanal: return zastosuj(zmienKanal(stan_, p.tekst));
        case Akcja::przelaczParowanie: return zastosuj(przelaczParowanie(stan_));
        case Akcja::nowyKanal: return zastosuj(losujKanal(stan_));
        case Akcja::zapiszPlik: return zapiszDoPliku();
        case Akcja::wybierzPlik: return srodowisko_.otworzWyborPliku("plik");
        case Akcja::wczytajPlik:
            return srodowisko_.czytajPlik("plik", LIMIT_PLIKU, [this](const OdczytPliku& o) { wczytajZPliku(o); });
        case Akcja::kopiujKanal: return kopiujKanal();
        case Akcja::testujPush: return testujPush();
        case Akcja::zacznijOdZera: return zacznijOdZera();
    }
    odswiezWidok();
}

void Strona::zastosuj(const Skutki& s) {
    przerysuj(s.przerysuj);
    if (s.wyczyscPole) srodowisko_.ustawWartoscPola(*s.wyczyscPole, "");
    if (s.wycisz) uciszAlarm();
    if (s.blad)
        pokazBlad(*s.blad);
    else if (s.ok)
        pokazOk(*s.ok);
    else if (s.ukryjKomunikat)
        ukryjKomunikat();
    if (s.zapisz) zapisz();
    if (!s.link.empty()) most_.otworzLink(s.link);
    if (s.odswiez == Odswiezenie::calosc) odswiezWidok();
    if (s.odswiez == Odswiezenie::panel) odswiezPanel();
    if (s.skupEdycje) srodowisko_.skupIZaznaczTekst("lista", "szczegoly__edycja");
    if (s.przewin) srodowisko_.przewinDo("lista", "wiersz", *s.przewin);
}

// --- session and storage ----------------------------------------------------

void Strona::wznowSesje() {
    const Sesja sesja = sesjaZJson(store::wczytajSesje(magazyn_).value_or(Json::object()));

    // Settings first: they work without a schedule.
    stan_.push = sesja.push;
    odswiezPush(stan_, widok_);
    ustawMotyw(stan_, motywZSesji(sesja), widok_);
    if (sesja.zoom) ustawZoom(stan_, *sesja.zoom, srodowisko_);
    stan_.grupowanie = sesja.grupowanie;
    stan_.nick = sesja.nick;
    srodowisko_.ustawWartoscPola("nick", stan_.nick);
    if (sesja.wyprzedzenieMs) stan_.wyprzedzenieMs = *sesja.wyprzedzenieMs;

    // The schedule with its saved progress; a text that no longer parses
    // leaves the plan empty without a word.
    if (!sesja.tekst.empty()) ustawRozpiske(sesja.tekst, OpcjeWczytania{false, std::nullopt});

    odswiezWidok();
}

std::optional<std::string> Strona::MagazynStrony::pobierz(std::string_view klucz) {
    const OdczytMagazynu odczyt = p_.magazynPobierz(klucz);
    if (!odczyt.udany) return std::nullopt;
    return odczyt.wartosc;
}
bool Strona::MagazynStrony::ustaw(std::string_view klucz, std::string_view wartosc) {
    // Reading is cheap and writing is not: a value already stored (a restored
    // session) is not written again.
    const OdczytMagazynu obecna = p_.magazynPobierz(klucz);
    if (obecna.udany && obecna.wartosc == wartosc) return true;
    return p_.magazynUstaw(klucz, wartosc);
}
bool Strona::MagazynStrony::usun(std::string_view klucz) { return p_.magazynUsun(klucz); }

void Strona::zapisz() {
    zapiszPostep();
    zapiszUstawienia();
}

void Strona::zapiszPostep() {
    if (!stan_.klucz) return;
    // Every write holds the whole progress, so the first that succeeds again stores everything.
    odnotujZapis(RodzajZapisu::postep, store::zapiszStan(magazyn_, *stan_.klucz, stan_.rozkazy));
}

void Strona::zapiszUstawienia() {
    bool udany = store::zapiszSesje(magazyn_, sesjaDoJson(stan_));
    // A merged session keeps its parts beside it; a single schedule needs none.
    if (const auto czesci = zapisCzesci(stan_))
        udany = magazyn_.ustaw(KLUCZ_CZESCI, *czesci) && udany;
    else
        magazyn_.usun(KLUCZ_CZESCI);
    odnotujZapis(RodzajZapisu::sesja, udany);
}

void Strona::odnotujZapis(RodzajZapisu co, bool udany) {
    const std::uint8_t przed = odmowioneZapisy_;
    const auto bit = static_cast<std::uint8_t>(co);
    odmowioneZapisy_ = udany ? (przed & ~bit) : (przed | bit);
    // A silent failure would let a restart lose marks the player believes are kept.
    if (przed == 0 && odmowioneZapisy_ != 0) pokazBlad(BLAD_ZAPISU);
    if (przed != 0 && odmowioneZapisy_ == 0) pokazOk(ZAPIS_WZNOWIONY);
}

Json Strona::bezpiecznyStan(std::string_view klucz) { return store::wczytajStan(magazyn_, klucz); }

void Strona::dociagnijDaneSwiata(const std::vector<Rozkaz>& rozkazy) { swiaty_.dociagnij(rozkazy); }

// --- loading ----------------------------------------------------------------

WynikWczytania Strona::ustawRozpiske(const std::string& tekst, const OpcjeWczytania& opcje) {
    const Chwila t = teraz();
    std::vector<std::string> czesci;
    if (!opcje.swiezy && !opcje.stanZPliku) czesci = czesciSesji(magazyn_.pobierz(KLUCZ_CZESCI), tekst);
    auto l = zaladuj(tekst, czesci, t);
    if (!l) return {std::nullopt, 0, 0, std::string(BLAD_ROZPISKI)};
    const int ile = static_cast<int>(l->rozkazy.size());

    if (opcje.swiezy && !opcje.stanZPliku) store::skasujStan(magazyn_, l->klucz);
    Json zapisany = Json::object();
    if (opcje.stanZPliku)
        zapisany = *opcje.stanZPliku;
    else if (!opcje.swiezy)
        zapisany = bezpiecznyStan(l->klucz);

    auto rozkazy = przygotujPoWczytaniu(store::nalozStan(std::move(l->rozkazy), zapisany), t, opcjeCzasu(stan_));
    stan_.rozkazy = przenumeruj(std::move(rozkazy));
    stan_.tekst = tekst;
    stan_.klucz = l->klucz;
    stan_.czesci = std::move(l->czesci);

    przerysuj(wyczyscWybor(stan_));
    zapisz();
    dociagnijDaneSwiata(stan_.rozkazy);
    return {l->format, ile, 0, std::nullopt};
}

WynikWczytania Strona::dolaczRozpiske(const std::string& tekst) {
    auto wynik = dolacz({stan_.rozkazy, stan_.tekst, stan_.klucz, stan_.czesci}, tekst, teraz(), opcjeCzasu(stan_));
    if (!wynik.dolaczenie) return {std::nullopt, 0, 0, wynik.blad};
    auto& d = *wynik.dolaczenie;
    stan_.rozkazy = std::move(d.rozkazy);
    stan_.tekst = std::move(d.tekst);
    stan_.czesci = std::move(d.czesci);
    stan_.klucz = std::move(d.klucz);

    przerysuj(wyczyscWybor(stan_));
    zapisz();
    dociagnijDaneSwiata(stan_.rozkazy);
    return {d.format, d.ile, d.pominieto, std::nullopt};
}

void Strona::wczytajZPola() {
    if (!stan_.rozkazy.empty() && !srodowisko_.potwierdz(PYTANIE_ZASTAP)) return;
    const auto wynik = ustawRozpiske(srodowisko_.wartoscPola("wejscie"), OpcjeWczytania{true, std::nullopt});
    if (wynik.blad) return pokazBlad(*wynik.blad);
    zamknijWklejanie(stan_);
    ukryjKomunikat();
    // A user's gesture: the moment to ask for notifications, once, and to
    // wake the sound, which the web view keeps suspended until then.
    if (srodowisko_.uprawnieniePowiadomien() == "default") srodowisko_.poprosOPowiadomienia();
    srodowisko_.obudzDzwiek();
    odswiezWidok();
}

void Strona::dolaczZPola() {
    const auto wynik = dolaczRozpiske(srodowisko_.wartoscPola("wejscie"));
    if (wynik.blad) return pokazBlad(*wynik.blad);
    zamknijWklejanie(stan_);
    pokazOk(potwierdzenieDolaczenia(wynik.ile, wynik.pominieto));
    odswiezWidok();
}

// --- the loop and the refresh -----------------------------------------------

void Strona::startPetli() {
    if (petla_) return;
    petla_ = srodowisko_.ustawInterwal(OKRES_PETLI_MS, [this] {
        if (stan_.rozkazy.empty()) return;
        // A hidden window gets its screen back on the first tick after it
        // is shown again.
        if (!srodowisko_.widoczny()) {
            odswiezWTle();
            return;
        }
        // Until an order changes its state or gains its counter, or the day
        // changes, the list's markup stays as it is and a second only moves
        // the counters; a full redraw once a minute catches anything else.
        const Chwila t = teraz();
        // A sound that ended by itself takes its silence button with it.
        if (++tykowOdPelnego_ < PELNE_ODSWIEZENIE_CO && dzwiek_.gra() == graloPrzyOdswiezeniu_ &&
            podpisCzasu(stan_.rozkazy, t, opcjeCzasu(stan_)) == podpisCzasu_) {
            odswiezLiczniki(srodowisko_, t);
            odswiezWTle();
            return;
        }
        odswiezWidok();
    });
}

void Strona::odswiezWTle() {
    const Chwila t = teraz();
    odswiezTooltip(t);
    obsluzAlarmy(t);
}

void Strona::odswiezUklad() {
    odswiezWklejanie(stan_, widok_);
    odswiezUkladPlanu(stan_, widok_);
    odswiezUstawienia(stan_, widok_);
}

void Strona::odswiezTooltip(Chwila t) {
    const std::string tekst = opisTray(nastepnyTermin(stan_.rozkazy, t), t);
    if (ostatniTooltip_ == tekst) return;
    ostatniTooltip_ = tekst;
    most_.ustawTooltip(tekst);
}

void Strona::pokazPanel(const std::vector<Rozkaz>& lista, std::optional<int> rozwiniety, Chwila t) {
    std::string html;
    if (rozwiniety)
        for (const auto& r : lista)
            if (r.nr == *rozwiniety) html = htmlSzczegolowDla(stan_, r, t, lista);
    widok_.rozwin(rozwiniety ? std::optional<std::string>(liczbaTekst(*rozwiniety)) : std::nullopt, html);
}

void Strona::odswiezPanel() {
    if (listaZalegla_) return odswiezWidok();
    if (wEdycji(stan_, widok_)) return;
    const Chwila t = teraz();
    const PokazanaLista pokazana = pokazanaLista(stan_);
    const auto rozwiniety = ktoryRozwiniety(stan_, pokazana.lista(), t);
    pokazPanel(pokazana.lista(), rozwiniety, t);
    // The return button hides while its order is the unfolded one.
    odswiezPasek(rozwiniety, t);
    odswiezLiczniki(srodowisko_, t);
}

void Strona::odswiezWidok() {
    const Chwila t = teraz();
    podpisCzasu_ = podpisCzasu(stan_.rozkazy, t, opcjeCzasu(stan_));
    tykowOdPelnego_ = 0;

    odswiezUklad();
    odswiezTooltip(t);
    pokazWyprzedzenie(stan_, widok_);
    const PokazanaLista pokazana = pokazanaLista(stan_);
    pokazPodpowiedzNicka(stan_, widok_);
    pokazZakladki(stan_, pokazana, widok_);
    pokazPasekZaznaczania(stan_, pokazana.lista(), widok_);
    const auto rozwiniety = ktoryRozwiniety(stan_, pokazana.lista(), t);
    odswiezPasek(rozwiniety, t);

    listaZalegla_ = wEdycji(stan_, widok_);
    if (!listaZalegla_) {
        pokazListe(stan_, pokazana.lista(), t, widok_);
        pokazPanel(pokazana.lista(), rozwiniety, t);
    }
    obsluzAlarmy(t);
    // A one-shot series is over before the next second: its silence button
    // shows now.
    if (dzwiek_.gra() != graloPrzyOdswiezeniu_) odswiezPasek(rozwiniety, t);
    odswiezLiczniki(srodowisko_, t);
}

void Strona::odswiezPasek(std::optional<int> rozwiniety, Chwila t) {
    // Hidden while it has nothing to say; written only when it changed.
    const std::string pasek = pasekStrony(stan_, rozwiniety, dzwiek_.gra(), t);
    graloPrzyOdswiezeniu_ = dzwiek_.gra();
    widok_.ustawHtml("pasek-gorny", pasek);
    widok_.pokaz("pasek-gorny", !pasek.empty());
}

// --- alarms -----------------------------------------------------------------

void Strona::obsluzAlarmy(Chwila t) {
    stan_.rozkazy = alarmy_.obsluz(std::move(stan_.rozkazy), t, opcjeCzasu(stan_), stan_.indeksy, stan_.nick, stan_.push);
}

void Strona::uciszAlarm() {
    alarmy_.ucisz();
    widok_.zapomnij("pasek-gorny");
}

}  // namespace tykacz::ui
