#include "ui/strona.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "rozpiska/parse.h"
#include "silnik/dzwonienie.h"
#include "silnik/edycje.h"
#include "silnik/punkty.h"
#include "swiat/konta.h"
#include "rozpiska/rozkaz_json.h"
#include "ui/plan.h"

namespace tykacz {

namespace {

// A number read from a field or from outside; none unless the whole text is
// a finite decimal number.
std::optional<double> liczbaZTekstu(std::string_view tekst) {
    if (tekst.empty() || tekst.size() > 32) return std::nullopt;
    bool cyfra = false, kropka = false;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (c >= '0' && c <= '9') {
            cyfra = true;
        } else if (c == '.' && !kropka) {
            kropka = true;
        } else if (c == '-' && i == 0) {
        } else {
            return std::nullopt;
        }
    }
    if (!cyfra) return std::nullopt;
    return std::strtod(std::string(tekst).c_str(), nullptr);
}

const Json* pole(const Json& obiekt, const char* klucz) {
    if (!obiekt.is_object()) return nullptr;
    const auto it = obiekt.find(klucz);
    return it == obiekt.end() ? nullptr : &*it;
}

std::optional<double> skonczonaLiczba(const Json* j) {
    if (!j || !j->is_number()) return std::nullopt;
    const double v = j->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool poleTekstowe(std::string_view tag) {
    return tag == "INPUT" || tag == "TEXTAREA" || tag == "SELECT";
}

}  // namespace

bool czyZnanyMotyw(std::string_view id) {
    for (const auto& m : MOTYWY)
        if (m.id == id) return true;
    return false;
}

Strona::Strona(Srodowisko& srodowisko)
    : srodowisko_(srodowisko), most_(srodowisko), dzwiek_(srodowisko), magazyn_(srodowisko) {}

void Strona::uruchom() {
    if (!srodowisko_.maElement("lista")) return;
    podepnijZdarzenia();
    wznowSesje();
    startPetli();
}

Chwila Strona::teraz() { return srodowisko_.teraz(); }

OpcjeStanu Strona::opcjeCzasu() const { return OpcjeStanu{stan_.wyprzedzenieMs}; }

// --- events -----------------------------------------------------------------

void Strona::podepnijZdarzenia() {
    srodowisko_.nasluchujZdarzen({"click", "change", "input", "keydown", "submit", "focusout"},
                                 [this](const Zdarzenie& z) { return obsluzZdarzenie(z); });
    // A link that the system browser could not open is reported loudly.
    most_.naBlad = [this](const std::string& tekst) { pokazBlad(tekst); };
    if (most_.dostepne()) {
        srodowisko_.nasluchujHosta("push-blad", [this](const nlohmann::json& ladunek) {
            pokazBlad(ladunek.is_string() ? ladunek.get<std::string>() : ladunek.dump());
        });
    }
}

OdpowiedzNaZdarzenie Strona::obsluzZdarzenie(const Zdarzenie& z) {
    if (z.rodzaj == "click") return obsluzKlik(z);
    if (z.rodzaj == "change") return obsluzZmiane(z);
    if (z.rodzaj == "keydown") return obsluzKlawiature(z);
    return {};
}

// Links to the web open in the system browser when the page runs in the
// desktop host; in the web view they would open the game inside the alarm
// clock's window. Outside the host links keep their own behaviour.
bool Strona::przechwycLink(const Zdarzenie& z) { return most_.przechwycLinki(z); }

OdpowiedzNaZdarzenie Strona::obsluzKlik(const Zdarzenie& z) {
    if (przechwycLink(z)) return {true};

    if (z.najblizszyZId("przycisk-dodaj")) {
        stan_.wklejanie = !stan_.wklejanie;
        stan_.panel = "plan";
        odswiezWidok();
        if (stan_.wklejanie) {
            srodowisko_.ustawWartoscPola("wejscie", "");
            srodowisko_.skupNa("wejscie");
        }
    } else if (z.najblizszyZId("przycisk-zaznacz")) {
        stan_.zaznaczanie = !stan_.zaznaczanie;
        stan_.panel = "plan";
        if (!stan_.zaznaczanie) {
            stan_.zaznaczone.clear();
            stan_.ostatnieZaznaczenie.reset();
        }
        stan_.html.erase("lista");
        odswiezWidok();
    } else if (z.najblizszyZId("przycisk-ustawienia")) {
        stan_.panel = stan_.panel == "plan" ? "ustawienia" : "plan";
        odswiezWidok();
    } else if (z.najblizszyZId("wroc-do-planu")) {
        stan_.panel = "plan";
        odswiezWidok();
    } else if (z.najblizszyZId("wczytaj")) {
        wczytajZPola();
    } else if (z.najblizszyZId("dodaj")) {
        dolaczZPola();
    } else if (const auto* chip = z.najblizszyZAtrybutem("data-typ"); chip && z.najblizszyZId("filtry")) {
        const auto* wcisniety = chip->atrybut("aria-pressed");
        if (wcisniety && *wcisniety == "true")
            stan_.filtrTypu.reset();
        else
            stan_.filtrTypu = *chip->atrybut("data-typ");
        std::set<int> widoczne;
        for (const auto& r : biezacaLista()) widoczne.insert(r.nr);
        std::erase_if(stan_.zaznaczone, [&](int nr) { return !widoczne.count(nr); });
        stan_.rozwiniety.reset();
        stan_.edycja.reset();
        stan_.formularz.reset();
        stan_.html.erase("lista");
        odswiezWidok();
    } else if (z.najblizszyZId("anuluj-wklejanie")) {
        stan_.wklejanie = false;
        odswiezWidok();
    } else if (const auto* zakladka = z.najblizszyZAtrybutem("data-zakladka");
               zakladka && z.najblizszyZKlasa("zakladki")) {
        stan_.zakladka = *zakladka->atrybut("data-zakladka") == "zrealizowane" ? "zrealizowane" : "plan";
        stan_.rozwiniety.reset();
        stan_.edycja.reset();
        stan_.formularz.reset();
        stan_.html.erase("lista");
        odswiezWidok();
    }
    return {};
}

OdpowiedzNaZdarzenie Strona::obsluzZmiane(const Zdarzenie& z) {
    const std::string& id = z.droga.empty() ? std::string() : z.droga.front().id;
    if (id == "motyw") {
        ustawMotyw(z.wartosc);
    } else if (id == "zoom") {
        ustawZoom(liczbaZTekstu(z.wartosc).value_or(0));
    }
    return {};
}

OdpowiedzNaZdarzenie Strona::obsluzKlawiature(const Zdarzenie& z) {
    // The space bar silences a sound that plays, unless the focused element
    // gives it a meaning of its own; without a sound it keeps its default.
    const bool spacjaWlasna = z.aktywnyTag == "BUTTON" || z.aktywnyTag == "TEXTAREA" || z.aktywnyTag == "SELECT" ||
                              z.aktywnyTag == "A" || z.aktywnyTag == "INPUT";
    if ((z.klawisz == " " || z.klawisz == "Spacebar") && !z.ctrl && !z.alt && !z.meta && !spacjaWlasna &&
        dzwiek_.gra()) {
        uciszAlarm();
        odswiezWidok();
        return {true};
    }
    // Escape leaves the settings, unless it belongs to a field.
    if (z.klawisz == "Escape" && !z.ctrl && !z.alt && !z.meta && stan_.panel == "ustawienia" &&
        !poleTekstowe(z.aktywnyTag)) {
        stan_.panel = "plan";
        odswiezWidok();
        return {true};
    }
    return {};
}

// --- session ----------------------------------------------------------------

void Strona::wznowSesje() {
    const Json sesja = store::wczytajSesje(magazyn_).value_or(Json::object());

    // Settings first: they work without a schedule.
    const Json* motyw = pole(sesja, "motyw");
    ustawMotyw(motyw && motyw->is_string() ? motyw->get<std::string>() : std::string(MOTYW_DOMYSLNY));
    if (const auto zoom = skonczonaLiczba(pole(sesja, "zoom"))) ustawZoom(*zoom);
    const Json* grupowanie = pole(sesja, "grupowanie");
    stan_.grupowanie = grupowanie && grupowanie->is_boolean() && grupowanie->get<bool>();
    const Json* nick = pole(sesja, "nick");
    stan_.nick = nick && nick->is_string() ? nick->get<std::string>() : std::string();
    srodowisko_.ustawWartoscPola("nick", stan_.nick);
    if (const auto w = skonczonaLiczba(pole(sesja, "wyprzedzenieMs"))) stan_.wyprzedzenieMs = *w;
    stan_.push = ustawieniaZSesji(sesja);

    // The schedule with its saved progress; a text that no longer parses
    // leaves the plan empty without a word.
    const Json* tekst = pole(sesja, "tekst");
    if (tekst && tekst->is_string() && !tekst->get<std::string>().empty())
        ustawRozpiske(tekst->get<std::string>(), OpcjeWczytania{false, std::nullopt});

    odswiezWidok();
}

// --- storage ----------------------------------------------------------------

std::optional<std::string> Strona::MagazynStrony::pobierz(std::string_view klucz) {
    const OdczytMagazynu odczyt = s_.magazynPobierz(klucz);
    if (!odczyt.udany) return std::nullopt;
    return odczyt.wartosc;
}
bool Strona::MagazynStrony::ustaw(std::string_view klucz, std::string_view wartosc) {
    return s_.magazynUstaw(klucz, wartosc);
}
bool Strona::MagazynStrony::usun(std::string_view klucz) { return s_.magazynUsun(klucz); }

void Strona::zapisz() {
    zapiszPostep();
    zapiszUstawienia();
}

void Strona::zapiszPostep() {
    if (!stan_.klucz) return;
    store::zapiszStan(magazyn_, *stan_.klucz, stan_.rozkazy);
}

void Strona::zapiszUstawienia() {
    Json sesja = Json::object();
    sesja["tekst"] = stan_.tekst;
    sesja["wyprzedzenieMs"] = stan_.wyprzedzenieMs;
    sesja["zoom"] = stan_.zoom;
    sesja["motyw"] = stan_.motyw;
    sesja["grupowanie"] = stan_.grupowanie;
    sesja["push"] = Json{{"wlaczony", stan_.push.wlaczony},
                         {"kanal", stan_.push.kanal ? Json(*stan_.push.kanal) : Json(nullptr)},
                         {"serwer", stan_.push.serwer}};
    sesja["nick"] = stan_.nick;
    store::zapiszSesje(magazyn_, sesja);
    // A merged session keeps its parts beside it; a single schedule needs none.
    if (stan_.czesci.size() > 1)
        magazyn_.ustaw(KLUCZ_CZESCI, Json(stan_.czesci).dump());
    else
        magazyn_.usun(KLUCZ_CZESCI);
}

Json Strona::bezpiecznyStan(std::string_view klucz) { return store::wczytajStan(magazyn_, klucz); }

// World data comes with the world data store; until then villages keep their
// coordinates.
void Strona::dociagnijDaneSwiata(const std::vector<Rozkaz>&) {}

std::vector<Rozkaz> Strona::uzupelnijCzasyWejscia(std::vector<Rozkaz> rozkazy) const {
    return dolaczWyliczonyPrzelot(std::move(rozkazy));
}

// --- loading ----------------------------------------------------------------

// A parsed schedule prepared for the plan, before any saved progress.
struct Strona::Przygotowana {
    std::string format;
    std::string klucz;
    std::vector<Rozkaz> rozkazy;
};

std::optional<Strona::Przygotowana> Strona::przygotuj(const std::string& tekst, Chwila t) const {
    auto wynik = parsuj(tekst, OpcjeParsowania(1970, t));
    if (!wynik.format || wynik.rozkazy.empty()) return std::nullopt;
    Przygotowana p{*wynik.format, store::kluczRozpiski(wynik.rozkazy), {}};
    p.rozkazy = uzupelnijCzasyWejscia(zapamietajPrzelot(sugerujCzasy(std::move(wynik.rozkazy))));
    return p;
}

// The added orders of a merge: those not on the list yet by link and window
// start, waiting and with the normal signal.
std::vector<Rozkaz> Strona::nowePoza(const std::vector<Rozkaz>& obecne, std::vector<Rozkaz> dodawane) {
    std::set<std::pair<std::string, Chwila>> znane;
    for (const auto& r : obecne) znane.emplace(r.url, r.oknoOd);
    std::vector<Rozkaz> nowe;
    for (auto& r : dodawane) {
        if (znane.count({r.url, r.oknoOd})) continue;
        r.status = "oczekuje";
        r.trybAlarmu = "normalny";
        nowe.push_back(std::move(r));
    }
    return nowe;
}

// The progress key of a merged list: the key of what a parse of the joined
// text gives, the same at the merge and at every restart; the first
// schedule's key when the joined text does not parse as a whole (schedules of
// two formats).
std::string Strona::kluczPolaczonej(const std::string& tekst, const std::string& kluczPierwszej, Chwila t) const {
    const auto wynik = parsuj(tekst, OpcjeParsowania(1970, t));
    if (!wynik.format || wynik.rozkazy.empty()) return kluczPierwszej;
    return store::kluczRozpiski(wynik.rozkazy);
}

// The texts of the merged schedules, kept beside the session so that a
// restart merges them again one by one: a joined text of two formats does not
// parse as one schedule. Empty unless they join into exactly `tekst`.
std::vector<std::string> Strona::czesciSesji(const std::string& tekst) {
    std::vector<std::string> czesci;
    const auto zapis = magazyn_.pobierz(KLUCZ_CZESCI);
    if (!zapis) return czesci;
    const Json j = Json::parse(*zapis, nullptr, false);
    if (!j.is_array() || j.size() < 2) return czesci;
    std::string razem;
    for (const auto& c : j) {
        if (!c.is_string()) return {};
        if (!czesci.empty()) razem += '\n';
        razem += c.get<std::string>();
        czesci.push_back(c.get<std::string>());
    }
    if (razem != tekst) return {};
    return czesci;
}

WynikWczytania Strona::ustawRozpiske(const std::string& tekst, const OpcjeWczytania& opcje) {
    const Chwila t = teraz();
    std::vector<std::string> czesci;
    if (!opcje.swiezy && !opcje.stanZPliku) czesci = czesciSesji(tekst);
    auto p = przygotuj(czesci.empty() ? tekst : czesci.front(), t);
    if (!p) return {std::nullopt, 0, 0, std::string(BLAD_ROZPISKI)};

    std::string klucz = p->klucz;
    if (czesci.size() > 1) {
        // A merged session: the schedules merged again in their order.
        for (std::size_t i = 1; i < czesci.size(); ++i)
            if (auto dalej = przygotuj(czesci[i], t))
                for (auto& r : nowePoza(p->rozkazy, std::move(dalej->rozkazy))) p->rozkazy.push_back(std::move(r));
        klucz = kluczPolaczonej(tekst, p->klucz, t);
    }
    const int ile = static_cast<int>(p->rozkazy.size());

    if (opcje.swiezy && !opcje.stanZPliku) store::skasujStan(magazyn_, klucz);
    Json zapisany = Json::object();
    if (opcje.stanZPliku)
        zapisany = *opcje.stanZPliku;
    else if (!opcje.swiezy)
        zapisany = bezpiecznyStan(klucz);

    auto rozkazy = przygotujPoWczytaniu(store::nalozStan(std::move(p->rozkazy), zapisany), t, opcjeCzasu());
    stan_.rozkazy = przenumeruj(std::move(rozkazy));
    stan_.tekst = tekst;
    stan_.klucz = klucz;
    stan_.czesci = czesci.size() > 1 ? czesci : std::vector<std::string>{tekst};

    wyczyscWybor();
    zapisz();
    dociagnijDaneSwiata(stan_.rozkazy);
    return {p->format, ile, 0, std::nullopt};
}

WynikWczytania Strona::dolaczRozpiske(const std::string& tekst) {
    const Chwila t = teraz();
    auto p = przygotuj(tekst, t);
    if (!p) return {std::nullopt, 0, 0, std::string(BLAD_ROZPISKI)};
    const int sparsowane = static_cast<int>(p->rozkazy.size());

    auto dodane = nowePoza(stan_.rozkazy, std::move(p->rozkazy));
    if (dodane.empty()) return {std::nullopt, 0, 0, std::string(BLAD_WSZYSTKIE_OBECNE)};
    const int ile = static_cast<int>(dodane.size());

    auto wszystkie = stan_.rozkazy;
    for (auto& r : dodane) wszystkie.push_back(std::move(r));
    stan_.rozkazy = przenumeruj(przygotujPoWczytaniu(std::move(wszystkie), t, opcjeCzasu()));
    const std::string kluczPierwszej = stan_.klucz.value_or(p->klucz);
    if (stan_.tekst.empty()) {
        stan_.tekst = tekst;
        stan_.czesci = {tekst};
    } else {
        stan_.tekst += "\n" + tekst;
        stan_.czesci.push_back(tekst);
    }
    // The progress moves to the key that a restart looks it up under.
    stan_.klucz = stan_.czesci.size() > 1 ? kluczPolaczonej(stan_.tekst, kluczPierwszej, t) : p->klucz;

    wyczyscWybor();
    zapisz();
    dociagnijDaneSwiata(stan_.rozkazy);
    return {p->format, ile, sparsowane - ile, std::nullopt};
}

void Strona::wyczyscWybor() {
    stan_.zaznaczone.clear();
    stan_.ostatnieZaznaczenie.reset();
    stan_.rozwiniety.reset();
    stan_.edycja.reset();
    stan_.formularz.reset();
    stan_.html.erase("pasek-gorny");
    stan_.html.erase("lista");
    stan_.html.erase("filtry");
}

void Strona::wczytajZPola() {
    if (!stan_.rozkazy.empty() && !srodowisko_.potwierdz(PYTANIE_ZASTAP)) return;
    const auto wynik = ustawRozpiske(srodowisko_.wartoscPola("wejscie"), OpcjeWczytania{true, std::nullopt});
    if (wynik.blad) {
        pokazBlad(*wynik.blad);
        return;
    }
    stan_.wklejanie = false;
    ukryjKomunikat();
    // A user's gesture: the moment to ask for notifications, once, and to
    // wake the sound, which the web view keeps suspended until then.
    if (srodowisko_.uprawnieniePowiadomien() == "default") srodowisko_.poprosOPowiadomienia();
    srodowisko_.zegarDzwieku();
    odswiezWidok();
}

void Strona::dolaczZPola() {
    const auto wynik = dolaczRozpiske(srodowisko_.wartoscPola("wejscie"));
    if (wynik.blad) {
        pokazBlad(*wynik.blad);
        return;
    }
    stan_.wklejanie = false;
    if (wynik.pominieto > 0)
        pokazOk("Dodano " + std::to_string(wynik.ile) + ", pominięto " + std::to_string(wynik.pominieto) +
                " już obecnych.");
    else
        pokazOk("Dodano " + std::to_string(wynik.ile) + ".");
    odswiezWidok();
}

// --- settings ---------------------------------------------------------------

void Strona::ustawMotyw(std::string_view id) {
    stan_.motyw = std::string(czyZnanyMotyw(id) ? id : MOTYW_DOMYSLNY);
    srodowisko_.ustawAtrybutKorzenia("data-motyw", stan_.motyw);
    std::string opcje;
    for (const auto& m : MOTYWY)
        opcje += "<option value=\"" + esc(m.id) + "\">" + esc(m.nazwa) + "</option>";
    ustawHtml("motyw", opcje);
    srodowisko_.ustawWartoscPola("motyw", stan_.motyw);
}

void Strona::ustawZoom(double procent) {
    if (!std::isfinite(procent) || procent == 0) procent = 100;
    procent = std::clamp(procent, ZOOM_MIN, ZOOM_MAX);
    stan_.zoom = procent;
    char styl[40];
    std::snprintf(styl, sizeof styl, "zoom: %g", procent / 100.0);
    srodowisko_.ustawAtrybutKorzenia("style", styl);
    char wartosc[16];
    std::snprintf(wartosc, sizeof wartosc, "%g", procent);
    srodowisko_.ustawWartoscPola("zoom", wartosc);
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
        if (++tykowOdPelnego_ < PELNE_ODSWIEZENIE_CO && podpisCzasu(t) == podpisCzasu_) {
            odswiezLiczniki(t);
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

std::vector<std::uint8_t> Strona::podpisCzasu(Chwila t) const {
    std::vector<std::uint8_t> podpis;
    podpis.reserve(stan_.rozkazy.size() + 3);
    const auto opcje = opcjeCzasu();
    for (const auto& r : stan_.rozkazy) {
        const Stan s = stanRozkazu(r, t, opcje);
        const Chwila zostalo = ostatecznyTermin(r) - t;
        const bool licznik = (s == Stan::mozna || s == Stan::oczekuje) && zostalo > 0 && zostalo <= LICZNIK_PRZED_MS;
        podpis.push_back(static_cast<std::uint8_t>(static_cast<int>(s) * 2 + (licznik ? 1 : 0)));
    }
    const PolaCzasu p = polaLokalne(t);
    podpis.push_back(static_cast<std::uint8_t>(p.rok % 256));
    podpis.push_back(static_cast<std::uint8_t>(p.miesiac));
    podpis.push_back(static_cast<std::uint8_t>(p.dzien));
    return podpis;
}

void Strona::pokaz(std::string_view id, bool widoczny) {
    if (widoczny)
        srodowisko_.usunAtrybut(id, "hidden");
    else
        srodowisko_.ustawAtrybut(id, "hidden", "");
}

void Strona::ustawFlage(std::string_view id, std::string_view atrybut, bool wartosc) {
    srodowisko_.ustawAtrybut(id, atrybut, wartosc ? "true" : "false");
}

void Strona::odswiezUklad() {
    const bool pusto = stan_.rozkazy.empty();
    const bool naPlanie = stan_.panel == "plan";
    pokaz("wklejanie", naPlanie && (stan_.wklejanie || pusto));
    pokaz("dodaj", !pusto);
    pokaz("anuluj-wklejanie", !pusto);
    srodowisko_.ustawTekst("wczytaj", pusto ? "Wczytaj" : "Zastąp wszystkie");
    srodowisko_.ustawAtrybut("wczytaj", "class", pusto ? "akcja akcja--glowna" : "akcja");
    pokaz("plan", naPlanie && !pusto);
    pokaz("ustawienia", !naPlanie);
    pokaz("pasek-zaznaczania", naPlanie && stan_.zaznaczanie && !pusto);
    ustawFlage("przycisk-dodaj", "aria-pressed", stan_.wklejanie);
    ustawFlage("przycisk-zaznacz", "aria-pressed", stan_.zaznaczanie);
    ustawFlage("przycisk-ustawienia", "aria-pressed", !naPlanie);
    srodowisko_.ustawTekst("przycisk-ustawienia", naPlanie ? "⚙ Ustawienia" : "← Plan");
    srodowisko_.ustawZaznaczenie("grupowanie", stan_.grupowanie);
}

void Strona::odswiezTooltip(Chwila t) {
    const std::string tekst = opisTray(nastepnyTermin(stan_.rozkazy, t), t);
    if (stan_.ostatniTooltip == tekst) return;
    stan_.ostatniTooltip = tekst;
    most_.ustawTooltip(tekst);
}

std::vector<Rozkaz> Strona::biezacaLista() const {
    const auto zakladki = podzielNaZakladki(stan_.rozkazy);
    return filtrujTyp(stan_.zakladka == "zrealizowane" ? zakladki.zrealizowane : zakladki.plan, stan_.filtrTypu);
}

std::optional<int> Strona::ktoryRozwiniety(const std::vector<Rozkaz>& lista, Chwila t) const {
    if (stan_.rozwiniety == 0) return std::nullopt;
    if (stan_.rozwiniety)
        for (const auto& r : lista)
            if (r.nr == *stan_.rozwiniety) return r.nr;
    if (stan_.zakladka == "zrealizowane") return std::nullopt;
    const Rozkaz* biezacy = aktualnyRozkaz(lista, t, opcjeCzasu());
    if (!biezacy) return std::nullopt;
    return biezacy->nr;
}

void Strona::odswiezLiczniki(Chwila t) {
    const auto liczniki = srodowisko_.liczniki();
    for (std::size_t i = 0; i < liczniki.size(); ++i) {
        const Licznik l = licznik(static_cast<Chwila>(liczniki[i].doMs) - t);
        if (l.tekst != liczniki[i].tekst || l.miga != liczniki[i].miga) srodowisko_.ustawLicznik(i, l.tekst, l.miga);
    }
}

bool Strona::wEdycji(std::string_view id) {
    if (stan_.formularz && srodowisko_.zawieraSkupiony(id, "")) return true;
    return stan_.edycja && srodowisko_.zawieraSkupiony(id, "szczegoly__edycja");
}

// --- alarms -----------------------------------------------------------------

void Strona::obsluzAlarmy(Chwila t) {
    const auto opcje = opcjeCzasu();
    const auto pary = doZadzwonienia(stan_.rozkazy, t, opcje);
    static const Indeksy bezIndeksow;
    for (const auto& para : pary) {
        // The push carries the same link as the order's button.
        Rozkaz r = para.rozkaz;
        r.url = linkRozkazu(para.rozkaz, bezIndeksow, stan_.nick);
        const PlanAlarmu plan = planSygnalu(r, para.stan);
        // A new series replaces the one that plays: the last that sounds is heard.
        if (plan.dzwiek) dzwiek_.zagraj(OpcjeDzwieku{plan.zapetl, GLOSNOSC_DOMYSLNA});
        if (plan.naWierzch) most_.naWierzch();
        powiadom(plan);
        // Beside the sound and the notification, never instead of them.
        most_.wyslijPush(zadaniePush(plan, stan_.push));
        srodowisko_.wyslijZdarzenie(ZDARZENIE_ALARMU, Json{{"rozkaz", rozkazDoJson(para.rozkaz)},
                                                           {"stan", nazwaStanu(para.stan)},
                                                           {"plan", planDoJson(plan)}});
    }
    if (!pary.empty()) stan_.rozkazy = oznaczZadzwonione(std::move(stan_.rozkazy), pary);
    // A loop that no order in alarm justifies any more stops; the window
    // stays on top until the user silences the alarm.
    if (uciszycPetle(stan_.rozkazy, t, opcje, dzwiek_.graWPetli())) dzwiek_.zatrzymaj();
}

void Strona::uciszAlarm() {
    dzwiek_.zatrzymaj();
    most_.zWierzchu();
    stan_.html.erase("pasek-gorny");
}

void Strona::powiadom(const PlanAlarmu& plan) {
    most_.powiadomSystemowo(plan.tytul, plan.tresc, [this, plan](bool pokazane) {
        if (pokazane) return;
        if (srodowisko_.uprawnieniePowiadomien() != "granted") return;
        srodowisko_.pokazPowiadomienie(plan.tytul, plan.tresc, plan.naWierzch);
    });
}

void Strona::odswiezWidok() {
    const Chwila t = teraz();
    podpisCzasu_ = podpisCzasu(t);
    tykowOdPelnego_ = 0;

    odswiezUklad();
    odswiezTooltip(t);
    if (srodowisko_.idSkupionego() != "wyprzedzenie")
        srodowisko_.ustawWartoscPola("wyprzedzenie", mmss(stan_.wyprzedzenieMs));

    // Tabs: the counters count every order of each tab, whatever the filter.
    const auto zakladki = podzielNaZakladki(stan_.rozkazy);
    srodowisko_.ustawTekst("licznik-plan", std::to_string(zakladki.plan.size()));
    srodowisko_.ustawTekst("licznik-zrealizowane", std::to_string(zakladki.zrealizowane.size()));

    // Nick hint: comes with the accounts.

    ustawFlage("zakladka-plan", "aria-selected", stan_.zakladka == "plan");
    ustawFlage("zakladka-zrealizowane", "aria-selected", stan_.zakladka == "zrealizowane");
    const auto& naZakladce = stan_.zakladka == "zrealizowane" ? zakladki.zrealizowane : zakladki.plan;
    // Without a filter the tab's orders are the list: no second copy of them.
    std::vector<Rozkaz> przefiltrowana;
    if (stan_.filtrTypu) przefiltrowana = filtrujTyp(naZakladce, stan_.filtrTypu);
    const auto& lista = stan_.filtrTypu ? przefiltrowana : naZakladce;
    // A filter on a type that has left the tab shows the whole tab with no
    // chip pressed.
    const bool filtrDziala =
        stan_.filtrTypu && std::any_of(naZakladce.begin(), naZakladce.end(),
                                       [&](const Rozkaz& r) { return r.typ == *stan_.filtrTypu; });
    ustawHtml("filtry", htmlFiltrow(naZakladce, filtrDziala ? stan_.filtrTypu : std::nullopt));

    // Selection bar.
    srodowisko_.ustawTekst("licznik-zaznaczonych", "zaznaczono " + std::to_string(stan_.zaznaczone.size()));
    bool wszystkie = !lista.empty();
    for (const auto& r : lista) wszystkie = wszystkie && stan_.zaznaczone.count(r.nr) > 0;
    srodowisko_.ustawTekst("zazn-wszystkie", wszystkie ? "☐ odznacz wszystkie" : "☑ zaznacz wszystkie");

    const auto rozwiniety = ktoryRozwiniety(lista, t);

    // Top bar: hidden while it has nothing to say.
    const std::string pasek;
    ustawHtml("pasek-gorny", pasek);
    pokaz("pasek-gorny", !pasek.empty());

    if (!wEdycji("lista")) {
        OpcjePlanu opcje;
        if (stan_.grupowanie) opcje.grupy = numeryGrup(stan_.rozkazy);
        opcje.rozwiniety = rozwiniety;
        opcje.zaznaczanie = stan_.zaznaczanie;
        opcje.zaznaczone = stan_.zaznaczone;
        opcje.wyprzedzenieMs = stan_.wyprzedzenieMs;
        ustawHtml("lista", htmlPlanu(lista, t, opcje));
    }

    odswiezLiczniki(t);
    obsluzAlarmy(t);
}

void Strona::ustawHtml(std::string_view id, const std::string& html) {
    const auto it = stan_.html.find(id);
    if (it != stan_.html.end() && it->second == html) return;
    srodowisko_.ustawHtml(id, html);
    stan_.html.insert_or_assign(std::string(id), html);
}

// --- messages ---------------------------------------------------------------

void Strona::wyczyscKomunikatowyTimer() {
    if (stan_.znikanieKomunikatu) srodowisko_.anulujTimer(*stan_.znikanieKomunikatu);
    stan_.znikanieKomunikatu.reset();
}

void Strona::pokazBlad(std::string_view tekst) {
    wyczyscKomunikatowyTimer();
    srodowisko_.ustawAtrybut("komunikat", "class", "komunikat");
    srodowisko_.ustawTekst("komunikat", tekst);
    pokaz("komunikat", true);
}

void Strona::pokazOk(std::string_view tekst, int msZnikania) {
    wyczyscKomunikatowyTimer();
    srodowisko_.ustawTekst("komunikat", tekst);
    srodowisko_.ustawAtrybut("komunikat", "class", "komunikat komunikat--ok");
    pokaz("komunikat", true);
    stan_.znikanieKomunikatu = srodowisko_.ustawOpoznienie(msZnikania, [this] {
        stan_.znikanieKomunikatu.reset();
        ukryjKomunikat();
    });
}

void Strona::ukryjKomunikat() { pokaz("komunikat", false); }

}  // namespace tykacz
