#include "ui/strona.h"

#include "ui/protokol_mostu.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include "wspolne/json_tekst.h"
#include "ui/czuwanie.h"
#include "ui/format.h"
#include "wspolne/json_czytanie.h"
#include "ui/formularz.h"
#include "ui/identyfikatory.h"
#include "ui/pasek.h"
#include "ui/plan.h"
#include "ui/polecenia.h"
#include "ui/rytm.h"
#include "ui/szczegoly.h"
#include "ui/ustawienia.h"
#include "ui/wklejanie.h"
#include "ui/zegar_gry.h"
#include "swiat/konta.h"
#include "swiat/zrodlo.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz::ui {

Strona::Strona(Srodowisko& srodowisko)
    : srodowisko_(srodowisko),
      most_(srodowisko, srodowisko),
      dzwiek_(srodowisko, srodowisko),
      alarmy_(dzwiek_, most_, srodowisko, srodowisko),
      dzwonkiHosta_(most_),
      magazyn_(srodowisko),
      swiaty_([this](const Polecenie& p) { wykonaj(p); }, most_, srodowisko, srodowisko, srodowisko, [this] { return teraz(); },
                  [this] { odswiezSam(); }),
      widok_(srodowisko),
      komunikat_(widok_, srodowisko) {}

void Strona::uruchom() {
    if (!srodowisko_.maElement(ID_LISTA)) return;
    podepnijZdarzenia();
    wznowSesje();
    startPetli();
}

// The one place that reads the clock: the game's when the page follows it.
Chwila Strona::teraz() { return srodowisko_.teraz() + poprawkaZegara(stan_.zegarGry, stan_.wedlugZegaraGry); }

void Strona::zmierzZegarGry(Chwila zegarKomputera) {
    if (!most_.dostepne()) return;
    pomiarZegara_ = zegarKomputera;
    const auto swiaty = swiat::swiatyRozkazow(stan_.rozkazy);
    if (swiaty.empty()) return;
    // A failure keeps the last estimate with its time.
    most_.wywolaj(protokol::POLECENIE_ZEGAR_GRY, Json{{protokol::ARG_ADRES, swiat::bazaSwiata(swiaty.front()) + "/"}},
                  wykonawca([this](const Json& wynik) -> Polecenie {
                      const auto ocena = ocenaZJson(wynik);
                      if (!ocena) return Brak{};
                      return ZmierzonoZegar{ZegarGry{*ocena, srodowisko_.teraz()}};
                  }));
}

// --- events and their effects ---------------------------------------------

void Strona::podepnijZdarzenia() {
    srodowisko_.nasluchujZdarzen(std::vector<std::string>(std::begin(RODZAJE_ZDARZEN), std::end(RODZAJE_ZDARZEN)),
                                 [this](const Zdarzenie& z) { return obsluzZdarzenie(z); });
    if (most_.dostepne()) {
        // The host's own tick keeps the loop at pace where the engine slows a hidden page's timers.
        srodowisko_.nasluchujHosta(protokol::ZDARZENIE_TIK, [this](const Json&) { tik(); });
        srodowisko_.nasluchujHosta(protokol::ZDARZENIE_PUSH_BLAD, [this](const Json& ladunek) {
            pokazBlad(ladunek.is_string() ? ladunek.get<std::string>() : jsonTekst(ladunek));
        });
        srodowisko_.nasluchujHosta(protokol::ZDARZENIE_PRZYCISK_POWIADOMIENIA,
                                   [this](const Json& ladunek) { wykonaj(polecenieZPowiadomienia(ladunek)); });
        srodowisko_.nasluchujHosta(protokol::ZDARZENIE_WYBUDZENIE, [this](const Json& ladunek) {
            const auto spal = skonczonaJson(pole(ladunek, protokol::ARG_SPAL_MS));
            if (spal) wykonaj(Wybudzono{srodowisko_.teraz(), static_cast<Chwila>(*spal)});
        });
    }
}

