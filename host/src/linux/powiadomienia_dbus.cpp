// Desktop notifications through the freedesktop notification service on the
// session bus. Nothing here waits for the bus or the service.
#include "linux/zaplecze_linux.h"
#include "pulpit/powiadomienia.h"

#include <gio/gio.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tykacz::host {

namespace {

// Shows notifications through a chain of asynchronous D-Bus calls: pokaz gets the bus, wyslij asks
// what the service can read, wyslijZnajacMozliwosci sends Notify and stores the returned id, and
// naSygnal later matches clicks and closings to that id. GLib runs the replies and signals in the
// main context of the thread that started them. The members have no lock, so calls to this object
// belong on that same thread.
class PowiadomieniaDbus final : public Powiadomienia {
public:
    PowiadomieniaDbus(std::string identyfikator, std::string nadawca, PoWyborze poWyborze)
        : identyfikator_(std::move(identyfikator)),
          nadawca_(std::move(nadawca)),
          poWyborze_(std::move(poWyborze)),
          anulowanie_(g_cancellable_new()) {}

    // Requests still in flight carry a raw pointer to this object and finish after it is gone.
    // Cancelling makes them end with G_IO_ERROR_CANCELLED, and each callback then returns before
    // touching that pointer. The signal subscriptions hold the same pointer, so they are removed
    // before the connection reference is dropped.
    ~PowiadomieniaDbus() override {
        g_cancellable_cancel(anulowanie_);
        g_object_unref(anulowanie_);
        if (sesja_) {
            for (guint s : subskrypcje_) g_dbus_connection_signal_unsubscribe(sesja_, s);
            g_object_unref(sesja_);
        }
    }

    void pokaz(Powiadomienie p) override;

private:
    void wyslij(const Powiadomienie& p);
    void wyslijZnajacMozliwosci(const Powiadomienie& p, bool znaczniki);
    static void naSygnal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* sygnal,
                         GVariant* parametry, gpointer dane);

    std::string identyfikator_;
    std::string nadawca_;
    PoWyborze poWyborze_;
    // The session bus once reached, the signal subscriptions and this
    // program's notifications still on screen with the ids of their buttons.
    GCancellable* anulowanie_;
    // Null until the first g_bus_get succeeds; from then on an owned reference, released in the
    // destructor.
    GDBusConnection* sesja_ = nullptr;
    std::vector<guint> subskrypcje_;
    // An entry with an empty set still matters: it marks a notification without buttons as ours,
    // so a click on it is reported.
    std::map<guint32, std::set<std::string>> pokazane_;
};

