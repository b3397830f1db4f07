#include "ui/zdarzenia.h"

#include <charconv>

#include "ui/klawiatura.h"
#include "ui/most.h"

namespace tykacz::ui {

namespace {

using Czytanie = std::optional<Polecenie> (*)(const Zdarzenie&, const KontekstZdarzenia&);

// One rule: an event of this kind whose way passes the element with this id
// (any way when empty) and that `czytaj` accepts, when given, is this action.
struct Regula {
    std::string_view rodzaj;
    std::string_view id;
    Akcja akcja;
    Czytanie czytaj = nullptr;
};

std::optional<Polecenie> czyLinkDoSieci(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!k.host) return std::nullopt;
    const auto adres = linkDoSieci(z);
    if (!adres) return std::nullopt;
    Polecenie p;
    p.tekst = *adres;
    p.zablokujDomyslne = true;
    return p;
}

std::optional<Polecenie> czyChip(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* chip = z.najblizszyZAtrybutem("data-typ");
    if (!chip) return std::nullopt;
    const auto* wcisniety = chip->atrybut("aria-pressed");
    Polecenie p;
    if (!(wcisniety && *wcisniety == "true")) p.typ = *chip->atrybut("data-typ");
    return p;
}

std::optional<Polecenie> czyZakladka(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* zakladka = z.najblizszyZAtrybutem("data-zakladka");
    if (!zakladka || !z.najblizszyZKlasa("zakladki")) return std::nullopt;
    Polecenie p;
    p.zakladka = zakladkaZNazwy(*zakladka->atrybut("data-zakladka"));
    return p;
}

// A change of the control with this id, carrying its value.
template <const std::string_view& ID>
std::optional<Polecenie> czyZmiana(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (z.droga.empty() || z.droga.front().id != ID) return std::nullopt;
    Polecenie p;
    p.tekst = z.wartosc;
    return p;
}
constexpr std::string_view MOTYW = "motyw";
constexpr std::string_view ZOOM = "zoom";
constexpr std::string_view ZAZN_TYP = "zazn-typ";

std::optional<Polecenie> zablokowane() {
    Polecenie p;
    p.zablokujDomyslne = true;
    return p;
}

// The space bar silences only while a sound plays; otherwise it scrolls.
std::optional<Polecenie> czySpacjaWyciszy(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!k.gra || akcjaKlawisza(z, z.aktywnyTag) != AkcjaKlawisza::wycisz) return std::nullopt;
    return zablokowane();
}

// Escape leaves the settings, unless it belongs to a field.
std::optional<Polecenie> czyEscapeWUstawieniach(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (k.panel != Panel::ustawienia || akcjaKlawisza(z, z.aktywnyTag) != AkcjaKlawisza::zwin) return std::nullopt;
    return zablokowane();
}

// A key of the plan's moves, on the plan view with orders loaded.
template <AkcjaKlawisza A>
std::optional<Polecenie> czyKlawiszPlanu(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (k.panel != Panel::plan || !k.rozkazy || akcjaKlawisza(z, z.aktywnyTag) != A) return std::nullopt;
    // Whether Ctrl+Enter found a link to click is for the shell to say.
    if constexpr (A == AkcjaKlawisza::otworz) return Polecenie{};
    return zablokowane();
}

// The order of the details or form the event happened in.
std::optional<int> numerRozkazu(const Zdarzenie& z) {
    const auto* el = z.najblizszyZAtrybutem("data-nr");
    if (!el) return std::nullopt;
    const std::string& tekst = *el->atrybut("data-nr");
    int nr = 0;
    const auto [koniec, blad] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), nr);
    if (blad != std::errc() || koniec != tekst.data() + tekst.size() || nr < 1) return std::nullopt;
    return nr;
}

// A click on an order's action button with this `data-akcja`.
template <const std::string_view& AKCJA>
std::optional<Polecenie> czyAkcjaRozkazu(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* przycisk = z.najblizszyZAtrybutem("data-akcja");
    if (!przycisk || *przycisk->atrybut("data-akcja") != AKCJA) return std::nullopt;
    const auto nr = numerRozkazu(z);
    if (!nr) return std::nullopt;
    Polecenie p;
    p.nr = nr;
    return p;
}
constexpr std::string_view EDYTUJ = "edytuj";
constexpr std::string_view ANULUJ = "anuluj";

// "▶ Rozkaz": silences; inside the host it opens in the system browser.
std::optional<Polecenie> czyLinkRozkazu(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!z.najblizszyZKlasa("akcja--rozkaz") || !numerRozkazu(z)) return std::nullopt;
    Polecenie p;
    if (k.host)
        if (const auto adres = linkDoSieci(z)) {
            p.tekst = *adres;
            p.zablokujDomyslne = true;
        }
    return p;
}