OdpowiedzNaZdarzenie Strona::obsluzZdarzenie(const Zdarzenie& z) {
    // The user may have changed the control: the next refresh writes it again.
    if (!z.droga.empty() && !z.droga.front().id.empty()) widok_.zapomnijPole(z.droga.front().id);
    const KontekstZdarzenia k{most_.dostepne(), alarmy_.trwa(), stan_.panel, !stan_.rozkazy.empty(),
                              stan_.edycja.has_value(), komunikat_.bladWidoczny()};
    const OdczytZdarzenia odczyt = polecenieZdarzenia(z, k);
    // A link clicked for a key takes the key; no link, no key taken.
    const bool kliknieto = wykonaj(odczyt.polecenie);
    return {odczyt.zablokujDomyslne || kliknieto};
}

bool Strona::wykonaj(const Polecenie& p) {
    if (const auto q = pytanie(stan_, p, Kontekst{teraz()}); q && !srodowisko_.potwierdz(*q)) return false;
    return zastosuj(obsluzPolecenie(stan_, p, Kontekst{teraz()}));
}

bool Strona::zastosuj(const Skutek& s) {
    widok_.zapomnij(s.przerysuj);
    if (s.wyczyscPole) srodowisko_.ustawWartoscPola(*s.wyczyscPole, "");
    if (s.zaznaczPole) srodowisko_.zaznaczTekstPola(*s.zaznaczPole);
    if (s.wycisz) uciszAlarm();
    if (s.blad)
        pokazBlad(*s.blad);
    else if (s.ok)
        pokazOk(*s.ok);
    else if (s.ukryjKomunikat)
        komunikat_.ukryj();
    if (s.motyw) pokazMotyw(stan_, widok_);
    if (s.zoom) pokazZoom(stan_, srodowisko_);
    if (s.push) odswiezPush(stan_, widok_);
    if (s.nick) srodowisko_.ustawWartoscPola(ID_NICK, stan_.nick);
    if (s.rodzajFormularza) pokazRodzaj(srodowisko_, *s.rodzajFormularza);
    if (s.bladFormularza) pokazBladFormularza(srodowisko_, *s.bladFormularza);
    zapisz(s.zapis);
    if (!s.link.empty()) most_.otworzLink(s.link);
    if (s.pobierz) srodowisko_.pobierzPlik(s.pobierz->nazwa, TYP_PLIKU, s.pobierz->tresc);
    if (s.pushTestowy) wyslijTestowy(*s.pushTestowy);
    if (s.probaDzwieku) zagrajProbe();
    if (s.plik) wczytajZPliku(*s.plik);
    wykonajZlecenie(s.zlecenie);
    if (s.rozpiskaSesji) ustawRozpiske(*s.rozpiskaSesji, OpcjeWczytania{false, std::nullopt, {}});
    if (s.odswiez == Odswiezenie::calosc) odswiezWidok();
    if (s.odswiez == Odswiezenie::panel) odswiezPanel();
    if (s.odswiez == Odswiezenie::czuwanie) odswiezPoOdpowiedzi();
    if (s.odswiez == Odswiezenie::sam) odswiezSam();
    if (s.wyprzedzenie) pokazWyprzedzenie(stan_, widok_);
    if (s.skup) srodowisko_.skupNa(*s.skup);
    if (s.skupEdycje) srodowisko_.skupIZaznaczTekst(ID_LISTA, "szczegoly__edycja");
    if (s.przewin) srodowisko_.przewinDo(ID_LISTA, "wiersz", *s.przewin);
    return s.kliknijRozkaz && srodowisko_.kliknij(ID_LISTA, "akcja--rozkaz");
}

