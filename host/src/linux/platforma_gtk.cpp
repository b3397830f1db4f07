// The Linux backend: GTK 3 window, WebKitGTK web view, the page served from
// memory under the custom scheme, the page's bridge to the host, desktop
// notifications through the freedesktop notification service on D-Bus.
#include "ikona.hpp"
#include "linux/profil.hpp"
#include "platforma.hpp"
#include "polecenia.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace tykacz::host {

namespace {

// The bridge, present before the page's own script runs:
//   mostTykacza.wywolaj(nazwa, argumenty) -> Promise of the command's answer,
//     rejected with the host's error text when the call fails;
//   mostTykacza.nasluchuj(zdarzenie, funkcja) -> a function that stops listening;
//   mostTykacza.otworz(adres) -> Promise, resolved when the system's default
//     browser was started on the http(s) address, rejected with the reason.
constexpr const char* SKRYPT_MOSTU = R"JS((() => {
  const kanal = window.webkit.messageHandlers.tykacz;
  const sluchacze = new Map();
  const most = {
    wywolaj(nazwa, argumenty = {}) {
      return kanal.postMessage({ polecenie: String(nazwa), argumenty });
    },
    otworz(adres) {
      return kanal.postMessage({ otworz: String(adres) });
    },
    nasluchuj(zdarzenie, funkcja) {
      const nazwa = String(zdarzenie);
      if (!sluchacze.has(nazwa)) sluchacze.set(nazwa, new Set());
      sluchacze.get(nazwa).add(funkcja);
      return () => sluchacze.get(nazwa).delete(funkcja);
    },
  };
  Object.defineProperty(most, '_dostarcz', {
    value(zdarzenie, dane) {
      for (const funkcja of sluchacze.get(zdarzenie) ?? []) {
        try { funkcja(dane); } catch (e) { console.error(e); }
      }
    },
  });
  Object.defineProperty(window, 'mostTykacza', { value: Object.freeze(most) });
})();)JS";

// Only with the test script hook: records policy violations from the start,
// and opens the page's test hook (window.__tykaczTest).
constexpr const char* SKRYPT_NARUSZEN = R"JS((() => {
  window.__tykaczTest = {};
  window.__tykaczNaruszenia = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.__tykaczNaruszenia.push({ dyrektywa: e.effectiveDirective, adres: e.blockedURI });
  });
})();)JS";

void dodajSkrypt(WebKitUserContentManager* tresci, const char* kod) {
    WebKitUserScript* skrypt =
        webkit_user_script_new(kod, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                               nullptr, nullptr);
    webkit_user_content_manager_add_script(tresci, skrypt);
    webkit_user_script_unref(skrypt);
}

// Turns off one of WebKit's switchable features by its identifier; an unknown
// identifier (another WebKit version) is left alone.
void wylaczFunkcje(WebKitSettings* ustawienia, const char* identyfikator) {
    WebKitFeatureList* lista = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(lista); ++i) {
        WebKitFeature* funkcja = webkit_feature_list_get(lista, i);
        if (std::strcmp(webkit_feature_get_identifier(funkcja), identyfikator) == 0)
            webkit_settings_set_feature_enabled(ustawienia, funkcja, FALSE);
    }
    webkit_feature_list_unref(lista);
}

void ustawIkone() {
    GList* lista = nullptr;
    for (int rozmiar : {16, 24, 32, 48, 64, 128, 256}) {
        ObrazRgba obraz = narysujIkone(rozmiar);
        GBytes* bajty = g_bytes_new(obraz.piksele.data(), obraz.piksele.size());
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bajty, GDK_COLORSPACE_RGB, TRUE, 8, obraz.szerokosc,
                                                      obraz.wysokosc, obraz.szerokosc * 4);
        g_bytes_unref(bajty);
        lista = g_list_append(lista, pixbuf);
    }
    gtk_window_set_default_icon_list(lista);
    g_list_free_full(lista, g_object_unref);
}

