// The Linux backend: GTK 3 window, WebKitGTK web view, the page served from
// memory under the custom scheme, the text channel between the page and the
// host, the browser opener.
#include "linux/zaplecze_linux.h"
#include "pulpit/dialogi.h"
#include "pulpit/ikona.h"
#include "linux/okno_gtk.h"
#include "platforma.h"
#include "strona/polityka.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <utility>
#include <cstring>
#include <iostream>
#include <map>
#include <vector>

namespace tykacz::host {

namespace {

// The page's side of the channel: WebKit's message handler "tykacz", kept
// before the page's own script could replace it.
constexpr const char* KANAL_STRONY =
    "((kanal) => (tekst) => kanal.postMessage(tekst))(window.webkit.messageHandlers.tykacz)";
// The other way WebKit only runs script: the bridge's receiver is kept where
// one fixed function finds it, the same for every message, so the page does
// not compile and keep a new script for each.
constexpr const char* ODBIOR_STRONY =
    "(odbierz) => Object.defineProperty(window, '__tykaczOdbior', { value: odbierz })";
// The body of a function whose parameter `wiadomosc` is filled in by dostarcz(). A message that
// comes before the page has set its receiver is dropped without an error.
constexpr const char* DOSTARCZENIE = "if (window.__tykaczOdbior) window.__tykaczOdbior(wiadomosc);";

// Injected at document start, the code runs before the page's own scripts, and in the top frame
// alone, so embedded frames do not get it. The manager keeps its own reference to the script, so
// ours is dropped here.
void dodajSkrypt(WebKitUserContentManager* tresci, const std::string& kod) {
    WebKitUserScript* skrypt =
        webkit_user_script_new(kod.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                               nullptr, nullptr);
    webkit_user_content_manager_add_script(tresci, skrypt);
    webkit_user_script_unref(skrypt);
}

// Turns off one of WebKit's switchable features by its identifier; an unknown
// identifier (another WebKit version) is left alone.
void wylaczFunkcje(WebKitSettings* ustawienia, const char* identyfikator) {
    // The list is ours to release, but the features in it belong to the list, so they are used
    // only before the unref.
    WebKitFeatureList* lista = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(lista); ++i) {
        WebKitFeature* funkcja = webkit_feature_list_get(lista, i);
        if (std::strcmp(webkit_feature_get_identifier(funkcja), identyfikator) == 0)
            webkit_settings_set_feature_enabled(ustawienia, funkcja, FALSE);
    }
    webkit_feature_list_unref(lista);
}

// Sets the default icon for the program's windows, dialogs included, in several sizes so that the
// desktop can pick a near one instead of scaling.
void ustawIkone() {
    GList* lista = nullptr;
    for (int rozmiar : {16, 24, 32, 48, 64, 128, 256}) {
        ObrazRgba obraz = narysujIkone(rozmiar);
        // g_bytes_new copies the pixels, so `obraz` may go at the end of the round, while the
        // pixbuf keeps the copy alive. The pixels are RGBA with 8 bits a channel and no padding
        // between rows: an image 16 pixels wide has rows of 64 bytes.
        GBytes* bajty = g_bytes_new(obraz.piksele.data(), obraz.piksele.size());
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bajty, GDK_COLORSPACE_RGB, TRUE, 8, obraz.szerokosc,
                                                      obraz.wysokosc, obraz.szerokosc * 4);
        g_bytes_unref(bajty);
        lista = g_list_append(lista, pixbuf);
    }
    // GTK takes its own references to the pixbufs, so both the list and our references are
    // released right after.
    gtk_window_set_default_icon_list(lista);
    g_list_free_full(lista, g_object_unref);
}

// Borrows the GTK window and the web view: destroying this object destroys neither. The platform
// drops it when the window is destroyed, as both pointers are of no use after that.
class OknoGtk final : public Okno {
public:
    OknoGtk(std::string etykieta, GtkWindow* okno, WebKitWebView* widok)
        : etykieta_(std::move(etykieta)), okno_(okno), widok_(widok) {}

    ~OknoGtk() override {
        // Gone with the window: its answer is never given.
        if (GtkWidget* d = std::exchange(pytanie_, nullptr)) gtk_widget_destroy(d);
    }