void Strona::wykonajZlecenie(Zlecenie z) {
    switch (z) {
        case Zlecenie::brak: return;
        case Zlecenie::wczytajZPola: return wczytajZPola();
        case Zlecenie::dolaczZPola: return dolaczZPola();
        case Zlecenie::wybierzPlik: return srodowisko_.otworzWyborPliku(ID_PLIK);
        case Zlecenie::czytajPlik:
            return srodowisko_.czytajPlik(ID_PLIK, LIMIT_PLIKU, [this](const OdczytPliku& o) {
                if (!o.wybrany) return;
                // Emptied whatever comes, so that the same file can be chosen again.
                srodowisko_.ustawWartoscPola(ID_PLIK, "");
                wykonaj(PrzeczytanoPlik{o.tekst});
            });
        case Zlecenie::kopiujKanal: return kopiujKanal();
        case Zlecenie::odZera: return zacznijOdZera();
        case Zlecenie::autostart: return zglosAutostart(stan_.poZalogowaniu);
        case Zlecenie::sprawdzAutostart:
            return zglosAutostart(stan_.poZalogowaniu ? std::optional<bool>(true) : std::nullopt);
    }
}

// --- the loop and the refresh -----------------------------------------------

void Strona::startPetli() {
    if (petlaDziala_) return;
    petlaDziala_ = true;
    nastawTik();
}

// Armed afresh after every tick and every refresh, so the next change of
// state is known and a drift or a clock jump is aligned again.
void Strona::nastawTik() {
    if (!petlaDziala_) return;
    const Chwila t = teraz();
    const auto zmiana = nastepnaZmianaStanu(stan_.rozkazy, t, opcjeCzasu(stan_));
    if (praca_) praca_->zmiana = zmiana;
    if (petla_) srodowisko_.anulujTimer(*petla_);
    petla_ = srodowisko_.ustawOpoznienie(static_cast<int>(doNastepnegoTiku(t, zmiana)), [this] {
        petla_.reset();
        tik();
    });
}

void Strona::tik() {
    if (const Chwila t = teraz(); czasNaPrace(praca_, t)) {
        praca_ = OstatniaPraca{t, std::nullopt};
        pracaSekundy();
    }
    nastawTik();
}

void Strona::pracaSekundy() {
    if (stan_.rozkazy.empty()) return;
    const Chwila komputer = srodowisko_.teraz();
    if (trzebaZmierzyc(ostatniTik_, pomiarZegara_, komputer, OKRES_PETLI_MS)) zmierzZegarGry(komputer);
    ostatniTik_ = komputer;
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
    if (++tykowOdPelnego_ < PELNE_ODSWIEZENIE_CO && alarmy_.trwa() == graloPrzyOdswiezeniu_ &&
        podpisCzasu(stan_.rozkazy, t, opcjeCzasu(stan_)) == podpisCzasu_) {
        odswiezLiczniki(srodowisko_, t);
        odswiezWTle();
        return;
    }
    odswiezSam();
}

void Strona::odswiezWTle() {
    const Chwila t = teraz();
    odswiezTooltip(t);
    obsluzAlarmy(t);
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

    odswiezWklejanie(stan_, widok_);
    odswiezUkladPlanu(stan_, widok_);
    odswiezUstawienia(stan_, widok_);
    odswiezCzuwanie(stan_, widok_);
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
    if (alarmy_.trwa() != graloPrzyOdswiezeniu_) odswiezPasek(rozwiniety, t);
    odswiezLiczniki(srodowisko_, t);
    // The orders may have changed: so may the next change of state.
    nastawTik();
}

// A refresh nobody asked for (the clock, world data): the row under the
// pointer stays where it was, whatever came or went above it.
void Strona::odswiezSam() {
    const auto nr = srodowisko_.nrPodWskaznikiem(ID_LISTA);
    if (!nr) return odswiezWidok();
    const std::string kotwica = idWiersza(liczbaTekst(*nr));
    const double przed = srodowisko_.goraElementu(kotwica).value_or(0);
    odswiezWidok();
    if (const auto po = srodowisko_.goraElementu(kotwica); po && *po != przed) srodowisko_.przewinOkno(*po - przed);
}

