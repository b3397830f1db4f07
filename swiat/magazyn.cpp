/*
 * Answers requests for a world's data from a cache, going to the injected transport when an entry
 * is missing, due or forced. `daj` checks its arguments and the entry's age, then passes the rest
 * to `pobierzZCache`, whose answer handler parses the text, updates the cache, hands it to the
 * persistence hook and only then calls back. `indeks` runs three such requests and joins their
 * results by a countdown. The state sits in one shared `Stan`, which pending answers hold weakly,
 * so destroying the store cancels their effect. `utworzMagazyn` has to fill that state, restored
 * entries included, before the first request.
 */
#include "swiat/magazyn.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include "wspolne/czas_iso.h"
#include "wspolne/json_tekst.h"
#include "wspolne/tekst.h"


namespace tykacz::swiat {

// The order must follow the alternatives of `DaneRodzaju`: `pasujeDoKlucza` compares a parser's
// position here with the variant's index. "gracze" is at 1, as is the list of `Gracz`.
const std::vector<ParserDanych> PARSERY_DANYCH = {
    {"wioski", [](std::string_view t) { return DaneRodzaju(parsujWioski(t)); }},
    {"gracze", [](std::string_view t) { return DaneRodzaju(parsujGraczy(t)); }},
    {"wojowia", [](std::string_view t) { return DaneRodzaju(parsujWojowia(t)); }},
};

// The pointer leads into a constant global list, so a pending answer may keep it.
const ParserDanych* parserRodzaju(std::string_view rodzaj) {
    const auto it = std::find_if(PARSERY_DANYCH.begin(), PARSERY_DANYCH.end(),
                                 [&](const ParserDanych& p) { return p.rodzaj == rodzaj; });
    return it == PARSERY_DANYCH.end() ? nullptr : &*it;
}

namespace {

double okresRodzaju(std::string_view rodzaj) {
    for (const auto& p : PLIKI)
        if (p.rodzaj == rodzaj) return p.okresMs;
    return 0;
}

// Restored data is used only under a key of its own kind.
bool pasujeDoKlucza(const std::string& klucz, const WpisCache& wpis) {
    // The kind is what follows the last colon: "pl231:wioski" gives "wioski".
    const auto dwukropek = klucz.rfind(':');
    if (!wpis.dane || dwukropek == std::string::npos) return false;
    const ParserDanych* parser = parserRodzaju(std::string_view(klucz).substr(dwukropek + 1));
    // The pointer difference is the parser's position, so "wojowia" accepts only data with variant
    // index 2.
    return parser && wpis.dane->index() == static_cast<std::size_t>(parser - PARSERY_DANYCH.data());
}

// Wall-clock time, since entry times are persisted and must still compare after a restart.
Chwila zegarSystemowy() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct Magazyn::Stan {
    Transport pobierz;
    std::function<Chwila()> teraz;
    Trwaly trwaly;
    PamiecCache pamiec;
    // Key to index in `pamiec`. Entries are never erased or reordered, which keeps the indexes
    // valid.
    std::unordered_map<std::string, std::size_t> pozycje;

    // The pointer lasts only until `ustaw` adds a key, as the vector may then move its entries.
    WpisCache* wpis(const std::string& klucz) {
        const auto it = pozycje.find(klucz);
        return it == pozycje.end() ? nullptr : &pamiec[it->second].second;
    }

    void ustaw(const std::string& klucz, WpisCache w) {
        if (WpisCache* jest = wpis(klucz)) {
            *jest = std::move(w);
            return;
        }
        // The size before the append is the new entry's index, so this line must precede the
        // `emplace_back`.
        pozycje.emplace(klucz, pamiec.size());
        pamiec.emplace_back(klucz, std::move(w));
    }

    void utrwal() {
        if (!trwaly.zapis) return;
        try {
            trwaly.zapis(pamiec);
        } catch (const std::exception&) {
            // A cache that does not survive a restart still serves this run.
        }
    }
};

namespace {

using Stan = Magazyn::Stan;

// One download with the cache: conditional unless `wymus`; a 304 renews the
// entry's time, a failed refresh keeps the data the store already has.
void pobierzZCache(const std::shared_ptr<Stan>& stan, std::string klucz, std::string url, const ParserDanych& parser,
                   bool wymus, Magazyn::PoDanych po) {
    // The entry as it was when asked: a later answer for the same key may
    // replace it in the cache before this one arrives.
    std::optional<WpisCache> byl;
    if (const WpisCache* w = stan->wpis(klucz)) byl = *w;
    // A forced request sends no validators, but `byl` is still kept as the fallback for a refused
    // answer.
    const Naglowki naglowki =
        wymus ? Naglowki{} : naglowkiWarunkowe(byl ? std::optional<Znacznik>(byl->znacznik) : std::nullopt);

    auto poOdpowiedzi = [slaby = std::weak_ptr<Stan>(stan), klucz, url, &parser, byl = std::move(byl),
                         po = std::move(po)](Wynik<OdpowiedzDanych> wynik) mutable {
        // Holds the state until the handler ends, even if `po` destroys the store.
        const auto stan = slaby.lock();
        if (!stan) return;
        if (!wynik.udany()) return po(Wynik<DaneWspolne>::porazka(std::move(wynik.blad)));
        const OdpowiedzDanych& o = *wynik.wartosc;
        if (o.status == 304 && byl) {
            WpisCache* teraz = stan->wpis(klucz);
            // Compares pointers, not contents: if another answer has replaced the list meanwhile,
            // this 304 says nothing about the new one and must not renew its time.
            if (teraz && teraz->dane == byl->dane) {
                teraz->pobranoO = stan->teraz();
                stan->utrwal();
            }
            return po(Wynik<DaneWspolne>::ok(byl->dane));
        }
        if (o.status != 200) {
            // The old data is served without renewing its time, so an entry that was due stays due
            // and the next request tries again.
            if (byl) return po(Wynik<DaneWspolne>::ok(byl->dane));
            return po(Wynik<DaneWspolne>::porazka("Nie udało się pobrać " + url + ": HTTP " + std::to_string(o.status)));
        }
        // A refusal can come with status 200. It must be caught before parsing, because the
        // parsers skip bad lines instead of failing and the result would replace good data.
        if (const auto blad = bladGry(o.tekst)) {
            if (byl) return po(Wynik<DaneWspolne>::ok(byl->dane));
            return po(Wynik<DaneWspolne>::porazka("Gra odmówiła danych (" + url + "): " + *blad));
        }
        auto dane = std::make_shared<const DaneRodzaju>(parser.parsuj(o.tekst));
        stan->ustaw(klucz, WpisCache{dane, znacznikZOdpowiedzi(o.naglowki), stan->teraz()});
        stan->utrwal();
        po(Wynik<DaneWspolne>::ok(std::move(dane)));
    };

    // A transport that throws instead of answering fails this request only.
    auto jedenRaz = std::make_shared<std::optional<decltype(poOdpowiedzi)>>(std::move(poOdpowiedzi));
    // Copies of this callback share one slot, so whichever copy is called first uses up the
    // handler.
    auto odpowiedz = [jedenRaz](Wynik<OdpowiedzDanych> w) {
        if (!*jedenRaz) return;
        auto f = std::move(**jedenRaz);
        // Emptied before the call, so a repeated answer from within the handler finds nothing to
        // run.
        jedenRaz->reset();
        f(std::move(w));
    };
    try {
        stan->pobierz(url, naglowki, odpowiedz);
    } catch (const std::exception& e) {
        // Does nothing if the transport had already answered before throwing.
        odpowiedz(Wynik<OdpowiedzDanych>::porazka(e.what()));
    }
}

// One kind's list of shared data, sharing its ownership.
template <typename Lista>
std::shared_ptr<const Lista> listaWspolna(const DaneWspolne& dane) {
    // The aliasing constructor points at the list inside the variant while counting references on
    // the whole. `std::get` throws on another kind, hence the check of restored entries.
    return std::shared_ptr<const Lista>(dane, &std::get<Lista>(*dane));
}

}  // namespace

Magazyn::Magazyn(std::shared_ptr<Stan> stan) : stan_(std::move(stan)) {}
Magazyn::~Magazyn() = default;

const PamiecCache& Magazyn::pamiec() const { return stan_->pamiec; }

void Magazyn::daj(std::string_view kod, std::string_view rodzaj, OpcjeDanych opcje, PoDanych po) {
    const ParserDanych* parser = parserRodzaju(rodzaj);
    if (!parser) return po(Wynik<DaneWspolne>::porazka("Nieznane dane: " + std::string(rodzaj)));
    std::string url;
    try {
        url = adresPliku(kod, rodzaj);
    } catch (const BladDanych& e) {
        return po(Wynik<DaneWspolne>::porazka(e.what()));
    }
    // `pasujeDoKlucza` relies on this form, with the kind last.
    std::string klucz = std::string(kod) + ":" + std::string(rodzaj);
    if (!opcje.wymus) {
        const WpisCache* w = stan_->wpis(klucz);
        if (w && !trzebaOdswiezyc(w->pobranoO, stan_->teraz(), okresRodzaju(rodzaj)))
            return po(Wynik<DaneWspolne>::ok(w->dane));
    }
    pobierzZCache(stan_, std::move(klucz), std::move(url), *parser, opcje.wymus, std::move(po));
}

void Magazyn::indeks(std::string_view kod, OpcjeDanych opcje, PoIndeksie po) {
    struct Zbior {
        DaneWspolne dane[3];
        // Set before the first request, since fresh entries answer inside the loop: three of them
        // count 3, 2, 1, 0 before `indeks` returns.
        int brakuje = 3;
        bool rozstrzygniety = false;
        PoIndeksie po;
    };
    auto zbior = std::make_shared<Zbior>();
    zbior->po = std::move(po);
    // The positions are the slots of `dane`, read below with a fixed list type each.
    static constexpr std::string_view RODZAJE[3] = {"wioski", "gracze", "wojowia"};
    for (int i = 0; i < 3; ++i) {
        daj(kod, RODZAJE[i], opcje, [zbior, i](Wynik<DaneWspolne> w) {
            if (zbior->rozstrzygniety) return;
            if (!w.udany()) {
                zbior->rozstrzygniety = true;
                return zbior->po(Wynik<Indeks>::porazka(std::move(w.blad)));
            }
            zbior->dane[i] = std::move(*w.wartosc);
            if (--zbior->brakuje > 0) return;
            zbior->rozstrzygniety = true;
            // The index shares the cache's lists: a large world's villages are not copied.
            Indeks indeks = zbudujIndeksWspolny({listaWspolna<std::vector<Wioska>>(zbior->dane[0]),
                                                 listaWspolna<std::vector<Gracz>>(zbior->dane[1]),
                                                 listaWspolna<std::vector<Plemie>>(zbior->dane[2])});
            zbior->po(Wynik<Indeks>::ok(std::move(indeks)));
        });
    }
}

Magazyn utworzMagazyn(Transport pobierz, std::function<Chwila()> teraz, Trwaly trwaly) {
    if (!pobierz) throw BladDanych("utworzMagazyn wymaga funkcji `pobierz`");
    auto stan = std::make_shared<Stan>();
    stan->pobierz = std::move(pobierz);
    stan->teraz = teraz ? std::move(teraz) : std::function<Chwila()>(zegarSystemowy);
    stan->trwaly = std::move(trwaly);
    if (stan->trwaly.odczyt) {
        std::optional<PamiecCache> zapisane;
        try {
            zapisane = stan->trwaly.odczyt();
        } catch (const std::exception&) {
            // An unreadable cache means an empty start, not a failed creation.
            zapisane.reset();
        }
        // Going through `ustaw` rebuilds `pozycje`, which is not part of the stored pairs.
        // Mismatched entries are dropped, and nothing is written back until the first change.
        if (zapisane)
            for (auto& [klucz, wpis] : *zapisane)
                if (pasujeDoKlucza(klucz, wpis)) stan->ustaw(klucz, std::move(wpis));
    }
    return Magazyn(std::move(stan));
}

}  // namespace tykacz::swiat