// A command on the event's order whose text is the attribute `atrybut` of
// `element`; none when either is missing.
std::optional<Polecenie> polecenieRozkazuZAtrybutu(const Zdarzenie& z, const ElementZdarzenia* element,
                                                  std::string_view atrybut) {
    const auto nr = numerRozkazu(z);
    if (!element || !nr || !element->atrybut(atrybut)) return std::nullopt;
    Polecenie p;
    p.nr = nr;
    p.tekst = *element->atrybut(atrybut);
    return p;
}

// The details' other buttons; the shell leaves unknown ones alone.
std::optional<Polecenie> czyInnaAkcjaRozkazu(const Zdarzenie& z, const KontekstZdarzenia&) {
    return polecenieRozkazuZAtrybutu(z, z.najblizszyZAtrybutem("data-akcja"), "data-akcja");
}

std::optional<Polecenie> czyCzasEdytowalny(const Zdarzenie& z, const KontekstZdarzenia&) {
    return polecenieRozkazuZAtrybutu(z, z.najblizszyZKlasa("czas-edytowalny"), "data-pole");
}

// A row itself: clicks in a details panel or a form are theirs.
std::optional<Polecenie> czyWiersz(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* nosnik = z.najblizszyZAtrybutem("data-nr");
    if (!nosnik || !nosnik->maKlase("wiersz")) return std::nullopt;
    const auto nr = numerRozkazu(z);
    if (!nr) return std::nullopt;
    Polecenie p;
    p.nr = nr;
    p.zShiftem = z.shift;
    return p;
}

// The quick edit's own field while a quick edit is open.
bool wPoluSzybkiejEdycji(const Zdarzenie& z, const KontekstZdarzenia& k) {
    return k.szybkaEdycja && !z.droga.empty() && z.droga.front().maKlase("szczegoly__edycja");
}

template <const std::string_view& KLAWISZ>
std::optional<Polecenie> czyKlawiszSzybkiejEdycji(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!wPoluSzybkiejEdycji(z, k) || z.klawisz != KLAWISZ) return std::nullopt;
    Polecenie p;
    p.tekst = z.wartosc;
    p.zablokujDomyslne = true;
    return p;
}
constexpr std::string_view ENTER = "Enter";
constexpr std::string_view ESCAPE = "Escape";

// Leaving the field commits what was changed and closes what was not.
template <bool ZMIENIONE>
std::optional<Polecenie> czyWyjscieZPola(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!wPoluSzybkiejEdycji(z, k)) return std::nullopt;
    const auto* poczatkowa = z.droga.front().atrybut("data-poczatkowa");
    const bool zmienione = !poczatkowa || *poczatkowa != z.wartosc;
    if (zmienione != ZMIENIONE) return std::nullopt;
    Polecenie p;
    p.tekst = z.wartosc;
    return p;
}

std::optional<Polecenie> czyTrybZaznaczonym(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* przycisk = z.najblizszyZAtrybutem("data-tryb");
    if (!przycisk) return std::nullopt;
    Polecenie p;
    p.tekst = *przycisk->atrybut("data-tryb");
    return p;
}

std::optional<Polecenie> czyWyciszWPasku(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (!z.najblizszyZKlasa("pasek-gorny__wycisz")) return std::nullopt;
    return Polecenie{};
}

std::optional<Polecenie> czyPowrotWPasku(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto nr = numerRozkazu(z);
    if (!nr) return std::nullopt;
    Polecenie p;
    p.nr = nr;
    return p;
}

// The edit form submitted: the page does not leave, the controller reads it.
std::optional<Polecenie> czyFormularz(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (z.droga.empty() || !z.droga.front().maKlase("formularz")) return std::nullopt;
    const auto nr = numerRozkazu(z);
    if (!nr) return std::nullopt;
    Polecenie p;
    p.nr = nr;
    p.kontrolki = z.kontrolki;
    p.zablokujDomyslne = true;
    return p;
}

std::optional<Polecenie> czyRodzaj(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (z.droga.empty() || !z.najblizszyZKlasa("formularz")) return std::nullopt;
    const auto* nazwa = z.droga.front().atrybut("name");
    if (!nazwa || *nazwa != "rodzaj") return std::nullopt;
    Polecenie p;
    p.tekst = z.wartosc;
    return p;
}

std::optional<Polecenie> zWartoscia(const Zdarzenie& z, const KontekstZdarzenia&) {
    Polecenie p;
    p.tekst = z.wartosc;
    return p;
}

std::optional<Polecenie> zZaznaczeniem(const Zdarzenie& z, const KontekstZdarzenia&) {
    Polecenie p;
    p.zaznaczony = z.zaznaczony;
    return p;
}

