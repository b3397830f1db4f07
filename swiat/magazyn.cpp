#include "swiat/magazyn.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "silnik/czas_iso.h"
#include "silnik/json_tekst.h"

namespace tykacz::swiat {

const std::vector<ParserDanych> PARSERY_DANYCH = {
    {"wioski", [](std::string_view t) { return DaneRodzaju(parsujWioski(t)); }},
    {"gracze", [](std::string_view t) { return DaneRodzaju(parsujGraczy(t)); }},
    {"wojowia", [](std::string_view t) { return DaneRodzaju(parsujWojowia(t)); }},
};

namespace {

const ParserDanych* parserRodzaju(std::string_view rodzaj) {
    const auto it = std::find_if(PARSERY_DANYCH.begin(), PARSERY_DANYCH.end(),
                                 [&](const ParserDanych& p) { return p.rodzaj == rodzaj; });
    return it == PARSERY_DANYCH.end() ? nullptr : &*it;
}

double okresRodzaju(std::string_view rodzaj) {
    for (const auto& p : PLIKI)
        if (p.rodzaj == rodzaj) return p.okresMs;
    return 0;
}

// Restored data is used only under a key of its own kind.
bool pasujeDoKlucza(const std::string& klucz, const WpisCache& wpis) {
    const auto dwukropek = klucz.rfind(':');
    if (!wpis.dane || dwukropek == std::string::npos) return false;
    const ParserDanych* parser = parserRodzaju(std::string_view(klucz).substr(dwukropek + 1));
    return parser && wpis.dane->index() == static_cast<std::size_t>(parser - PARSERY_DANYCH.data());
}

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
    std::unordered_map<std::string, std::size_t> pozycje;

    WpisCache* wpis(const std::string& klucz) {
        const auto it = pozycje.find(klucz);
        return it == pozycje.end() ? nullptr : &pamiec[it->second].second;
    }

    void ustaw(const std::string& klucz, WpisCache w) {
        if (WpisCache* jest = wpis(klucz)) {
            *jest = std::move(w);
            return;
        }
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
    const Naglowki naglowki =
        wymus ? Naglowki{} : naglowkiWarunkowe(byl ? std::optional<Znacznik>(byl->znacznik) : std::nullopt);

    auto poOdpowiedzi = [slaby = std::weak_ptr<Stan>(stan), klucz, url, &parser, byl = std::move(byl),
                         po = std::move(po)](Wynik<OdpowiedzDanych> wynik) mutable {
        const auto stan = slaby.lock();
        if (!stan) return;
        if (!wynik.udany()) return po(Wynik<DaneWspolne>::porazka(std::move(wynik.blad)));
        const OdpowiedzDanych& o = *wynik.wartosc;
        if (o.status == 304 && byl) {
            WpisCache* teraz = stan->wpis(klucz);
            if (teraz && teraz->dane == byl->dane) {
                teraz->pobranoO = stan->teraz();
                stan->utrwal();
            }
            return po(Wynik<DaneWspolne>::ok(byl->dane));
        }
        if (o.status != 200) {
            if (byl) return po(Wynik<DaneWspolne>::ok(byl->dane));
            return po(Wynik<DaneWspolne>::porazka("Nie udało się pobrać " + url + ": HTTP " + std::to_string(o.status)));
        }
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
    auto odpowiedz = [jedenRaz](Wynik<OdpowiedzDanych> w) {
        if (!*jedenRaz) return;
        auto f = std::move(**jedenRaz);
        jedenRaz->reset();
        f(std::move(w));
    };
    try {
        stan->pobierz(url, naglowki, odpowiedz);
    } catch (const std::exception& e) {
        odpowiedz(Wynik<OdpowiedzDanych>::porazka(e.what()));
    }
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
        int brakuje = 3;
        bool rozstrzygniety = false;
        PoIndeksie po;
    };
    auto zbior = std::make_shared<Zbior>();
    zbior->po = std::move(po);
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
            // The cache keeps its lists: the index gets copies.
            Indeks indeks = zbudujIndeks({std::get<std::vector<Wioska>>(*zbior->dane[0]),
                                          std::get<std::vector<Gracz>>(*zbior->dane[1]),
                                          std::get<std::vector<Plemie>>(*zbior->dane[2])});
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
            zapisane.reset();
        }
        if (zapisane)
            for (auto& [klucz, wpis] : *zapisane)
                if (pasujeDoKlucza(klucz, wpis)) stan->ustaw(klucz, std::move(wpis));
    }
    return Magazyn(std::move(stan));
}

