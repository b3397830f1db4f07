// What the host needs from the desktop platform: a window showing the page
// from memory, a channel of text messages each way between the page and the
// host, window operations, a hook on close requests and an event loop. The
// Linux backend (src/linux) builds it on GTK and WebKitGTK; another backend
// implements the same interface. The bridge's protocol over the channel is
// the host's own (most.h); the rest a backend provides is in zaplecze.h.
#pragma once

#include "start/konfiguracja.h"
#include "start/odnowienie.h"
#include "start/profil.h"
#include "strona/zasob_strony.h"
#include "start/uruchomienie.h"
#include "zywy.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tykacz::host {

class DialogiStrony;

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
    // waiting, to the receiver that Platforma::odbiorStrony() attached. Answers
    // and events reach the page this way; no new script per message, so the
    // page does not compile and keep one for each.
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
void przywrocOkno(Okno& okno);
// Brings a window back and keeps it on top: what a loud ring does.
void przywrocNaWierzch(Okno& okno);

// A request to close a window; a listener may cancel it.
class ProsbaZamkniecia {
public:
    void anuluj() { anulowana_ = true; }
    bool anulowana() const { return anulowana_; }

private:
    bool anulowana_ = false;
};

// How a web process ended, as far as the host tells them apart.
enum class KoniecStrony { Awaria, LimitPamieci, Zawieszenie, Inny };
std::string_view opisKoncaStrony(KoniecStrony powod);

// The window, its web view and the event loop of one backend. The neutral
// host sets its handlers and scripts before uruchom(); the backend reports
// its events through the protected calls below, which hold every rule.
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
    // Another start of the program handed over to this one.
    using PonownyStart = std::function<void(Platforma& platforma)>;

    virtual ~Platforma() { odlaczUchwyt(); }

    // A handle to the main thread that other threads may keep for as long as
    // they like: while the platform lives it queues a function onto the main
    // thread; once the platform is gone it drops it.
    class Uchwyt {
    public:
        // Safe from any thread. `funkcja` runs on the main thread.
        void naGlownymWatku(std::function<void(Platforma&)> funkcja) const {
            slad_.zObiektem([&](Platforma& p) {
                p.naGlownymWatku([slad = slad_, funkcja = std::move(funkcja)] {
                    if (Platforma* platforma = slad.obiekt()) funkcja(*platforma);
                });
            });
        }

    private:
        friend class Platforma;
        Zywy<Platforma>::Slad slad_;
    };

    Uchwyt uchwyt() {
        Uchwyt u;
        u.slad_ = zywy_.slad();
        return u;
    }

    // --- What the backend provides.

    // A JavaScript expression whose value is a function that sends one
    // string to the host over the channel; evaluated once, before the page's
    // own script runs, so the page cannot replace what it captures.
    virtual std::string kanalStrony() const = 0;
    // The other direction: a JavaScript expression whose value is a function
    // that takes the bridge's receiver (a function of one string) and makes
    // every text Okno::dostarcz hands over reach it, in order. Evaluated once,
    // before the page's own script runs.
    virtual std::string odbiorStrony() const = 0;

    // Creates the window from the configuration with its web view's profile
    // in `profil`, serves it the page and runs the event loop until
    // zakoncz(). Returns the exit status. Throws BladUruchomienia when the
    // application cannot be built.
    virtual int uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                        const KatalogiProfilu& profil) = 0;

    // The window with this label, or nullptr.
    virtual Okno* okno(std::string_view etykieta) = 0;

    // Queues the function onto the main thread; safe from any thread.
    virtual void naGlownymWatku(std::function<void()> funkcja) = 0;

    // Runs `co` once on the main thread after `ms` (0..2^31 ms); the id is never 0.
    virtual std::uint64_t poCzasie(std::int64_t ms, std::function<void()> co) = 0;
    // Cancels a timer that has not run yet; an unknown or spent id does nothing.
    virtual void anulujTimer(std::uint64_t id) = 0;

    // The page lives but stopped answering: its web process is ended, and
    // the page loaded again, the way koniecStrony() paces after a crash.
    virtual void odnowZawieszonaStrone() = 0;

    // Starts the system's default browser on an address that
    // adresDoPrzegladarki() accepted and returns at once.
    virtual void otworzWPrzegladarce(std::string adres, KoniecOtwierania koniec) = 0;

    // Ends the event loop; uruchom() then returns `kod`.
    virtual void zakoncz(int kod) = 0;

    // --- What the neutral host sets before uruchom().

    // Scripts put into every window's page, in this order, before its own
    // script runs.
    void ustawSkrypty(std::vector<std::string> skrypty) { skrypty_ = std::move(skrypty); }
    void ustawOdbiorWiadomosci(OdbiorWiadomosci odbior) { odbiorWiadomosci_ = std::move(odbior); }
    void ustawHakTestowy(HakTestowy hak) { hakTestowy_ = std::move(hak); }
    void ustawKrokStartowy(KrokStartowy krok) { krokStartowy_ = std::move(krok); }
    void ustawSluchaczaZamkniecia(SluchaczZamkniecia sluchacz) { sluchaczZamkniecia_ = std::move(sluchacz); }
    void ustawPonownyStart(PonownyStart ponowny) { ponownyStart_ = std::move(ponowny); }
    // The dialogs the page asks for: its confirmations, where a file it
    // offers is saved, which file its file input gets. Null leaves them to
    // the web view.
    void ustawDialogi(DialogiStrony* dialogi) { dialogi_ = dialogi; }
    // The window is not shown at start: the program starts in the tray.
    void ustawStartUkryty(bool ukryty) { startUkryty_ = ukryty; }

