#include "swiat/magazyn.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include "silnik/czas_iso.h"
#include "silnik/json_tekst.h"
#include "wspolne/tekst.h"

using namespace tykacz::silnik;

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

// One kind's list of shared data, sharing its ownership.
template <typename Lista>
std::shared_ptr<const Lista> listaWspolna(const DaneWspolne& dane) {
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

// A text as JSON.stringify writes it; a name that needs no escaping (nearly
// every one) is copied whole.
void dopiszTekst(std::string& cel, std::string_view t) {
    bool wysokie = false;
    for (const char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || c == '"' || c == '\\') return dopiszTekstJson(cel, t);
        wysokie |= b >= 0x80;
    }
    if (wysokie && !poprawneUtf8(t)) return dopiszTekstJson(cel, t);
    cel += '"';
    cel += t;
    cel += '"';
}

void pole(std::string& cel, std::string_view nazwa, const std::string& t) {
    cel += '"';
    cel += nazwa;
    cel += "\":";
    dopiszTekst(cel, t);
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

// The value of a number already checked against the JSON grammar. Whole
// numbers of up to 15 digits, nearly all of a map file, are exact in a double
// and need no general conversion.
double wartoscLiczby(std::string_view t) {
    const bool minus = !t.empty() && t[0] == '-';
    const std::string_view cyfry = t.substr(minus ? 1 : 0);
    if (cyfry.size() <= 15 && cyfry.find_first_not_of("0123456789") == std::string_view::npos) {
        double x = 0;
        for (const char c : cyfry) x = x * 10 + (c - '0');
        return minus ? -x : x;
    }
    return liczbaC(t);
}

// A scanner of JSON text made for the persisted form: the cache of a large
// world is several megabytes, read at every start. It builds no document and
// reads names and numbers straight into the records; any value it does not
// need is checked and passed over. Strict JSON: anything else is damage.
class Skaner {
public:
    explicit Skaner(std::string_view t) : t_(t) {}

    void pominBiale() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
    }
    bool koniec() {
        pominBiale();
        return p_ == t_.size();
    }
    char nastepny() {
        pominBiale();
        return p_ < t_.size() ? t_[p_] : '\0';
    }
    // Consumes the character when it comes next.
    bool jesli(char c) {
        if (nastepny() != c) return false;
        ++p_;
        return true;
    }

    std::optional<std::string> tekst() {
        if (!jesli('"')) return std::nullopt;
        std::string w;
        bool wysokie = false;
        for (;;) {
            const std::size_t od = p_;
            while (p_ < t_.size() && t_[p_] != '"' && t_[p_] != '\\' && static_cast<unsigned char>(t_[p_]) >= 0x20) {
                wysokie |= static_cast<unsigned char>(t_[p_]) >= 0x80;
                ++p_;
            }
            w.append(t_.data() + od, p_ - od);
            if (p_ >= t_.size() || static_cast<unsigned char>(t_[p_]) < 0x20) return std::nullopt;
            if (t_[p_++] == '"') break;
            if (p_ >= t_.size()) return std::nullopt;
            switch (t_[p_++]) {
                case '"': w += '"'; break;
                case '\\': w += '\\'; break;
                case '/': w += '/'; break;
                case 'b': w += '\b'; break;
                case 'f': w += '\f'; break;
                case 'n': w += '\n'; break;
                case 'r': w += '\r'; break;
                case 't': w += '\t'; break;
                case 'u': {
                    auto znak = szesnastkowo();
                    if (!znak) return std::nullopt;
                    char32_t z = *znak;
                    if (z >= 0xD800 && z <= 0xDBFF && t_.substr(p_, 2) == "\\u") {
                        const std::size_t wroc = p_;
                        p_ += 2;
                        const auto niski = szesnastkowo();
                        if (niski && *niski >= 0xDC00 && *niski <= 0xDFFF)
                            z = 0x10000 + ((z - 0xD800) << 10) + (*niski - 0xDC00);
                        else
                            p_ = wroc;
                    }
                    if (z >= 0xD800 && z <= 0xDFFF) z = 0xFFFD;  // a lone half of a pair
                    dopiszZnak(w, z);
                    break;
                }
                default: return std::nullopt;
            }
        }
        if (wysokie && !poprawneUtf8(w)) return std::nullopt;
        return w;
    }

    // A member's name: a view of the text itself when it has no escapes, as
    // every name of the stored form; valid until the next name is read.
    std::optional<std::string_view> nazwa() {
        if (nastepny() != '"') return std::nullopt;
        const std::size_t od = p_ + 1;
        std::size_t k = od;
        while (k < t_.size() && t_[k] != '"' && t_[k] != '\\' && static_cast<unsigned char>(t_[k]) >= 0x20 &&
               static_cast<unsigned char>(t_[k]) < 0x80)
            ++k;
        if (k < t_.size() && t_[k] == '"') {
            p_ = k + 1;
            return t_.substr(od, k - od);
        }
        auto t = tekst();
        if (!t) return std::nullopt;
        nazwa_ = std::move(*t);
        return std::string_view(nazwa_);
    }

    // A number by the JSON grammar.
    std::optional<double> liczba() {
        pominBiale();
        const std::size_t od = p_;
        if (p_ < t_.size() && t_[p_] == '-') ++p_;
        if (p_ < t_.size() && t_[p_] == '0') {
            ++p_;
        } else if (!cyfry()) {
            return std::nullopt;
        }
        if (p_ < t_.size() && t_[p_] == '.') {
            ++p_;
            if (!cyfry()) return std::nullopt;
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            if (!cyfry()) return std::nullopt;
        }
        return wartoscLiczby(t_.substr(od, p_ - od));
    }

    bool slowo(std::string_view s) {
        pominBiale();
        if (t_.substr(p_, s.size()) != s) return false;
        p_ += s.size();
        return true;
    }

    // Any one value, checked and passed over.
    bool pominWartosc(int glebokosc = 0) {
        if (glebokosc > 256) return false;
        switch (nastepny()) {
            case '"': return tekst().has_value();
            case 't': return slowo("true");
            case 'f': return slowo("false");
            case 'n': return slowo("null");
            case '[':
                ++p_;
                if (jesli(']')) return true;
                do {
                    if (!pominWartosc(glebokosc + 1)) return false;
                } while (jesli(','));
                return jesli(']');
            case '{':
                ++p_;
                if (jesli('}')) return true;
                do {
                    if (!nazwa() || !jesli(':') || !pominWartosc(glebokosc + 1)) return false;
                } while (jesli(','));
                return jesli('}');
            default: return liczba().has_value();
        }
    }

    // A number where one belongs: null and any other value give none.
    bool poleLiczby(Liczba& cel) {
        const char c = nastepny();
        if (c == '-' || (c >= '0' && c <= '9')) {
            const auto x = liczba();
            if (!x) return false;
            cel = std::isfinite(*x) ? Liczba(*x) : std::nullopt;
            return true;
        }
        cel = std::nullopt;
        return pominWartosc();
    }

    // A name where one belongs: any other value gives the empty text.
    bool poleTekstu(std::string& cel) {
        if (nastepny() == '"') {
            auto t = tekst();
            if (!t) return false;
            cel = std::move(*t);
            return true;
        }
        cel.clear();
        return pominWartosc();
    }

    // A text or null where an optional text belongs; any other value gives none.
    bool poleMozeTekstu(std::optional<std::string>& cel) {
        if (nastepny() == '"') {
            cel = tekst();
            return cel.has_value();
        }
        cel.reset();
        return pominWartosc();
    }

private:
    bool cyfry() {
        const std::size_t od = p_;
        while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
        return p_ > od;
    }

    std::optional<char32_t> szesnastkowo() {
        if (p_ + 4 > t_.size()) return std::nullopt;
        char32_t z = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = t_[p_++];
            z <<= 4;
            if (c >= '0' && c <= '9') z |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') z |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') z |= static_cast<char32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return z;
    }

    std::string_view t_;
    std::size_t p_ = 0;
    std::string nazwa_;
};

