#include "silnik/store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "rozpiska/rozkaz_json.h"
#include "wspolne/czas_iso.h"
#include "wspolne/json_tekst.h"
#include "wspolne/json_czytanie.h"
#include "wspolne/tekst.h"

using namespace tykacz::rozpiska;

namespace tykacz::silnik::store {

std::optional<std::string> MagazynWPamieci::pobierz(std::string_view klucz) {
    const auto it = wartosci.find(klucz);
    if (it == wartosci.end()) return std::nullopt;
    return it->second;
}

bool MagazynWPamieci::ustaw(std::string_view klucz, std::string_view wartosc) {
    wartosci.insert_or_assign(std::string(klucz), std::string(wartosc));
    return true;
}

bool MagazynWPamieci::usun(std::string_view klucz) {
    const auto it = wartosci.find(klucz);
    if (it != wartosci.end()) wartosci.erase(it);
    return true;
}

namespace {

// Storage calls, each guarded: a read that fails is nothing stored, a write
// that fails answers false, a removal that fails is forgotten.
std::optional<std::string> odczytaj(Magazyn& magazyn, std::string_view klucz) {
    try {
        return magazyn.pobierz(klucz);
    } catch (...) {
        return std::nullopt;
    }
}

bool zapisz(Magazyn& magazyn, std::string_view klucz, std::string_view wartosc) {
    try {
        return magazyn.ustaw(klucz, wartosc);
    } catch (...) {
        return false;
    }
}

// A stored JSON value; nothing stored, an empty value or damaged text give
// a value that is no object, array or anything else (discarded).
Json odczytajJson(Magazyn& magazyn, std::string_view klucz) {
    const auto tekst = odczytaj(magazyn, klucz);
    if (!tekst || tekst->empty()) return Json(Json::value_t::discarded);
    return parsujJson(*tekst);
}

std::string kluczStanu(std::string_view klucz) { return std::string(PREFIKS) + std::string(klucz); }

Json czasJson(Chwila t) {
    const auto iso = tekstIso(t);
    return iso ? Json(*iso) : Json(nullptr);
}

// A time that is present: a non-empty ISO text that reads as an instant. A
// text damaged by hand counts as absent.
std::optional<Chwila> czas(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    return chwilaZIso(j.get_ref<const std::string&>());
}

// The value of one member of the progress record, before it becomes JSON
// or text.
struct Czas {
    std::optional<Chwila> t;  // ISO text; null when absent or out of range
};
using Wartosc = std::variant<std::nullptr_t, bool, double, std::string_view, Czas, const std::vector<std::string>*>;

Json doJson(const Wartosc& w) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, double>) return liczbaJson(x);
            else if constexpr (std::is_same_v<T, std::string_view>) return std::string(x);
            else if constexpr (std::is_same_v<T, Czas>) return x.t ? czasJson(*x.t) : Json(nullptr);
            else if constexpr (std::is_same_v<T, const std::vector<std::string>*>) return x ? Json(*x) : Json::array();
            else return x;
        },
        w);
}

void dopisz(std::string& cel, const Wartosc& w) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                cel += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                cel += x ? "true" : "false";
            } else if constexpr (std::is_same_v<T, double>) {
                if (std::isfinite(x)) dopiszLiczbeJson(cel, x);
                else cel += "null";
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                dopiszTekstJson(cel, x);
            } else if constexpr (std::is_same_v<T, Czas>) {
                const auto iso = x.t ? tekstIso(*x.t) : std::nullopt;
                if (iso) dopiszTekstJson(cel, *iso);
                else cel += "null";
            } else {
                cel += '[';
                if (x)
                    for (std::size_t i = 0; i < x->size(); ++i) {
                        if (i > 0) cel += ',';
                        dopiszTekstJson(cel, (*x)[i]);
                    }
                cel += ']';
            }
        },
        w);
}

Wartosc liczba(const std::optional<double>& x) { return x ? Wartosc(*x) : Wartosc(nullptr); }

// One member of the progress record: its name, its value, and how it is laid
// over an order (`w` the member, `z` the whole record). The members are
// written in this order and read in it, so a reader may use one read before.
struct PoleStanu {
    std::string_view nazwa;
    Wartosc (*zapis)(const Rozkaz& r);
    void (*odczyt)(Rozkaz& r, const Json& w, const Json& z);
    bool trwanie = false;  // a duration in ms: a value below 0 is refused
};