// ---------------------------------------------------------------------------
// The persisted form.

namespace {

void dopiszLiczbe(std::string& cel, const Liczba& l) {
    if (!l) {
        cel += "null";
        return;
    }
    const double x = *l;
    // Whole numbers, nearly all of a map file, without the general algorithm.
    if (x == std::trunc(x) && std::fabs(x) < 9.0e15 && !(x == 0 && std::signbit(x))) {
        char bufor[24];
        const auto koniec = std::to_chars(bufor, bufor + sizeof bufor, static_cast<long long>(x)).ptr;
        cel.append(bufor, koniec);
        return;
    }
    dopiszLiczbeJson(cel, x);
}

void pole(std::string& cel, std::string_view nazwa, const Liczba& l) {
    cel += '"';
    cel += nazwa;
    cel += "\":";
    dopiszLiczbe(cel, l);
}

void pole(std::string& cel, std::string_view nazwa, const std::string& t) {
    cel += '"';
    cel += nazwa;
    cel += "\":";
    dopiszTekstJson(cel, t);
}

void dopiszRekord(std::string& c, const Wioska& w) {
    pole(c += '{', "id", w.id);
    pole(c += ',', "nazwa", w.nazwa);
    pole(c += ',', "x", w.x);
    pole(c += ',', "y", w.y);
    pole(c += ',', "gracz", w.gracz);
    pole(c += ',', "punkty", w.punkty);
    pole(c += ',', "ranga", w.ranga);
    c += '}';
}

void dopiszRekord(std::string& c, const Gracz& g) {
    pole(c += '{', "id", g.id);
    pole(c += ',', "nazwa", g.nazwa);
    pole(c += ',', "plemie", g.plemie);
    pole(c += ',', "wiosek", g.wiosek);
    pole(c += ',', "punkty", g.punkty);
    pole(c += ',', "ranga", g.ranga);
    c += '}';
}

void dopiszRekord(std::string& c, const Plemie& p) {
    pole(c += '{', "id", p.id);
    pole(c += ',', "nazwa", p.nazwa);
    pole(c += ',', "tag", p.tag);
    pole(c += ',', "graczy", p.graczy);
    pole(c += ',', "wiosek", p.wiosek);
    pole(c += ',', "punkty", p.punkty);
    pole(c += ',', "punktyWszystkich", p.punktyWszystkich);
    pole(c += ',', "ranga", p.ranga);
    c += '}';
}

void dopiszMozeTekst(std::string& c, const std::optional<std::string>& t) {
    if (t)
        dopiszTekstJson(c, *t);
    else
        c += "null";
}

}  // namespace

std::string cacheDoJson(const PamiecCache& pamiec) {
    std::string c;
    std::size_t rekordow = 0;
    for (const auto& [klucz, wpis] : pamiec)
        if (wpis.dane) rekordow += std::visit([](const auto& lista) { return lista.size(); }, *wpis.dane);
    c.reserve(rekordow * 96 + 256);
    c += '[';
    bool pierwszy = true;
    for (const auto& [klucz, wpis] : pamiec) {
        if (!pierwszy) c += ',';
        pierwszy = false;
        c += '[';
        dopiszTekstJson(c, klucz);
        c += ",{\"dane\":[";
        if (wpis.dane)
            std::visit(
                [&](const auto& lista) {
                    for (std::size_t i = 0; i < lista.size(); ++i) {
                        if (i) c += ',';
                        dopiszRekord(c, lista[i]);
                    }
                },
                *wpis.dane);
        c += "],\"znacznik\":{\"etag\":";
        dopiszMozeTekst(c, wpis.znacznik.etag);
        c += ",\"zmodyfikowano\":";
        dopiszMozeTekst(c, wpis.znacznik.zmodyfikowano);
        c += "},\"pobranoO\":";
        dopiszMozeTekst(c, wpis.pobranoO ? tekstIso(*wpis.pobranoO) : std::nullopt);
        c += "}]";
    }
    c += ']';
    return c;
}