bool czytajPole(Skaner& s, std::string_view n, Wioska& r) {
    if (n == "id") return s.poleLiczby(r.id);
    if (n == "nazwa") return s.poleTekstu(r.nazwa);
    if (n == "x") return s.poleLiczby(r.x);
    if (n == "y") return s.poleLiczby(r.y);
    if (n == "gracz") return s.poleLiczby(r.gracz);
    if (n == "punkty") return s.poleLiczby(r.punkty);
    if (n == "ranga") return s.poleLiczby(r.ranga);
    return s.pominWartosc();
}

bool czytajPole(Skaner& s, std::string_view n, Gracz& r) {
    if (n == "id") return s.poleLiczby(r.id);
    if (n == "nazwa") return s.poleTekstu(r.nazwa);
    if (n == "plemie") return s.poleLiczby(r.plemie);
    if (n == "wiosek") return s.poleLiczby(r.wiosek);
    if (n == "punkty") return s.poleLiczby(r.punkty);
    if (n == "ranga") return s.poleLiczby(r.ranga);
    return s.pominWartosc();
}

bool czytajPole(Skaner& s, std::string_view n, Plemie& r) {
    if (n == "id") return s.poleLiczby(r.id);
    if (n == "nazwa") return s.poleTekstu(r.nazwa);
    if (n == "tag") return s.poleTekstu(r.tag);
    if (n == "graczy") return s.poleLiczby(r.graczy);
    if (n == "wiosek") return s.poleLiczby(r.wiosek);
    if (n == "punkty") return s.poleLiczby(r.punkty);
    if (n == "punktyWszystkich") return s.poleLiczby(r.punktyWszystkich);
    if (n == "ranga") return s.poleLiczby(r.ranga);
    return s.pominWartosc();
}

