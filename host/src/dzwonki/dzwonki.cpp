/*
 * Parses the page's list of rings and decides, from the clock and the page's last beat, when the
 * host rings an entry itself or reloads a silent page. The decision functions change nothing;
 * StrazDzwonkow owns the state and goes through zdecyduj after each message from the page and each
 * timer. zdecyduj drops the old timer, rings what is due, reloads if needed and arms one timer for
 * the next decision. Confirmed and rung keys both count as handled, but sit in separate maps
 * because potwierdz must tell which side acted.
 */
#include "dzwonki/dzwonki.h"

#include "most/polecenia.h"

#include "ui/protokol_mostu.h"

#include <algorithm>
#include <iostream>

namespace tykacz::host {

namespace {

// A handled ring no list has named for this long is forgotten.
constexpr std::int64_t PAMIEC_MS = 24 * 3'600'000;

std::set<KluczDzwonka> zalatwione(const std::map<KluczDzwonka, std::int64_t>& a,
                                  const std::map<KluczDzwonka, std::int64_t>& b) {
    std::set<KluczDzwonka> wynik;
    for (const auto& [k, kiedy] : a) wynik.insert(k);
    for (const auto& [k, kiedy] : b) wynik.insert(k);
    return wynik;
}

void zapomnijStare(std::map<KluczDzwonka, std::int64_t>& m, std::int64_t teraz) {
    // Age counts from when the ring was handled, not from its own instant; a mark exactly 24 hours
    // old still stays.
    std::erase_if(m, [teraz](const auto& w) { return teraz - w.second > PAMIEC_MS; });
}

}  // namespace

std::vector<Dzwonek> dzwonkiZJson(const nlohmann::json& argumenty) {
    const nlohmann::json& lista = Polecenia::wartosc(argumenty, protokol::ARG_DZWONKI);
    if (!lista.is_array()) throw BladPolecenia("dzwonki: oczekiwano tablicy");
    if (lista.size() > NAJWIECEJ_DZWONKOW) throw BladPolecenia("dzwonki: za dluga lista");
    std::vector<Dzwonek> wynik;
    for (const nlohmann::json& w : lista) {
        if (!w.is_object()) throw BladPolecenia("dzwonki: oczekiwano obiektu");
        Dzwonek d;
        const nlohmann::json chwila = Polecenia::wartosc(w, protokol::ARG_CHWILA);
        if (!chwila.is_number_integer()) throw BladPolecenia("dzwonki: chwila nie jest liczba calkowita");
        d.chwila = chwila.get<std::int64_t>();
        d.zrodloId = Polecenia::tekst(w, protokol::ARG_ZRODLO_ID);
        d.stan = Polecenia::tekst(w, protokol::ARG_STAN);
        d.tytul = Polecenia::tekst(w, protokol::ARG_TYTUL);
        d.tresc = Polecenia::tekst(w, protokol::ARG_TRESC);
        const nlohmann::json naWierzch = Polecenia::wartosc(w, protokol::ARG_NA_WIERZCH);
        if (!naWierzch.is_boolean()) throw BladPolecenia("dzwonki: naWierzch nie jest wartoscia logiczna");
        d.naWierzch = naWierzch.get<bool>();
        if (const auto push = w.find(protokol::ARG_PUSH); push != w.end() && !push->is_null())
            d.push = PushDzwonka{Polecenia::tekst(*push, protokol::ARG_URL), Polecenia::wartosc(*push, protokol::ARG_LADUNEK)};
        wynik.push_back(std::move(d));
    }
    // Stable, so rings of the same instant keep the page's order, which is also the order zdecyduj
    // rings them in.
    std::stable_sort(wynik.begin(), wynik.end(), [](const Dzwonek& a, const Dzwonek& b) { return a.chwila < b.chwila; });
    return wynik;
}

std::vector<std::size_t> doZadzwonienia(const std::vector<Dzwonek>& lista, const std::set<KluczDzwonka>& zalatwione,
                                        std::optional<std::int64_t> bicie, std::int64_t teraz) {
    std::vector<std::size_t> wynik;
    // While the silence is shorter than CISZA_MS the page is left to ring for itself, however
    // overdue a ring is.
    if (!bicie || teraz - *bicie < CISZA_MS) return wynik;
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (teraz - lista[i].chwila >= ZWLOKA_MS && !zalatwione.contains(kluczDzwonka(lista[i]))) wynik.push_back(i);
    return wynik;
}

bool doPrzeladowania(const std::vector<Dzwonek>& lista, std::optional<std::int64_t> bicie, bool przeladowanaWCiszy,
                     std::int64_t teraz) {
    return !lista.empty() && bicie && !przeladowanaWCiszy && teraz - *bicie >= ZAWIESZENIE_MS;
}

std::optional<std::int64_t> nastepnaDecyzja(const std::vector<Dzwonek>& lista,
                                            const std::set<KluczDzwonka>& zalatwione,
                                            std::optional<std::int64_t> bicie, bool przeladowanaWCiszy) {
    if (!bicie) return std::nullopt;
    std::optional<std::int64_t> wynik;
    // After a reload in this silence none is planned again. Its instant would lie in the past and
    // make zdecyduj arm timers of delay 0 over and over.
    if (!przeladowanaWCiszy && !lista.empty()) wynik = *bicie + ZAWIESZENIE_MS;
    for (const Dzwonek& d : lista) {
        if (zalatwione.contains(kluczDzwonka(d))) continue;
        // Both conditions of doZadzwonienia must hold, so the later bound counts. A ring at 10000
        // with the last beat at 9000 gives max(11500, 11000) = 11500, which comes before the
        // reload at 19000.
        const std::int64_t kiedy = std::max(d.chwila + ZWLOKA_MS, *bicie + CISZA_MS);
        if (!wynik || kiedy < *wynik) wynik = kiedy;
    }
    return wynik;
}

StrazDzwonkow::~StrazDzwonkow() {
    // The timer's callback captures this, so it must not outlive the object.
    if (timer_) platforma_.anulujTimer(timer_);
}

void StrazDzwonkow::ustaw(std::vector<Dzwonek> lista) {
    const std::int64_t teraz = zegar_();
    for (const Dzwonek& d : lista) {
        if (d.chwila <= teraz) continue;
        potwierdzone_.erase(kluczDzwonka(d));
        zadzwonione_.erase(kluczDzwonka(d));
        // Cleared along with the marks, or the next bicie would report the earlier ring of this
        // key as if it were the new one.
        niezgloszone_.erase(kluczDzwonka(d));
    }
    zapomnijStare(potwierdzone_, teraz);
    zapomnijStare(zadzwonione_, teraz);
    // The list is replaced before zabilo, which goes on to zdecyduj and plans from lista_.
    lista_ = std::move(lista);
    zabilo();
}

std::vector<KluczDzwonka> StrazDzwonkow::bicie() {
    // The beat is recorded first; with the silence back at zero, zdecyduj rings nothing here, and
    // the keys copied next are those rung earlier.
    zabilo();
    std::vector<KluczDzwonka> wynik(niezgloszone_.begin(), niezgloszone_.end());
    niezgloszone_.clear();
    return wynik;
}

void StrazDzwonkow::zabilo() {
    bicie_ = zegar_();
    przeladowanaWCiszy_ = false;
    zdecyduj();
}

bool StrazDzwonkow::potwierdz(const KluczDzwonka& klucz) {
    // The key is looked up, not removed: a repeated call gives true again until the mark is
    // forgotten or the ring returns with a future instant.
    const bool zadzwonil = zadzwonione_.contains(klucz);
    if (!zadzwonil) potwierdzone_.insert_or_assign(klucz, zegar_());
    zdecyduj();
    return zadzwonil;
}

void StrazDzwonkow::zdecyduj() {
    if (timer_) platforma_.anulujTimer(timer_);
    timer_ = 0;
    const std::int64_t teraz = zegar_();
    std::set<KluczDzwonka> gotowe = zalatwione(potwierdzone_, zadzwonione_);
    for (const std::size_t i : doZadzwonienia(lista_, gotowe, bicie_, teraz)) {
        const Dzwonek& d = lista_[i];
        // bicie_ has a value here, since doZadzwonienia returns no index without one.
        std::cerr << "nie udalo sie doczekac strony: nie odpowiada od " << (teraz - *bicie_) / 1000
                  << " s, host sam powiadamia o \"" << d.tytul << "\"" << std::endl;
        zadzwonione_.insert_or_assign(kluczDzwonka(d), teraz);
        niezgloszone_.insert(kluczDzwonka(d));
        // gotowe was built before the loop and does not follow zadzwonione_. Without this line
        // nastepnaDecyzja would pick the ring just made and arm a needless timer of delay 0.
        gotowe.insert(kluczDzwonka(d));
        if (dzialania_.zadzwon) dzialania_.zadzwon(d);
    }
    if (doPrzeladowania(lista_, bicie_, przeladowanaWCiszy_, teraz)) {
        // Holds until zabilo clears it at the next beat, which limits one silence to one reload.
        przeladowanaWCiszy_ = true;
        if (dzialania_.przeladuj) dzialania_.przeladuj();
    }
    // An instant already past gives delay 0. The upper bound of 2^31 ms is about 25 days; for a
    // ring further off, zdecyduj merely runs early, finds nothing due and arms the timer again.
    if (const auto kiedy = nastepnaDecyzja(lista_, gotowe, bicie_, przeladowanaWCiszy_))
        timer_ = platforma_.poCzasie(std::clamp<std::int64_t>(*kiedy - teraz, 0, std::int64_t{1} << 31), [this] {
            // This timer has fired, so its number is dropped before zdecyduj would try to cancel
            // it.
            timer_ = 0;
            zdecyduj();
        });
}

}  // namespace tykacz::host
