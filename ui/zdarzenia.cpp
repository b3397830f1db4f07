#include "ui/zdarzenia.h"

#include <charconv>

#include "ui/format.h"
#include "ui/klawiatura.h"
#include "ui/most.h"
#include "ui/identyfikatory.h"

namespace tykacz::ui {

namespace {

using Odczyt = std::optional<OdczytZdarzenia>;
using Czytanie = Odczyt (*)(const Zdarzenie&, const KontekstZdarzenia&);

// One rule: an event of this kind whose way passes the element with this id
// (any way when empty) and that `czytaj` accepts is the action it reads.
struct Regula {
    std::string_view rodzaj;
    std::string_view id;
    Czytanie czytaj;
};

// The action alone, whatever the event carries.
template <typename A>
Odczyt samo(const Zdarzenie&, const KontekstZdarzenia&) {
    return OdczytZdarzenia{A{}};
}

Odczyt zablokowane(Polecenie p) { return OdczytZdarzenia{std::move(p), true}; }

Odczyt czyLinkDoSieci(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!k.host) return std::nullopt;
    const auto adres = linkDoSieci(z);
    if (!adres) return std::nullopt;
    return zablokowane(OtworzLink{*adres});
}

Odczyt czyChip(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* chip = z.najblizszyZAtrybutem("data-typ");
    if (!chip) return std::nullopt;
    const auto* wcisniety = chip->atrybut("aria-pressed");
    FiltrujTyp f;
    if (!(wcisniety && *wcisniety == "true")) f.typ = *chip->atrybut("data-typ");
    return OdczytZdarzenia{f};
}

Odczyt czyZakladka(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* zakladka = z.najblizszyZAtrybutem("data-zakladka");
    if (!zakladka || !z.najblizszyZKlasa("zakladki")) return std::nullopt;
    return OdczytZdarzenia{WybierzZakladke{zakladkaZNazwy(*zakladka->atrybut("data-zakladka"))}};
}

// A change of the control with this id: the action with its value.
template <const std::string_view& ID, typename A>
Odczyt czyZmiana(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (z.droga.empty() || z.droga.front().id != ID) return std::nullopt;
    return OdczytZdarzenia{A{z.wartosc}};
}

// The space bar silences only while a sound plays; otherwise it scrolls.
Odczyt czySpacjaWyciszy(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!k.gra || akcjaKlawisza(z, z.aktywnyTag) != AkcjaKlawisza::wycisz) return std::nullopt;
    return zablokowane(Wycisz{});
}

// Escape closes an error first, unless it belongs to a field.
Odczyt czyEscapeZamykaBlad(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!k.blad || akcjaKlawisza(z, z.aktywnyTag) != AkcjaKlawisza::zwin) return std::nullopt;
    return zablokowane(ZamknijKomunikat{});
}

// Escape leaves the settings, unless it belongs to a field.
Odczyt czyEscapeWUstawieniach(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (k.panel != Panel::ustawienia || akcjaKlawisza(z, z.aktywnyTag) != AkcjaKlawisza::zwin) return std::nullopt;
    return zablokowane(WrocDoPlanu{});
}

