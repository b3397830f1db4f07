/*
 * Carries a setting from an event into the state and from the state onto the page, in two separate
 * halves. The `obsluz` handlers change `StanStrony` and return a `Skutek` naming what the caller
 * has to save, redraw or ask of the browser; they are given no document to write to. The drawing
 * functions take the state as const and write it into the controls. Work that ends later comes
 * back as an event of its own, such as `SkopiowanoKanal` after a copy. Theme and zoom go through
 * the same setters from an event and from a restored session, so both meet the same limits.
 */
#include "ui/ustawienia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "swiat/konta.h"
#include "sygnal/qr.h"
#include "ui/czuwanie.h"
#include "ui/format.h"
#include "wspolne/json_czytanie.h"
#include "wspolne/tekst.h"
#include "ui/identyfikatory.h"

using namespace tykacz::sygnal;

namespace tykacz::ui {

bool czyZnanyMotyw(std::string_view id) {
    for (const auto& m : MOTYWY)
        if (m.id == id) return true;
    return false;
}

// For a known theme the view points into `sesja`, so it must be used or copied while the session
// is alive; `ustawMotyw` copies it.
std::string_view motywZSesji(const Sesja& sesja) {
    return sesja.motyw && czyZnanyMotyw(*sesja.motyw) ? std::string_view(*sesja.motyw) : MOTYW_DOMYSLNY;
}

// Takes digits, one dot and a leading minus: "-.5" is -0.5 and "5." is 5, while "1e3", "+5", " 5"
// and "nan" give none.
std::optional<double> liczbaZTekstu(std::string_view tekst) {
    // The length limit also bounds the value: without an exponent, 32 characters cannot reach the
    // range where `strtod` overflows to infinity.
    if (tekst.empty() || tekst.size() > 32) return std::nullopt;
    bool cyfra = false, kropka = false;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (c >= '0' && c <= '9') {
            cyfra = true;
        } else if (c == '.' && !kropka) {
            // A second dot no longer matches this branch and falls through to the refusal, so
            // "1.2.3" is not read as 1.2.
            kropka = true;
        } else if (c == '-' && i == 0) {
        } else {
            return std::nullopt;
        }
    }
    // "-", "." and "-." get through the loop, yet hold no number.
    if (!cyfra) return std::nullopt;
    // The copy is needed because `strtod` reads up to a NUL, which a view does not promise to
    // have.
    return std::strtod(std::string(tekst).c_str(), nullptr);
}

// The button names the view it leads to, so its label and its pressed state both follow from
// `naPlanie`.
void odswiezUstawienia(const StanStrony& stan, Widok& widok) {
    const bool naPlanie = stan.panel == Panel::plan;
    widok.pokaz("ustawienia", !naPlanie);
    widok.ustawFlage(ID_PRZYCISK_USTAWIENIA, "aria-pressed", !naPlanie);
    widok.ustawTekst(ID_PRZYCISK_USTAWIENIA, naPlanie ? "⚙ Ustawienia" : "← Plan");
    widok.ustawZaznaczenie(ID_GRUPOWANIE, stan.grupowanie);
    widok.ustawZaznaczenie(ID_ZEGAR_GRY, stan.wedlugZegaraGry);
    const std::string zegar = opisZegara(stan.zegarGry, stan.wedlugZegaraGry);
    widok.ustawTekst(ID_ZEGAR_KOMPUTERA, zegar);
    widok.pokaz(ID_ZEGAR_KOMPUTERA, !zegar.empty());
    // Matches the guard in the `ZapiszPlik` handler, which does nothing without orders.
    widok.pokaz(ID_ZAPISZ_PLIK, !stan.rozkazy.empty());
}