namespace {

// Reads the persisted form as a stream of JSON events, without building the
// document: the cache of a large world is several megabytes.
class CzytnikCache final : public nlohmann::json_sax<nlohmann::json> {
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    PamiecCache wynik;
    bool zly = false;

    bool null() override { return wartosc(std::nullopt, nullptr); }
    bool boolean(bool) override { return wartosc(std::nullopt, nullptr); }
    bool number_integer(number_integer_t v) override { return wartosc(static_cast<double>(v), nullptr); }
    bool number_unsigned(number_unsigned_t v) override { return wartosc(static_cast<double>(v), nullptr); }
    bool number_float(number_float_t v, const string_t&) override { return wartosc(v, nullptr); }
    bool string(string_t& v) override { return wartosc(std::nullopt, &v); }
    bool binary(binary_t&) override { return odrzuc(); }

    bool start_object(std::size_t) override {
        if (pomin_ > 0) return ++pomin_, true;
        switch (miejsce_) {
            case Miejsce::Para:
                if (wPara_ != 1) return odrzuc();
                ++wPara_;
                miejsce_ = Miejsce::Wpis;
                return true;
            case Miejsce::Dane:
                miejsce_ = Miejsce::Rekord;
                nowyRekord();
                return true;
            case Miejsce::Wpis:
                if (czlon_ == "znacznik") {
                    miejsce_ = Miejsce::Znacznik;
                    return true;
                }
                return zacznijPomijanie();
            case Miejsce::Rekord:
            case Miejsce::Znacznik:
                poleWartosc(std::nullopt, nullptr);
                return zacznijPomijanie();
            default:
                return odrzuc();
        }
    }

    bool key(string_t& v) override {
        if (pomin_ == 0) czlon_ = std::move(v);
        return true;
    }

    bool end_object() override {
        if (pomin_ > 0) return --pomin_, true;
        switch (miejsce_) {
            case Miejsce::Rekord:
                miejsce_ = Miejsce::Dane;
                return true;
            case Miejsce::Znacznik:
                miejsce_ = Miejsce::Wpis;
                return true;
            case Miejsce::Wpis:
                if (!maDane_) return odrzuc();
                miejsce_ = Miejsce::Para;
                return true;
            default:
                return odrzuc();
        }
    }

    bool start_array(std::size_t) override {
        if (pomin_ > 0) return ++pomin_, true;
        switch (miejsce_) {
            case Miejsce::Poczatek:
                miejsce_ = Miejsce::Lista;
                return true;
            case Miejsce::Lista:
                miejsce_ = Miejsce::Para;
                wPara_ = 0;
                klucz_.clear();
                wpis_ = {};
                maDane_ = false;
                return true;
            case Miejsce::Para:
                return odrzuc();
            case Miejsce::Wpis:
                if (czlon_ == "dane") {
                    if (maDane_) return odrzuc();
                    maDane_ = true;
                    miejsce_ = Miejsce::Dane;
                    return true;
                }
                return zacznijPomijanie();
            case Miejsce::Rekord:
            case Miejsce::Znacznik:
                poleWartosc(std::nullopt, nullptr);
                return zacznijPomijanie();
            default:
                return odrzuc();
        }
    }

    bool end_array() override {
        if (pomin_ > 0) return --pomin_, true;
        switch (miejsce_) {
            case Miejsce::Lista:
                miejsce_ = Miejsce::Koniec;
                return true;
            case Miejsce::Para:
                if (wPara_ != 2) return odrzuc();
                if (dane_) {
                    wpis_.dane = std::make_shared<const DaneRodzaju>(std::move(*dane_));
                    wynik.emplace_back(std::move(klucz_), std::move(wpis_));
                }
                dane_.reset();
                miejsce_ = Miejsce::Lista;
                return true;
            case Miejsce::Dane:
                miejsce_ = Miejsce::Wpis;
                return true;
            default:
                return odrzuc();
        }
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return odrzuc();
    }

private:
    enum class Miejsce { Poczatek, Lista, Para, Wpis, Dane, Rekord, Znacznik, Koniec };