// An object's members, one by one, to `czlon(name)`, which reads the value.
template <typename Czlon>
bool czytajObiekt(Skaner& s, Czlon&& czlon) {
    if (!s.jesli('{')) return false;
    if (s.jesli('}')) return true;
    do {
        const auto nazwa = s.nazwa();
        if (!nazwa || !s.jesli(':') || !czlon(*nazwa)) return false;
    } while (s.jesli(','));
    return s.jesli('}');
}

// A list of records into `lista`; with no list (a foreign kind) the records
// are only checked.
template <typename R>
bool czytajRekordy(Skaner& s, std::vector<R>* lista) {
    if (!s.jesli('[')) return false;
    if (s.jesli(']')) return true;
    do {
        if (s.nastepny() != '{') return false;
        if (!lista) {
            if (!s.pominWartosc()) return false;
            continue;
        }
        R& r = lista->emplace_back();
        if (!czytajObiekt(s, [&](std::string_view n) { return czytajPole(s, n, r); })) return false;
    } while (s.jesli(','));
    return s.jesli(']');
}

// The kind's empty list, from the key's last part; none for a foreign key.
std::optional<DaneRodzaju> daneDlaKlucza(const std::string& klucz) {
    const auto dwukropek = klucz.rfind(':');
    if (dwukropek == std::string::npos) return std::nullopt;
    const std::string_view rodzaj = std::string_view(klucz).substr(dwukropek + 1);
    if (rodzaj == "wioski") return DaneRodzaju(std::vector<Wioska>{});
    if (rodzaj == "gracze") return DaneRodzaju(std::vector<Gracz>{});
    if (rodzaj == "wojowia") return DaneRodzaju(std::vector<Plemie>{});
    return std::nullopt;
}

bool czytajWpis(Skaner& s, std::optional<DaneRodzaju>& dane, WpisCache& wpis) {
    bool maDane = false;
    const bool dobry = czytajObiekt(s, [&](std::string_view n) {
        if (n == "dane") {
            if (maDane) return false;
            maDane = true;
            if (!dane) return czytajRekordy<Wioska>(s, nullptr);
            return std::visit([&](auto& lista) { return czytajRekordy(s, &lista); }, *dane);
        }
        if (n == "znacznik") {
            if (s.nastepny() != '{') return s.pominWartosc();
            return czytajObiekt(s, [&](std::string_view m) {
                if (m == "etag") return s.poleMozeTekstu(wpis.znacznik.etag);
                if (m == "zmodyfikowano") return s.poleMozeTekstu(wpis.znacznik.zmodyfikowano);
                return s.pominWartosc();
            });
        }
        if (n == "pobranoO") {
            std::optional<std::string> iso;
            if (!s.poleMozeTekstu(iso)) return false;
            wpis.pobranoO = iso ? chwilaZIso(*iso) : std::nullopt;
            return true;
        }
        return s.pominWartosc();
    });
    return dobry && maDane;
}

}  // namespace