std::optional<Polecenie> zeSzczegolami(const Zdarzenie& z, const KontekstZdarzenia&) {
    Polecenie p;
    p.tekst = z.szczegoly;
    return p;
}

// In order: the first rule that matches wins.
constexpr Regula REGULY[] = {
    // Links to the web open in the system browser inside the desktop host;
    // in the web view they would open the game inside the alarm clock's
    // window. Outside the host links keep their own behaviour.
    // "▶ Rozkaz" also silences, inside the host and outside it.
    {"click", "lista", Akcja::otworzRozkaz, czyLinkRozkazu},
    {"click", "", Akcja::otworzLink, czyLinkDoSieci},
    {"click", "przycisk-dodaj", Akcja::przelaczWklejanie},
    {"click", "przycisk-zaznacz", Akcja::przelaczZaznaczanie},
    {"click", "przycisk-ustawienia", Akcja::przelaczUstawienia},
    {"click", "wroc-do-planu", Akcja::wrocDoPlanu},
    {"click", "wczytaj", Akcja::wczytaj},
    {"click", "dodaj", Akcja::dolacz},
    {"click", "filtry", Akcja::filtrujTyp, czyChip},
    {"click", "anuluj-wklejanie", Akcja::anulujWklejanie},
    {"click", "", Akcja::wybierzZakladke, czyZakladka},
    {"change", "", Akcja::ustawMotyw, czyZmiana<MOTYW>},
    {"change", "", Akcja::ustawZoom, czyZmiana<ZOOM>},
    {"keydown", "", Akcja::zatwierdzSzybkaEdycje, czyKlawiszSzybkiejEdycji<ENTER>},
    {"keydown", "", Akcja::zamknijSzybkaEdycje, czyKlawiszSzybkiejEdycji<ESCAPE>},
    {"focusout", "", Akcja::zatwierdzSzybkaEdycje, czyWyjscieZPola<true>},
    {"focusout", "", Akcja::zamknijSzybkaEdycje, czyWyjscieZPola<false>},
    {"keydown", "", Akcja::wycisz, czySpacjaWyciszy},
    {"keydown", "", Akcja::wrocDoPlanu, czyEscapeWUstawieniach},
    {"rozpiska:blad", "", Akcja::pokazBlad, zeSzczegolami},
    {"click", "", Akcja::otworzFormularz, czyAkcjaRozkazu<EDYTUJ>},
    {"click", "", Akcja::zamknijFormularz, czyAkcjaRozkazu<ANULUJ>},
    {"submit", "", Akcja::zapiszFormularz, czyFormularz},
    {"change", "", Akcja::zmienRodzaj, czyRodzaj},
    {"click", "lista", Akcja::akcjaRozkazu, czyInnaAkcjaRozkazu},
    {"click", "lista", Akcja::otworzSzybkaEdycje, czyCzasEdytowalny},
    {"click", "lista", Akcja::kliknijWiersz, czyWiersz},
    {"click", "zazn-wszystkie", Akcja::zaznaczWszystkie},
    {"click", "tryb", Akcja::trybZaznaczonym, czyTrybZaznaczonym},
    {"change", "", Akcja::typZaznaczonym, czyZmiana<ZAZN_TYP>},
    {"click", "zazn-priorytet", Akcja::priorytetZaznaczonym},
    {"click", "zazn-zrobione", Akcja::zrobioneZaznaczone},
    {"click", "zazn-po-czasie", Akcja::zrobionePoCzasie},
    {"click", "usun", Akcja::usunZaznaczone},
    {"click", "pasek-gorny", Akcja::wycisz, czyWyciszWPasku},
    {"click", "pasek-gorny", Akcja::wrocDoAktualnego, czyPowrotWPasku},
    {"keydown", "", Akcja::otworzRozwiniety, czyKlawiszPlanu<AkcjaKlawisza::otworz>},
    {"keydown", "", Akcja::nastepny, czyKlawiszPlanu<AkcjaKlawisza::nastepny>},
    {"keydown", "", Akcja::poprzedni, czyKlawiszPlanu<AkcjaKlawisza::poprzedni>},
    {"keydown", "", Akcja::zwin, czyKlawiszPlanu<AkcjaKlawisza::zwin>},
    {"change", "wyprzedzenie", Akcja::zmienWyprzedzenie, zWartoscia},
    {"focusout", "wyprzedzenie", Akcja::pokazWyprzedzenie},
    {"change", "grupowanie", Akcja::zmienGrupowanie, zZaznaczeniem},
    {"input", "nick", Akcja::zmienNick, zWartoscia},
    {"click", "zapisz-plik", Akcja::zapiszPlik},
    {"click", "wczytaj-plik", Akcja::wybierzPlik},
    {"change", "plik", Akcja::wczytajPlik},
    {"change", "push-wlaczony", Akcja::przelaczPush, zZaznaczeniem},
    {"change", "push-kanal", Akcja::zmienKanal, zWartoscia},
    {"change", "push-serwer", Akcja::zmienSerwer, zWartoscia},
    {"click", "push-podlacz", Akcja::przelaczParowanie},
    {"click", "push-kopiuj", Akcja::kopiujKanal},
    {"click", "push-nowy", Akcja::nowyKanal},
    {"click", "push-test", Akcja::testujPush},
    {"click", "restartuj", Akcja::zacznijOdZera},
};

}  // namespace

