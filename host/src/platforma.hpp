// What the host needs from the desktop platform: a window showing the page
// from memory, a channel of text messages between the page and the host,
// window operations, a hook on close requests and an event loop. The Linux
// backend (src/linux) builds it on GTK and WebKitGTK; another backend
// implements the same interface. The bridge's protocol over the channel is
// the host's own (most.hpp); notifications and the tray have interfaces of
// their own (powiadomienia.hpp, zasobnik.hpp).
#pragma once

#include "konfiguracja.hpp"
#include "zasob_strony.hpp"
#include "uruchomienie.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tykacz::host {

class Dialogi;

// A failure while building the application: the program ends with it.
class BladUruchomienia : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A question a window asks in a small modal dialog of its own.
struct Pytanie {
    std::string tytul;
    std::string tresc;
    std::vector<std::string> odpowiedzi;  // the buttons, in this order
    std::size_t domyslna = 0;             // the one Enter chooses; below odpowiedzi.size()
};

// One window of the host. Called on the main thread only. Errors of the
// window operations are not reported: a window operation never fails a call.
class Okno {
public:
    virtual ~Okno() = default;
    virtual std::string_view etykieta() const = 0;
    virtual void pokaz() = 0;
    virtual void ukryj() = 0;
    virtual bool ukryte() const = 0;
    virtual void przywroc() = 0;  // un-minimize
    virtual void minimalizuj() = 0;
    virtual void ustawFokus() = 0;
    virtual void ustawNaWierzchu(bool naWierzchu) = 0;
    // Evaluates JavaScript in the window's page without waiting; the result
    // is dropped. Only the test hooks use it.
    virtual void wykonajSkrypt(const std::string& kod) = 0;
    // Hands one message (JSON text, valid UTF-8) to the page without
    // waiting: calls the fixed function ODBIORNIK_MOSTU (most.hpp) with the
    // text as its argument `wiadomosc`. Answers and events reach the page
    // this way; the script is the same for every message, so the page does
    // not compile and keep a new one for each.
    virtual void dostarcz(const std::string& wiadomosc) = 0;
    // Shows the question in a modal dialog of the window and returns at once;
    // `odpowiedz` later gets the index of the chosen answer, or nothing when
    // the dialog was dismissed. While one question is open another only
    // brings it to the front and is dropped.
    virtual void zapytaj(Pytanie pytanie, std::function<void(std::optional<std::size_t>)> odpowiedz) = 0;

    // Delivers a host event to the page's listeners of that name (most.cpp).
    void emituj(std::string_view zdarzenie, const nlohmann::json& dane);
};

// Brings a window back without keeping it on top: restore if minimized, show,
// focus. What a tray click, "Pokaż" and a notification's click do.
inline void przywrocOkno(Okno& okno) {
    okno.przywroc();
    okno.pokaz();
    okno.ustawFokus();
}

// A request to close a window; a listener may cancel it.
class ProsbaZamkniecia {
public:
    void anuluj() { anulowana_ = true; }
    bool anulowana() const { return anulowana_; }

private:
    bool anulowana_ = false;
};

class Platforma {
public:
    // Takes one text message that the page of `okno` sent over the channel.
    using OdbiorWiadomosci = std::function<void(Okno& okno, const std::string& wiadomosc)>;
    // Runs after every load of a window's page and on every test signal
    // (SIGUSR2 on Linux); set only when the run has test hooks.
    using HakTestowy = std::function<void(Okno& okno)>;
    // The end of opening an address: empty on success, else the failure's
    // description. Runs on the main thread, at most once, never after the
    // platform is gone.
    using KoniecOtwierania = std::function<void(std::optional<std::string> blad)>;
    // Runs once after the window exists and before the event loop handles
    // events; an exception from it fails the start-up.
    using KrokStartowy = std::function<void(Platforma& platforma)>;
    using SluchaczZamkniecia = std::function<void(Okno& okno, ProsbaZamkniecia& prosba)>;

    virtual ~Platforma() { odlaczUchwyt(); }

    // A handle to the main thread that other threads may keep for as long as
    // they like: while the platform lives it queues a function onto the main
    // thread; once the platform is gone it drops it.
    class Uchwyt {
    public:
        // Safe from any thread. `funkcja` runs on the main thread.
        void naGlownymWatku(std::function<void(Platforma&)> funkcja) const {
            std::lock_guard blokada(stan_->mutex);
            if (!stan_->platforma) return;
            stan_->platforma->naGlownymWatku([stan = stan_, funkcja = std::move(funkcja)] {
                Platforma* platforma = nullptr;
                {
                    std::lock_guard blokada(stan->mutex);
                    platforma = stan->platforma;
                }
                if (platforma) funkcja(*platforma);
            });
        }

    private:
        friend class Platforma;
        struct Stan {
            explicit Stan(Platforma* p) : platforma(p) {}
            std::mutex mutex;
            Platforma* platforma;
        };
        std::shared_ptr<Stan> stan_;
    };

    Uchwyt uchwyt() {
        Uchwyt u;
        u.stan_ = stan_;
        return u;
    }

    // A JavaScript expression whose value is a function that sends one
    // string to the host over the channel; evaluated once, before the page's
    // own script runs, so the page cannot replace what it captures.
    virtual std::string kanalStrony() const = 0;
    // Scripts put into every window's page, in this order, before its own
    // script runs.
    virtual void ustawSkrypty(std::vector<std::string> skrypty) = 0;
    virtual void ustawOdbiorWiadomosci(OdbiorWiadomosci odbior) = 0;
    virtual void ustawHakTestowy(HakTestowy hak) = 0;
    virtual void ustawKrokStartowy(KrokStartowy krok) = 0;
    virtual void ustawSluchaczaZamkniecia(SluchaczZamkniecia sluchacz) = 0;
    // The dialogs the page asks for: its confirmations, where a file it
    // offers is saved, which file its file input gets. Null leaves them to
    // the web view.
    virtual void ustawDialogi(Dialogi* dialogi) = 0;

    // Creates the window from the configuration, serves it the page and runs
    // the event loop until zakoncz(). Returns the exit status. Throws
    // BladUruchomienia when the application cannot be built.
    virtual int uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                        const UstawieniaUruchomienia& ustawienia) = 0;

    // The window with this label, or nullptr.
    virtual Okno* okno(std::string_view etykieta) = 0;

    // Queues the function onto the main thread; safe from any thread.
    virtual void naGlownymWatku(std::function<void()> funkcja) = 0;

    // Starts the system's default browser on an address that
    // adresDoPrzegladarki() accepted and returns at once.
    virtual void otworzWPrzegladarce(std::string adres, KoniecOtwierania koniec) = 0;

    // Ends the event loop; uruchom() then returns `kod`.
    virtual void zakoncz(int kod) = 0;

protected:
    // Stops the handles; a backend calls it first in its destructor, while
    // it can still take their calls.
    void odlaczUchwyt() {
        std::lock_guard blokada(stan_->mutex);
        stan_->platforma = nullptr;
    }

private:
    std::shared_ptr<Uchwyt::Stan> stan_ = std::make_shared<Uchwyt::Stan>(this);
};

// The platform of this build (defined by the backend).
std::unique_ptr<Platforma> utworzPlatforme();

}  // namespace tykacz::host