std::optional<PamiecCache> cacheZJson(std::string_view tekst) {
    Skaner s(tekst);
    PamiecCache wynik;
    if (!s.jesli('[')) return std::nullopt;
    if (!s.jesli(']')) {
        do {
            if (!s.jesli('[')) return std::nullopt;
            auto klucz = s.tekst();
            if (!klucz || !s.jesli(',')) return std::nullopt;
            std::optional<DaneRodzaju> dane = daneDlaKlucza(*klucz);
            WpisCache wpis;
            if (s.nastepny() != '{' || !czytajWpis(s, dane, wpis) || !s.jesli(']')) return std::nullopt;
            if (dane) {
                wpis.dane = std::make_shared<const DaneRodzaju>(std::move(*dane));
                wynik.emplace_back(std::move(*klucz), std::move(wpis));
            }
        } while (s.jesli(','));
        if (!s.jesli(']')) return std::nullopt;
    }
    if (!s.koniec()) return std::nullopt;
    return wynik;
}

// ---------------------------------------------------------------------------
// The compact stored form.

namespace {

// A header field: the bytes that would split the line or its fields, and
// the escape itself, percent-encoded.
void dopiszPoleNaglowka(std::string& c, std::string_view t) {
    for (const char z : t) {
        switch (z) {
            case '\t': c += "%09"; break;
            case '\n': c += "%0A"; break;
            case '\r': c += "%0D"; break;
            case '%': c += "%25"; break;
            default: c += z;
        }
    }
}

void dopiszMozeNaglowek(std::string& c, const std::optional<std::string>& t) {
    if (!t) {
        c += '-';
        return;
    }
    c += '=';
    dopiszPoleNaglowka(c, *t);
}

// A name as the map files carry it, only as encoded as it must be: the
// parser's decoding gives back exactly these bytes (every sequence written
// is a whole ASCII character, so none is ever broken).
void dopiszNazwe(std::string& c, std::string_view t) {
    for (const char z : t) {
        switch (z) {
            case ',': c += "%2C"; break;
            case '\n': c += "%0A"; break;
            case '\r': c += "%0D"; break;
            case '%': c += "%25"; break;
            case '+': c += "%2B"; break;
            default: c += z;
        }
    }
}

// A number of a map file; none as a field the parser reads as none.
void dopiszPoleLiczby(std::string& c, const Liczba& l) {
    if (l)
        dopiszLiczbe(c, l);
    else
        c += 'x';
}

// An owner or a tribe: none is 0, as in the game's own files.
void dopiszIdentyfikator(std::string& c, const Liczba& l) {
    if (l)
        dopiszLiczbe(c, l);
    else
        c += '0';
}

void dopiszWiersz(std::string& c, const Wioska& w) {
    dopiszPoleLiczby(c, w.id);
    dopiszNazwe(c += ',', w.nazwa);
    dopiszPoleLiczby(c += ',', w.x);
    dopiszPoleLiczby(c += ',', w.y);
    dopiszIdentyfikator(c += ',', w.gracz);
    dopiszPoleLiczby(c += ',', w.punkty);
    dopiszPoleLiczby(c += ',', w.ranga);
    c += '\n';
}

void dopiszWiersz(std::string& c, const Gracz& g) {
    dopiszPoleLiczby(c, g.id);
    dopiszNazwe(c += ',', g.nazwa);
    dopiszIdentyfikator(c += ',', g.plemie);
    dopiszPoleLiczby(c += ',', g.wiosek);
    dopiszPoleLiczby(c += ',', g.punkty);
    dopiszPoleLiczby(c += ',', g.ranga);
    c += '\n';
}

void dopiszWiersz(std::string& c, const Plemie& p) {
    dopiszPoleLiczby(c, p.id);
    dopiszNazwe(c += ',', p.nazwa);
    dopiszNazwe(c += ',', p.tag);
    dopiszPoleLiczby(c += ',', p.graczy);
    dopiszPoleLiczby(c += ',', p.wiosek);
    dopiszPoleLiczby(c += ',', p.punkty);
    dopiszPoleLiczby(c += ',', p.punktyWszystkich);
    dopiszPoleLiczby(c += ',', p.ranga);
    c += '\n';
}

std::optional<std::string> poleNaglowka(std::string_view t) {
    std::string w;
    w.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '%') {
            w += t[i];
            continue;
        }
        const int bajt = bajtProcentowy(t, i);
        if (bajt < 0) return std::nullopt;
        w += static_cast<char>(bajt);
        i += 2;
    }
    return w;
}