Polecenie polecenieZdarzenia(const Zdarzenie& z, const KontekstZdarzenia& k) {
    for (const auto& r : REGULY) {
        if (r.rodzaj != z.rodzaj) continue;
        if (!r.id.empty() && !z.najblizszyZId(r.id)) continue;
        Polecenie p;
        if (r.czytaj) {
            auto przeczytane = r.czytaj(z, k);
            if (!przeczytane) continue;
            p = std::move(*przeczytane);
        }
        p.akcja = r.akcja;
        return p;
    }
    return {};
}

std::string_view nazwaAkcji(Akcja a) {
    switch (a) {
        case Akcja::brak: return "brak";
        case Akcja::otworzLink: return "otworzLink";
        case Akcja::przelaczWklejanie: return "przelaczWklejanie";
        case Akcja::przelaczZaznaczanie: return "przelaczZaznaczanie";
        case Akcja::przelaczUstawienia: return "przelaczUstawienia";
        case Akcja::wrocDoPlanu: return "wrocDoPlanu";
        case Akcja::wczytaj: return "wczytaj";
        case Akcja::dolacz: return "dolacz";
        case Akcja::anulujWklejanie: return "anulujWklejanie";
        case Akcja::filtrujTyp: return "filtrujTyp";
        case Akcja::wybierzZakladke: return "wybierzZakladke";
        case Akcja::ustawMotyw: return "ustawMotyw";
        case Akcja::ustawZoom: return "ustawZoom";
        case Akcja::wycisz: return "wycisz";
        case Akcja::pokazBlad: return "pokazBlad";
        case Akcja::otworzFormularz: return "otworzFormularz";
        case Akcja::zamknijFormularz: return "zamknijFormularz";
        case Akcja::zapiszFormularz: return "zapiszFormularz";
        case Akcja::zmienRodzaj: return "zmienRodzaj";
        case Akcja::otworzRozkaz: return "otworzRozkaz";
        case Akcja::akcjaRozkazu: return "akcjaRozkazu";
        case Akcja::otworzSzybkaEdycje: return "otworzSzybkaEdycje";
        case Akcja::kliknijWiersz: return "kliknijWiersz";
        case Akcja::zatwierdzSzybkaEdycje: return "zatwierdzSzybkaEdycje";
        case Akcja::zamknijSzybkaEdycje: return "zamknijSzybkaEdycje";
        case Akcja::zaznaczWszystkie: return "zaznaczWszystkie";
        case Akcja::trybZaznaczonym: return "trybZaznaczonym";
        case Akcja::typZaznaczonym: return "typZaznaczonym";
        case Akcja::priorytetZaznaczonym: return "priorytetZaznaczonym";
        case Akcja::zrobioneZaznaczone: return "zrobioneZaznaczone";
        case Akcja::zrobionePoCzasie: return "zrobionePoCzasie";
        case Akcja::usunZaznaczone: return "usunZaznaczone";
        case Akcja::wrocDoAktualnego: return "wrocDoAktualnego";
        case Akcja::otworzRozwiniety: return "otworzRozwiniety";
        case Akcja::nastepny: return "nastepny";
        case Akcja::poprzedni: return "poprzedni";
        case Akcja::zwin: return "zwin";
        case Akcja::zmienWyprzedzenie: return "zmienWyprzedzenie";
        case Akcja::pokazWyprzedzenie: return "pokazWyprzedzenie";
        case Akcja::zmienGrupowanie: return "zmienGrupowanie";
        case Akcja::zmienNick: return "zmienNick";
        case Akcja::zapiszPlik: return "zapiszPlik";
        case Akcja::wybierzPlik: return "wybierzPlik";
        case Akcja::wczytajPlik: return "wczytajPlik";
        case Akcja::przelaczPush: return "przelaczPush";
        case Akcja::zmienKanal: return "zmienKanal";
        case Akcja::zmienSerwer: return "zmienSerwer";
        case Akcja::przelaczParowanie: return "przelaczParowanie";
        case Akcja::kopiujKanal: return "kopiujKanal";
        case Akcja::nowyKanal: return "nowyKanal";
        case Akcja::testujPush: return "testujPush";
        case Akcja::zacznijOdZera: return "zacznijOdZera";
    }
    return "";
}

}  // namespace tykacz::ui