// A key of the plan's moves, on the plan view with orders loaded.
template <AkcjaKlawisza K, typename A>
Odczyt czyKlawiszPlanu(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (k.panel != Panel::plan || !k.rozkazy || akcjaKlawisza(z, z.aktywnyTag) != K) return std::nullopt;
    // Whether Ctrl+Enter found a link to click is for the shell to say.
    if constexpr (K == AkcjaKlawisza::otworz) return OdczytZdarzenia{A{}};
    return zablokowane(A{});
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

// A button of an order's details or form, by its `data-akcja`; a name the
// markup does not give is no action.
Odczyt czyPrzyciskPanelu(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* przycisk = z.najblizszyZAtrybutem("data-akcja");
    if (!przycisk) return std::nullopt;
    const auto ktory = przyciskZNazwy(*przycisk->atrybut("data-akcja"));
    const auto nr = numerRozkazu(z);
    if (!ktory || !nr) return std::nullopt;
    switch (*ktory) {
        case PrzyciskPanelu::zrobione: return OdczytZdarzenia{Zrobione{*nr}};
        case PrzyciskPanelu::cofnij: return OdczytZdarzenia{Cofnij{*nr}};
        case PrzyciskPanelu::priorytet: return OdczytZdarzenia{Priorytet{*nr}};
        case PrzyciskPanelu::edytuj: return OdczytZdarzenia{OtworzFormularz{*nr}};
        case PrzyciskPanelu::usun: return OdczytZdarzenia{UsunRozkaz{*nr}};
        case PrzyciskPanelu::anuluj: return OdczytZdarzenia{ZamknijFormularz{*nr}};
    }
    return std::nullopt;
}

// "▶ Rozkaz": silences; inside the host it opens in the system browser.
Odczyt czyLinkRozkazu(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!z.najblizszyZKlasa("akcja--rozkaz") || !numerRozkazu(z)) return std::nullopt;
    if (k.host)
        if (const auto adres = linkDoSieci(z)) return zablokowane(OtworzRozkaz{*adres});
    return OdczytZdarzenia{OtworzRozkaz{}};
}

Odczyt czyCzasEdytowalny(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* czas = z.najblizszyZKlasa("czas-edytowalny");
    const auto nr = numerRozkazu(z);
    if (!czas || !nr || !czas->atrybut("data-pole")) return std::nullopt;
    return OdczytZdarzenia{OtworzSzybkaEdycje{*nr, *czas->atrybut("data-pole")}};
}

// A row itself: clicks in a details panel or a form are theirs.
Odczyt czyWiersz(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* nosnik = z.najblizszyZAtrybutem("data-nr");
    if (!nosnik || !nosnik->maKlase("wiersz")) return std::nullopt;
    const auto nr = numerRozkazu(z);
    if (!nr) return std::nullopt;
    return OdczytZdarzenia{KliknijWiersz{*nr, z.shift}};
}

// The quick edit's own field while a quick edit is open.
bool wPoluSzybkiejEdycji(const Zdarzenie& z, const KontekstZdarzenia& k) {
    return k.szybkaEdycja && !z.droga.empty() && z.droga.front().maKlase("szczegoly__edycja");
}

Odczyt czyEnterWSzybkiejEdycji(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!wPoluSzybkiejEdycji(z, k) || z.klawisz != "Enter") return std::nullopt;
    return zablokowane(ZatwierdzSzybkaEdycje{z.wartosc});
}

Odczyt czyEscapeWSzybkiejEdycji(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!wPoluSzybkiejEdycji(z, k) || z.klawisz != "Escape") return std::nullopt;
    return zablokowane(ZamknijSzybkaEdycje{});
}

// Leaving the field commits what was changed and closes what was not.
Odczyt czyWyjscieZPola(const Zdarzenie& z, const KontekstZdarzenia& k) {
    if (!wPoluSzybkiejEdycji(z, k)) return std::nullopt;
    const auto* poczatkowa = z.droga.front().atrybut("data-poczatkowa");
    if (!poczatkowa || *poczatkowa != z.wartosc) return OdczytZdarzenia{ZatwierdzSzybkaEdycje{z.wartosc}};
    return OdczytZdarzenia{ZamknijSzybkaEdycje{}};
}

Odczyt czyTrybZaznaczonym(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto* przycisk = z.najblizszyZAtrybutem("data-tryb");
    if (!przycisk) return std::nullopt;
    return OdczytZdarzenia{TrybZaznaczonym{*przycisk->atrybut("data-tryb")}};
}

Odczyt czyWyciszWPasku(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (!z.najblizszyZKlasa("pasek-gorny__wycisz")) return std::nullopt;
    return OdczytZdarzenia{Wycisz{}};
}

// The warning's one action turns the setting on.
Odczyt czyZegarGryWPasku(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (!z.najblizszyZKlasa("pasek-gorny__wedlug-gry")) return std::nullopt;
    return OdczytZdarzenia{ZmienZegarGry{true}};
}

Odczyt czyPowrotWPasku(const Zdarzenie& z, const KontekstZdarzenia&) {
    const auto nr = numerRozkazu(z);
    if (!nr) return std::nullopt;
    return OdczytZdarzenia{WrocDoAktualnego{*nr}};
}