    std::string_view etykieta() const override { return etykieta_; }
    void pokaz() override { gtk_widget_show(GTK_WIDGET(okno_)); }
    void ukryj() override { gtk_widget_hide(GTK_WIDGET(okno_)); }
    // Reads the widget's visible flag. A minimised window therefore does not count as hidden,
    // while one that was only realised at a start in the tray does.
    bool ukryte() const override { return !gtk_widget_get_visible(GTK_WIDGET(okno_)); }
    void przywroc() override { gtk_window_deiconify(okno_); }
    void minimalizuj() override { gtk_window_iconify(okno_); }
    void ustawFokus() override { gtk_window_present(okno_); }
    void ustawNaWierzchu(bool naWierzchu) override { gtk_window_set_keep_above(okno_, naWierzchu); }
    // Runs without a callback: the script's result and its errors are not reported back.
    void wykonajSkrypt(const std::string& kod) override {
        webkit_web_view_evaluate_javascript(widok_, kod.c_str(), static_cast<gssize>(kod.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    }
    // The message goes in as an argument and not as part of the script's text, so quotes and line
    // breaks in it need no escaping. It must be valid UTF-8, as a GVariant string requires, and
    // ends at the first zero byte.
    void dostarcz(const std::string& wiadomosc) override {
        GVariantDict argumenty;
        g_variant_dict_init(&argumenty, nullptr);
        g_variant_dict_insert_value(&argumenty, "wiadomosc", g_variant_new_string(wiadomosc.c_str()));
        webkit_web_view_call_async_javascript_function(widok_, DOSTARCZENIE, -1, g_variant_dict_end(&argumenty),
                                                       nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    void zapytaj(Pytanie pytanie, std::function<void(std::optional<std::size_t>)> odpowiedz) override;

    GtkWindow* gtk() const { return okno_; }
    WebKitWebView* widok() const { return widok_; }

private:
    std::string etykieta_;
    GtkWindow* okno_;
    WebKitWebView* widok_;
    GtkWidget* pytanie_ = nullptr;  // the open question's dialog
};

// One question at a time: while one is open, a further call just raises it, and the new
// `odpowiedz` is dropped without being called. Otherwise the call returns at once and the answer
// comes later from the main loop.
void OknoGtk::zapytaj(Pytanie pytanie, std::function<void(std::optional<std::size_t>)> odpowiedz) {
    if (pytanie_) {
        gtk_window_present(GTK_WINDOW(pytanie_));
        return;
    }
    GtkWidget* dialog = gtk_message_dialog_new(okno_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", pytanie.tytul.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", pytanie.tresc.c_str());
    // Its own title: the main window's is how the window is found.
    gtk_window_set_title(GTK_WINDOW(dialog), pytanie.tytul.c_str());
    // A button's response number is its index in `odpowiedzi`, so the handler can turn the number
    // straight into the answer. GTK's own response numbers are negative and cannot collide with an
    // index.
    for (std::size_t i = 0; i < pytanie.odpowiedzi.size(); ++i) {
        GtkWidget* przycisk = gtk_dialog_add_button(GTK_DIALOG(dialog), "", static_cast<gint>(i));
        // Plain text: an underscore in an answer is no mnemonic.
        gtk_button_set_use_underline(GTK_BUTTON(przycisk), FALSE);
        gtk_button_set_label(GTK_BUTTON(przycisk), pytanie.odpowiedzi[i].c_str());
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), static_cast<gint>(pytanie.domyslna));
    // Null when `domyslna` is not the index of an answer; then no button is highlighted or focused
    // here.
    if (GtkWidget* domyslny =
            gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), static_cast<gint>(pytanie.domyslna))) {
        // Enter chooses it: show which one that is.
        gtk_style_context_add_class(gtk_widget_get_style_context(domyslny), GTK_STYLE_CLASS_SUGGESTED_ACTION);
        gtk_widget_grab_focus(domyslny);
    }

    // What the handler needs after this function has returned. The number of answers is copied
    // because `pytanie` is gone by then.
    struct Oczekiwanie {
        OknoGtk* okno;
        std::size_t odpowiedzi;
        std::function<void(std::optional<std::size_t>)> odpowiedz;
    };
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint numer, gpointer dane) {
            auto* o = static_cast<Oczekiwanie*>(dane);
            auto odpowiedz = std::move(o->odpowiedz);
            std::optional<std::size_t> wybor;
            // With three answers, 0 to 2 are passed on as the choice. Escape or closing the dialog
            // gives GTK_RESPONSE_DELETE_EVENT, which is -4, and so no choice.
            if (numer >= 0 && static_cast<std::size_t>(numer) < o->odpowiedzi) wybor = static_cast<std::size_t>(numer);
            // Cleared before the dialog is destroyed and the answer runs: the answer may then ask
            // a new question, and the destructor does not destroy this dialog a second time. After
            // the answer nothing of the window is touched, so it may also end it.
            o->okno->pytanie_ = nullptr;
            gtk_widget_destroy(GTK_WIDGET(d));  // frees `o`
            if (odpowiedz) odpowiedz(wybor);
        }),
        new Oczekiwanie{this, pytanie.odpowiedzi.size(), std::move(odpowiedz)},
        [](gpointer dane, GClosure*) { delete static_cast<Oczekiwanie*>(dane); }, GConnectFlags{});
    pytanie_ = dialog;
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

// Gives DialogiGtk the parent for its dialogs. With null they open without a parent, which GTK
// accepts.
GtkWindow* linux_::oknoGtk(Okno& okno) {
    auto* gtk = dynamic_cast<OknoGtk*>(&okno);
    return gtk ? gtk->gtk() : nullptr;
}

namespace {

// GTK, GLib and WebKit call the static handlers on the main thread with the platform as `dane`.
// The fields are therefore kept without a lock, and naGlownymWatku() is the way in from another
// thread. Whatever holds this pointer in a source or a signal has to be undone in the destructor.
class PlatformaGtk final : public Platforma {
public:
    PlatformaGtk() : anulowanie_(g_cancellable_new()) {}