void odswiezCzuwanie(const StanStrony& stan, Widok& widok) {
    widok.pokaz("ustawienia-hosta", stan.wHoscie);
    // Outside the host the section was just hidden, so its controls are left as they are.
    if (!stan.wHoscie) return;
    widok.ustawZaznaczenie(ID_NIE_USYPIAJ, stan.nieUsypiaj);
    widok.ustawZaznaczenie(ID_PO_ZALOGOWANIU, stan.poZalogowaniu);
    const std::string linia = liniaCzuwania(stan.nieUsypiaj, stan.czuwanieZgloszone, stan.czuwanieHosta);
    widok.ustawTekst(ID_CZUWANIE, linia);
    widok.pokaz(ID_CZUWANIE, !linia.empty());
    // Without an error the line is emptied as well as hidden, so an old message does not stay in
    // the document.
    widok.ustawTekst("autostart-blad", stan.bladAutostartu ? "Nie udało się ustawić uruchamiania po zalogowaniu: " + *stan.bladAutostartu : "");
    widok.pokaz("autostart-blad", stan.bladAutostartu.has_value());
}

void pokazWyprzedzenie(const StanStrony& stan, Widok& widok) {
    // The focus is asked only when there is something to write.
    const std::string tekst = mmss(stan.wyprzedzenieMs);
    if (widok.poleMa(ID_WYPRZEDZENIE, tekst) || widok.dokument().idSkupionego() == ID_WYPRZEDZENIE) return;
    widok.ustawWartoscPola(ID_WYPRZEDZENIE, tekst);
}

void pokazPodpowiedzNicka(const StanStrony& stan, Widok& widok) {
    // The hint is written as markup, so the whole text is escaped here.
    widok.ustawHtml("nick-podpowiedz", esc(swiat::podpowiedzNicka(stan.indeksy, stan.nick, swiat::swiatyRozkazow(stan.rozkazy),
                                                                 stan.swiatyBezDanych)));
}

void odswiezPush(const StanStrony& stan, Widok& widok) {
    Dokument& d = widok.dokument();
    // Both flags are needed: `PrzelaczParowanie` flips its flag without looking at the switch, and
    // with push off the box must stay closed.
    const bool parowanie = stan.push.wlaczony && stan.pokazParowanie;
    d.ustawZaznaczenie(ID_PUSH_WLACZONY, stan.push.wlaczony);
    widok.pokaz("push-szczegoly", stan.push.wlaczony);
    // Writing into the field during typing would replace the text under the cursor, for example
    // putting back a space that was trimmed off.
    if (d.idSkupionego() != ID_PUSH_KANAL) d.ustawWartoscPola(ID_PUSH_KANAL, stan.push.kanal.value_or(""));
    // The default server shows as the placeholder of an empty field.
    d.ustawAtrybut(ID_PUSH_SERWER, "placeholder", SERWER_DOMYSLNY);
    // The default server is shown as an empty field, and `ZmienSerwer` reads an empty field as the
    // default, so the two directions agree.
    if (d.idSkupionego() != ID_PUSH_SERWER)
        d.ustawWartoscPola(ID_PUSH_SERWER, stan.push.serwer == SERWER_DOMYSLNY ? "" : stan.push.serwer);
    widok.pokaz("push-parowanie", parowanie);
    widok.ustawFlage(ID_PUSH_PODLACZ, "aria-expanded", parowanie);
    // With pairing closed the drawing is empty; it is still painted, which wipes the previous code
    // off the canvas.
    const RysunekQr rysunek = rysunekQr(parowanie ? adresSubskrypcji(stan.push) : std::nullopt);
    d.malujPlotno("push-qr", rysunek.modul, rysunek.kwadraty);
}

// Without a matrix the result keeps its initial state, a module of 0 and no squares, which a
// caller can paint like any other drawing.
RysunekQr rysunekQr(const std::optional<std::string>& adres, int bok) {
    RysunekQr rysunek;
    if (!adres) return rysunek;
    const auto macierz = qr(*adres);
    if (!macierz || macierz->empty()) return rysunek;
    const int n = static_cast<int>(macierz->size());
    // Whole pixels keep the modules equally wide. With `bok` 174 and a matrix of 33, the module is
    // 174 / 33 = 5 and the code takes 165 pixels.
    rysunek.modul = bok / n;
    // Centres the code in what the division left over: (174 - 165) / 2 = 4 pixels at the left and
    // top, and the odd pixel goes to the right and bottom.
    const int margines = (bok - rysunek.modul * n) / 2;
    // The matrix is indexed by row and then column, while a square is stored as x and then y.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((*macierz)[y][x]) rysunek.kwadraty.emplace_back(margines + x * rysunek.modul, margines + y * rysunek.modul);
    return rysunek;
}

