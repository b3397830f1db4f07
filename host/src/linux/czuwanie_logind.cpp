// Keeping awake on Linux: logind's inhibitors on the system bus (a lock is a
// file descriptor, held while it is open) and its PrepareForSleep signal.
// Waking the computer needs root, so the wake timer is none here.
#include "linux/zaplecze_linux.h"
#include "linux/tozsamosc.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace tykacz::host::linux_ {

namespace {

constexpr const char* LOGIND = "org.freedesktop.login1";
constexpr const char* SCIEZKA = "/org/freedesktop/login1";
constexpr const char* MENEDZER = "org.freedesktop.login1.Manager";

// The system bus is reached only once there is something to hold: a plan
// with nothing coming asks nothing of a system that may have no logind.
class CzuwanieLogind final : public Czuwanie {
public:
    explicit CzuwanieLogind(std::function<void(bool)> sen) : sen_(std::move(sen)) {}
    ~CzuwanieLogind() override {
        // Cut first, so that answers still on their way find no object in poOdpowiedzi and just
        // close the descriptor they bring.
        zywy_.odlacz();
        for (Blokada* b : {&bezczynnosc_, &uspienie_}) zamknij(*b);
        if (!szyna_) return;
        // naSen is given a bare this, so the subscription has to end with the object. The bus
        // reference goes last because unsubscribing needs the connection.
        g_dbus_connection_signal_unsubscribe(szyna_, subskrypcja_);
        g_object_unref(szyna_);
    }

    void ustaw(const Blokady& blokady, const std::string& kto, const std::string& powod, Wynik wynik) override {
        // Giving locks back needs no bus, as without one none was taken. When connecting fails,
        // the reason is answered at once and szyna_ stays null, so the next report that wants a
        // lock tries again.
        if ((blokady.bezczynnosc || blokady.uspienie) && !szyna_) {
            if (auto blad = polacz()) return wynik(std::move(blad));
        }
        // Shared by the requests of this report. If neither lock needs a request, the last
        // reference goes when this method ends and wynik is called right then, with no error.
        auto zbiorczy = std::make_shared<Zbiorczy>(std::move(wynik));
        ustawJedna(bezczynnosc_, blokady.bezczynnosc, "idle", "block", kto, powod, zbiorczy);
        ustawJedna(uspienie_, blokady.uspienie, "sleep", "delay", kto, powod, zbiorczy);
    }
    // Closing the descriptor is what ends the delay; the idle lock stays. The delay is taken again
    // by the next ustaw that asks for it, which Czuwacz calls after a wake.
    void pozwolZasnac() override { zamknij(uspienie_); }
    void ustawBudzenie(std::optional<Chwila>) override {}

private:
    std::optional<std::string> polacz() {
        GError* blad = nullptr;
        // Blocks the calling thread until the bus is connected or fails. The reference it returns
        // is released in the destructor.
        szyna_ = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &blad);
        if (!szyna_) {
            std::string opis = blad ? blad->message : "brak szyny systemowej";
            if (blad) g_error_free(blad);
            return opis;
        }
        subskrypcja_ = g_dbus_connection_signal_subscribe(szyna_, LOGIND, MENEDZER, "PrepareForSleep", SCIEZKA,
                                                          nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &naSen, this, nullptr);
        return std::nullopt;
    }

    struct Blokada {
        int fd = -1;
        std::string powod;  // what it was taken for
        unsigned zadanie = 0;  // the latest request; older answers are dropped
        bool chciana = false;
    };
    // Answers the page once every request of one report has its answer.
    struct Zbiorczy {
        explicit Zbiorczy(Wynik w) : wynik(std::move(w)) {}
        // Runs when the last reference goes: ustaw holds one while it sends, and each pending
        // Zadanie holds one. With two requests out, the first reply leaves the second's reference,
        // and wynik is called after the second.
        ~Zbiorczy() {
            if (wynik) wynik(blad);
        }
        Wynik wynik;
        // One failed request is enough to set it; if both fail, the reply handled later leaves its
        // message.
        std::optional<std::string> blad;
    };
    struct Zadanie {
        Zywy<CzuwanieLogind>::Slad zywy;
        // Points into the CzuwanieLogind object, so it may be followed only while zywy still
        // yields that object.
        Blokada* blokada;
        unsigned numer;
        std::string powod;
        std::shared_ptr<Zbiorczy> zbiorczy;
    };

    // Does nothing to a lock not held, whose fd is -1. chciana and zadanie stay untouched, as they
    // describe the request rather than the lock.
    static void zamknij(Blokada& b) {
        if (b.fd >= 0) close(b.fd);
        b.fd = -1;
        b.powod.clear();
    }