    ~PlatformaGtk() override {
        odlaczUchwyt();
        // Body reads and browser launches still running end as cancelled. Their callbacks may come
        // after this object is gone, so on that error they leave the platform alone and free just
        // their own data.
        g_cancellable_cancel(anulowanie_);
        g_object_unref(anulowanie_);
        // These sources hold a pointer to the platform and would call into it later. Removing a
        // timer's source also deletes its Timer, with the function that was never run.
        for (guint zrodlo : zrodlaSygnalow_) g_source_remove(zrodlo);
        for (const auto& [id, zrodlo] : timery_) g_source_remove(zrodlo);
        timery_.clear();
        if (odnowienieZaplanowane_) g_source_remove(odnowienieZaplanowane_);
        if (okno_) {
            GtkWidget* okno = GTK_WIDGET(okno_->gtk());
            // Without this, the destroy below would run our "destroy" handler, which resets
            // `okno_` and calls zakoncz() on a platform already being taken down.
            g_signal_handlers_disconnect_by_data(okno, this);
            // The wrapper goes before the GTK window, as its destructor may still have to destroy
            // an open question's dialog. The widget pointer was taken from it beforehand.
            okno_.reset();
            gtk_widget_destroy(okno);
        }
        if (kontekst_) g_object_unref(kontekst_);
        if (aplikacja_) g_object_unref(aplikacja_);
    }

    std::string kanalStrony() const override { return KANAL_STRONY; }
    std::string odbiorStrony() const override { return ODBIOR_STRONY; }

    int uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                const KatalogiProfilu& profil) override;

    // Null before the window is built, after it has been destroyed, and for any other label, so
    // callers have to check.
    Okno* okno(std::string_view etykieta) override {
        return okno_ && okno_->etykieta() == etykieta ? okno_.get() : nullptr;
    }

    // May be called from any thread, as GLib locks its context while a source is added. The
    // function is not run inside the call, even on the main thread, but from a later turn of the
    // loop. The default priority is higher than that of GTK's redraws, so these do not hold it up.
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

    void otworzWPrzegladarce(std::string adres, KoniecOtwierania koniec) override;

    std::uint64_t poCzasie(std::int64_t ms, std::function<void()> co) override;
    // An id that is unknown, already run or already cancelled does nothing, because poCzasie()
    // takes a timer out of the map as it fires. The entry is erased first: removing the source
    // destroys the function and what it captured, and by then the map is already in order.
    void anulujTimer(std::uint64_t id) override {
        const auto t = timery_.find(id);
        if (t == timery_.end()) return;
        const guint zrodlo = t->second;
        timery_.erase(t);
        g_source_remove(zrodlo);
    }

    void odnowZawieszonaStrone() override {
        if (!okno_) return;
        // Killing the process (it may be stopped) brings the crash recovery.
        zawieszona_ = true;
        // An end asked for through this call is reported neither as a crash nor as a memory limit,
        // so naKoniecProcesuStrony() gets to look at `zawieszona_`, which must be set by then.
        webkit_web_view_terminate_web_process(okno_->widok());
    }

    // Does not end the process: it makes g_application_run() return, and uruchom() then gives back
    // `kod`. When called more than once, the last code counts.
    void zakoncz(int kod) override {
        kod_ = kod;
        konczy_ = true;
        if (aplikacja_) g_application_quit(G_APPLICATION(aplikacja_));
    }

private:
    static void naZadanieZasobu(WebKitURISchemeRequest* zadanie, gpointer dane);
    void odpowiedzNaZadanie(WebKitURISchemeRequest* zadanie, ZadanieZasobu z);
    static void naWiadomosc(WebKitUserContentManager*, WebKitJavascriptResult* wynik, gpointer dane);
    static gboolean naProsbeZamkniecia(GtkWidget*, GdkEvent*, gpointer dane);
    static gboolean naDecyzje(WebKitWebView*, WebKitPolicyDecision* decyzja, WebKitPolicyDecisionType typ, gpointer);
    static void naZmianeLadowania(WebKitWebView*, WebKitLoadEvent zdarzenie, gpointer dane);
    static void naKoniecProcesuStrony(WebKitWebView* widok, WebKitWebProcessTerminationReason powod, gpointer dane);
    static void naAktywacje(GApplication*, gpointer dane);
    static gboolean naDialogStrony(WebKitWebView*, WebKitScriptDialog* dialog, gpointer dane);
    static gboolean naWyborPliku(WebKitWebView*, WebKitFileChooserRequest* prosba, gpointer dane);
    static void naPobieranie(WebKitWebContext*, WebKitDownload* pobieranie, gpointer dane);
    void zbuduj();
    void hakTestowy() {
        if (okno_) uruchomHakTestowy(*okno_);
    }
    void przeladuj() {
        if (okno_) webkit_web_view_reload(okno_->widok());
    }

    // Borrowed from the caller of uruchom(). The handlers read them while the application runs, so
    // the objects must stay alive that long.
    const KonfiguracjaAplikacji* konfiguracja_ = nullptr;
    const ZasobyStrony* zasoby_ = nullptr;
    const KatalogiProfilu* profil_ = nullptr;
    GtkApplication* aplikacja_ = nullptr;
    // Set at the first activation; each later one is a second start of the program.
    bool zbudowana_ = false;
    // An exception from zbuduj(), carried over GLib's C code to uruchom().
    std::exception_ptr bladBudowy_;
    WebKitWebContext* kontekst_ = nullptr;
    // Empty until zbuduj() makes it, and again once the window is destroyed, so the handlers test
    // it before use.
    std::unique_ptr<OknoGtk> okno_;
    // The handlers of these sources return G_SOURCE_CONTINUE, so the ids stay valid until the
    // destructor removes them.
    std::vector<guint> zrodlaSygnalow_;
    // The timers of poCzasie() not yet run: id -> GLib source.
    std::map<std::uint64_t, guint> timery_;
    // Counted up before use: the first id is 1, so 0 is never a timer, and ids are not reused.
    std::uint64_t ostatniTimer_ = 0;
    // The pending load of the page after a pause, or 0.
    guint odnowienieZaplanowane_ = 0;
    // The web process is being ended because the page stopped answering.
    bool zawieszona_ = false;
    // Cancels the browser launches still running when the platform goes.
    GCancellable* anulowanie_;
    // Counts only when `konczy_` is set; otherwise uruchom() returns the application's own status.
    int kod_ = 0;
    bool konczy_ = false;
};