class OknoGtk final : public Okno {
public:
    OknoGtk(std::string etykieta, GtkWindow* okno, WebKitWebView* widok)
        : etykieta_(std::move(etykieta)), okno_(okno), widok_(widok) {}

    std::string_view etykieta() const override { return etykieta_; }
    void pokaz() override { gtk_widget_show(GTK_WIDGET(okno_)); }
    void ukryj() override { gtk_widget_hide(GTK_WIDGET(okno_)); }
    bool ukryte() const override { return !gtk_widget_get_visible(GTK_WIDGET(okno_)); }
    void przywroc() override { gtk_window_deiconify(okno_); }
    void ustawFokus() override { gtk_window_present(okno_); }
    void ustawNaWierzchu(bool naWierzchu) override { gtk_window_set_keep_above(okno_, naWierzchu); }
    void emituj(std::string_view zdarzenie, const nlohmann::json& dane) override {
        std::string kod = "window.mostTykacza && window.mostTykacza._dostarcz(" +
                          nlohmann::json(std::string(zdarzenie)).dump() + ", " + dane.dump() + ");";
        webkit_web_view_evaluate_javascript(widok_, kod.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    GtkWindow* gtk() const { return okno_; }
    WebKitWebView* widok() const { return widok_; }

private:
    std::string etykieta_;
    GtkWindow* okno_;
    WebKitWebView* widok_;
};

class PlatformaGtk final : public Platforma {
public:
    PlatformaGtk() : anulowanie_(g_cancellable_new()) {}

    ~PlatformaGtk() override {
        odlaczUchwyt();
        g_cancellable_cancel(anulowanie_);
        g_object_unref(anulowanie_);
        if (sesja_) {
            for (guint s : subskrypcje_) g_dbus_connection_signal_unsubscribe(sesja_, s);
            g_object_unref(sesja_);
        }
        for (guint zrodlo : zrodlaSygnalow_) g_source_remove(zrodlo);
        if (okno_) {
            GtkWidget* okno = GTK_WIDGET(okno_->gtk());
            g_signal_handlers_disconnect_by_data(okno, this);
            okno_.reset();
            gtk_widget_destroy(okno);
        }
        if (kontekst_) g_object_unref(kontekst_);
    }

    void ustawObslugePolecen(ObslugaPolecen obsluga) override { obslugaPolecen_ = std::move(obsluga); }
    void ustawKrokStartowy(KrokStartowy krok) override { krokStartowy_ = std::move(krok); }
    void ustawSluchaczaZamkniecia(SluchaczZamkniecia sluchacz) override { sluchaczZamkniecia_ = std::move(sluchacz); }

    int uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                const UstawieniaUruchomienia& ustawienia) override;

    Okno* okno(std::string_view etykieta) override {
        return okno_ && okno_->etykieta() == etykieta ? okno_.get() : nullptr;
    }

    void naGlownymWatku(std::function<void()> funkcja) override {
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer dane) -> gboolean {
                (*static_cast<std::function<void()>*>(dane))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(funkcja)),
            [](gpointer dane) { delete static_cast<std::function<void()>*>(dane); });
    }

    void powiadom(std::string tytul, std::string tresc) override;

    void zakoncz(int kod) override {
        kod_ = kod;
        konczy_ = true;
        if (gtk_main_level() > 0) gtk_main_quit();
    }