// The edit form submitted: the page does not leave, the controller reads it.
Odczyt czyFormularz(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (z.droga.empty() || !z.droga.front().maKlase("formularz")) return std::nullopt;
    const auto nr = numerRozkazu(z);
    if (!nr) return std::nullopt;
    return zablokowane(ZapiszFormularz{*nr, z.kontrolki});
}

Odczyt czyRodzaj(const Zdarzenie& z, const KontekstZdarzenia&) {
    if (z.droga.empty() || !z.najblizszyZKlasa("formularz")) return std::nullopt;
    const auto* nazwa = z.droga.front().atrybut("name");
    if (!nazwa || *nazwa != "rodzaj") return std::nullopt;
    return OdczytZdarzenia{ZmienRodzaj{z.wartosc}};
}

template <typename A>
Odczyt zWartoscia(const Zdarzenie& z, const KontekstZdarzenia&) {
    return OdczytZdarzenia{A{z.wartosc}};
}

template <typename A>
Odczyt zZaznaczeniem(const Zdarzenie& z, const KontekstZdarzenia&) {
    return OdczytZdarzenia{A{z.zaznaczony}};
}

Odczyt zeSzczegolami(const Zdarzenie& z, const KontekstZdarzenia&) { return OdczytZdarzenia{PokazBlad{z.szczegoly}}; }

// In order: the first rule that matches wins.
constexpr Regula REGULY[] = {
    // Links to the web open in the system browser inside the desktop host;
    // in the web view they would open the game inside the alarm clock's
    // window. Outside the host links keep their own behaviour.
    // "▶ Rozkaz" also silences, inside the host and outside it.
    {"click", ID_LISTA, czyLinkRozkazu},
    {"click", "", czyLinkDoSieci},
    {"click", ID_PRZYCISK_DODAJ, samo<PrzelaczWklejanie>},
    {"click", ID_PRZYCISK_ZAZNACZ, samo<PrzelaczZaznaczanie>},
    {"click", ID_PRZYCISK_USTAWIENIA, samo<PrzelaczUstawienia>},
    {"click", "wroc-do-planu", samo<WrocDoPlanu>},
    {"click", ID_WCZYTAJ, samo<Wczytaj>},
    {"click", ID_DODAJ, samo<Dolacz>},
    {"click", ID_FILTRY, czyChip},
    {"click", ID_ANULUJ_WKLEJANIE, samo<AnulujWklejanie>},
    {"click", "", czyZakladka},
    {"change", "", czyZmiana<ID_MOTYW, UstawMotyw>},
    {"change", "", czyZmiana<ID_ZOOM, UstawZoom>},
    {"keydown", "", czyEnterWSzybkiejEdycji},
    {"keydown", "", czyEscapeWSzybkiejEdycji},
    {"focusout", "", czyWyjscieZPola},
    {"keydown", "", czySpacjaWyciszy},
    {"keydown", "", czyEscapeZamykaBlad},
    {"keydown", "", czyEscapeWUstawieniach},
    {"rozpiska:blad", "", zeSzczegolami},
    {"click", "", czyPrzyciskPanelu},
    {"submit", "", czyFormularz},
    {"change", "", czyRodzaj},
    {"click", ID_LISTA, czyCzasEdytowalny},
    {"click", ID_LISTA, czyWiersz},
    {"click", ID_ZAZN_WSZYSTKIE, samo<ZaznaczWszystkie>},
    {"click", "tryb", czyTrybZaznaczonym},
    {"change", "", czyZmiana<ID_ZAZN_TYP, TypZaznaczonym>},
    {"click", "zazn-priorytet", samo<PriorytetZaznaczonym>},
    {"click", "zazn-zrobione", samo<ZrobioneZaznaczone>},
    {"click", "zazn-po-czasie", samo<ZrobionePoCzasie>},
    {"click", "usun", samo<UsunZaznaczone>},
    {"click", ID_PASEK_GORNY, czyWyciszWPasku},
    {"click", ID_PASEK_GORNY, czyPowrotWPasku},
    {"click", ID_PASEK_GORNY, czyZegarGryWPasku},
    {"keydown", "", czyKlawiszPlanu<AkcjaKlawisza::otworz, OtworzRozwiniety>},
    {"keydown", "", czyKlawiszPlanu<AkcjaKlawisza::nastepny, Nastepny>},
    {"keydown", "", czyKlawiszPlanu<AkcjaKlawisza::poprzedni, Poprzedni>},
    {"keydown", "", czyKlawiszPlanu<AkcjaKlawisza::zwin, Zwin>},
    {"change", ID_WYPRZEDZENIE, zWartoscia<ZmienWyprzedzenie>},
    {"focusout", ID_WYPRZEDZENIE, samo<PokazWyprzedzenie>},
    {"change", ID_GRUPOWANIE, zZaznaczeniem<ZmienGrupowanie>},
    {"change", ID_ZEGAR_GRY, zZaznaczeniem<ZmienZegarGry>},
    {"change", ID_NIE_USYPIAJ, zZaznaczeniem<ZmienNieUsypiaj>},
    {"change", ID_PO_ZALOGOWANIU, zZaznaczeniem<ZmienPoZalogowaniu>},
    {"input", ID_NICK, zWartoscia<ZmienNick>},
    {"click", ID_ZAPISZ_PLIK, samo<ZapiszPlik>},
    {"click", ID_PROBA_DZWIEKU, samo<ProbaDzwieku>},
    {"click", ID_ZAMKNIJ_KOMUNIKAT, samo<ZamknijKomunikat>},
    {"click", "wczytaj-plik", samo<WybierzPlik>},
    {"change", ID_PLIK, samo<WczytajPlik>},
    {"change", ID_PUSH_WLACZONY, zZaznaczeniem<PrzelaczPush>},
    {"change", ID_PUSH_KANAL, zWartoscia<ZmienKanal>},
    {"change", ID_PUSH_SERWER, zWartoscia<ZmienSerwer>},
    {"click", ID_PUSH_PODLACZ, samo<PrzelaczParowanie>},
    {"click", "push-kopiuj", samo<KopiujKanal>},
    {"click", "push-nowy", samo<NowyKanal>},
    {"click", "push-test", samo<TestujPush>},
    {"click", "restartuj", samo<ZacznijOdZera>},
};

}  // namespace