constexpr PoleStanu POLA_STANU[] = {
    {"status", [](const Rozkaz& r) -> Wartosc { return nazwaStatusu(r.status.value_or(STATUS_DOMYSLNY)); },
     [](Rozkaz& r, const Json& w, const Json&) { r.status = statusZNazwy(tekstJson(w).value_or("")); }},
    {"trybAlarmu", [](const Rozkaz& r) -> Wartosc { return nazwaTrybu(r.trybAlarmu.value_or(TRYB_DOMYSLNY)); },
     [](Rozkaz& r, const Json& w, const Json&) { r.trybAlarmu = trybZNazwy(tekstJson(w)); }},
    {"czasStrzalu", [](const Rozkaz& r) -> Wartosc { return Czas{r.czasStrzalu}; },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (const auto t = czas(w)) r.czasStrzalu = *t;
     }},
    {"reczny", [](const Rozkaz& r) -> Wartosc { return r.reczny; },
     [](Rozkaz& r, const Json& w, const Json&) { r.reczny = prawdaJson(w); }},
    {"zadzwonione", [](const Rozkaz& r) -> Wartosc { return r.zadzwonione ? &*r.zadzwonione : nullptr; },
     [](Rozkaz& r, const Json& w, const Json&) {
         std::vector<std::string> slady;
         if (w.is_array())
             for (const Json& s : w)
                 if (s.is_string()) slady.push_back(s.get<std::string>());
         r.zadzwonione = std::move(slady);
     }},
    {"wyprzedzenieMs", [](const Rozkaz& r) { return liczba(r.wyprzedzenieMs); },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (const auto x = skonczonaJson(w)) r.wyprzedzenieMs = *x;
     },
     true},
    {"przelotMs", [](const Rozkaz& r) { return liczba(r.przelotMs); },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (const auto x = skonczonaJson(w)) r.przelotMs = *x;
     },
     true},
    {"wejscieWyliczone", [](const Rozkaz& r) -> Wartosc { return r.wejscieWyliczone.value_or(false); },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (prawdaJson(w)) r.wejscieWyliczone = true;
     }},
    {"wejscieOd", [](const Rozkaz& r) -> Wartosc { return Czas{r.wejscieOd}; },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (const auto t = czas(w)) r.wejscieOd = *t;
     }},
    {"wejscieDo", [](const Rozkaz& r) -> Wartosc { return Czas{r.wejscieDo}; },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (const auto t = czas(w)) r.wejscieDo = *t;
     }},
    {"rodzaj", [](const Rozkaz& r) -> Wartosc { return r.rodzaj ? Wartosc(nazwaRodzaju(*r.rodzaj)) : Wartosc(nullptr); },
     [](Rozkaz& r, const Json& w, const Json&) {
         const auto nazwa = tekstJson(w);
         if (const auto rodzaj = nazwa ? rodzajZNazwy(*nazwa) : std::nullopt) r.rodzaj = *rodzaj;
         // Saved before the kind existed: a time set by hand was a point.
         else if (r.reczny) r.rodzaj = Rodzaj::punkt;
     }},
    // A window ending before its start was saved before windows across
    // midnight were read right: the schedule's window stands.
    {"oknoOd", [](const Rozkaz& r) -> Wartosc { return Czas{r.oknoOd}; },
     [](Rozkaz& r, const Json& w, const Json& z) {
         const auto od = czas(w);
         const auto do_ = czas(pole(z, "oknoDo"));
         if (od && do_ && *do_ >= *od) {
             r.oknoOd = *od;
             r.oknoDo = *do_;
         }
     }},
    {"oknoDo", [](const Rozkaz& r) -> Wartosc { return Czas{r.oknoDo}; }, [](Rozkaz&, const Json&, const Json&) {}},
    {"typ", [](const Rozkaz& r) -> Wartosc { return std::string_view(r.typ); },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (const auto typ = tekstJson(w); typ && *typ != r.typ) {
             r.typOryginalny = r.typ;
             r.typ = *typ;
         }
     }},
    {"priorytet", [](const Rozkaz& r) -> Wartosc { return r.priorytet.value_or(false); },
     [](Rozkaz& r, const Json& w, const Json&) {
         if (prawdaJson(w)) r.priorytet = true;
     }},
};

// The progress record of an order: the one under its identity, or else, as
// older versions keyed progress, the one under its number.
// The saved records by name, built once per list: finding a member of the
// ordered JSON object looks through all before it.
using IndeksStanu = std::unordered_map<std::string_view, const Json*>;

IndeksStanu indeksStanu(const Json& stan) {
    IndeksStanu indeks;
    if (!stan.is_object()) return indeks;
    indeks.reserve(stan.size());
    for (auto it = stan.begin(); it != stan.end(); ++it) indeks.emplace(it.key(), &*it);
    return indeks;
}

const Json* rekordRozkazu(const IndeksStanu& stan, const Rozkaz& r) {
    for (const std::string& klucz : {kluczRozkazu(r), nrTekst(r.nr)}) {
        const auto it = stan.find(klucz);
        if (it != stan.end() && it->second->is_object()) return it->second;
    }
    return nullptr;
}