private:
    static void naZadanieZasobu(WebKitURISchemeRequest* zadanie, gpointer dane);
    static gboolean naWiadomosc(WebKitUserContentManager*, JSCValue* wartosc, WebKitScriptMessageReply* odpowiedz,
                                gpointer dane);
    static gboolean naProsbeZamkniecia(GtkWidget*, GdkEvent*, gpointer dane);
    static gboolean naDecyzje(WebKitWebView*, WebKitPolicyDecision* decyzja, WebKitPolicyDecisionType typ, gpointer);
    static void naZmianeLadowania(WebKitWebView*, WebKitLoadEvent zdarzenie, gpointer dane);
    static void naKoniecProcesuStrony(WebKitWebView* widok, WebKitWebProcessTerminationReason powod, gpointer);
    static void naWynikSkryptu(GObject* zrodlo, GAsyncResult* wynik, gpointer);

    void uruchomSkryptTestowy();
    void pokazPowiadomienie(const std::string& tytul, const std::string& tresc);
    static void naSygnalPowiadomien(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* sygnal,
                                    GVariant* parametry, gpointer dane);
    void otworzWPrzegladarce(const std::string& adres, JSCContext* js, WebKitScriptMessageReply* odpowiedz);

    ObslugaPolecen obslugaPolecen_;
    KrokStartowy krokStartowy_;
    SluchaczZamkniecia sluchaczZamkniecia_;

    const KonfiguracjaAplikacji* konfiguracja_ = nullptr;
    const ZasobyStrony* zasoby_ = nullptr;
    std::optional<std::filesystem::path> skryptTestowy_;
    WebKitWebContext* kontekst_ = nullptr;
    std::unique_ptr<OknoGtk> okno_;
    std::vector<guint> zrodlaSygnalow_;
    // Notifications: the session bus once reached, the signal subscriptions
    // and the ids of this program's notifications still on screen.
    GCancellable* anulowanie_;
    GDBusConnection* sesja_ = nullptr;
    std::vector<guint> subskrypcje_;
    std::set<guint32> powiadomienia_;
    int kod_ = 0;
    bool konczy_ = false;
};