// Runs `co` once from the main loop, never inside this call, even for 0 ms. The delay is clamped
// to fit GLib's unsigned 32-bit argument: -5 becomes 0, and 3000000000 becomes 2147483648 ms,
// nearly 25 days.
std::uint64_t PlatformaGtk::poCzasie(std::int64_t ms, std::function<void()> co) {
    struct Timer {
        PlatformaGtk* platforma;
        std::uint64_t id;
        std::function<void()> co;
    };
    const std::uint64_t id = ++ostatniTimer_;
    // High priority, so that a busy loop of redraws and page messages does
    // not push a ring back; GLib's timeout is precise to the millisecond.
    timery_[id] = g_timeout_add_full(
        G_PRIORITY_HIGH, static_cast<guint>(std::clamp<std::int64_t>(ms, 0, std::int64_t{1} << 31)),
        [](gpointer dane) -> gboolean {
            auto* t = static_cast<Timer*>(dane);
            // Taken out of the map before `co` runs, so that a call of anulujTimer() with this id
            // from inside `co` finds nothing and leaves the running source alone. After `co`
            // neither the platform nor `t` is used here.
            t->platforma->timery_.erase(t->id);
            auto co = std::move(t->co);
            co();
            return G_SOURCE_REMOVE;
        },
        new Timer{this, id, std::move(co)}, [](gpointer dane) { delete static_cast<Timer*>(dane); });
    return id;
}

