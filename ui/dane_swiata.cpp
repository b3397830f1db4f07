#include "ui/dane_swiata.h"

#include <algorithm>
#include <utility>

#include "swiat/cache_json.h"
#include "swiat/cache_zwarty.h"
#include "swiat/konta.h"

using namespace tykacz::swiat;
using namespace tykacz::rozpiska;

namespace tykacz::ui {

namespace {

// The server part of an address ("pl231.wojowia.pl"): a world's files share it.
std::string serwerAdresu(std::string_view url) {
    const auto poczatek = url.find("://");
    if (poczatek == std::string_view::npos) return std::string(url);
    url.remove_prefix(poczatek + 3);
    return std::string(url.substr(0, url.find('/')));
}

}  // namespace

const Indeks* indeksDla(const StanStrony& stan, const Rozkaz& rozkaz) { return indeksRozkazu(rozkaz, stan.indeksy); }

swiat::Wynik<swiat::OdpowiedzDanych> odpowiedzHosta(const Json& wynik) {
    using W = swiat::Wynik<swiat::OdpowiedzDanych>;
    if (!wynik.is_object()) return W::porazka("Host nie pobrał danych");
    const auto status = wynik.find(protokol::ARG_STATUS);
    if (status == wynik.end() || !status->is_number_integer()) return W::porazka("Host nie podał statusu odpowiedzi");
    swiat::OdpowiedzDanych o;
    o.status = status->get<int>();
    if (const auto tekst = wynik.find("tekst"); tekst != wynik.end()) {
        if (!tekst->is_string() && !tekst->is_null()) return W::porazka("Host podał treść, która nie jest tekstem");
        if (tekst->is_string()) o.tekst = tekst->get<std::string>();
    }
    if (const auto naglowki = wynik.find(protokol::ARG_NAGLOWKI); naglowki != wynik.end() && naglowki->is_object())
        for (const auto& [nazwa, wartosc] : naglowki->items())
            if (wartosc.is_string()) o.naglowki.emplace_back(nazwa, wartosc.get<std::string>());
    return W::ok(std::move(o));
}

std::optional<std::string> adresBajtow(const Json& wynik) {
    if (!wynik.is_object()) return std::nullopt;
    const auto adres = wynik.find(protokol::ARG_ADRES);
    if (adres == wynik.end() || !adres->is_string()) return std::nullopt;
    return adres->get<std::string>();
}

swiat::Transport transportDanych(Most& most, Siec& siec) {
    if (most.dostepne()) {
        return [&most, &siec](const std::string& url, const Naglowki& naglowki, swiat::PoOdpowiedzi po) {
            Json h = Json::object();
            for (const auto& [nazwa, wartosc] : naglowki) h[nazwa] = wartosc;
            most.wywolaj(POLECENIE_POBIERZ_DANE, Json{{protokol::ARG_ADRES, url}, {protokol::ARG_NAGLOWKI, std::move(h)}},
                         [&siec, url, po = std::move(po)](const Json& wynik) mutable {
                             using W = swiat::Wynik<swiat::OdpowiedzDanych>;
                             if (wynik.is_null()) return po(W::porazka("Nie udało się pobrać " + url));
                             auto odpowiedz = odpowiedzHosta(wynik);
                             const auto adres = adresBajtow(wynik);
                             if (!odpowiedz.udany() || !adres) return po(std::move(odpowiedz));
                             // The body's text, already unpacked and decoded by the host.
                             siec.pobierzBajty(*adres, {}, LIMIT_DANYCH,
                                               [url, o = std::move(*odpowiedz.wartosc), po = std::move(po)](
                                                   swiat::Wynik<swiat::OdpowiedzSurowa> bajty) mutable {
                                                   if (!bajty.udany() || bajty.wartosc->status != 200)
                                                       return po(W::porazka("Nie udało się pobrać " + url));
                                                   o.tekst = std::move(bajty.wartosc->bajty);
                                                   po(W::ok(std::move(o)));
                                               });
                         });
        };
    }
    return swiat::transportFetch(
        [&siec](const std::string& url, const Naglowki& naglowki, Siec::PoBajtach po) {
            siec.pobierzBajty(url, naglowki, LIMIT_DANYCH, std::move(po));
        },
        [&siec](std::string gzip, Siec::PoRozpakowaniu po) {
            siec.rozpakujGzip(std::move(gzip), LIMIT_DANYCH, std::move(po));
        });
}

SwiatyStrony::SwiatyStrony(std::function<void(const Polecenie&)> wykonaj, Most& most, Siec& siec,
                           PamiecStrony& pamiec, Zegar& zegar, std::function<Chwila()> teraz,
                           std::function<void()> odswiez)
    : wykonaj_(std::move(wykonaj)),
      most_(most),
      siec_(siec),
      pamiec_(pamiec),
      zegar_(zegar),
      teraz_(std::move(teraz)),
      odswiez_(std::move(odswiez)),
      zywy_(std::make_shared<SwiatyStrony*>(this)) {}

SwiatyStrony::~SwiatyStrony() {
    if (zapis_) zegar_.anulujTimer(*zapis_);
    if (odswiezenie_) zegar_.anulujTimer(*odswiezenie_);
}

void SwiatyStrony::dociagnij(const std::vector<Rozkaz>& rozkazy) {
    const auto swiaty = swiatyRozkazow(rozkazy);
    if (magazyn_) {
        for (const auto& kod : swiaty) zapytaj(kod);
        return;
    }
    for (const auto& kod : swiaty)
        if (std::find(czekajace_.begin(), czekajace_.end(), kod) == czekajace_.end()) czekajace_.push_back(kod);
    if (czytaCache_) return;
    czytaCache_ = true;
    if (most_.dostepne()) {
        // The host keeps the cache in a file; its text comes once, later.
        std::weak_ptr<SwiatyStrony*> zywy = zywy_;
        most_.wywolaj(POLECENIE_ODCZYT_CACHE, Json::object(), [zywy](const Json& wynik) {
            if (const auto ja = zywy.lock()) (*ja)->wczytajCache(wynik);
        });
        return;
    }
    std::optional<swiat::PamiecCache> zapisana;
    const OdczytMagazynu odczyt = pamiec_.magazynPobierz(swiat::KLUCZ_CACHE_DANYCH);
    if (odczyt.udany && odczyt.wartosc && !odczyt.wartosc->empty()) zapisana = swiat::cacheZJson(*odczyt.wartosc);
    utworz(std::move(zapisana));
}

// The host's answer: the compact form itself, or the address of its bytes,
// which the host may pack with gzip (a quarter of the text to carry across);
// anything else, or bytes that cannot be had or unpacked, is an empty cache.
void SwiatyStrony::wczytajCache(const Json& wynik) {
    if (wynik.is_string()) return utworz(swiat::cacheZeZwartego(wynik.get_ref<const std::string&>()));
    const auto adres = adresBajtow(wynik);
    if (!adres) return utworz(std::nullopt);
    std::weak_ptr<SwiatyStrony*> zywy = zywy_;
    siec_.pobierzBajty(*adres, {}, LIMIT_CACHE, [zywy](swiat::Wynik<swiat::OdpowiedzSurowa> bajty) {
        const auto ja = zywy.lock();
        if (!ja) return;
        if (!bajty.udany() || bajty.wartosc->status != 200) return (*ja)->utworz(std::nullopt);
        if (!swiat::zaczynaSieOdGzip(bajty.wartosc->bajty))
            return (*ja)->utworz(swiat::cacheZeZwartego(bajty.wartosc->bajty));
        (*ja)->siec_.rozpakujGzip(std::move(bajty.wartosc->bajty), LIMIT_CACHE, [zywy](swiat::Wynik<std::string> tekst) {
            const auto ja = zywy.lock();
            if (!ja) return;
            (*ja)->utworz(tekst.udany() ? swiat::cacheZeZwartego(*tekst.wartosc) : std::nullopt);
        });
    });
}

void SwiatyStrony::utworz(std::optional<swiat::PamiecCache> zapisana) {
    // Counts the requests on their way per server (a world's files share
    // one), so that the cache is written once a world's files are all answered.
    std::weak_ptr<SwiatyStrony*> zywy = zywy_;
    swiat::Transport liczony = [zywy, transport = transportDanych(most_, siec_)](
                                   const std::string& url, const Naglowki& naglowki, swiat::PoOdpowiedzi po) {
        std::string serwer = serwerAdresu(url);
        if (const auto ja = zywy.lock()) ++(*ja)->wToku_[serwer];
        transport(url, naglowki,
                  [zywy, serwer = std::move(serwer), po = std::move(po)](swiat::Wynik<swiat::OdpowiedzDanych> wynik) {
                      po(std::move(wynik));
                      if (const auto ja = zywy.lock()) (*ja)->poOdpowiedzi(serwer);
                  });
    };
    magazyn_.emplace(swiat::utworzMagazyn(std::move(liczony), teraz_, trwalyCacheDanych(std::move(zapisana))));
    czytaCache_ = false;
    const auto kody = std::move(czekajace_);
    czekajace_.clear();
    for (const auto& kod : kody) zapytaj(kod);
}

void SwiatyStrony::zapytaj(const std::string& kod) {
    // The store drops its answers once it is gone, and it goes with this module.
    magazyn_->indeks(kod, {}, [this, kod](swiat::Wynik<Indeks> wynik) {
        // A failure is kept for the nick's hint; the villages stay coordinates.
        wykonaj_(NadszedlIndeks{kod, wynik.udany() ? std::make_shared<Indeks>(std::move(*wynik.wartosc)) : nullptr});
        zaplanujOdswiezenie();
    });
}

swiat::Trwaly SwiatyStrony::trwalyCacheDanych(std::optional<swiat::PamiecCache> zapisana) {
    swiat::Trwaly trwaly;
    trwaly.odczyt = [zapisana = std::move(zapisana)]() mutable { return std::move(zapisana); };
    trwaly.zapis = [this](const swiat::PamiecCache& pamiec) { zaplanujZapis(pamiec); };
    return trwaly;
}

// The stored form of a large world runs to megabytes: the changes of a
// world's three files make one write, after the last of them (a change with
// nothing on its way is written in the next turn), once the frame showing
// the new names is painted.
void SwiatyStrony::zaplanujZapis(const swiat::PamiecCache& pamiec) {
    doZapisu_ = pamiec;
    if (!wToku_.empty() || zapis_) return;
    zapis_ = zegar_.poKlatce([this] { zapisz(); });
}

void SwiatyStrony::poOdpowiedzi(const std::string& serwer) {
    const auto it = wToku_.find(serwer);
    if (it == wToku_.end() || --it->second > 0) return;
    wToku_.erase(it);
    if (!doZapisu_ || zapis_) return;
    zapis_ = zegar_.poKlatce([this] { zapisz(); });
}

void SwiatyStrony::zapisz() {
    zapis_.reset();
    if (!doZapisu_) return;
    // Names first: the redraw due in this turn goes before the write of megabytes.
    if (odswiezenie_) {
        zegar_.anulujTimer(*odswiezenie_);
        odswiezenie_.reset();
        if (odswiez_) odswiez_();
    }
    // A failed write keeps the value stored before it; the cache in memory
    // works on either way.
    if (!most_.dostepne()) {
        pamiec_.magazynUstaw(swiat::KLUCZ_CACHE_DANYCH, swiat::cacheDoJson(*doZapisu_));
        doZapisu_.reset();
        return;
    }
    // The host's own file takes the compact form: half the bytes, read faster at start.
    std::string tekst = swiat::cacheDoZwartego(*doZapisu_);
    doZapisu_.reset();
    // The host gives an address the bytes are posted to, once.
    most_.wywolaj(POLECENIE_ZAPIS_CACHE, Json::object(),
                  [&siec = siec_, tekst = std::move(tekst)](const Json& wynik) mutable {
                      if (const auto adres = adresBajtow(wynik)) siec.wyslijBajty(*adres, std::move(tekst), {});
                  });
}

// Indexes arriving in one turn make one redraw.
void SwiatyStrony::zaplanujOdswiezenie() {
    if (odswiezenie_) return;
    odswiezenie_ = zegar_.ustawOpoznienie(0, [this] {
        odswiezenie_.reset();
        if (odswiez_) odswiez_();
    });
}

}  // namespace tykacz::ui