    void ustawJedna(Blokada& b, bool chciana, const char* co, const char* tryb, const std::string& kto,
                    const std::string& powod, const std::shared_ptr<Zbiorczy>& zbiorczy) {
        b.chciana = chciana;
        // Raised even when no request follows, so that an answer still pending no longer matches.
        // If request 1 is out and the next report gives the lock up, zadanie becomes 2 and the
        // descriptor that arrives for 1 is closed.
        ++b.zadanie;
        if (!chciana) return zamknij(b);
        // The system shows the reason with the lock, so an open lock is reused only for the same
        // text. Otherwise a new one is requested while the old stays held.
        if (b.fd >= 0 && b.powod == powod) return;
        // Ownership passes through the C callback's data pointer to poOdpowiedzi, which takes it
        // into a unique_ptr. The callback also comes on an error or after the 5000 ms timeout, so
        // the request is freed in those cases too.
        auto* z = new Zadanie{zywy_.slad(), &b, b.zadanie, powod, zbiorczy};
        g_dbus_connection_call_with_unix_fd_list(
            szyna_, LOGIND, SCIEZKA, MENEDZER, "Inhibit",
            g_variant_new("(ssss)", co, kto.c_str(), powod.c_str(), tryb), G_VARIANT_TYPE("(h)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr, &poOdpowiedzi, z);
    }

    static void poOdpowiedzi(GObject* zrodlo, GAsyncResult* wynik, gpointer dane) {
        std::unique_ptr<Zadanie> z(static_cast<Zadanie*>(dane));
        GUnixFDList* deskryptory = nullptr;
        GError* blad = nullptr;
        GVariant* odpowiedz = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(zrodlo),
                                                                              &deskryptory, wynik, &blad);
        int fd = -1;
        if (odpowiedz) {
            gint32 indeks = 0;
            // The reply holds an index into the descriptor list, not the descriptor.
            // g_unix_fd_list_get returns a duplicate, which outlives the list and must be closed
            // by this code.
            g_variant_get(odpowiedz, "(h)", &indeks);
            if (deskryptory) fd = g_unix_fd_list_get(deskryptory, indeks, &blad);
            g_variant_unref(odpowiedz);
        }
        if (deskryptory) g_object_unref(deskryptory);
        CzuwanieLogind* ja = z->zywy.obiekt();
        if (blad) {
            // The error of a superseded request is left out of the answer, since a newer report
            // has already changed what is wanted.
            if (ja && z->numer == z->blokada->zadanie) z->zbiorczy->blad = blad->message;
            g_error_free(blad);
        }
        // After a failed request, a lock held from before stays open with its old reason.
        if (fd < 0) return;
        // Superseded meanwhile, or the backend is gone: the lock is given back.
        if (!ja || z->numer != z->blokada->zadanie || !z->blokada->chciana) {
            close(fd);
            return;
        }
        // The new lock is already open when the old one closes, so a change of reason leaves no
        // gap in which the computer could sleep.
        zamknij(*z->blokada);
        z->blokada->fd = fd;
        z->blokada->powod = z->powod;
    }

    static void naSen(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parametry,
                      gpointer dane) {
        // A gboolean and not a bool, because g_variant_get writes an int-sized value through the
        // pointer.
        gboolean zasypia = FALSE;
        // g_variant_get needs the exact type, so a signal of another shape is ignored.
        if (!g_variant_is_of_type(parametry, G_VARIANT_TYPE("(b)"))) return;
        g_variant_get(parametry, "(b)", &zasypia);
        auto* self = static_cast<CzuwanieLogind*>(dane);
        self->sen_(zasypia);
    }

    GDBusConnection* szyna_ = nullptr;
    std::function<void(bool)> sen_;
    guint subskrypcja_ = 0;
    Blokada bezczynnosc_;
    Blokada uspienie_;
    Zywy<CzuwanieLogind> zywy_{*this};
};

}  // namespace

std::unique_ptr<Czuwanie> utworzCzuwanie(Platforma&, std::function<void(bool zasypia)> sen) {
    return std::make_unique<CzuwanieLogind>(std::move(sen));
}

// With no value it only tells whether the autostart file exists. Otherwise it writes or removes
// the file and returns the state now set; a failure throws std::runtime_error.
bool ustawAutostart(std::optional<bool> wlaczony) {
    const std::filesystem::path plik = plikAutostartu(g_get_user_config_dir());
    std::error_code blad;
    if (!wlaczony) return std::filesystem::exists(plik, blad);
    if (!*wlaczony) {
        // A file that is already absent is no error for remove, so switching off twice succeeds.
        std::filesystem::remove(plik, blad);
        if (blad) throw std::runtime_error(plik.string() + ": " + blad.message());
        return false;
    }
    // The link names the running executable, so the entry starts the program from where it lies
    // now; switching on again after a move rewrites the path.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", blad);
    if (blad) throw std::runtime_error("/proc/self/exe: " + blad.message());
    std::filesystem::create_directories(plik.parent_path(), blad);
    if (blad) throw std::runtime_error(plik.parent_path().string() + ": " + blad.message());
    const std::string tresc = wpisAutostartu(KONFIGURACJA, program.string());
    std::ofstream wyjscie(plik, std::ios::binary | std::ios::trunc);
    wyjscie << tresc;
    // Closed before the check, because buffered text may fail to reach the disk only when it is
    // flushed.
    wyjscie.close();
    if (!wyjscie) throw std::runtime_error("nie mozna zapisac " + plik.string());
    return true;
}

}  // namespace tykacz::host::linux_