// Blocks until the application quits. Throws BladUruchomienia when there is no display, and passes
// on whatever zbuduj() threw.
int PlatformaGtk::uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                          const KatalogiProfilu& profil) {
    konfiguracja_ = &konfiguracja;
    zasoby_ = &zasoby;
    const std::string identyfikator(konfiguracja.identyfikator);

    // Set before GTK starts: it is given no command line below, so it cannot take the program's
    // name from there.
    g_set_prgname(identyfikator.c_str());
    g_set_application_name(std::string(konfiguracja.nazwaProduktu).c_str());
    // Checked here: the application's own start-up would end the process.
    if (!gtk_init_check(nullptr, nullptr)) throw BladUruchomienia("brak polaczenia z ekranem (zmienna DISPLAY)");
    // The window's class is the application id, as its desktop entry is named.
    gdk_set_program_class(identyfikator.c_str());
    ustawIkone();
    profil_ = &profil;

    // One alarm clock per user: a second start hands over to the running one
    // (which shows its window) and its run ends with status 0.
    aplikacja_ = gtk_application_new(identyfikator.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    // Emitted in the process that already runs: once for its own start and again whenever the
    // program is started anew. The second process never gets as far as zbuduj().
    g_signal_connect(aplikacja_, "activate", G_CALLBACK(&PlatformaGtk::naAktywacje), this);
    const int status = g_application_run(G_APPLICATION(aplikacja_), 0, nullptr);
    // Back outside GLib's C code, the stored exception can go on to the caller.
    if (bladBudowy_) std::rethrow_exception(bladBudowy_);
    // `status` is what remains for a process that handed over to the running one, where zakoncz()
    // was not called.
    return konczy_ ? kod_ : status;
}

void PlatformaGtk::naAktywacje(GApplication* aplikacja, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    if (self->zbudowana_) return self->ponownyStart();
    // Set before the build and not after it, so that a failed build is not tried again by another
    // activation.
    self->zbudowana_ = true;
    try {
        self->zbuduj();
    } catch (...) {
        // A C++ exception must not unwind through GLib's C frames, so it is kept here and the loop
        // is told to quit.
        self->bladBudowy_ = std::current_exception();
        g_application_quit(aplikacja);
    }
}

// The order matters: the scheme, the scripts and the signal handlers have to be in place before
// the page's load starts, and `okno_` before a handler can look for it.
void PlatformaGtk::zbuduj() {
    const KonfiguracjaAplikacji& konfiguracja = *konfiguracja_;
    const std::string schemat(konfiguracja.schemat);

    // The profile: the page's local storage must survive restarts.
    WebKitWebsiteDataManager* daneStron =
        webkit_website_data_manager_new("base-data-directory", profil_->dane.c_str(), "base-cache-directory",
                                        profil_->podreczne.c_str(), nullptr);
    kontekst_ = webkit_web_context_new_with_website_data_manager(daneStron);
    // The context holds its own reference to the data manager.
    g_object_unref(daneStron);
    // One page from memory, never browsed away from: no back-forward or resource caches.
    webkit_web_context_set_cache_model(kontekst_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    // The page origin: served from memory, a secure context like https.
    webkit_web_context_register_uri_scheme(kontekst_, schemat.c_str(), &PlatformaGtk::naZadanieZasobu, this, nullptr);
    WebKitSecurityManager* bezpieczenstwo = webkit_web_context_get_security_manager(kontekst_);
    webkit_security_manager_register_uri_scheme_as_secure(bezpieczenstwo, schemat.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(bezpieczenstwo, schemat.c_str());
    // Downloads are announced by the context and not by the view, so this handler belongs here.
    g_signal_connect(kontekst_, "download-started", G_CALLBACK(&PlatformaGtk::naPobieranie), this);

    // The channel and the scripts that use it.
    WebKitUserContentManager* tresci = webkit_user_content_manager_new();
    for (const std::string& skrypt : skrypty()) dodajSkrypt(tresci, skrypt);
    // Connected before the name is registered, so that no message can arrive unheard. Registering
    // is what makes window.webkit.messageHandlers.tykacz exist for KANAL_STRONY, and the part
    // after "::" limits the signal to that name.
    g_signal_connect(tresci, "script-message-received::tykacz", G_CALLBACK(&PlatformaGtk::naWiadomosc), this);
    webkit_user_content_manager_register_script_message_handler(tresci, "tykacz");

    WebKitSettings* ustawieniaWidoku = webkit_settings_new();
    webkit_settings_set_javascript_can_open_windows_automatically(ustawieniaWidoku, FALSE);
    // By default WebKit stretches a hidden page's timers to 2 s after a few seconds.
    if (konfiguracja.okno.timeryWTlePelnymTempem) wylaczFunkcje(ustawieniaWidoku, "HiddenPageDOMTimerThrottling");
    // A page of text and lists paints cheaply on the CPU; compositing through GL
    // kept about 75 MB more in the web process (a software GL where no GPU driver
    // is at hand, and its layers), for nothing the page shows.
    webkit_settings_set_hardware_acceleration_policy(ustawieniaWidoku, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    // The context and the content manager can be given to a view only while it is being
    // constructed, hence g_object_new with properties. The view takes its own references, so the
    // two unrefs below let ours go.
    auto* widok = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", kontekst_, "user-content-manager",
                                               tresci, "settings", ustawieniaWidoku, nullptr));
    g_object_unref(tresci);
    g_object_unref(ustawieniaWidoku);

    const KonfiguracjaOkna& ko = konfiguracja.okno;
    // As a window of the application it keeps g_application_run() going, whether it is shown or
    // not, so hiding it does not end the program.
    GtkWidget* okno = gtk_application_window_new(aplikacja_);
    gtk_window_set_title(GTK_WINDOW(okno), std::string(ko.tytul).c_str());
    gtk_window_set_default_size(GTK_WINDOW(okno), ko.szerokosc, ko.wysokosc);
    // GTK reads only the fields named by the mask, here the minimum size; the zeros in the others
    // have no effect.
    GdkGeometry geometria{};
    geometria.min_width = ko.minSzerokosc;
    geometria.min_height = ko.minWysokosc;
    gtk_window_set_geometry_hints(GTK_WINDOW(okno), nullptr, &geometria, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(okno), ko.zmiennyRozmiar);
    if (ko.wysrodkowane) gtk_window_set_position(GTK_WINDOW(okno), GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(okno), GTK_WIDGET(widok));
    okno_ = std::make_unique<OknoGtk>(std::string(ko.etykieta), GTK_WINDOW(okno), widok);

    // "delete-event" is the request to close and can be refused; "destroy" below is the end
    // itself. Both have the platform as their data, which lets the destructor disconnect them
    // together.
    g_signal_connect(okno, "delete-event", G_CALLBACK(&PlatformaGtk::naProsbeZamkniecia), this);
    g_signal_connect(okno, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer dane) {
                         auto* self = static_cast<PlatformaGtk*>(dane);
                         // The wrapper's pointers die with the window, so it goes first; then the
                         // program ends with code 0.
                         self->okno_.reset();
                         self->zakoncz(0);
                     }),
                     this);
    g_signal_connect(widok, "decide-policy", G_CALLBACK(&PlatformaGtk::naDecyzje), this);
    g_signal_connect(widok, "load-changed", G_CALLBACK(&PlatformaGtk::naZmianeLadowania), this);
    g_signal_connect(widok, "web-process-terminated", G_CALLBACK(&PlatformaGtk::naKoniecProcesuStrony), this);
    g_signal_connect(widok, "script-dialog", G_CALLBACK(&PlatformaGtk::naDialogStrony), this);
    g_signal_connect(widok, "run-file-chooser", G_CALLBACK(&PlatformaGtk::naWyborPliku), this);

    std::string adres = schemat + "://" + std::string(konfiguracja.hostStrony) + std::string(ko.sciezkaStrony);
    webkit_web_view_load_uri(widok, adres.c_str());
    // Started in the tray, the window is made but not mapped: it comes when it is brought back.
    if (startUkryty()) {
        // The view is made visible inside a window that is not, so that pokaz(), which shows just
        // the window, later brings up both. Realising creates the window's resources without
        // putting it on the screen.
        gtk_widget_show_all(GTK_WIDGET(widok));
        gtk_widget_realize(okno);
    } else {
        gtk_widget_show_all(okno);
    }

    wykonajKrokStartowy();

    // Besides the tray's "Zakończ", the usual signals end the program.
    for (int sygnal : {SIGINT, SIGTERM}) {
        // GLib runs the function from the main loop and not inside the signal handler, so it may
        // call zakoncz(), which would not be allowed there.
        zrodlaSygnalow_.push_back(g_unix_signal_add(
            sygnal,
            [](gpointer dane) -> gboolean {
                static_cast<PlatformaGtk*>(dane)->zakoncz(0);
                return G_SOURCE_CONTINUE;
            },
            this));
    }
    if (maHakTestowy()) {
        // Not SIGUSR1: JavaScriptCore suspends threads with it for its garbage
        // collector, and a handler of ours there left the main thread waiting
        // on the collector for good.
        zrodlaSygnalow_.push_back(g_unix_signal_add(
            SIGUSR2,
            [](gpointer dane) -> gboolean {
                static_cast<PlatformaGtk*>(dane)->hakTestowy();
                return G_SOURCE_CONTINUE;
            },
            this));
    }

}