// "-" is none, "=" starts a text; anything else is damage.
bool mozeNaglowek(std::string_view t, std::optional<std::string>& cel) {
    if (t == "-") {
        cel.reset();
        return true;
    }
    if (t.empty() || t[0] != '=') return false;
    cel = poleNaglowka(t.substr(1));
    return cel.has_value();
}

template <typename T>
bool liczbaCala(std::string_view t, T& cel) {
    const auto [koniec, blad] = std::from_chars(t.data(), t.data() + t.size(), cel);
    return blad == std::errc() && koniec == t.data() + t.size() && !t.empty();
}

}  // namespace

std::string cacheDoZwartego(const PamiecCache& pamiec) {
    std::string c;
    std::size_t rekordow = 0;
    for (const auto& [klucz, wpis] : pamiec)
        if (wpis.dane) rekordow += std::visit([](const auto& lista) { return lista.size(); }, *wpis.dane);
    c.reserve(rekordow * 48 + 256);
    c += NAGLOWEK_CACHE_ZWARTEGO;
    std::string wiersze;
    for (const auto& [klucz, wpis] : pamiec) {
        wiersze.clear();
        std::size_t ile = 0;
        if (wpis.dane)
            std::visit(
                [&](const auto& lista) {
                    ile = lista.size();
                    for (const auto& r : lista) dopiszWiersz(wiersze, r);
                },
                *wpis.dane);
        dopiszPoleNaglowka(c, klucz);
        dopiszMozeNaglowek(c += '\t', wpis.znacznik.etag);
        dopiszMozeNaglowek(c += '\t', wpis.znacznik.zmodyfikowano);
        c += '\t';
        if (wpis.pobranoO)
            c += std::to_string(*wpis.pobranoO);
        else
            c += '-';
        c += '\t' + std::to_string(ile) + '\t' + std::to_string(wiersze.size()) + '\n';
        c += wiersze;
    }
    return c;
}

std::optional<PamiecCache> cacheZeZwartego(std::string_view tekst) {
    if (!tekst.starts_with(NAGLOWEK_CACHE_ZWARTEGO)) return std::nullopt;
    PamiecCache wynik;
    for (std::size_t p = NAGLOWEK_CACHE_ZWARTEGO.size(); p < tekst.size();) {
        const std::size_t koniecLinii = tekst.find('\n', p);
        if (koniecLinii == std::string_view::npos) return std::nullopt;
        std::string_view pola[6];
        std::size_t ile = 0;
        for (std::string_view linia = tekst.substr(p, koniecLinii - p);; ++ile) {
            const std::size_t tab = linia.find('\t');
            if (ile == 6) return std::nullopt;
            pola[ile] = linia.substr(0, tab);
            if (tab == std::string_view::npos) break;
            linia.remove_prefix(tab + 1);
        }
        if (ile != 5) return std::nullopt;
        auto klucz = poleNaglowka(pola[0]);
        WpisCache wpis;
        std::size_t rekordow = 0, bajtow = 0;
        if (!klucz || !mozeNaglowek(pola[1], wpis.znacznik.etag) ||
            !mozeNaglowek(pola[2], wpis.znacznik.zmodyfikowano) || !liczbaCala(pola[4], rekordow) ||
            !liczbaCala(pola[5], bajtow))
            return std::nullopt;
        if (pola[3] != "-") {
            Chwila t = 0;
            if (!liczbaCala(pola[3], t)) return std::nullopt;
            wpis.pobranoO = t;
        }
        p = koniecLinii + 1;
        if (bajtow > tekst.size() - p) return std::nullopt;
        const std::string_view wiersze = tekst.substr(p, bajtow);
        p += bajtow;
        if (!wiersze.empty() && wiersze.back() != '\n') return std::nullopt;
        const auto dwukropek = klucz->rfind(':');
        const ParserDanych* parser =
            dwukropek == std::string::npos ? nullptr : parserRodzaju(std::string_view(*klucz).substr(dwukropek + 1));
        if (!parser) continue;
        auto dane = std::make_shared<const DaneRodzaju>(parser->parsuj(wiersze));
        if (std::visit([](const auto& lista) { return lista.size(); }, *dane) != rekordow) return std::nullopt;
        wpis.dane = std::move(dane);
        wynik.emplace_back(std::move(*klucz), std::move(wpis));
    }
    return wynik;
}

}  // namespace tykacz::swiat
