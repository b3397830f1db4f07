#include "ui/strona.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tykacz {

namespace {

using Json = nlohmann::json;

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

Strona::Strona(Srodowisko& srodowisko) : srodowisko_(srodowisko) {}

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
    if (srodowisko_.hostDostepny()) {
        srodowisko_.nasluchujHosta("push-blad", [this](const Json& ladunek) {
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
bool Strona::przechwycLink(const Zdarzenie& z) {
    if (!srodowisko_.hostDostepny()) return false;
    const ElementZdarzenia* link = nullptr;
    for (const auto& el : z.droga) {
        if (el.tag != "A") continue;
        const auto* href = el.atrybut("href");
        if (href && href->rfind("http", 0) == 0) link = &el;
        break;
    }
    if (!link) return false;
    const std::string adres = link->adres.empty() ? *link->atrybut("href") : link->adres;
    srodowisko_.otworzWPrzegladarce(adres, [this](bool udane, const std::string& blad) {
        if (!udane) pokazBlad("Nie udało się otworzyć przeglądarki: " + blad);
    });
    return true;
}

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
    Json sesja = Json::object();
    const OdczytMagazynu odczyt = srodowisko_.magazynPobierz(KLUCZ_SESJI);
    if (odczyt.udany && odczyt.wartosc) {
        Json j = Json::parse(*odczyt.wartosc, nullptr, false);
        if (j.is_object()) sesja = std::move(j);
    }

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
        if (!stan_.rozkazy.empty()) odswiezWidok();
    });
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
    srodowisko_.wywolajHosta("ustaw_tooltip", Json{{"tekst", tekst}}, [](bool, const Json&) {});
}

void Strona::odswiezWidok() {
    const Chwila t = teraz();

    odswiezUklad();
    odswiezTooltip(t);
    if (srodowisko_.idSkupionego() != "wyprzedzenie")
        srodowisko_.ustawWartoscPola("wyprzedzenie", mmss(stan_.wyprzedzenieMs));

    // Tabs: the counters count every order of each tab, whatever the filter.
    std::vector<Rozkaz> naZakladce;
    std::size_t zrobione = 0;
    for (const auto& r : stan_.rozkazy) {
        const bool zrobiony = czyZrobiony(r);
        zrobione += zrobiony;
        if (zrobiony == (stan_.zakladka == "zrealizowane")) naZakladce.push_back(r);
    }
    srodowisko_.ustawTekst("licznik-plan", std::to_string(stan_.rozkazy.size() - zrobione));
    srodowisko_.ustawTekst("licznik-zrealizowane", std::to_string(zrobione));
    ustawFlage("zakladka-plan", "aria-selected", stan_.zakladka == "plan");
    ustawFlage("zakladka-zrealizowane", "aria-selected", stan_.zakladka == "zrealizowane");

    // The shown list: the tab's orders of the filtered type; a filter on a
    // type that has left the tab shows the whole tab.
    std::vector<const Rozkaz*> lista;
    for (const auto& r : naZakladce)
        if (stan_.filtrTypu && r.typ == *stan_.filtrTypu) lista.push_back(&r);
    if (lista.empty())
        for (const auto& r : naZakladce) lista.push_back(&r);

    // Selection bar.
    srodowisko_.ustawTekst("licznik-zaznaczonych", "zaznaczono " + std::to_string(stan_.zaznaczone.size()));
    bool wszystkie = !lista.empty();
    for (const auto* r : lista) wszystkie = wszystkie && stan_.zaznaczone.count(r->nr) > 0;
    srodowisko_.ustawTekst("zazn-wszystkie", wszystkie ? "☐ odznacz wszystkie" : "☑ zaznacz wszystkie");

    // Top bar: hidden while it has nothing to say.
    const std::string pasek;
    ustawHtml("pasek-gorny", pasek);
    pokaz("pasek-gorny", !pasek.empty());

    if (lista.empty()) {
        ustawHtml("filtry", "");
        ustawHtml("lista", "<li class=\"pusto\">Nic tu nie ma.</li>");
    }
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