// Answers the page's requests for its own scheme. A request without an accepted body is answered
// at once; otherwise the body is first gathered piece by piece in `z`, and both ways end in
// odpowiedzNaZadanie().
void PlatformaGtk::naZadanieZasobu(WebKitURISchemeRequest* zadanie, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    const char* metoda = webkit_uri_scheme_request_get_http_method(zadanie);
    ZadanieZasobu z = self->zasoby_->zadanie(webkit_uri_scheme_request_get_uri(zadanie), metoda ? metoda : "GET");
    // The headers may be missing as a whole or one by one; `pochodzenie` and `odsylacz` then keep
    // what zadanie() gave them.
    if (SoupMessageHeaders* naglowki = webkit_uri_scheme_request_get_http_headers(zadanie)) {
        if (const char* p = soup_message_headers_get_one(naglowki, "Origin")) z.pochodzenie = p;
        if (const char* p = soup_message_headers_get_one(naglowki, "Referer")) z.odsylacz = p;
    }
    // The body is asked for only when the request may have one, and the stream may still be null.
    // A stream received here is ours, and each way out of the reading releases it.
    GInputStream* cialo = self->zasoby_->przyjmujeTresc(z) ? webkit_uri_scheme_request_get_http_body(zadanie) : nullptr;
    if (!cialo) return self->odpowiedzNaZadanie(zadanie, std::move(z));
    // The body is read without blocking the main thread, then answered.
    struct Czytanie {
        // The state of one reading, handed from callback to callback. It holds a reference to the
        // request, which has to outlive this handler, and one 1 MiB buffer used again for every
        // piece. The pointer to the platform may be used only if the read was not cancelled.
        PlatformaGtk* self;
        WebKitURISchemeRequest* zadanie;
        GInputStream* cialo;
        ZadanieZasobu z;
        std::vector<char> bufor = std::vector<char>(std::size_t{1} << 20);
    };
    auto* c = new Czytanie{self, WEBKIT_URI_SCHEME_REQUEST(g_object_ref(zadanie)), cialo, std::move(z)};
    // Static, so that the inner lambda can start the next read: as a C callback it cannot capture,
    // but it can name a static variable. It gets the same function at every call.
    static void (*czytaj)(Czytanie*) = nullptr;
    czytaj = [](Czytanie* c) {
        g_input_stream_read_async(
            c->cialo, c->bufor.data(), c->bufor.size(), G_PRIORITY_DEFAULT, c->self->anulowanie_,
            [](GObject*, GAsyncResult* wynik, gpointer dane) {
                // Owns the state again for the length of this callback, so that every way out
                // frees it, except the one that releases it to the next read.
                std::unique_ptr<Czytanie> c(static_cast<Czytanie*>(dane));
                GError* blad = nullptr;
                const gssize n = g_input_stream_read_finish(c->cialo, wynik, &blad);
                // Tested before anything else, because `self` may already be destroyed; only what
                // the reading itself owns is touched.
                if (n < 0 && g_error_matches(blad, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
                    // The platform is gone: nothing is left to answer with.
                    g_error_free(blad);
                    g_object_unref(c->cialo);
                    g_object_unref(c->zadanie);
                    return;
                }
                // A body of 2.5 MiB takes at least three reads with data and one that returns 0 at
                // the end. When dopisz() returns false, the reading stops early and the request is
                // answered with `z` as it then is.
                if (n > 0 && c->z.dopisz(std::string_view(c->bufor.data(), static_cast<std::size_t>(n)))) {
                    czytaj(c.release());
                    return;
                }
                // A failed read fails the request, while an ended body, empty or not, goes on to
                // the answer. WebKit does not take over the error, so it is freed here.
                if (n < 0) {
                    webkit_uri_scheme_request_finish_error(c->zadanie, blad);
                    g_error_free(blad);
                } else {
                    c->self->odpowiedzNaZadanie(c->zadanie, std::move(c->z));
                }
                g_object_unref(c->cialo);
                g_object_unref(c->zadanie);
            },
            c);
    };
    czytaj(c);
}

// Turns the answer of `zasoby_` into WebKit's response. The request stays the caller's: this
// function neither takes nor drops a reference to it.
void PlatformaGtk::odpowiedzNaZadanie(WebKitURISchemeRequest* zadanie, ZadanieZasobu z) {
    Odpowiedz o = zasoby_->odpowiedz(std::move(z));
    // The content is not copied. WebKit reads the stream after this function has returned and `o`
    // is gone, so a heap copy of the shared pointer keeps the text alive until the GBytes is
    // freed. `tresc` must not be null, as it is dereferenced next.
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
    // Appended and not replaced, so a name that appears twice is sent twice.
    for (const auto& [nazwa, wartosc] : o.naglowki) soup_message_headers_append(naglowki, nazwa.c_str(), wartosc.c_str());
    // The response takes over `naglowki`, which is why they are not released here.
    webkit_uri_scheme_response_set_http_headers(odpowiedz, naglowki);
    webkit_uri_scheme_request_finish_with_response(zadanie, odpowiedz);
    g_object_unref(odpowiedz);
}

void PlatformaGtk::naWiadomosc(WebKitUserContentManager*, WebKitJavascriptResult* wynik, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    JSCValue* wartosc = webkit_javascript_result_get_js_value(wynik);
    // The channel carries text only: any other value the page posts is dropped, as is a message
    // that comes when the window is gone.
    if (!self->okno_ || !jsc_value_is_string(wartosc)) return;
    char* tekst = jsc_value_to_string(wartosc);
    std::string wiadomosc(tekst ? tekst : "");
    g_free(tekst);
    self->odebranoWiadomosc(*self->okno_, wiadomosc);
}

// TRUE stops the closing. FALSE lets GTK go on to its default, which destroys the window and so
// leads to the "destroy" handler that ends the program.
gboolean PlatformaGtk::naProsbeZamkniecia(GtkWidget*, GdkEvent*, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    return self->okno_ && self->zamkniecieWstrzymane(*self->okno_) ? TRUE : FALSE;
}

gboolean PlatformaGtk::naDecyzje(WebKitWebView*, WebKitPolicyDecision* decyzja, WebKitPolicyDecisionType typ,
                                 gpointer) {
    std::optional<RodzajNawigacji> rodzaj;
    if (typ == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) rodzaj = RodzajNawigacji::NoweOkno;
    if (typ == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) rodzaj = RodzajNawigacji::Przejscie;
    // Decisions of other kinds, such as what to do with a response, are left to WebKit; only
    // navigations and new windows have an action to look at.
    if (!rodzaj) return FALSE;
    WebKitNavigationAction* akcja =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decyzja));
    const char* adres = webkit_uri_request_get_uri(webkit_navigation_action_get_request(akcja));
    // FALSE also means "not handled", so an allowed address goes on by WebKit's default. A refused
    // one is ignored explicitly and reported as handled; a null address is judged as an empty one.
    if (nawigacjaDozwolona(*rodzaj, adres ? adres : "")) return FALSE;
    webkit_policy_decision_ignore(decyzja);
    return TRUE;
}