// When the bus cannot be reached, this notification is dropped with a message on stderr. sesja_
// stays null, so the next call tries the bus again.
void PowiadomieniaDbus::pokaz(Powiadomienie p) {
    if (sesja_) {
        wyslij(p);
        return;
    }
    // Owns the notification while the request runs, since pokaz has returned by the time the
    // answer comes. The callback takes it into a unique_ptr first, so every return path frees it.
    struct Oczekujace {
        PowiadomieniaDbus* self;
        Powiadomienie p;
    };
    g_bus_get(
        G_BUS_TYPE_SESSION, anulowanie_,
        [](GObject*, GAsyncResult* wynik, gpointer dane) {
            std::unique_ptr<Oczekujace> o(static_cast<Oczekujace*>(dane));
            GError* blad = nullptr;
            GDBusConnection* sesja = g_bus_get_finish(wynik, &blad);
            if (!sesja) {
                if (!g_error_matches(blad, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                    std::cerr << "nie udalo sie pokazac powiadomienia: " << blad->message << std::endl;
                g_error_free(blad);
                return;
            }
            PowiadomieniaDbus* self = o->self;
            // Two calls to pokaz before the bus answers start two requests. The first answer
            // stores the connection and subscribes; the second finds sesja_ set and only gives
            // back its extra reference. Subscribing again would report one click twice.
            if (!self->sesja_) {
                self->sesja_ = sesja;
                for (const char* sygnal : {"ActionInvoked", "NotificationClosed"})
                    self->subskrypcje_.push_back(g_dbus_connection_signal_subscribe(
                        sesja, nullptr, "org.freedesktop.Notifications", sygnal, "/org/freedesktop/Notifications",
                        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &PowiadomieniaDbus::naSygnal, self, nullptr));
            } else {
                g_object_unref(sesja);
            }
            self->wyslij(o->p);
        },
        new Oczekujace{this, std::move(p)});
}

// The body as the service will read it: plain text stays plain text even where
// the service reads markup ("OFF & szlachta", "<b>" shown as typed), and text
// that is not UTF-8 is mended, since the bus carries only UTF-8.
std::string trescDlaUslugi(const std::string& tresc, bool znaczniki) {
    // g_utf8_make_valid returns a new string, which is what wynik points to when no escaping is
    // asked for. The pointers are compared below so that this buffer is freed once. With markup
    // on, "a<b" leaves here as "a&lt;b"; with it off, as "a<b".
    gchar* poprawna = g_utf8_make_valid(tresc.c_str(), static_cast<gssize>(tresc.size()));
    gchar* wynik = znaczniki ? g_markup_escape_text(poprawna, -1) : poprawna;
    std::string tekst(wynik);
    if (wynik != poprawna) g_free(wynik);
    g_free(poprawna);
    return tekst;
}

// Needs sesja_ to be set; pokaz calls it only then. The notification is copied into the request,
// because the caller's object need not live until the reply.
void PowiadomieniaDbus::wyslij(const Powiadomienie& p) {
    // Asked each time: the service may have been replaced by one that reads the body differently.
    struct Oczekujace {
        PowiadomieniaDbus* self;
        Powiadomienie p;
    };
    g_dbus_connection_call(
        sesja_, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, anulowanie_,
        [](GObject* zrodlo, GAsyncResult* wynik, gpointer dane) {
            std::unique_ptr<Oczekujace> o(static_cast<Oczekujace*>(dane));
            GError* blad = nullptr;
            GVariant* odpowiedz = g_dbus_connection_call_finish(G_DBUS_CONNECTION(zrodlo), wynik, &blad);
            // Stays false unless the service lists "body-markup", so a failed query leads to an
            // unescaped body.
            bool znaczniki = false;
            if (odpowiedz) {
                GVariantIter* mozliwosci = nullptr;
                const gchar* m = nullptr;
                g_variant_get(odpowiedz, "(as)", &mozliwosci);
                // "&s" borrows each string from the reply, so m is not freed and must not be used
                // once the reply is released.
                while (g_variant_iter_next(mozliwosci, "&s", &m))
                    if (std::strcmp(m, "body-markup") == 0) znaczniki = true;
                g_variant_iter_free(mozliwosci);
                g_variant_unref(odpowiedz);
            } else {
                // Cancellation means the object is being or has been destroyed, so o->self must
                // not be followed. Any other error still goes on to Notify.
                const bool anulowane = g_error_matches(blad, G_IO_ERROR, G_IO_ERROR_CANCELLED);
                g_error_free(blad);
                if (anulowane) return;
                // Without an answer the body goes as plain text; Notify reports a missing service itself.
            }
            o->self->wyslijZnajacMozliwosci(o->p, znaczniki);
        },
        new Oczekujace{this, p});
}

// Builds the Notify arguments and sends them; the last step before the notification is on screen.
// Labels, button ids and the title are only mended to valid UTF-8, while the body also follows
// znaczniki.
void PowiadomieniaDbus::wyslijZnajacMozliwosci(const Powiadomienie& p, bool znaczniki) {
    // The actions are one flat list of id and label in turn: a notification with one button sends
    // four strings, the "default" pair and then the button's. Adding an id without its label would
    // shift every pair after it.
    GVariantBuilder akcje;
    g_variant_builder_init(&akcje, G_VARIANT_TYPE("as"));
    // The "default" action is a click on the notification itself.
    g_variant_builder_add(&akcje, "s", "default");
    g_variant_builder_add(&akcje, "s", std::string(ETYKIETA_POKAZ).c_str());
    std::set<std::string> przyciski;
    // insert reports whether the id is new, so of two buttons with the same id only the first is
    // shown. The set filled here is what naSygnal later checks clicks against.
    for (const auto& b : p.przyciski) {
        // A button named "default" would be taken for the click itself.
        if (b.id == "default" || !przyciski.insert(b.id).second) continue;
        g_variant_builder_add(&akcje, "s", trescDlaUslugi(b.id, false).c_str());
        g_variant_builder_add(&akcje, "s", trescDlaUslugi(b.etykieta, false).c_str());
    }
    GVariantBuilder wskazowki;
    g_variant_builder_init(&wskazowki, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&wskazowki, "{sv}", "desktop-entry", g_variant_new_string(identyfikator_.c_str()));
    // Critical: the service keeps it until the user answers, over Do Not Disturb.
    if (p.pilne) g_variant_builder_add(&wskazowki, "{sv}", "urgency", g_variant_new_byte(2));
    // The summary is never markup.
    const std::string podsumowanie = trescDlaUslugi(p.tytul, false);
    const std::string cialo = trescDlaUslugi(p.tresc, znaczniki);
    struct Oczekujace {
        PowiadomieniaDbus* self;
        std::set<std::string> przyciski;
    };
    // The 0 asks for a new notification instead of replacing one, and the final -1 leaves the
    // display time to the service. g_variant_new consumes both builders, so they are neither
    // cleared nor used again.
    g_dbus_connection_call(
        sesja_, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify",
        g_variant_new("(susssasa{sv}i)", nadawca_.c_str(), 0u, "", podsumowanie.c_str(), cialo.c_str(), &akcje,
                      &wskazowki, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, anulowanie_,
        [](GObject* zrodlo, GAsyncResult* wynik, gpointer dane) {
            std::unique_ptr<Oczekujace> o(static_cast<Oczekujace*>(dane));
            GError* blad = nullptr;
            GVariant* odpowiedz = g_dbus_connection_call_finish(G_DBUS_CONNECTION(zrodlo), wynik, &blad);
            if (!odpowiedz) {
                if (!g_error_matches(blad, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                    std::cerr << "nie udalo sie pokazac powiadomienia: " << blad->message << std::endl;
                g_error_free(blad);
                return;
            }
            guint32 id = 0;
            g_variant_get(odpowiedz, "(u)", &id);
            g_variant_unref(odpowiedz);
            // The id is known only from this reply, so clicks are recognised from here on.
            // Assigning replaces what an earlier notification with the same id may have left.
            o->self->pokazane_[id] = std::move(o->przyciski);
        },
        new Oczekujace{this, std::move(przyciski)});
}

void PowiadomieniaDbus::naSygnal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* sygnal,
                                 GVariant* parametry, gpointer dane) {
    auto* self = static_cast<PowiadomieniaDbus*>(dane);
    guint32 id = 0;
    // The type is checked before unpacking, because g_variant_get requires the format to match the
    // value. A signal of another shape falls through and is ignored.
    if (std::strcmp(sygnal, "ActionInvoked") == 0 && g_variant_is_of_type(parametry, G_VARIANT_TYPE("(us)"))) {
        const gchar* akcja = nullptr;
        g_variant_get(parametry, "(u&s)", &id, &akcja);
        // The service also serves other programs; an id not in the map is not one of ours.
        const auto it = self->pokazane_.find(id);
        if (it == self->pokazane_.end() || !self->poWyborze_) return;
        // Only the buttons it was given count; anything else is the click itself.
        self->poWyborze_(it->second.count(akcja) ? std::string(akcja) : std::string());
    } else if (std::strcmp(sygnal, "NotificationClosed") == 0 &&
               g_variant_is_of_type(parametry, G_VARIANT_TYPE("(uu)"))) {
        g_variant_get(parametry, "(uu)", &id, nullptr);
        self->pokazane_.erase(id);
    }
}

}  // namespace

std::unique_ptr<Powiadomienia> linux_::utworzPowiadomienia(Platforma&, const KonfiguracjaAplikacji& konfiguracja,
                                                   PoWyborze poWyborze) {
    return std::make_unique<PowiadomieniaDbus>(std::string(konfiguracja.identyfikator),
                                               std::string(konfiguracja.nazwaProduktu), std::move(poWyborze));
}

}  // namespace tykacz::host
