#include "silnik/store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "silnik/czas_iso.h"
#include "silnik/json_tekst.h"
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

Json opcjaCzasu(const std::optional<Chwila>& t) { return t ? czasJson(*t) : Json(nullptr); }

Json skonczona(const std::optional<double>& x) { return x ? liczbaJson(*x) : Json(nullptr); }

// A record's member, or null when it has none.
const Json& pole(const Json& rekord, const char* nazwa) {
    static const Json BRAK;
    const auto it = rekord.find(nazwa);
    return it == rekord.end() ? BRAK : *it;
}

std::optional<std::string> tekst(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    return std::nullopt;
}

bool prawda(const Json& j) { return j.is_boolean() && j.get<bool>(); }

std::optional<double> liczbaSkonczona(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double x = j.get<double>();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

// A time that is present: a non-empty ISO text that reads as an instant. A
// text damaged by hand counts as absent.
std::optional<Chwila> czas(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    return chwilaZIso(j.get_ref<const std::string&>());
}

std::string nowyStatus(const std::string& status) {
    for (const auto& s : STARE_STANY)
        if (status == s.stary) return std::string(s.nowy);
    return status;
}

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
    for (const std::string& klucz : {kluczRozkazu(r), liczbaTekst(r.nr)}) {
        const auto it = stan.find(klucz);
        if (it != stan.end() && it->second->is_object()) return it->second;
    }
    return nullptr;
}

Rozkaz nalozRekord(Rozkaz r, const Json& z) {
    r.status = nowyStatus(tekst(pole(z, "status")).value_or("oczekuje"));
    std::vector<std::string> slady;
    if (const Json& lista = pole(z, "zadzwonione"); lista.is_array())
        for (const Json& s : lista)
            if (s.is_string()) slady.push_back(s.get<std::string>());
    r.zadzwonione = std::move(slady);
    r.trybAlarmu = tekst(pole(z, "trybAlarmu")).value_or("normalny");
    r.reczny = prawda(pole(z, "reczny"));
    if (const auto t = czas(pole(z, "czasStrzalu"))) r.czasStrzalu = *t;
    if (const auto w = liczbaSkonczona(pole(z, "wyprzedzenieMs"))) r.wyprzedzenieMs = *w;
    if (const auto p = liczbaSkonczona(pole(z, "przelotMs"))) r.przelotMs = *p;
    if (prawda(pole(z, "wejscieWyliczone"))) r.wejscieWyliczone = true;
    if (const auto t = czas(pole(z, "wejscieOd"))) r.wejscieOd = *t;
    if (const auto t = czas(pole(z, "wejscieDo"))) r.wejscieDo = *t;

    const auto rodzaj = tekst(pole(z, "rodzaj"));
    if (rodzaj == "okno" || rodzaj == "punkt") r.rodzaj = *rodzaj;
    // Saved before the kind existed: a time set by hand was a point.
    else if (r.reczny) r.rodzaj = "punkt";

    // A window ending before its start was saved before windows across
    // midnight were read right: the schedule's window stands.
    const auto od = czas(pole(z, "oknoOd"));
    const auto do_ = czas(pole(z, "oknoDo"));
    if (od && do_ && *do_ >= *od) {
        r.oknoOd = *od;
        r.oknoDo = *do_;
    }
    if (prawda(pole(z, "priorytet"))) r.priorytet = true;
    if (const auto typ = tekst(pole(z, "typ")); typ && *typ != r.typ) {
        r.typOryginalny = r.typ;
        r.typ = *typ;
    }
    return r;
}

}  // namespace