void pokazMotyw(const StanStrony& stan, Widok& widok) {
    widok.dokument().ustawAtrybutKorzenia("data-motyw", stan.motyw);
    std::string opcje;
    for (const auto& m : MOTYWY) opcje += "<option value=\"" + esc(m.id) + "\">" + esc(m.nazwa) + "</option>";
    widok.ustawHtml(ID_MOTYW, opcje);
    // Comes after the options: a select can take on only a value that one of its options has.
    widok.dokument().ustawWartoscPola(ID_MOTYW, stan.motyw);
}

// The state holds percent, while the style wants a factor: 150 becomes "zoom: 1.5" on the root and
// "150" in the field. The `style` attribute is replaced whole, so other inline styles on the root
// would be lost. `%g` drops trailing zeros, which keeps 100 as "100".
void pokazZoom(const StanStrony& stan, Dokument& dokument) {
    char styl[40];
    std::snprintf(styl, sizeof styl, "zoom: %g", stan.zoom / 100.0);
    dokument.ustawAtrybutKorzenia("style", styl);
    char wartosc[16];
    std::snprintf(wartosc, sizeof wartosc, "%g", stan.zoom);
    dokument.ustawWartoscPola(ID_ZOOM, wartosc);
}

// Both the theme event and the restored session come through here, so an unknown id is replaced
// before `pokazMotyw` puts it on the root.
void ustawMotyw(StanStrony& stan, std::string_view id) {
    stan.motyw = std::string(czyZnanyMotyw(id) ? id : MOTYW_DOMYSLNY);
}

void ustawZoom(StanStrony& stan, double procent) {
    // Has to come before the clamp, which would pass NaN through, turn infinity into 200 and zero
    // into 70. Other values are clamped: 50 gives 70 and 250 gives 200.
    if (!std::isfinite(procent) || procent == 0) procent = 100;
    stan.zoom = std::clamp(procent, ZOOM_MIN, ZOOM_MAX);
}

// --- handlers -----------------------------------------------------------------

namespace {

// A setting that changes what the list shows: saved with the session, and
// everything drawn again.
Skutek zmianaListy() {
    Skutek s;
    s.przerysuj.lista = true;
    s.zapis = Zapis::ustawienia;
    return s;
}

// A push setting: its controls written at once, no refresh.
Skutek zmianaPush(Zapis zapis) {
    Skutek s;
    s.zapis = zapis;
    s.push = true;
    s.odswiez = Odswiezenie::nic;
    return s;
}

}  // namespace

Skutek obsluz(StanStrony& stan, const PrzelaczUstawienia&, const Kontekst&) {
    stan.panel = stan.panel == Panel::plan ? Panel::ustawienia : Panel::plan;
    return {};
}

Skutek obsluz(StanStrony& stan, const WrocDoPlanu&, const Kontekst&) {
    stan.panel = Panel::plan;
    return {};
}

