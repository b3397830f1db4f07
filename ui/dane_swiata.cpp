#include "ui/dane_swiata.h"

#include <algorithm>
#include <utility>

#include "swiat/konta.h"

using namespace tykacz::swiat;
using namespace tykacz::rozpiska;

namespace tykacz::ui {

const Indeks* indeksDla(const StanStrony& stan, const Rozkaz& rozkaz) { return indeksRozkazu(rozkaz, stan.indeksy); }

swiat::Wynik<swiat::OdpowiedzDanych> odpowiedzHosta(const Json& wynik) {
    using W = swiat::Wynik<swiat::OdpowiedzDanych>;
    if (!wynik.is_object()) return W::porazka("Host nie pobrał danych");
    const auto status = wynik.find("status");
    if (status == wynik.end() || !status->is_number_integer()) return W::porazka("Host nie podał statusu odpowiedzi");
    swiat::OdpowiedzDanych o;
    o.status = status->get<int>();
    if (const auto tekst = wynik.find("tekst"); tekst != wynik.end()) {
        if (!tekst->is_string() && !tekst->is_null()) return W::porazka("Host podał treść, która nie jest tekstem");
        if (tekst->is_string()) o.tekst = tekst->get<std::string>();
    }
    if (const auto naglowki = wynik.find("naglowki"); naglowki != wynik.end() && naglowki->is_object())
        for (const auto& [nazwa, wartosc] : naglowki->items())
            if (wartosc.is_string()) o.naglowki.emplace_back(nazwa, wartosc.get<std::string>());
    return W::ok(std::move(o));
}

swiat::Transport transportDanych(Most& most, Siec& siec) {
    if (most.dostepne()) {
        return [&most](const std::string& url, const Naglowki& naglowki, swiat::PoOdpowiedzi po) {
            Json h = Json::object();
            for (const auto& [nazwa, wartosc] : naglowki) h[nazwa] = wartosc;
            most.wywolaj(POLECENIE_POBIERZ_DANE, Json{{"adres", url}, {"naglowki", std::move(h)}},
                         [url, po = std::move(po)](const Json& wynik) {
                             if (wynik.is_null())
                                 return po(swiat::Wynik<swiat::OdpowiedzDanych>::porazka("Nie udało się pobrać " + url));
                             po(odpowiedzHosta(wynik));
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

SwiatyStrony::SwiatyStrony(StanStrony& stan, Most& most, Siec& siec, PamiecStrony& pamiec, Zegar& zegar,
                       std::function<Chwila()> teraz, std::function<void()> odswiez)
    : stan_(stan),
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
            const auto ja = zywy.lock();
            if (!ja) return;
            std::optional<swiat::PamiecCache> zapisana;
            if (wynik.is_string()) zapisana = swiat::cacheZJson(wynik.get_ref<const std::string&>());
            (*ja)->utworz(std::move(zapisana));
        });
        return;
    }
    std::optional<swiat::PamiecCache> zapisana;
    const OdczytMagazynu odczyt = pamiec_.magazynPobierz(swiat::KLUCZ_CACHE_DANYCH);
    if (odczyt.udany && odczyt.wartosc && !odczyt.wartosc->empty()) zapisana = swiat::cacheZJson(*odczyt.wartosc);
    utworz(std::move(zapisana));
}

void SwiatyStrony::utworz(std::optional<swiat::PamiecCache> zapisana) {
    magazyn_.emplace(swiat::utworzMagazyn(transportDanych(most_, siec_), teraz_, trwalyCacheDanych(std::move(zapisana))));
    czytaCache_ = false;
    const auto kody = std::move(czekajace_);
    czekajace_.clear();
    for (const auto& kod : kody) zapytaj(kod);
}

void SwiatyStrony::zapytaj(const std::string& kod) {
    // The store drops its answers once it is gone, and it goes with this module.
    magazyn_->indeks(kod, {}, [this, kod](swiat::Wynik<Indeks> wynik) {
        if (!wynik.udany()) return;
        stan_.indeksy.insert_or_assign(kod, std::move(*wynik.wartosc));
        zaplanujOdswiezenie();
    });
}

swiat::Trwaly SwiatyStrony::trwalyCacheDanych(std::optional<swiat::PamiecCache> zapisana) {
    swiat::Trwaly trwaly;
    trwaly.odczyt = [zapisana = std::move(zapisana)]() mutable { return std::move(zapisana); };
    trwaly.zapis = [this](const swiat::PamiecCache& pamiec) { zaplanujZapis(pamiec); };
    return trwaly;
}

// The stored form of a large world runs to megabytes: the changes of one
// turn (three files of a world, several worlds) make one write.
void SwiatyStrony::zaplanujZapis(const swiat::PamiecCache& pamiec) {
    doZapisu_ = pamiec;
    if (zapis_) return;
    zapis_ = zegar_.ustawOpoznienie(0, [this] {
        zapis_.reset();
        if (!doZapisu_) return;
        // Names first: the redraw due in this turn goes before the write of megabytes.
        if (odswiezenie_) {
            zegar_.anulujTimer(*odswiezenie_);
            odswiezenie_.reset();
            if (odswiez_) odswiez_();
        }
        const std::string tekst = swiat::cacheDoJson(*doZapisu_);
        doZapisu_.reset();
        // A failed write keeps the value stored before it; the cache in
        // memory works on either way.
        if (most_.dostepne())
            most_.wywolaj(POLECENIE_ZAPIS_CACHE, Json{{"tekst", tekst}});
        else
            pamiec_.magazynUstaw(swiat::KLUCZ_CACHE_DANYCH, tekst);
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