    bool odrzuc() {
        zly = true;
        return false;
    }

    bool zacznijPomijanie() {
        pomin_ = 1;
        return true;
    }

    // The kind's empty list, from the key's last part; none for a foreign key.
    void zacznijDane() {
        const auto dwukropek = klucz_.rfind(':');
        const std::string_view rodzaj =
            dwukropek == std::string::npos ? std::string_view() : std::string_view(klucz_).substr(dwukropek + 1);
        if (rodzaj == "wioski")
            dane_.emplace(std::vector<Wioska>{});
        else if (rodzaj == "gracze")
            dane_.emplace(std::vector<Gracz>{});
        else if (rodzaj == "wojowia")
            dane_.emplace(std::vector<Plemie>{});
    }

    void nowyRekord() {
        if (!dane_) return;
        std::visit([](auto& lista) { lista.emplace_back(); }, *dane_);
    }

    bool wartosc(std::optional<double> liczba, string_t* tekst) {
        if (pomin_ > 0) return true;
        switch (miejsce_) {
            case Miejsce::Para:
                if (wPara_ != 0 || !tekst) return odrzuc();
                klucz_ = std::move(*tekst);
                ++wPara_;
                zacznijDane();
                return true;
            case Miejsce::Wpis:
                if (czlon_ == "dane") return odrzuc();
                if (czlon_ == "pobranoO") wpis_.pobranoO = tekst ? chwilaZIso(*tekst) : std::nullopt;
                return true;
            case Miejsce::Znacznik:
                if (czlon_ == "etag") wpis_.znacznik.etag = tekst ? std::optional<std::string>(*tekst) : std::nullopt;
                if (czlon_ == "zmodyfikowano")
                    wpis_.znacznik.zmodyfikowano = tekst ? std::optional<std::string>(*tekst) : std::nullopt;
                return true;
            case Miejsce::Rekord:
                poleWartosc(liczba, tekst);
                return true;
            default:
                return odrzuc();
        }
    }

    void poleWartosc(const std::optional<double>& liczba, string_t* tekst) {
        if (!dane_) return;
        const Liczba l = liczba && std::isfinite(*liczba) ? liczba : std::nullopt;
        std::string t = tekst ? std::move(*tekst) : std::string();
        const std::string& n = czlon_;
        std::visit(
            [&](auto& lista) {
                auto& r = lista.back();
                using R = std::decay_t<decltype(r)>;
                if (n == "id") r.id = l;
                else if (n == "nazwa") r.nazwa = std::move(t);
                else if (n == "punkty") r.punkty = l;
                else if (n == "ranga") r.ranga = l;
                if constexpr (std::is_same_v<R, Wioska>) {
                    if (n == "x") r.x = l;
                    else if (n == "y") r.y = l;
                    else if (n == "gracz") r.gracz = l;
                } else if constexpr (std::is_same_v<R, Gracz>) {
                    if (n == "plemie") r.plemie = l;
                    else if (n == "wiosek") r.wiosek = l;
                } else {
                    if (n == "tag") r.tag = std::move(t);
                    else if (n == "graczy") r.graczy = l;
                    else if (n == "wiosek") r.wiosek = l;
                    else if (n == "punktyWszystkich") r.punktyWszystkich = l;
                }
            },
            *dane_);
    }

    Miejsce miejsce_ = Miejsce::Poczatek;
    int pomin_ = 0;  // depth inside a value that is read over
    int wPara_ = 0;  // members of the current pair seen so far
    std::string czlon_;
    std::string klucz_;
    WpisCache wpis_;
    std::optional<DaneRodzaju> dane_;
    bool maDane_ = false;
};

}  // namespace

std::optional<PamiecCache> cacheZJson(std::string_view tekst) {
    CzytnikCache czytnik;
    bool dobry = false;
    try {
        dobry = nlohmann::json::sax_parse(tekst.begin(), tekst.end(), &czytnik);
    } catch (const std::exception&) {
        dobry = false;
    }
    if (!dobry || czytnik.zly) return std::nullopt;
    return std::move(czytnik.wynik);
}

}  // namespace tykacz::swiat