std::string kluczRozpiski(const std::vector<Rozkaz>& rozkazy) {
    std::string tekst;
    for (std::size_t i = 0; i < rozkazy.size(); ++i) {
        const Rozkaz& r = rozkazy[i];
        if (i > 0) tekst += ';';
        tekst += liczbaTekst(r.nr) + "|" + r.url + "|" + liczbaTekst(static_cast<double>(r.oknoOd));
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

std::string kluczRozkazu(const Rozkaz& r) { return r.zrodloId.empty() ? liczbaTekst(r.nr) : r.zrodloId; }

Json zapisRozkazu(const Rozkaz& r) {
    Json z = Json::object();
    z["status"] = r.status.value_or("oczekuje");
    z["trybAlarmu"] = r.trybAlarmu.value_or("normalny");
    z["czasStrzalu"] = czasJson(r.czasStrzalu);
    z["reczny"] = r.reczny;
    z["zadzwonione"] = r.zadzwonione ? Json(*r.zadzwonione) : Json::array();
    z["wyprzedzenieMs"] = skonczona(r.wyprzedzenieMs);
    z["przelotMs"] = skonczona(r.przelotMs);
    z["wejscieWyliczone"] = r.wejscieWyliczone.value_or(false);
    z["wejscieOd"] = opcjaCzasu(r.wejscieOd);
    z["wejscieDo"] = opcjaCzasu(r.wejscieDo);
    z["rodzaj"] = r.rodzaj ? Json(*r.rodzaj) : Json(nullptr);
    z["oknoOd"] = czasJson(r.oknoOd);
    z["oknoDo"] = czasJson(r.oknoDo);
    z["typ"] = r.typ;
    z["priorytet"] = r.priorytet.value_or(false);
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

void dopiszCzas(std::string& cel, std::optional<Chwila> t) {
    const auto iso = t ? tekstIso(*t) : std::nullopt;
    if (iso) dopiszTekstJson(cel, *iso);
    else cel += "null";
}

void dopiszSkonczona(std::string& cel, const std::optional<double>& x) {
    if (x && std::isfinite(*x)) dopiszLiczbeJson(cel, *x);
    else cel += "null";
}

void dopiszLogiczna(std::string& cel, bool b) { cel += b ? "true" : "false"; }

// The record of `zapisRozkazu`, written as `jsonTekst` writes it.
void dopiszRekord(std::string& cel, const Rozkaz& r) {
    cel += "{\"status\":";
    dopiszTekstJson(cel, r.status ? std::string_view(*r.status) : "oczekuje");
    cel += ",\"trybAlarmu\":";
    dopiszTekstJson(cel, r.trybAlarmu ? std::string_view(*r.trybAlarmu) : "normalny");
    cel += ",\"czasStrzalu\":";
    dopiszCzas(cel, r.czasStrzalu);
    cel += ",\"reczny\":";
    dopiszLogiczna(cel, r.reczny);
    cel += ",\"zadzwonione\":[";
    if (r.zadzwonione)
        for (std::size_t i = 0; i < r.zadzwonione->size(); ++i) {
            if (i > 0) cel += ',';
            dopiszTekstJson(cel, (*r.zadzwonione)[i]);
        }
    cel += "],\"wyprzedzenieMs\":";
    dopiszSkonczona(cel, r.wyprzedzenieMs);
    cel += ",\"przelotMs\":";
    dopiszSkonczona(cel, r.przelotMs);
    cel += ",\"wejscieWyliczone\":";
    dopiszLogiczna(cel, r.wejscieWyliczone.value_or(false));
    cel += ",\"wejscieOd\":";
    dopiszCzas(cel, r.wejscieOd);
    cel += ",\"wejscieDo\":";
    dopiszCzas(cel, r.wejscieDo);
    cel += ",\"rodzaj\":";
    if (r.rodzaj) dopiszTekstJson(cel, *r.rodzaj);
    else cel += "null";
    cel += ",\"oknoOd\":";
    dopiszCzas(cel, r.oknoOd);
    cel += ",\"oknoDo\":";
    dopiszCzas(cel, r.oknoDo);
    cel += ",\"typ\":";
    dopiszTekstJson(cel, r.typ);
    cel += ",\"priorytet\":";
    dopiszLogiczna(cel, r.priorytet.value_or(false));
    cel += '}';
}

// A member name that is an array index, which `jsonTekst` puts ahead of all
// other names in ascending order.
std::optional<std::uint32_t> indeksNazwy(std::string_view nazwa) {
    if (nazwa.empty() || nazwa.size() > 10 || (nazwa.size() > 1 && nazwa[0] == '0')) return std::nullopt;
    std::uint64_t w = 0;
    for (const char c : nazwa) {
        if (c < '0' || c > '9') return std::nullopt;
        w = w * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (w > 4294967294ULL) return std::nullopt;
    return static_cast<std::uint32_t>(w);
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
        if (const auto n = indeksNazwy(czlony[i].klucz)) indeksy.emplace_back(*n, i);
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
        if (!r.status) r.status = "oczekuje";
        if (!r.trybAlarmu) r.trybAlarmu = "normalny";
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
    wynik.wyprzedzenieMs = liczbaSkonczona(pole(plik, "wyprzedzenieMs"));
    if (const Json& stan = pole(plik, "stan"); stan.is_object()) wynik.stan = stan;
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