int PlatformaGtk::uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                          const UstawieniaUruchomienia& ustawienia) {
    konfiguracja_ = &konfiguracja;
    zasoby_ = &zasoby;
    skryptTestowy_ = ustawienia.skryptTestowy;
    const std::string identyfikator(konfiguracja.identyfikator);
    const std::string schemat(konfiguracja.schemat);

    g_set_prgname(identyfikator.c_str());
    g_set_application_name(std::string(konfiguracja.nazwaProduktu).c_str());
    if (!gtk_init_check(nullptr, nullptr)) throw BladUruchomienia("brak polaczenia z ekranem (zmienna DISPLAY)");
    ustawIkone();

    // The profile: the page's local storage must survive restarts.
    linux_::KatalogiProfilu profil;
    try {
        profil = linux_::przygotujProfil(konfiguracja.identyfikator, ustawienia.profil);
    } catch (const std::runtime_error& e) {
        throw BladUruchomienia(e.what());
    }
    WebKitWebsiteDataManager* daneStron =
        webkit_website_data_manager_new("base-data-directory", profil.dane.c_str(), "base-cache-directory",
                                        profil.podreczne.c_str(), nullptr);
    kontekst_ = webkit_web_context_new_with_website_data_manager(daneStron);
    g_object_unref(daneStron);

    // The page origin: served from memory, a secure context like https.
    webkit_web_context_register_uri_scheme(kontekst_, schemat.c_str(), &PlatformaGtk::naZadanieZasobu, this, nullptr);
    WebKitSecurityManager* bezpieczenstwo = webkit_web_context_get_security_manager(kontekst_);
    webkit_security_manager_register_uri_scheme_as_secure(bezpieczenstwo, schemat.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(bezpieczenstwo, schemat.c_str());

    // The bridge.
    WebKitUserContentManager* tresci = webkit_user_content_manager_new();
    dodajSkrypt(tresci, SKRYPT_MOSTU);
    if (skryptTestowy_) dodajSkrypt(tresci, SKRYPT_NARUSZEN);
    g_signal_connect(tresci, "script-message-with-reply-received::tykacz", G_CALLBACK(&PlatformaGtk::naWiadomosc),
                     this);
    webkit_user_content_manager_register_script_message_handler_with_reply(tresci, "tykacz", nullptr);

    WebKitSettings* ustawieniaWidoku = webkit_settings_new();
    webkit_settings_set_javascript_can_open_windows_automatically(ustawieniaWidoku, FALSE);
    // The page's one-second loop must keep its pace while the window is
    // hidden: by default WebKit stretches a hidden page's timers to 2 s after
    // a few seconds.
    wylaczFunkcje(ustawieniaWidoku, "HiddenPageDOMTimerThrottling");

    auto* widok = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", kontekst_, "user-content-manager",
                                               tresci, "settings", ustawieniaWidoku, nullptr));
    g_object_unref(tresci);
    g_object_unref(ustawieniaWidoku);

    const KonfiguracjaOkna& ko = konfiguracja.okno;
    GtkWidget* okno = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(okno), std::string(ko.tytul).c_str());
    gtk_window_set_default_size(GTK_WINDOW(okno), ko.szerokosc, ko.wysokosc);
    GdkGeometry geometria{};
    geometria.min_width = ko.minSzerokosc;
    geometria.min_height = ko.minWysokosc;
    gtk_window_set_geometry_hints(GTK_WINDOW(okno), nullptr, &geometria, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(okno), ko.zmiennyRozmiar);
    if (ko.wysrodkowane) gtk_window_set_position(GTK_WINDOW(okno), GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(okno), GTK_WIDGET(widok));
    okno_ = std::make_unique<OknoGtk>(std::string(ko.etykieta), GTK_WINDOW(okno), widok);

    g_signal_connect(okno, "delete-event", G_CALLBACK(&PlatformaGtk::naProsbeZamkniecia), this);
    g_signal_connect(okno, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer dane) {
                         auto* self = static_cast<PlatformaGtk*>(dane);
                         self->okno_.reset();
                         self->zakoncz(0);
                     }),
                     this);
    g_signal_connect(widok, "decide-policy", G_CALLBACK(&PlatformaGtk::naDecyzje), this);
    g_signal_connect(widok, "load-changed", G_CALLBACK(&PlatformaGtk::naZmianeLadowania), this);
    g_signal_connect(widok, "web-process-terminated", G_CALLBACK(&PlatformaGtk::naKoniecProcesuStrony), this);

    std::string adres = schemat + "://" + std::string(konfiguracja.hostStrony) + std::string(ko.sciezkaStrony);
    webkit_web_view_load_uri(widok, adres.c_str());
    gtk_widget_show_all(okno);

    if (krokStartowy_) krokStartowy_(*this);

    // Until the tray offers "Zakończ", the usual signals end the program.
    for (int sygnal : {SIGINT, SIGTERM}) {
        zrodlaSygnalow_.push_back(g_unix_signal_add(
            sygnal,
            [](gpointer dane) -> gboolean {
                static_cast<PlatformaGtk*>(dane)->zakoncz(0);
                return G_SOURCE_CONTINUE;
            },
            this));
    }
    if (skryptTestowy_) {
        zrodlaSygnalow_.push_back(g_unix_signal_add(
            SIGUSR1,
            [](gpointer dane) -> gboolean {
                static_cast<PlatformaGtk*>(dane)->uruchomSkryptTestowy();
                return G_SOURCE_CONTINUE;
            },
            this));
    }

    if (!konczy_) gtk_main();
    return kod_;
}

