/*
 * Carries out the page's commands: a handler reads its arguments, then acts on the window or on a
 * part of Rozszerzenia. Quick handlers return their answer as JSON; the others get an odpowiedz
 * callback, and those that fetch or read world data use wTle to work on a thread and answer on the
 * main one. utworzPolecenia binds the rows of WIERSZE to one platform and one Rozszerzenia and
 * registers them in a Polecenia. Large bodies go through the one-time store in DaneSwiataHosta, so
 * the answers carry just an address.
 */
#include "most/tabela_polecen.h"

#include "most/polecenia_danych.h"
#include "siec/push.h"

#include "ui/protokol_mostu.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tykacz::host {

namespace {

using nlohmann::json;
using Odpowiedz = Polecenia::Odpowiedz;

// --- The window.

json naWierzch(Platforma&, Rozszerzenia&, Okno& okno, const json&) {
    przywrocNaWierzch(okno);
    return json();
}

json zWierzchu(Platforma&, Rozszerzenia&, Okno& okno, const json&) {
    okno.ustawNaWierzchu(false);
    return json();
}

// --- Notifications, the tray, the push.

json powiadom(Platforma&, Rozszerzenia& r, Okno&, const json& argumenty) {
    // Converted even when there is nothing to show it with, so a bad call fails with or without a
    // notifier.
    Powiadomienie p = powiadomienieZArgumentow(argumenty);
    if (r.powiadomienia) r.powiadomienia->pokaz(std::move(p));
    return json();
}

json podpowiedz(Platforma&, Rozszerzenia& r, Okno&, const json& argumenty) {
    std::string tekst = Polecenia::tekst(argumenty, protokol::ARG_TEKST);
    if (r.zasobnik) r.zasobnik->ustawPodpowiedz(std::move(tekst));
    return json();
}

json push(Platforma& platforma, Rozszerzenia& r, Okno& okno, const json& argumenty) {
    std::string url = Polecenia::tekst(argumenty, protokol::ARG_URL);
    json ladunek = Polecenia::wartosc(argumenty, protokol::ARG_LADUNEK);
    wyslijPush(platforma, r.klientHttp, std::string(okno.etykieta()), std::move(url), std::move(ladunek));
    return json();
}

// --- The ring schedule the host keeps (dzwonki.h).

json dzwonki(Platforma&, Rozszerzenia& r, Okno&, const json& argumenty) {
    std::vector<Dzwonek> lista = dzwonkiZJson(argumenty);
    if (r.dzwonki) r.dzwonki->ustaw(std::move(lista));
    return json();
}

json bicie(Platforma&, Rozszerzenia& r, Okno&, const json&) {
    json odpowiedz = json::array();
    // Without the ring guard the page gets an empty array, not null.
    if (r.dzwonki)
        for (const auto& [id, stan] : r.dzwonki->bicie())
            odpowiedz.push_back({{protokol::ARG_ZRODLO_ID, id}, {protokol::ARG_STAN, stan}});
    return odpowiedz;
}

json potwierdzDzwonki(Platforma&, Rozszerzenia& r, Okno&, const json& argumenty) {
    const json& lista = Polecenia::wartosc(argumenty, protokol::ARG_DZWONKI);
    if (!lista.is_array()) throw BladPolecenia("dzwonki: oczekiwano tablicy");
    // The keys are collected before the first is confirmed: if the second entry lacks a field, the
    // call fails and the first stays unconfirmed too.
    std::vector<KluczDzwonka> klucze;
    for (const json& w : lista)
        klucze.emplace_back(Polecenia::tekst(w, protokol::ARG_ZRODLO_ID), Polecenia::tekst(w, protokol::ARG_STAN));
    json odpowiedz = json::array();
    // One boolean per key, in the order asked. Without the ring guard a list of three gives
    // [false, false, false].
    for (const KluczDzwonka& k : klucze) odpowiedz.push_back(r.dzwonki && r.dzwonki->potwierdz(k));
    return odpowiedz;
}

// --- Keeping awake and the start at login (czuwanie.h).

void czuwaj(Platforma&, Rozszerzenia& r, Okno&, const json& argumenty, Odpowiedz odpowiedz) {
    ZgloszenieCzuwania z = zgloszenieZJson(argumenty);
    if (r.czuwacz) return r.czuwacz->zglos(std::move(z), std::move(odpowiedz));
    // Without a Czuwacz the call still succeeds: the refusal travels inside the value, and the
    // empty second member means no rejection.
    odpowiedz({json{{protokol::ARG_TRZYMA, false}, {protokol::ARG_BLAD, "brak obslugi usypiania"}}, {}});
}

json autostart(Platforma&, Rozszerzenia& r, Okno&, const json& argumenty) {
    using namespace protokol;
    // Empty means the page sent no wlaczony, which r.autostart can tell from an explicit false. A
    // wlaczony of null is refused, not taken as absent.
    std::optional<bool> wlaczony;
    if (argumenty.contains(std::string(ARG_WLACZONY))) {
        const json& w = Polecenia::wartosc(argumenty, ARG_WLACZONY);
        if (!w.is_boolean()) throw BladPolecenia("argument wlaczony nie jest wartoscia logiczna");
        wlaczony = w.get<bool>();
    }
    std::optional<std::string> blad;
    bool jest = false;
    try {
        // Thrown to share the catch below: a missing or failing autostart answers wlaczony false
        // with the reason beside it, and the page's call is not rejected.
        if (!r.autostart) throw std::runtime_error("ten system nie ma uruchamiania po zalogowaniu");
        jest = r.autostart(wlaczony);
    } catch (const std::exception& e) {
        blad = e.what();
        std::cerr << "nie udalo sie ustawic uruchamiania po zalogowaniu: " << *blad << std::endl;
    }
    return json{{ARG_WLACZONY, jest}, {ARG_BLAD, blad ? json(*blad) : json()}};
}

// --- World data (polecenia_danych.h).

DaneSwiataHosta& daneSwiata(Rozszerzenia& r) {
    // World data has no quiet fallback: without it the call is rejected.
    if (!r.daneSwiata) throw BladPolecenia("brak danych swiata");
    return *r.daneSwiata;
}

void sprawdzZakres(const DaneSwiataHosta& dane, const std::string& adres) {
    // Refused before a thread starts: an address outside the scope is never sent.
    if (const auto powod = pozaZakresem(adres, dane.pobieranie->ustawienia().zakres))
        throw BladPolecenia("adres poza zakresem pobierania (" + *powod + "): " + adres);
}

void pobierzDane(Platforma& platforma, Rozszerzenia& r, Okno&, const json& argumenty, Odpowiedz odpowiedz) {
    auto zapytanie = zapytanieZJson(argumenty);
    if (!zapytanie) throw BladPolecenia("niepoprawne argumenty polecenia pobierz_dane");
    DaneSwiataHosta& dane = daneSwiata(r);
    sprawdzZakres(dane, zapytanie->adres);
    // The worker holds its own shared_ptr copies of the fetch and the store, so it does not reach
    // into dane from its thread.
    wTle(
        platforma,
        [pobieranie = dane.pobieranie, sklad = dane.sklad, zapytanie = std::move(*zapytanie)] {
            // The body is laid down here, off the main thread.
            swiat::Wynik<swiat::OdpowiedzDanych> wynik = pobieranie->pobierz(zapytanie.adres, zapytanie.naglowki);
            Polecenia::Wynik w;
            if (wynik.udany()) {
                // Stays empty for an empty body, and nothing is stored then. Otherwise the text
                // has moved into the store before odpowiedzDoJson runs, so only adres leads to it.
                std::string adres;
                if (!wynik.wartosc->tekst.empty())
                    adres = sklad->odloz(std::move(wynik.wartosc->tekst), "text/plain; charset=utf-8");
                w.wartosc = odpowiedzDoJson(*wynik.wartosc, adres);
            } else
                w.blad = std::move(wynik.blad);
            return w;
        },
        [odpowiedz = std::move(odpowiedz)](Platforma&, Polecenia::Wynik w) {
            if (w.blad) std::cerr << "nie udalo sie pobrac danych swiata: " << *w.blad << std::endl;
            odpowiedz(std::move(w));
        });
}

void zmierzZegar(Platforma& platforma, Rozszerzenia& r, Okno&, const json& argumenty, Odpowiedz odpowiedz) {
    std::string adres = Polecenia::tekst(argumenty, protokol::ARG_ADRES);
    DaneSwiataHosta& dane = daneSwiata(r);
    // Must run before the capture below moves adres away.
    sprawdzZakres(dane, adres);
    wTle(
        platforma,
        [pobieranie = pobieranieDoPomiaru(*dane.pobieranie, dane.pomiarZegara), adres = std::move(adres),
         ustawienia = dane.pomiarZegara] {
            // Failed requests are no samples: no answer at all is a quiet null.
            return ocenaDoJson(zmierzZegarGry(*pobieranie, adres, ustawienia));
        },
        [odpowiedz = std::move(odpowiedz)](Platforma&, json ocena) { odpowiedz({std::move(ocena), std::nullopt}); });
}

void odczytCache(Platforma& platforma, Rozszerzenia& r, Okno&, const json&, Odpowiedz odpowiedz) {
    // std::exchange below runs on the main thread while the worker is built and leaves an empty
    // future behind, so just one call gets the first read.
    DaneSwiataHosta& dane = daneSwiata(r);
    // The disk is read off the main thread; a missing or bad file is null.
    wTle(
        platforma,
        [plik = dane.plik, pierwszy = std::exchange(dane.pierwszyOdczyt, {}), sklad = dane.sklad]() mutable {
            // get() may have to wait for the read begun at start-up, which is why it is called
            // here and not on the main thread.
            std::optional<std::string> bajty = pierwszy.valid() ? pierwszy.get() : cacheDlaStrony(plik);
            // wartosc starts as JSON null, and the page gets that when there are no bytes.
            Polecenia::Wynik w;
            if (bajty) w.wartosc = {{std::string(protokol::ARG_ADRES), sklad->odloz(std::move(*bajty), "application/gzip")}};
            return w;
        },
        [odpowiedz = std::move(odpowiedz)](Platforma&, Polecenia::Wynik w) { odpowiedz(std::move(w)); });
}

json zapisCache(Platforma&, Rozszerzenia& r, Okno&, const json&) {
    DaneSwiataHosta& dane = daneSwiata(r);
    // Posted bytes reach the writing thread; without a file they are dropped.
    ZapisCacheWTle* zapis = dane.zapis.get();
    // The callback keeps a bare pointer for the later post, so dane must keep the same writer for
    // as long as the store can call it.
    return json{{std::string(protokol::ARG_ADRES), dane.sklad->przyjmij([zapis](std::string bajty) {
                     if (zapis) zapis->zapisz(std::move(bajty));
                 })}};
}

using namespace protokol;

// A handler's signature picks its kind: one that returns json becomes a Teraz, one that takes an
// Odpowiedz becomes a Pozniej.
constexpr WierszPolecenia WIERSZE[] = {
    {POLECENIE_NA_WIERZCH, naWierzch},
    {POLECENIE_Z_WIERZCHU, zWierzchu},
    {POLECENIE_POWIADOM, powiadom},
    {POLECENIE_PODPOWIEDZ, podpowiedz},
    {POLECENIE_PUSH, push},
    {POLECENIE_DZWONKI, dzwonki},
    {POLECENIE_BICIE, bicie},
    {POLECENIE_POTWIERDZ_DZWONKI, potwierdzDzwonki},
    {POLECENIE_CZUWANIE, czuwaj},
    {POLECENIE_AUTOSTART, autostart},
    {POLECENIE_POBIERZ_DANE, pobierzDane},
    {POLECENIE_ZEGAR_GRY, zmierzZegar},
    {POLECENIE_ODCZYT_CACHE, odczytCache},
    {POLECENIE_ZAPIS_CACHE, zapisCache},
};

}  // namespace

// The view stays valid because WIERSZE has static storage. The extern declaration in the header
// gives this const external linkage.
const std::span<const WierszPolecenia> TABELA_POLECEN = WIERSZE;

Polecenia utworzPolecenia(Platforma& platforma, Rozszerzenia& rozszerzenia) {
    Polecenia polecenia;
    for (const WierszPolecenia& w : TABELA_POLECEN) {
        // The handler pointer is copied, but rozszerzenia is read through a reference at call
        // time, so a part set after this function returns is still used.
        if (const auto* teraz = std::get_if<WierszPolecenia::Teraz>(&w.obsluga))
            polecenia.dodaj(w.nazwa, [&platforma, &rozszerzenia, f = *teraz](Okno& okno, const json& argumenty) {
                return f(platforma, rozszerzenia, okno, argumenty);
            });
        else
            polecenia.dodajPozniej(w.nazwa, [&platforma, &rozszerzenia, f = std::get<WierszPolecenia::Pozniej>(w.obsluga)](
                                                Okno& okno, const json& argumenty, Polecenia::Odpowiedz odpowiedz) {
                f(platforma, rozszerzenia, okno, argumenty, std::move(odpowiedz));
            });
    }
    return polecenia;
}

}  // namespace tykacz::host