Skutek obsluz(StanStrony& stan, const UstawMotyw& a, const Kontekst&) {
    ustawMotyw(stan, a.motyw);
    // Designated initializers must follow the order in which `Skutek` declares its members, here
    // and in the handlers below.
    return {.motyw = true, .zapis = Zapis::ustawienia, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony& stan, const UstawZoom& a, const Kontekst&) {
    // Zero stands for unreadable text, and `ustawZoom` turns it into 100: "abc" gives none, then
    // 0, then 100.
    ustawZoom(stan, liczbaZTekstu(a.procent).value_or(0));
    return {.zoom = true, .zapis = Zapis::ustawienia, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony& stan, const ZmienWyprzedzenie& a, const Kontekst&) {
    Skutek s;
    // Empty is the default again, never a lead time of zero.
    if (przytnij(a.tekst).empty()) {
        // The state takes the default value itself, so `pokazWyprzedzenie` has a time to show in
        // place of the empty field.
        stan.wyprzedzenieMs = silnik::WYPRZEDZENIE_DOMYSLNE;
        s.ukryjKomunikat = true;
    } else if (const auto ms = mmssNaMs(a.tekst)) {
        // In the format the error message describes, "2:30" is 150000 ms. A readable time also
        // hides an earlier message, as the complaint no longer applies.
        stan.wyprzedzenieMs = static_cast<double>(*ms);
        s.ukryjKomunikat = true;
    } else {
        // A lead time after the deadline would never ring: said so by name.
        s.blad = std::string(przytnij(a.tekst).starts_with('-') ? BLAD_UJEMNEGO_WYPRZEDZENIA : BLAD_WYPRZEDZENIA);
    }
    s.zapis = Zapis::wszystko;
    return s;
}

// Changes no state and asks for the field to be written from it, which replaces refused text with
// the lead time in force.
Skutek obsluz(StanStrony&, const PokazWyprzedzenie&, const Kontekst&) {
    return {.odswiez = Odswiezenie::nic, .wyprzedzenie = true};
}

Skutek obsluz(StanStrony& stan, const ZmienGrupowanie& a, const Kontekst&) {
    stan.grupowanie = a.wlaczone;
    return zmianaListy();
}

Skutek obsluz(StanStrony& stan, const ZmienZegarGry& a, const Kontekst&) {
    stan.wedlugZegaraGry = a.wlaczone;
    return zmianaListy();
}

Skutek obsluz(StanStrony& stan, const ZmienNieUsypiaj& a, const Kontekst&) {
    stan.nieUsypiaj = a.wlaczone;
    return {.zapis = Zapis::ustawienia};
}

Skutek obsluz(StanStrony& stan, const ZmienPoZalogowaniu& a, const Kontekst&) {
    stan.poZalogowaniu = a.wlaczone;
    // An old failure says nothing about the new choice; the line stays hidden until
    // `ZgloszonoAutostart` brings the next result.
    stan.bladAutostartu.reset();
    return {.zapis = Zapis::ustawienia, .zlecenie = Zlecenie::autostart};
}

Skutek obsluz(StanStrony& stan, const ZmienNick& a, const Kontekst&) {
    stan.nick = std::string(przytnij(a.nick));
    return zmianaListy();
}

Skutek obsluz(StanStrony& stan, const PrzelaczPush& a, const Kontekst&) {
    // An existing channel is kept while push is off, so switching back on does not force a phone
    // to be paired again.
    stan.push.wlaczony = a.wlaczony;
    // Not left with an empty field and no idea that a channel is needed.
    if (a.wlaczony && !stan.push.kanal) stan.push.kanal = nowyKanal();
    // Otherwise the pairing box would spring open the next time push is switched on.
    if (!a.wlaczony) stan.pokazParowanie = false;
    return zmianaPush(Zapis::wszystko);
}

Skutek obsluz(StanStrony& stan, const ZmienKanal& a, const Kontekst&) {
    const std::string_view kanal = przytnij(a.kanal);
    // An empty channel is stored as none, not as an empty string, because `PrzelaczPush` and
    // `KopiujKanal` test whether the optional holds a value.
    stan.push.kanal = kanal.empty() ? std::nullopt : std::optional<std::string>(kanal);
    return zmianaPush(Zapis::wszystko);
}

Skutek obsluz(StanStrony& stan, const ZmienSerwer& a, const Kontekst&) {
    const std::string_view serwer = przytnij(a.serwer);
    // Without a scheme the host cannot even build the request: told now, not at the first alarm.
    if (!serwer.empty() && !serwer.starts_with("https://") && !serwer.starts_with("http://")) {
        // Nothing is saved because nothing changed, but the push controls are still written: once
        // the field has lost focus, it shows the server in force again.
        Skutek s = zmianaPush(Zapis::nic);
        s.blad = std::string(BLAD_SERWERA_PUSH);
        return s;
    }
    stan.push.serwer = serwer.empty() ? std::string(SERWER_DOMYSLNY) : std::string(serwer);
    Skutek s = zmianaPush(Zapis::wszystko);
    s.ukryjKomunikat = true;
    return s;
}

Skutek obsluz(StanStrony& stan, const PrzelaczParowanie&, const Kontekst&) {
    stan.pokazParowanie = !stan.pokazParowanie;
    return zmianaPush(Zapis::nic);
}

Skutek obsluz(StanStrony& stan, const NowyKanal&, const Kontekst&) {
    // The pairing code is drawn from the same settings, so an open pairing box is repainted with
    // the controls.
    stan.push.kanal = nowyKanal();
    return zmianaPush(Zapis::wszystko);
}

Skutek obsluz(StanStrony& stan, const KopiujKanal&, const Kontekst&) {
    if (!stan.push.kanal) return {.odswiez = Odswiezenie::nic};
    return {.zlecenie = Zlecenie::kopiujKanal, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony& stan, const TestujPush&, const Kontekst&) {
    Skutek s{.odswiez = Odswiezenie::nic};
    // `zadanieTestowe` decides whether a push is possible; a missing request is the one sign of
    // failure here.
    s.pushTestowy = zadanieTestowe(stan.push);
    if (!s.pushTestowy) s.blad = std::string(BLAD_PUSH_BEZ_KANALU);
    return s;
}

Skutek obsluz(StanStrony& stan, const WznowionoSesje& a, const Kontekst&) {
    const Sesja& sesja = a.sesja;
    stan.push = sesja.push;
    ustawMotyw(stan, motywZSesji(sesja));
    // A session without a zoom leaves the state's own value, and the `zoom` flag below stays false
    // so that the page is not rewritten for it.
    if (sesja.zoom) ustawZoom(stan, *sesja.zoom);
    stan.grupowanie = sesja.grupowanie;
    stan.wedlugZegaraGry = sesja.wedlugZegaraGry;
    stan.nick = sesja.nick;
    stan.wHoscie = a.wHoscie;
    stan.nieUsypiaj = sesja.nieUsypiaj;
    stan.poZalogowaniu = sesja.poZalogowaniu;
    if (sesja.wyprzedzenieMs) stan.wyprzedzenieMs = *sesja.wyprzedzenieMs;
    Skutek s{.motyw = true, .zoom = sesja.zoom.has_value(), .push = true, .nick = true,
             .zlecenie = Zlecenie::sprawdzAutostart};
    // The text is handed on instead of being parsed here, by which time the settings above are
    // already in the state.
    if (!sesja.tekst.empty()) s.rozpiskaSesji = sesja.tekst;
    return s;
}

Skutek obsluz(StanStrony& stan, const ZmierzonoZegar& a, const Kontekst&) {
    stan.zegarGry = a.zegar;
    return {.odswiez = Odswiezenie::sam};
}

Skutek obsluz(StanStrony& stan, const ZgloszonoCzuwanie& a, const Kontekst&) {
    stan.czuwanieHosta = a.odpowiedz;
    stan.czuwanieZgloszone = a.zgloszone;
    return {.odswiez = Odswiezenie::czuwanie};
}

Skutek obsluz(StanStrony& stan, const ZgloszonoAutostart& a, const Kontekst&) {
    stan.bladAutostartu = a.blad;
    // The host's answer wins only without an error. If the box was ticked and the host failed, it
    // stays ticked with the error line beside it.
    if (!a.blad && a.wlaczony) stan.poZalogowaniu = *a.wlaczony;
    return {.odswiez = Odswiezenie::czuwanie};
}

Skutek obsluz(StanStrony&, const SkopiowanoKanal& a, const Kontekst&) {
    if (a.udane) return {.ok = std::string(SKOPIOWANO), .odswiez = Odswiezenie::nic};
    return {.zaznaczPole = ID_PUSH_KANAL, .blad = std::string(BLAD_SCHOWKA), .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const WyslanoTestowy& a, const Kontekst&) {
    // Told outright: otherwise the only test of the setup is a real alarm.
    if (a.udane) return {.ok = std::string(WYSLANO_TESTOWY), .odswiez = Odswiezenie::nic};
    return {.blad = std::string(BLAD_PUSH_TESTOWEGO), .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony& stan, const PrzeczytanoPlik& a, const Kontekst&) {
    auto r = odczytajRozpiske(a.tekst);
    if (!r.import) return {.blad = std::string(r.blad), .odswiez = Odswiezenie::nic};
    // Read before the import is moved out on the return below.
    if (r.import->wyprzedzenieMs) stan.wyprzedzenieMs = *r.import->wyprzedzenieMs;
    return {.plik = PlikDoWczytania{std::move(*r.import), std::move(r.ostrzezenie)}, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony& stan, const WczytanoPlik& a, const Kontekst&) {
    stan.panel = Panel::plan;
    // The refusals travelled here from `PrzeczytanoPlik` with the file; without them an older
    // message is cleared.
    if (a.ostrzezenie.empty()) return {.ukryjKomunikat = true};
    return {.blad = a.ostrzezenie};
}

Skutek obsluz(StanStrony& stan, const ZapiszPlik&, const Kontekst& k) {
    // An empty plan's file would not load back.
    if (stan.rozkazy.empty()) return {.odswiez = Odswiezenie::nic};
    return {.pobierz = plikDoZapisu(stan, k.teraz), .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const ProbaDzwieku&, const Kontekst&) {
    return {.probaDzwieku = true, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const WybierzPlik&, const Kontekst&) {
    return {.zlecenie = Zlecenie::wybierzPlik, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const WczytajPlik&, const Kontekst&) {
    return {.zlecenie = Zlecenie::czytajPlik, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const ZacznijOdZera&, const Kontekst&) {
    // Nothing is cleared in the state here, so a user who answers no has nothing to get back.
    return {.zlecenie = Zlecenie::odZera, .odswiez = Odswiezenie::nic};
}

// --- the schedule file and the test push ----------------------------------------

PlikRozpiski plikDoZapisu(const StanStrony& stan, Chwila teraz) {
    // The same moment goes into the file's name and into the exported record, so the two cannot
    // disagree.
    const PolaCzasu p = polaLokalne(teraz);
    char nazwa[48];
    std::snprintf(nazwa, sizeof nazwa, "rozpiska-%04d%02d%02d-%02d%02d.json", p.rok, p.miesiac, p.dzien, p.godzina,
                  p.minuta);
    const Json rekord = silnik::store::doEksportu({stan.tekst, stan.rozkazy, stan.wyprzedzenieMs, stan.czesci}, teraz);
    return {nazwa, silnik::store::tekstPliku(rekord)};
}

OdczytRozpiski odczytajRozpiske(const std::optional<std::string>& tekst) {
    if (!tekst) return {std::nullopt, BLAD_ODCZYTU_PLIKU, {}};
    // Broken JSON comes back as a discarded value, which gets the same message as a file that
    // could not be read.
    const Json j = parsujJson(*tekst);
    if (j.is_discarded()) return {std::nullopt, BLAD_ODCZYTU_PLIKU, {}};
    auto import = silnik::store::zImportu(j);
    if (!import) return {std::nullopt, BLAD_PLIKU_BEZ_ROZPISKI, {}};
    std::string ostrzezenie;
    // Joins the refused names with commas: "a" and "b" give "a, b", which is then set between the
    // two halves of the message.
    for (const auto& nazwa : import->odrzucone) ostrzezenie += (ostrzezenie.empty() ? "" : ", ") + nazwa;
    if (!ostrzezenie.empty()) ostrzezenie = std::string(BLAD_UJEMNEGO_CZASU) + ostrzezenie + std::string(BLAD_UJEMNEGO_CZASU_KONIEC);
    // On success `blad` is empty; a caller tells the outcomes apart by `import`, as a warning can
    // come with a loaded file.
    return {std::move(import), {}, std::move(ostrzezenie)};
}

std::optional<ZadaniePush> zadanieTestowe(const UstawieniaPush& push) {
    // Mode, title and text are set by hand and the other members keep their defaults, so the test
    // depends on no order.
    PlanAlarmu plan;
    plan.tryb = rozpiska::TrybAlarmu::normalny;
    plan.tytul = "Wojowia Alarm — test";
    plan.tresc = "Jeśli to widzisz, push działa.";
    return zadaniePush(plan, push);
}

}  // namespace tykacz::ui