void PlatformaGtk::naZmianeLadowania(WebKitWebView*, WebKitLoadEvent zdarzenie, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    // Comes after each load, so also after the page is loaded again when its process has ended.
    if (zdarzenie == WEBKIT_LOAD_FINISHED) self->hakTestowy();
}

void PlatformaGtk::naKoniecProcesuStrony(WebKitWebView*, WebKitWebProcessTerminationReason powod, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    // The reasons WebKit names come first, and the flag counts only when neither fits: a process
    // that crashes by itself while `zawieszona_` is set is still an Awaria. The flag is then
    // cleared in every case, so that it cannot colour the next end.
    const KoniecStrony koniec = powod == WEBKIT_WEB_PROCESS_CRASHED                 ? KoniecStrony::Awaria
                                : powod == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? KoniecStrony::LimitPamieci
                                : self->zawieszona_                                 ? KoniecStrony::Zawieszenie
                                                                                    : KoniecStrony::Inny;
    self->zawieszona_ = false;
    // GLib's monotonic clock counts microseconds: 5000000 becomes 5000 ms. It does not jump when
    // the system time is changed. The result is the pause before the reload, in milliseconds, with
    // 0 for at once.
    const std::int64_t pauza = self->koniecStrony(koniec, g_get_monotonic_time() / 1000);
    // A reload still waiting from an earlier end is replaced, so there is at most one.
    if (self->odnowienieZaplanowane_) g_source_remove(self->odnowienieZaplanowane_);
    self->odnowienieZaplanowane_ = 0;
    if (pauza == 0) return self->przeladuj();
    self->odnowienieZaplanowane_ = g_timeout_add(
        static_cast<guint>(pauza),
        [](gpointer d) -> gboolean {
            auto* s = static_cast<PlatformaGtk*>(d);
            // Cleared first, as this source ends with the return: a stale id would make the
            // destructor remove a source that no longer exists.
            s->odnowienieZaplanowane_ = 0;
            s->zaladowanoPonownie(g_get_monotonic_time() / 1000);
            s->przeladuj();
            return G_SOURCE_REMOVE;
        },
        self);
}

