#pragma once
// World data on the page: the one store `magazynDanych`, its transport (the
// host's fetch inside the host, the browser's own outside), its cache kept
// across restarts (a file of the host inside the host, the page's storage
// outside), and the indexes of the loaded orders' worlds put into the page
// state as they arrive. Every failure is swallowed: villages then stay bare
// coordinates.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "swiat/magazyn.h"
#include "ui/most.h"
#include "ui/protokol_mostu.h"
#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/zdarzenia.h"

namespace tykacz::ui {

// The host's commands of world data: a fetch, and the cache file read once
// and replaced whole. Bodies and the cache cross as bytes: the host's answers
// carry a one-time address to fetch them from (or, for a write, to post them
// to) instead of the text.
using protokol::POLECENIE_ODCZYT_CACHE;
using protokol::POLECENIE_POBIERZ_DANE;
using protokol::POLECENIE_ZAPIS_CACHE;

// The cap on a body and on its unpacked text in the browser's fetch, so that
// a broken or hostile server cannot exhaust the page's memory.
inline constexpr std::size_t LIMIT_DANYCH = std::size_t{64} * 1024 * 1024;
// The cap on the stored cache read back from the host (its file's own cap).
inline constexpr std::size_t LIMIT_CACHE = std::size_t{256} * 1024 * 1024;

// The index of the order's world, none while it has not arrived (or the
// order's link names no world).
const swiat::Indeks* indeksDla(const StanStrony& stan, const rozpiska::Rozkaz& rozkaz);

// The host's answer to `pobierz_dane`, {status, naglowki: {name: value},
// tekst?}, as the store reads it; a failure for any other shape.
swiat::Wynik<swiat::OdpowiedzDanych> odpowiedzHosta(const Json& wynik);
// The one-time address in a host's answer ({adres}), none without one.
std::optional<std::string> adresBajtow(const Json& wynik);

// The transport of the page: the host's fetch when the host is there, else
// the browser's fetch with gzip unpacked by the browser, both capped.
swiat::Transport transportDanych(Most& most, Siec& siec);

class SwiatyStrony {
public:
    // `wykonaj` carries out an action on the page, `odswiez` redraws it;
    // `teraz` is the page's clock.
    SwiatyStrony(std::function<void(const Polecenie&)> wykonaj, Most& most, Siec& siec, PamiecStrony& pamiec, Zegar& zegar,
               std::function<Chwila()> teraz, std::function<void()> odswiez);
    ~SwiatyStrony();
    SwiatyStrony(const SwiatyStrony&) = delete;
    SwiatyStrony& operator=(const SwiatyStrony&) = delete;

    // Asks the store for the index of every world among the orders' links,
    // in order of first appearance, without waiting. An index that arrives
    // is carried out as `NadszedlIndeks` and the page is redrawn once in
    // that turn; a failure changes nothing. The store is created on the
    // first call; inside the host the requests wait for the stored cache to
    // be read.
    void dociagnij(const std::vector<rozpiska::Rozkaz>& rozkazy);

    // The store, once created.
    const swiat::Magazyn* magazynDanych() const { return magazyn_ ? &*magazyn_ : nullptr; }

private:
    void utworz(std::optional<swiat::PamiecCache> zapisana);
    void zapytaj(const std::string& kod);
    swiat::Trwaly trwalyCacheDanych(std::optional<swiat::PamiecCache> zapisana);
    void zaplanujZapis(const swiat::PamiecCache& pamiec);
    void zapisz();
    void poOdpowiedzi(const std::string& serwer);
    void wczytajCache(const Json& wynik);
    void zaplanujOdswiezenie();

    std::function<void(const Polecenie&)> wykonaj_;
    Most& most_;
    Siec& siec_;
    PamiecStrony& pamiec_;
    Zegar& zegar_;
    std::function<Chwila()> teraz_;
    std::function<void()> odswiez_;

    std::optional<swiat::Magazyn> magazyn_;
    bool czytaCache_ = false;
    std::vector<std::string> czekajace_;  // world codes asked for before the store was there
    // One write of the whole cache, of its newest state, once the last of a
    // world's files on their way is answered: the three files of a world
    // make one write.
    std::optional<swiat::PamiecCache> doZapisu_;
    std::map<std::string, int> wToku_;  // requests not answered yet, by the address's server
    std::optional<UchwytTimera> zapis_;
    std::optional<UchwytTimera> odswiezenie_;
    // Gone with the module: answers of the host that come later are dropped.
    std::shared_ptr<SwiatyStrony*> zywy_;
};

}  // namespace tykacz::ui