void PlatformaGtk::naZadanieZasobu(WebKitURISchemeRequest* zadanie, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    std::string host;
    if (GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(zadanie), G_URI_FLAGS_NONE, nullptr)) {
        if (const char* h = g_uri_get_host(uri)) host = h;
        g_uri_unref(uri);
    }
    const char* sciezka = webkit_uri_scheme_request_get_path(zadanie);
    // Another host of the scheme has nothing: answer as for an unknown path.
    Odpowiedz o = self->zasoby_->odpowiedz(host == self->konfiguracja_->hostStrony && sciezka ? sciezka : "");

    auto* trzymana = new std::shared_ptr<const std::string>(o.tresc);
    GBytes* bajty = g_bytes_new_with_free_func(
        o.tresc->data(), o.tresc->size(),
        [](gpointer p) { delete static_cast<std::shared_ptr<const std::string>*>(p); }, trzymana);
    GInputStream* strumien = g_memory_input_stream_new_from_bytes(bajty);
    g_bytes_unref(bajty);
    WebKitURISchemeResponse* odpowiedz =
        webkit_uri_scheme_response_new(strumien, static_cast<gint64>(o.tresc->size()));
    g_object_unref(strumien);
    webkit_uri_scheme_response_set_status(odpowiedz, static_cast<guint>(o.status), o.powod.c_str());
    webkit_uri_scheme_response_set_content_type(odpowiedz, o.typ.c_str());
    SoupMessageHeaders* naglowki = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [nazwa, wartosc] : o.naglowki) soup_message_headers_append(naglowki, nazwa.c_str(), wartosc.c_str());
    webkit_uri_scheme_response_set_http_headers(odpowiedz, naglowki);
    webkit_uri_scheme_request_finish_with_response(zadanie, odpowiedz);
    g_object_unref(odpowiedz);
}

gboolean PlatformaGtk::naWiadomosc(WebKitUserContentManager*, JSCValue* wartosc, WebKitScriptMessageReply* odpowiedz,
                                   gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    JSCContext* kontekst = jsc_value_get_context(wartosc);
    try {
        char* tekst = jsc_value_to_json(wartosc, 0);
        nlohmann::json wywolanie = nlohmann::json::parse(tekst ? tekst : "null", nullptr, false);
        g_free(tekst);
        if (wywolanie.is_object() && wywolanie.contains("otworz") && wywolanie["otworz"].is_string()) {
            self->otworzWPrzegladarce(wywolanie["otworz"].get<std::string>(), kontekst, odpowiedz);
            return TRUE;
        }
        if (!wywolanie.is_object() || !wywolanie.contains("polecenie") || !wywolanie["polecenie"].is_string())
            throw BladPolecenia("niepoprawne wywolanie polecenia");
        if (!self->obslugaPolecen_ || !self->okno_) throw BladPolecenia("host nie przyjmuje polecen");
        nlohmann::json argumenty = wywolanie.value("argumenty", nlohmann::json());
        nlohmann::json wynik = self->obslugaPolecen_(*self->okno_, wywolanie["polecenie"].get<std::string>(), argumenty);
        JSCValue* odpowiedzJs =
            wynik.is_null() ? jsc_value_new_null(kontekst) : jsc_value_new_from_json(kontekst, wynik.dump().c_str());
        webkit_script_message_reply_return_value(odpowiedz, odpowiedzJs);
        g_object_unref(odpowiedzJs);
    } catch (const std::exception& e) {
        webkit_script_message_reply_return_error_message(odpowiedz, e.what());
    }
    return TRUE;
}

gboolean PlatformaGtk::naProsbeZamkniecia(GtkWidget*, GdkEvent*, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    ProsbaZamkniecia prosba;
    if (self->sluchaczZamkniecia_ && self->okno_) self->sluchaczZamkniecia_(*self->okno_, prosba);
    return prosba.anulowana() ? TRUE : FALSE;
}

gboolean PlatformaGtk::naDecyzje(WebKitWebView*, WebKitPolicyDecision* decyzja, WebKitPolicyDecisionType typ,
                                 gpointer) {
    // The window shows the page and nothing else: it never navigates to the
    // web or the file system and never opens other windows.
    if (typ == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decyzja);
        return TRUE;
    }
    if (typ == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* akcja =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decyzja));
        const char* adres = webkit_uri_request_get_uri(webkit_navigation_action_get_request(akcja));
        char* schemat = adres ? g_uri_parse_scheme(adres) : nullptr;
        bool wychodzi = schemat && (g_ascii_strcasecmp(schemat, "http") == 0 ||
                                    g_ascii_strcasecmp(schemat, "https") == 0 || g_ascii_strcasecmp(schemat, "file") == 0);
        g_free(schemat);
        if (wychodzi) {
            webkit_policy_decision_ignore(decyzja);
            return TRUE;
        }
    }
    return FALSE;
}