// A lead time below 0 would ring after the deadline, a travel time below 0
// land before the send: such a member keeps the order's own value.
bool ujemna(const Json& w) {
    const auto x = skonczonaJson(w);
    return x && *x < 0;
}

Rozkaz nalozRekord(Rozkaz r, const Json& z) {
    for (const PoleStanu& p : POLA_STANU)
        if (!(p.trwanie && ujemna(pole(z, p.nazwa)))) p.odczyt(r, pole(z, p.nazwa), z);
    return r;
}

}  // namespace

std::string kluczRozpiski(const std::vector<Rozkaz>& rozkazy) {
    std::string tekst;
    for (std::size_t i = 0; i < rozkazy.size(); ++i) {
        const Rozkaz& r = rozkazy[i];
        if (i > 0) tekst += ';';
        tekst += nrTekst(r.nr) + "|" + r.url + "|" + liczbaTekst(static_cast<double>(r.oknoOd));
    }
    // h × 31 + c over the UTF-16 code units, wrapping at 32 bits.
    std::uint32_t h = 0;
    const auto dodaj = [&](std::uint32_t jednostka) { h = h * 31 + jednostka; };
    for (std::size_t poz = 0; poz < tekst.size();) {
        const char32_t c = nastepnyZnak(tekst, poz);
        if (c >= 0x10000) {
            dodaj(0xD800 + ((c - 0x10000) >> 10));
            dodaj(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            dodaj(c);
        }
    }
    std::string baza36;
    do {
        baza36.insert(baza36.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[h % 36]);
        h /= 36;
    } while (h > 0);
    return "r" + baza36 + "-" + std::to_string(rozkazy.size());
}

std::string kluczRozkazu(const Rozkaz& r) { return r.zrodloId.empty() ? nrTekst(r.nr) : r.zrodloId; }

Json zapisRozkazu(const Rozkaz& r) {
    Json z = Json::object();
    for (const PoleStanu& p : POLA_STANU) z[std::string(p.nazwa)] = doJson(p.zapis(r));
    return z;
}

Json mapaStanu(const std::vector<Rozkaz>& rozkazy) {
    // A repeated identity keeps its first place and the last record, as
    // assigning a member does; the hash index spares the object's own
    // lookup through every member before it.
    Json mapa = Json::object();
    auto& obiekt = mapa.get_ref<Json::object_t&>();
    std::unordered_map<std::string, std::size_t> miejsca;
    miejsca.reserve(rozkazy.size());
    for (const Rozkaz& r : rozkazy) {
        std::string klucz = kluczRozkazu(r);
        const auto [it, nowy] = miejsca.try_emplace(klucz, obiekt.size());
        if (nowy)
            obiekt.Container::emplace_back(std::move(klucz), zapisRozkazu(r));
        else
            (obiekt.begin() + static_cast<std::ptrdiff_t>(it->second))->second = zapisRozkazu(r);
    }
    return mapa;
}

namespace {

// The record of `zapisRozkazu`, written as `jsonTekst` writes it.
void dopiszRekord(std::string& cel, const Rozkaz& r) {
    char przed = '{';
    for (const PoleStanu& p : POLA_STANU) {
        cel += przed;
        przed = ',';
        dopiszTekstJson(cel, p.nazwa);
        cel += ':';
        dopisz(cel, p.zapis(r));
    }
    cel += '}';
}

}  // namespace

std::string tekstStanu(const std::vector<Rozkaz>& rozkazy) {
    // Members as `mapaStanu` places them: a repeated identity keeps its first
    // place and the last record.
    struct Czlon {
        std::string klucz;
        std::size_t rozkaz;
    };
    std::vector<Czlon> czlony;
    czlony.reserve(rozkazy.size());
    std::unordered_map<std::string, std::size_t> miejsca;
    miejsca.reserve(rozkazy.size());
    for (std::size_t i = 0; i < rozkazy.size(); ++i) {
        std::string klucz = kluczRozkazu(rozkazy[i]);
        const auto [it, nowy] = miejsca.try_emplace(klucz, czlony.size());
        if (nowy) czlony.push_back({std::move(klucz), i});
        else czlony[it->second].rozkaz = i;
    }
    // Index-like names first, ascending, then the rest in their order.
    std::vector<std::pair<std::uint32_t, std::size_t>> indeksy;
    std::vector<std::size_t> kolejnosc;
    kolejnosc.reserve(czlony.size());
    for (std::size_t i = 0; i < czlony.size(); ++i) {
        if (const auto n = indeksTablicy(czlony[i].klucz)) indeksy.emplace_back(*n, i);
        else kolejnosc.push_back(i);
    }
    std::stable_sort(indeksy.begin(), indeksy.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> wszystkie;
    wszystkie.reserve(czlony.size());
    for (const auto& [n, i] : indeksy) wszystkie.push_back(i);
    wszystkie.insert(wszystkie.end(), kolejnosc.begin(), kolejnosc.end());

    std::string tekst;
    // About 450 bytes a record, so that the text grows without copies.
    tekst.reserve(2 + czlony.size() * 480);
    tekst += '{';
    for (std::size_t k = 0; k < wszystkie.size(); ++k) {
        const Czlon& c = czlony[wszystkie[k]];
        if (k > 0) tekst += ',';
        dopiszTekstJson(tekst, c.klucz);
        tekst += ':';
        dopiszRekord(tekst, rozkazy[c.rozkaz]);
    }
    tekst += '}';
    return tekst;
}

bool zapiszStan(Magazyn& magazyn, std::string_view klucz, const std::vector<Rozkaz>& rozkazy) {
    return zapisz(magazyn, kluczStanu(klucz), tekstStanu(rozkazy));
}

Json wczytajStan(Magazyn& magazyn, std::string_view klucz) {
    Json stan = odczytajJson(magazyn, kluczStanu(klucz));
    return stan.is_object() ? stan : Json::object();
}

std::vector<Rozkaz> nalozStan(std::vector<Rozkaz> rozkazy, const Json& stan) {
    const IndeksStanu indeks = indeksStanu(stan);
    for (Rozkaz& r : rozkazy) {
        if (const Json* z = rekordRozkazu(indeks, r)) {
            r = nalozRekord(std::move(r), *z);
            continue;
        }
        if (!r.status) r.status = STATUS_DOMYSLNY;
        if (!r.trybAlarmu) r.trybAlarmu = TRYB_DOMYSLNY;
        if (!r.zadzwonione) r.zadzwonione = std::vector<std::string>{};
    }
    return rozkazy;
}

void skasujStan(Magazyn& magazyn, std::string_view klucz) {
    try {
        magazyn.usun(kluczStanu(klucz));
    } catch (...) {
    }
}

bool zapiszSesje(Magazyn& magazyn, const Json& sesja) { return zapisz(magazyn, KLUCZ_SESJI, jsonTekst(sesja)); }

std::optional<Json> wczytajSesje(Magazyn& magazyn) {
    Json sesja = odczytajJson(magazyn, KLUCZ_SESJI);
    if (!sesja.is_object() || !pole(sesja, "tekst").is_string()) return std::nullopt;
    return sesja;
}

Json doEksportu(const Eksport& eksport, Chwila teraz) {
    Json plik = Json::object();
    plik["wersja"] = WERSJA_PLIKU;
    plik["zapisano"] = czasJson(teraz);
    const bool polaczona = eksport.czesci.size() > 1;
    plik["tekst"] = polaczona ? eksport.czesci.front() : eksport.tekst;
    plik["wyprzedzenieMs"] = liczbaJson(eksport.wyprzedzenieMs);
    plik["stan"] = mapaStanu(eksport.rozkazy);
    if (polaczona) plik["czesci"] = eksport.czesci;
    return plik;
}

std::string tekstPliku(const Json& plik) { return jsonTekst(plik, 2); }

std::optional<Import> zImportu(const Json& plik) {
    if (!plik.is_object() || !pole(plik, "tekst").is_string()) return std::nullopt;
    Import wynik;
    wynik.tekst = pole(plik, "tekst").get<std::string>();
    if (ujemna(pole(plik, "wyprzedzenieMs")))
        wynik.odrzucone.emplace_back("wyprzedzenieMs");
    else
        wynik.wyprzedzenieMs = skonczonaJson(pole(plik, "wyprzedzenieMs"));
    if (const Json& stan = pole(plik, "stan"); stan.is_object()) {
        wynik.stan = stan;
        for (const PoleStanu& p : POLA_STANU) {
            const bool jest = p.trwanie && std::any_of(stan.begin(), stan.end(), [&](const Json& z) { return ujemna(pole(z, p.nazwa)); });
            if (jest && std::find(wynik.odrzucone.begin(), wynik.odrzucone.end(), p.nazwa) == wynik.odrzucone.end())
                wynik.odrzucone.emplace_back(p.nazwa);
        }
    }
    const Json& czesci = pole(plik, "czesci");
    if (!czesci.is_array() || czesci.size() < 2) return wynik;
    std::vector<std::string> teksty;
    for (const auto& c : czesci) {
        if (!c.is_string()) return wynik;
        teksty.push_back(c.get<std::string>());
    }
    wynik.tekst = teksty.front();
    for (std::size_t i = 1; i < teksty.size(); ++i) wynik.tekst += "\n" + teksty[i];
    wynik.czesci = std::move(teksty);
    return wynik;
}

}  // namespace tykacz::silnik::store
