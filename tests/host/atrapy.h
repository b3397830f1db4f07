// Stand-ins for the host's tests without a screen: a window that writes down
// what was done to it and what reached its page, and a platform whose
// main-thread queue and browser the test runs by hand.
#pragma once

#include "start/aplikacja.h"
#include "most/most.h"
#include "platforma.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tykacz::host {

class AtrapaOkna final : public Okno {
public:
    std::string_view etykieta() const override { return "main"; }
    void pokaz() override { kroki.push_back("pokaz"); }
    void ukryj() override { kroki.push_back("ukryj"); }
    bool ukryte() const override { return false; }
    void przywroc() override { kroki.push_back("przywroc"); }
    void minimalizuj() override { kroki.push_back("minimalizuj"); }
    void ustawFokus() override { kroki.push_back("fokus"); }
    void ustawNaWierzchu(bool naWierzchu) override { kroki.push_back(naWierzchu ? "na_wierzch" : "z_wierzchu"); }
    void wykonajSkrypt(const std::string& kod) override { skrypty.push_back(kod); }
    // What the page's JSON.parse would read; text it cannot read stays in
    // `wiadomosci` only.
    void dostarcz(const std::string& wiadomosc) override {
        wiadomosci.push_back(wiadomosc);
        const nlohmann::json w = nlohmann::json::parse(wiadomosc, nullptr, false);
        if (w.is_object() && w.contains("zdarzenie")) zdarzenia.emplace_back(w["zdarzenie"].get<std::string>(), w["dane"]);
        if (w.is_object() && w.contains("id")) odpowiedzi.push_back(w);
    }
    void zapytaj(Pytanie pytanie, std::function<void(std::optional<std::size_t>)> odpowiedz) override {
        kroki.push_back("zapytaj");
        pytania.emplace_back(std::move(pytanie), std::move(odpowiedz));
    }

    std::vector<std::string> kroki;
    std::vector<std::string> skrypty;
    std::vector<std::string> wiadomosci;  // as handed to the page's receiver
    std::vector<std::pair<std::string, nlohmann::json>> zdarzenia;
    std::vector<nlohmann::json> odpowiedzi;  // answers to calls: {id, wynik} or {id, blad}
    std::vector<std::pair<Pytanie, std::function<void(std::optional<std::size_t>)>>> pytania;
};

class AtrapaPowiadomien final : public Powiadomienia {
public:
    void pokaz(Powiadomienie p) override { pokazane.push_back(std::move(p)); }
    std::vector<Powiadomienie> pokazane;
};

class AtrapaZasobnika final : public Zasobnik {
public:
    void ustawPodpowiedz(std::string tekst) override { podpowiedzi.push_back(std::move(tekst)); }
    bool widoczny() const override { return widac; }
    std::vector<std::string> podpowiedzi;
    bool widac = true;
};

// Functions for the main thread wait in a queue until the test runs them;
// browser launches wait until the test ends them.
class AtrapaPlatformy final : public Platforma {
public:
    std::string kanalStrony() const override { return "(t) => t"; }
    std::string odbiorStrony() const override { return "(odbierz) => {}"; }
    int uruchom(const KonfiguracjaAplikacji&, const ZasobyStrony&, const KatalogiProfilu&) override { return 0; }
    Okno* okno(std::string_view etykieta) override { return etykieta == "main" && oknoIstnieje ? &okno_ : nullptr; }
    void naGlownymWatku(std::function<void()> funkcja) override {
        std::lock_guard blokada(mutex_);
        kolejka_.push_back(std::move(funkcja));
    }
    void otworzWPrzegladarce(std::string adres, KoniecOtwierania koniec) override {
        otwierane.emplace_back(std::move(adres), std::move(koniec));
    }
    void zakoncz(int kod) override { zakonczono = kod; }
    // Timers wait until the test runs them with uplynelo().
    std::uint64_t poCzasie(std::int64_t ms, std::function<void()> co) override {
        timery.push_back({++ostatniTimer_, czasTimerow + ms, std::move(co)});
        return ostatniTimer_;
    }
    void anulujTimer(std::uint64_t id) override {
        std::erase_if(timery, [id](const Timer& t) { return t.id == id; });
    }
    void odnowZawieszonaStrone() override { ++odnowienia; }
    // Moves the timers' clock on by `ms` and runs those due, earliest first.
    void uplynelo(std::int64_t ms) {
        czasTimerow += ms;
        for (;;) {
            auto due = std::min_element(timery.begin(), timery.end(),
                                        [](const Timer& a, const Timer& b) { return a.kiedy < b.kiedy; });
            if (due == timery.end() || due->kiedy > czasTimerow) return;
            auto co = std::move(due->co);
            timery.erase(due);
            co();
        }
    }

    // The backend's reports, as a test sends them.
    using Platforma::koniecStrony;
    using Platforma::ponownyStart;
    using Platforma::zaladowanoPonownie;

    // Waits (bounded) for `ile` queued functions, then runs them.
    bool wykonajKolejke(std::size_t ile) {
        for (int i = 0; i < 3000; ++i) {
            {
                std::lock_guard blokada(mutex_);
                if (kolejka_.size() >= ile) {
                    for (auto& f : kolejka_) f();
                    kolejka_.clear();
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    AtrapaOkna okno_;
    bool oknoIstnieje = true;
    std::optional<int> zakonczono;
    std::vector<std::pair<std::string, KoniecOtwierania>> otwierane;
    struct Timer {
        std::uint64_t id;
        std::int64_t kiedy;
        std::function<void()> co;
    };
    std::vector<Timer> timery;
    std::int64_t czasTimerow = 0;
    int odnowienia = 0;

private:
    std::uint64_t ostatniTimer_ = 0;
    std::mutex mutex_;
    std::vector<std::function<void()>> kolejka_;
};

}  // namespace tykacz::host