void PlatformaGtk::naZmianeLadowania(WebKitWebView*, WebKitLoadEvent zdarzenie, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    if (zdarzenie == WEBKIT_LOAD_FINISHED && self->skryptTestowy_) self->uruchomSkryptTestowy();
}

void PlatformaGtk::naKoniecProcesuStrony(WebKitWebView* widok, WebKitWebProcessTerminationReason powod, gpointer) {
    const char* opis = powod == WEBKIT_WEB_PROCESS_CRASHED              ? "proces strony ulegl awarii"
                       : powod == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "proces strony przekroczyl limit pamieci"
                                                                           : "proces strony zostal zakonczony";
    std::cerr << "nie udalo sie utrzymac strony: " << opis << "; laduje ja od nowa" << std::endl;
    webkit_web_view_reload(widok);
}

void PlatformaGtk::otworzWPrzegladarce(const std::string& adres, JSCContext* js,
                                       WebKitScriptMessageReply* odpowiedz) {
    if (!adresDoPrzegladarki(adres)) {
        webkit_script_message_reply_return_error_message(odpowiedz, ("nieobslugiwany adres: " + adres).c_str());
        return;
    }
    // The answer comes when the launch is done; the call's reply and its
    // context wait for it.
    struct Oczekujace {
        WebKitScriptMessageReply* odpowiedz;
        JSCContext* js;
    };
    auto* oczekujace = new Oczekujace{webkit_script_message_reply_ref(odpowiedz), JSC_CONTEXT(g_object_ref(js))};
    GAppLaunchContext* uruchomienie =
        okno_ ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(okno_->gtk()))))
              : nullptr;
    g_app_info_launch_default_for_uri_async(
        adres.c_str(), uruchomienie, nullptr,
        [](GObject*, GAsyncResult* wynik, gpointer dane) {
            auto* o = static_cast<Oczekujace*>(dane);
            GError* blad = nullptr;
            if (g_app_info_launch_default_for_uri_finish(wynik, &blad)) {
                JSCValue* nic = jsc_value_new_null(o->js);
                webkit_script_message_reply_return_value(o->odpowiedz, nic);
                g_object_unref(nic);
            } else {
                std::string opis = blad ? blad->message : "nieznany blad";
                std::cerr << "nie udalo sie otworzyc przegladarki: " << opis << std::endl;
                webkit_script_message_reply_return_error_message(o->odpowiedz, opis.c_str());
            }
            if (blad) g_error_free(blad);
            webkit_script_message_reply_unref(o->odpowiedz);
            g_object_unref(o->js);
            delete o;
        },
        oczekujace);
    if (uruchomienie) g_object_unref(uruchomienie);
}

// The notification goes out asynchronously on the main loop: nothing here
// waits for the bus or the notification service.
void PlatformaGtk::powiadom(std::string tytul, std::string tresc) {
    if (sesja_) {
        pokazPowiadomienie(tytul, tresc);
        return;
    }
    struct Oczekujace {
        PlatformaGtk* self;
        std::string tytul, tresc;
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
            PlatformaGtk* self = o->self;
            if (!self->sesja_) {
                self->sesja_ = sesja;
                for (const char* sygnal : {"ActionInvoked", "NotificationClosed"})
                    self->subskrypcje_.push_back(g_dbus_connection_signal_subscribe(
                        sesja, nullptr, "org.freedesktop.Notifications", sygnal, "/org/freedesktop/Notifications",
                        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &PlatformaGtk::naSygnalPowiadomien, self, nullptr));
            } else {
                g_object_unref(sesja);
            }
            self->pokazPowiadomienie(o->tytul, o->tresc);
        },
        new Oczekujace{this, std::move(tytul), std::move(tresc)});
}