gboolean PlatformaGtk::naDialogStrony(WebKitWebView*, WebKitScriptDialog* dialog, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    // Only confirmations are taken over; for the other kinds, and when there are no dialogs or no
    // window, FALSE leaves the dialog to WebKit.
    if (!self->dialogi() || !self->okno_ || webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_CONFIRM)
        return FALSE;
    // The page's script waits until the dialog is closed, which must come
    // after this handler has returned, however soon the answer is known.
    webkit_script_dialog_ref(dialog);
    self->dialogi()->potwierdz(*self->okno_, webkit_script_dialog_get_message(dialog), [self, dialog](bool tak) {
        // The answer is stored at once but the closing is queued, so even an answer given inside
        // potwierdz() closes the dialog after this handler has returned TRUE. The reference taken
        // above is dropped only after the close.
        webkit_script_dialog_confirm_set_confirmed(dialog, tak);
        self->naGlownymWatku([dialog] {
            webkit_script_dialog_close(dialog);
            webkit_script_dialog_unref(dialog);
        });
    });
    return TRUE;
}

gboolean PlatformaGtk::naWyborPliku(WebKitWebView*, WebKitFileChooserRequest* prosba, gpointer dane) {
    auto* self = static_cast<PlatformaGtk*>(dane);
    if (!self->dialogi() || !self->okno_) return FALSE;
    std::vector<std::string> typy;
    // Null when the page names no types; `typy` then stays empty and coOtworzyc() sets no filter.
    // Otherwise the array ends with a null pointer.
    if (const gchar* const* mime = webkit_file_chooser_request_get_mime_types(prosba))
        for (; *mime; ++mime) typy.emplace_back(*mime);
    // The choice comes after this handler has returned, so the request is kept alive until then.
    // The answer must either select a file or cancel, as the page's request stays open until one
    // of them is done.
    g_object_ref(prosba);
    self->dialogi()->coOtworzyc(*self->okno_, std::move(typy), [prosba](std::optional<std::filesystem::path> plik) {
        if (plik) {
            const gchar* pliki[] = {plik->c_str(), nullptr};
            webkit_file_chooser_request_select_files(prosba, pliki);
        } else {
            webkit_file_chooser_request_cancel(prosba);
        }
        g_object_unref(prosba);
    });
    return TRUE;
}

// Connects to the download as it starts, before it needs a destination. The name WebKit suggests
// is offered in the save dialog.
void PlatformaGtk::naPobieranie(WebKitWebContext*, WebKitDownload* pobieranie, gpointer dane) {
    g_signal_connect(pobieranie, "decide-destination",
                     G_CALLBACK(+[](WebKitDownload* p, gchar* nazwa, gpointer dane) -> gboolean {
                         auto* self = static_cast<PlatformaGtk*>(dane);
                         // FALSE lets WebKit pick the destination itself.
                         if (!self->dialogi() || !self->okno_) return FALSE;
                         // Keeps the download alive while the dialog is open; the answer drops
                         // this reference on both of its ways.
                         g_object_ref(p);
                         // The download waits for its destination: the dialog's answer comes later.
                         self->dialogi()->gdzieZapisac(
                             *self->okno_, nazwa ? nazwa : "", [p](std::optional<std::filesystem::path> plik) {
                                 if (plik) {
                                     // A file chosen in the dialog was confirmed for replacing.
                                     webkit_download_set_allow_overwrite(p, TRUE);
                                     webkit_download_set_destination(p, plik->c_str());
                                 } else {
                                     webkit_download_cancel(p);
                                 }
                                 g_object_unref(p);
                             });
                         return TRUE;
                     }),
                     dane);
    g_signal_connect(pobieranie, "failed", G_CALLBACK(+[](WebKitDownload*, GError* blad, gpointer) {
                         // The cancel above also ends in "failed", with this code: closing the
                         // save dialog is no error and prints nothing.
                         if (!g_error_matches(blad, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
                             std::cerr << "nie udalo sie zapisac pliku: " << (blad ? blad->message : "nieznany blad")
                                       << std::endl;
                     }),
                     nullptr);
}

// Returns at once; `koniec` is later called on the main loop with nullopt when the launch worked,
// or with the error's text.
void PlatformaGtk::otworzWPrzegladarce(std::string adres, KoniecOtwierania koniec) {
    // Ties the launch to the display the window is on. Without a window it stays null, which GIO
    // accepts.
    GAppLaunchContext* uruchomienie =
        okno_ ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(okno_->gtk()))))
              : nullptr;
    g_app_info_launch_default_for_uri_async(
        adres.c_str(), uruchomienie, anulowanie_,
        [](GObject*, GAsyncResult* wynik, gpointer dane) {
            // Takes back the heap copy made for the call, so it is freed on every way out, also
            // when the launch was cancelled and the function is not called.
            std::unique_ptr<KoniecOtwierania> koniec(static_cast<KoniecOtwierania*>(dane));
            GError* blad = nullptr;
            if (g_app_info_launch_default_for_uri_finish(wynik, &blad)) {
                (*koniec)(std::nullopt);
                return;
            }
            // Cancelled: the platform is gone and nobody waits for the answer.
            if (!g_error_matches(blad, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                (*koniec)(std::string(blad ? blad->message : "nieznany blad"));
            if (blad) g_error_free(blad);
        },
        new KoniecOtwierania(std::move(koniec)));
    if (uruchomienie) g_object_unref(uruchomienie);
}

}  // namespace

std::unique_ptr<Platforma> linux_::utworzPlatforme() { return std::make_unique<PlatformaGtk>(); }

}  // namespace tykacz::host