void Strona::odswiezPasek(std::optional<int> rozwiniety, Chwila t) {
    // Hidden while it has nothing to say; written only when it changed.
    const std::string pasek = pasekStrony(stan_, rozwiniety, alarmy_.trwa(), t);
    graloPrzyOdswiezeniu_ = alarmy_.trwa();
    widok_.ustawHtml(ID_PASEK_GORNY, pasek);
    widok_.pokaz(ID_PASEK_GORNY, !pasek.empty());
}

// --- alarms -----------------------------------------------------------------

void Strona::obsluzAlarmy(Chwila t) {
    // What rang is marked by its action, as every change of the state is.
    if (ZadzwonilaStrona z = alarmy_.obsluz(stan_.rozkazy, t, opcjeCzasu(stan_), stan_.indeksy, stan_.nick, stan_.push);
        !z.dzwonki.empty())
        wykonaj(z);
    std::weak_ptr<Strona*> zywy = zywy_;
    dzwonkiHosta_.odswiez(stan_, t, poprawkaZegara(stan_.zegarGry, stan_.wedlugZegaraGry), [zywy](const Polecenie& p) {
        const auto ja = zywy.lock();
        if (!ja) return;
        // The host's rings wrote the tray's tooltip: the page's own is due again.
        (*ja)->ostatniTooltip_.reset();
        (*ja)->wykonaj(p);
    });
    zglosCzuwanie(t);
}

void Strona::zagrajProbe() {
    // A test never cuts an alarm that rings.
    if (dzwiek_.gra()) return;
    srodowisko_.obudzDzwiek();
    dzwiek_.zagraj(OpcjeDzwieku{false, GLOSNOSC_DOMYSLNA});
}

// The host hears of the coming sends only when what it is told changes.
void Strona::zglosCzuwanie(Chwila t) {
    if (!most_.dostepne()) return;
    Czuwanie c = czuwanie(stan_.rozkazy, t, opcjeCzasu(stan_));
    Json zgloszenie = zgloszenieCzuwania(c, stan_.nieUsypiaj, stan_.push);
    if (zgloszenie == ostatnieCzuwanie_) return;
    ostatnieCzuwanie_ = zgloszenie;
    most_.wywolaj(protokol::POLECENIE_CZUWANIE, zgloszenie, wykonawca([c = std::move(c)](const Json& wynik) -> Polecenie {
                      return ZgloszonoCzuwanie{odpowiedzCzuwaniaZJson(wynik), c};
                  }));
}

// The host's answer is drawn at once, outside the loop; a line written may
// move the counters, which are read again here rather than by the next second.
void Strona::odswiezPoOdpowiedzi() {
    odswiezCzuwanie(stan_, widok_);
    odswiezLiczniki(srodowisko_, teraz());
}

void Strona::zglosAutostart(std::optional<bool> wlaczony) {
    if (!most_.dostepne()) return;
    Json argumenty = Json::object();
    if (wlaczony) argumenty[protokol::ARG_WLACZONY] = *wlaczony;
    most_.wywolaj(protokol::POLECENIE_AUTOSTART, argumenty, wykonawca([](const Json& wynik) -> Polecenie {
                      const Json& w = pole(wynik, protokol::ARG_WLACZONY);
                      return ZgloszonoAutostart{tekstJson(pole(wynik, protokol::ARG_BLAD)),
                                                w.is_boolean() ? std::optional<bool>(w.get<bool>()) : std::nullopt};
                  }));
}

std::function<void(const Json&)> Strona::wykonawca(std::function<Polecenie(const Json&)> odczyt) {
    std::weak_ptr<Strona*> zywy = zywy_;
    return [zywy, odczyt = std::move(odczyt)](const Json& wynik) {
        if (const auto ja = zywy.lock()) (*ja)->wykonaj(odczyt(wynik));
    };
}

void Strona::uciszAlarm() {
    alarmy_.ucisz();
    widok_.zapomnij(ID_PASEK_GORNY);
}

}  // namespace tykacz::ui