void PlatformaGtk::pokazPowiadomienie(const std::string& tytul, const std::string& tresc) {
    const std::string nadawca(konfiguracja_ ? konfiguracja_->nazwaProduktu : "");
    GVariantBuilder akcje;
    g_variant_builder_init(&akcje, G_VARIANT_TYPE("as"));
    // The "default" action is a click on the notification itself.
    g_variant_builder_add(&akcje, "s", "default");
    g_variant_builder_add(&akcje, "s", "Pokaż");
    GVariantBuilder wskazowki;
    g_variant_builder_init(&wskazowki, G_VARIANT_TYPE("a{sv}"));
    if (konfiguracja_)
        g_variant_builder_add(&wskazowki, "{sv}", "desktop-entry",
                              g_variant_new_string(std::string(konfiguracja_->identyfikator).c_str()));
    g_dbus_connection_call(
        sesja_, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify",
        g_variant_new("(susssasa{sv}i)", nadawca.c_str(), 0u, "", tytul.c_str(), tresc.c_str(), &akcje, &wskazowki,
                      -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, anulowanie_,
        [](GObject* zrodlo, GAsyncResult* wynik, gpointer dane) {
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
            static_cast<PlatformaGtk*>(dane)->powiadomienia_.insert(id);
        },
        this);
}

void PlatformaGtk::naSygnalPowiadomien(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar* sygnal, GVariant* parametry, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    guint32 id = 0;
    if (std::strcmp(sygnal, "ActionInvoked") == 0 && g_variant_is_of_type(parametry, G_VARIANT_TYPE("(us)"))) {
        g_variant_get(parametry, "(u&s)", &id, nullptr);
        // Any action of one of ours (there is only the click) brings the
        // window back; it is not put on top.
        if (self->powiadomienia_.count(id) && self->okno_) {
            self->okno_->przywroc();
            self->okno_->pokaz();
            self->okno_->ustawFokus();
        }
    } else if (std::strcmp(sygnal, "NotificationClosed") == 0 &&
               g_variant_is_of_type(parametry, G_VARIANT_TYPE("(uu)"))) {
        g_variant_get(parametry, "(uu)", &id, nullptr);
        self->powiadomienia_.erase(id);
    }
}

void PlatformaGtk::uruchomSkryptTestowy() {
    if (!okno_) return;
    std::ifstream plik(*skryptTestowy_, std::ios::binary);
    if (!plik) {
        std::cerr << "nie udalo sie odczytac skryptu testowego: " << skryptTestowy_->string() << std::endl;
        return;
    }
    std::ostringstream kod;
    kod << plik.rdbuf();
    webkit_web_view_call_async_javascript_function(okno_->widok(), kod.str().c_str(), -1, nullptr, nullptr, nullptr,
                                                   nullptr, &PlatformaGtk::naWynikSkryptu, nullptr);
}

void PlatformaGtk::naWynikSkryptu(GObject* zrodlo, GAsyncResult* wynik, gpointer) {
    GError* blad = nullptr;
    JSCValue* wartosc = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(zrodlo), wynik, &blad);
    if (!wartosc) {
        std::cout << nlohmann::json{{"wyjatek", blad ? blad->message : "?"}}.dump() << std::endl;
        if (blad) g_error_free(blad);
        return;
    }
    char* tekst = jsc_value_is_undefined(wartosc) ? nullptr : jsc_value_to_json(wartosc, 0);
    std::cout << (tekst ? tekst : "null") << std::endl;
    g_free(tekst);
    g_object_unref(wartosc);
}

}  // namespace

std::unique_ptr<Platforma> utworzPlatforme() { return std::make_unique<PlatformaGtk>(); }

}  // namespace tykacz::host