OdczytZdarzenia polecenieZdarzenia(const Zdarzenie& z, const KontekstZdarzenia& k) {
    for (const auto& r : REGULY) {
        if (r.rodzaj != z.rodzaj) continue;
        if (!r.id.empty() && !z.najblizszyZId(r.id)) continue;
        if (auto odczyt = r.czytaj(z, k)) return std::move(*odczyt);
    }
    return {};
}

namespace {

struct NazwaPrzyciskuPowiadomienia {
    PrzyciskPowiadomienia przycisk;
    std::string_view nazwa;
};
constexpr NazwaPrzyciskuPowiadomienia PRZYCISKI_POWIADOMIENIA[] = {
    {PrzyciskPowiadomienia::rozkaz, "rozkaz"},
    {PrzyciskPowiadomienia::zrobione, "zrobione"},
};

}  // namespace

std::string idPrzyciskuPowiadomienia(PrzyciskPowiadomienia p, std::string_view zrodloId) {
    for (const auto& o : PRZYCISKI_POWIADOMIENIA)
        if (o.przycisk == p) return std::string(o.nazwa) + ":" + std::string(zrodloId);
    return {};
}

Polecenie polecenieZPowiadomienia(const Json& ladunek) {
    if (!ladunek.is_string()) return Brak{};
    const std::string& id = ladunek.get_ref<const std::string&>();
    const auto dwukropek = id.find(':');
    if (dwukropek == std::string::npos) return Brak{};
    for (const auto& o : PRZYCISKI_POWIADOMIENIA)
        if (std::string_view(id).substr(0, dwukropek) == o.nazwa)
            return ZPowiadomienia{o.przycisk, id.substr(dwukropek + 1)};
    return Brak{};
}

}  // namespace tykacz::ui