protected:
    // --- What the backend reports; each call is the whole rule.

    const std::vector<std::string>& skrypty() const { return skrypty_; }
    // A text message the page of `okno` sent over the channel.
    void odebranoWiadomosc(Okno& okno, const std::string& wiadomosc) {
        if (odbiorWiadomosci_) odbiorWiadomosci_(okno, wiadomosc);
    }
    // The page of `okno` finished loading, or the test signal came.
    void uruchomHakTestowy(Okno& okno) {
        if (hakTestowy_) hakTestowy_(okno);
    }
    bool maHakTestowy() const { return static_cast<bool>(hakTestowy_); }
    // Once, after the window exists and before events are handled.
    void wykonajKrokStartowy() {
        if (krokStartowy_) krokStartowy_(*this);
    }
    // The user asked to close `okno`: true when it must stay.
    bool zamkniecieWstrzymane(Okno& okno) {
        ProsbaZamkniecia prosba;
        if (sluchaczZamkniecia_) sluchaczZamkniecia_(okno, prosba);
        return prosba.anulowana();
    }
    // Another start of the program was handed over to this one.
    void ponownyStart() {
        if (ponownyStart_) ponownyStart_(*this);
    }
    DialogiStrony* dialogi() const { return dialogi_; }
    bool startUkryty() const { return startUkryty_; }
    // The web process of the page ended at `terazMs` (monotonic): writes why
    // to stderr and returns the pause in ms before loading the page again. At
    // 0 the backend reloads at once; after a pause it calls
    // zaladowanoPonownie() when it reloads.
    std::int64_t koniecStrony(KoniecStrony powod, std::int64_t terazMs);
    void zaladowanoPonownie(std::int64_t terazMs) { odnowienie_.zaladowano(terazMs); }

    // Stops the handles; a backend calls it first in its destructor, while
    // it can still take their calls.
    void odlaczUchwyt() { zywy_.odlacz(); }

private:
    Zywy<Platforma> zywy_{*this};
    std::vector<std::string> skrypty_;
    OdbiorWiadomosci odbiorWiadomosci_;
    HakTestowy hakTestowy_;
    KrokStartowy krokStartowy_;
    SluchaczZamkniecia sluchaczZamkniecia_;
    PonownyStart ponownyStart_;
    DialogiStrony* dialogi_ = nullptr;
    bool startUkryty_ = false;
    OdnowienieStrony odnowienie_;
};

// Brings the main window back (not on top): what a second start of the
// program, a notification's click, the tray's click and "Pokaż" do.
void przywrocGlowneOkno(Platforma& platforma);

// Runs `praca` on a thread of its own, then `potem(platforma, its result)` on
// the main thread, never once the platform is gone. `praca` must not touch
// what lives on the main thread.
template <class Praca, class Potem>
void wTle(Platforma& platforma, Praca praca, Potem potem) {
    std::thread([uchwyt = platforma.uchwyt(), praca = std::move(praca), potem = std::move(potem)]() mutable {
        auto wynik = praca();
        uchwyt.naGlownymWatku([wynik = std::move(wynik), potem = std::move(potem)](Platforma& p) mutable {
            potem(p, std::move(wynik));
        });
    }).detach();
}

}  // namespace tykacz::host
