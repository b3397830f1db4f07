// The tray on Linux: a StatusNotifierItem on the session bus with its menu
// exported over com.canonical.dbusmenu, registered with the desktop's
// org.kde.StatusNotifierWatcher; while no watcher is on the bus, an XEmbed
// icon (GtkStatusIcon) in its place.
#include "linux/zaplecze_linux.h"
#include "pulpit/ikona.h"
#include "pulpit/zasobnik.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace tykacz::host {

namespace {

// The two paths carry one interface each; the item's Menu property gives the second one to the
// tray host, which is how it finds the menu.
constexpr const char* SCIEZKA_ELEMENTU = "/StatusNotifierItem";
constexpr const char* SCIEZKA_MENU = "/MenuBar";
constexpr const char* OBSERWATOR = "org.kde.StatusNotifierWatcher";

// The interfaces are picked by position after parsing: [0] goes on SCIEZKA_ELEMENTU, [1] on
// SCIEZKA_MENU, so their order here matters. GDBus checks the arguments of a call against these
// signatures before a handler runs, so the handlers unpack them without checking types. A
// signature changed here needs its g_variant_get or g_variant_new format changed with it.
constexpr const char* INTERFEJSY = R"XML(<node>
<interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
</interface>
<interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
    <arg name="parentId" type="i" direction="in"/><arg name="recursionDepth" type="i" direction="in"/>
    <arg name="propertyNames" type="as" direction="in"/>
    <arg name="revision" type="u" direction="out"/><arg name="layout" type="(ia{sv}av)" direction="out"/>
  </method>
  <method name="GetGroupProperties">
    <arg name="ids" type="ai" direction="in"/><arg name="propertyNames" type="as" direction="in"/>
    <arg name="properties" type="a(ia{sv})" direction="out"/>
  </method>
  <method name="GetProperty">
    <arg name="id" type="i" direction="in"/><arg name="name" type="s" direction="in"/>
    <arg name="value" type="v" direction="out"/>
  </method>
  <method name="Event">
    <arg name="id" type="i" direction="in"/><arg name="eventId" type="s" direction="in"/>
    <arg name="data" type="v" direction="in"/><arg name="timestamp" type="u" direction="in"/>
  </method>
  <method name="EventGroup">
    <arg name="events" type="a(isvu)" direction="in"/><arg name="idErrors" type="ai" direction="out"/>
  </method>
  <method name="AboutToShow">
    <arg name="id" type="i" direction="in"/><arg name="needUpdate" type="b" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
    <arg name="ids" type="ai" direction="in"/>
    <arg name="updatesNeeded" type="ai" direction="out"/><arg name="idErrors" type="ai" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated">
    <arg name="updatedProps" type="a(ia{sv})"/><arg name="removedProps" type="a(ias)"/>
  </signal>
  <signal name="LayoutUpdated"><arg name="revision" type="u"/><arg name="parent" type="i"/></signal>
  <signal name="ItemActivationRequested"><arg name="id" type="i"/><arg name="timestamp" type="u"/></signal>
</interface>
</node>)XML";

// The caller owns the returned pixbuf and has to unref it.
GdkPixbuf* pixbufIkony(int rozmiar) {
    ObrazRgba obraz = narysujIkone(rozmiar);
    // g_bytes_new copies the pixels, so the pixbuf does not depend on obraz, which is gone on
    // return. The pixbuf holds its own reference to the bytes, and ours can be dropped at once.
    // Rows have no padding: a width of 22 gives a stride of 88 bytes.
    GBytes* bajty = g_bytes_new(obraz.piksele.data(), obraz.piksele.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bajty, GDK_COLORSPACE_RGB, TRUE, 8, obraz.szerokosc, obraz.wysokosc,
                                                  obraz.szerokosc * 4);
    g_bytes_unref(bajty);
    return pixbuf;
}

// The icon as the item's pixmaps: ARGB32 in network byte order, several sizes.
GVariant* pixmapyIkony() {
    GVariantBuilder lista;
    g_variant_builder_init(&lista, G_VARIANT_TYPE("a(iiay)"));
    for (int rozmiar : {16, 22, 24, 32, 48, 64}) {
        ObrazRgba obraz = narysujIkone(rozmiar);
        std::vector<guint8> argb(obraz.piksele.size());
        // The drawing gives R, G, B, A and the item wants A, R, G, B: the pixel 10, 20, 30, 255
        // becomes 255, 10, 20, 30. The i + 3 bound keeps an incomplete last group from being read
        // past the end.
        for (std::size_t i = 0; i + 3 < obraz.piksele.size(); i += 4) {
            argb[i] = obraz.piksele[i + 3];
            argb[i + 1] = obraz.piksele[i];
            argb[i + 2] = obraz.piksele[i + 1];
            argb[i + 3] = obraz.piksele[i + 2];
        }
        // The fixed array copies argb, which lives for one round only; the "@ay" hands that ready
        // value over to the builder.
        g_variant_builder_add(&lista, "(ii@ay)", obraz.szerokosc, obraz.wysokosc,
                              g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1));
    }
    return g_variant_builder_end(&lista);
}

// One tray icon in two possible forms. The item on the bus counts once the process owns its name,
// a watcher is present and the watcher has accepted the registration; failing any of these,
// pokazIkoneXembed(true) steps in. The GLib and GTK callbacks hold a bare pointer to this object,
// so the destructor has to withdraw them before the members go, and the object must stay at one
// address.
class ZasobnikLinux final : public Zasobnik {
public:
    ZasobnikLinux(const OpisZasobnika& opis, std::function<void()> klikniecie, std::function<void(PozycjaZasobnika pozycja)> wybor)
        : opis_(opis), podpowiedz_(opis.podpowiedz), klikniecie_(std::move(klikniecie)), wybor_(std::move(wybor)) {
        // Built before the bus is tried, because the XEmbed icon's popup needs the menu even when
        // the constructor returns early below.
        utworzMenuGtk();
        GError* blad = nullptr;
        // Blocks until the bus is connected or fails. On failure sesja_ stays null, which is what
        // the destructor and ustawPodpowiedz test.
        sesja_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &blad);
        if (!sesja_) {
            // No session bus: only the XEmbed icon can be offered.
            g_error_free(blad);
            pokazIkoneXembed(true);
            return;
        }
        wezel_ = g_dbus_node_info_new_for_xml(INTERFEJSY, nullptr);
        static const GDBusInterfaceVTable elementVt{&ZasobnikLinux::naWywolanieElementu,
                                                     &ZasobnikLinux::naWlasciwoscElementu, nullptr, {}};
        static const GDBusInterfaceVTable menuVt{&ZasobnikLinux::naWywolanieMenu, &ZasobnikLinux::naWlasciwoscMenu,
                                                  nullptr, {}};
        // Both objects are put on the connection before the name is asked for, so that whoever
        // learns of the item by its name finds its properties and menu already answering. A failed
        // registration gives 0, which the destructor skips.
        obiekty_[0] = g_dbus_connection_register_object(sesja_, SCIEZKA_ELEMENTU, wezel_->interfaces[0], &elementVt,
                                                        this, nullptr, nullptr);
        obiekty_[1] =
            g_dbus_connection_register_object(sesja_, SCIEZKA_MENU, wezel_->interfaces[1], &menuVt, this, nullptr, nullptr);
        // The process number keeps names of several running hosts apart: process 4711 asks for
        // org.kde.StatusNotifierItem-4711-1.
        nazwa_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
        // The request is asynchronous: its callbacks come later from the main loop, so nothing
        // about the name is known when the constructor returns.
        wlasnosc_ = g_bus_own_name_on_connection(
            sesja_, nazwa_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer dane) {
                // The name and the watcher may turn up in either order. Both callbacks set their
                // flag and call zarejestruj, which gets through on the second of the two.
                auto* self = static_cast<ZasobnikLinux*>(dane);
                self->maNazwe_ = true;
                self->zarejestruj();
            },
            [](GDBusConnection*, const gchar*, gpointer dane) {
                // Without its name the item cannot be registered.
                auto* self = static_cast<ZasobnikLinux*>(dane);
                // This callback also comes when the name could not be obtained in the first place,
                // so it covers both a refusal and a later loss.
                self->maNazwe_ = false;
                self->zarejestrowany_ = false;
                self->pokazIkoneXembed(true);
            },
            this, nullptr);
        // The icon follows the watcher: registered while one is on the bus,
        // the XEmbed icon while none is.
        obserwacja_ = g_bus_watch_name_on_connection(
            sesja_, OBSERWATOR, G_BUS_NAME_WATCHER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, gpointer dane) {
                // Runs for a watcher already present at the start and again whenever one comes
                // back, for instance after the desktop's panel restarts, so the item is registered
                // anew with each.
                auto* self = static_cast<ZasobnikLinux*>(dane);
                self->jestObserwator_ = true;
                self->zarejestruj();
            },
            [](GDBusConnection*, const gchar*, gpointer dane) {
                auto* self = static_cast<ZasobnikLinux*>(dane);
                // A later watcher knows nothing of the earlier registration, so the flag is
                // cleared with it. GDBus also calls this once at the start if the name has no
                // owner, which is how the XEmbed icon first appears on a desktop without a
                // watcher.
                self->jestObserwator_ = false;
                self->zarejestrowany_ = false;
                self->pokazIkoneXembed(true);
            },
            this, nullptr);
    }

    ~ZasobnikLinux() override {
        // Removing a source also runs its destroy function, which frees the queued Wybor. The ids
        // here belong to sources that have not run, since each callback takes its own id out.
        for (guint zrodlo : oczekujace_) g_source_remove(zrodlo);
        // A registration still under way ends later, after this object is gone; its callback
        // recognises the cancellation and does not touch the object.
        g_cancellable_cancel(anulowanie_);
        g_object_unref(anulowanie_);
        if (sesja_) {
            // The watch and the name go first, so that no callback of theirs can reach the object
            // once it is being taken apart; the exported objects follow while the connection is
            // still held.
            if (obserwacja_) g_bus_unwatch_name(obserwacja_);
            if (wlasnosc_) g_bus_unown_name(wlasnosc_);
            for (guint o : obiekty_)
                if (o) g_dbus_connection_unregister_object(sesja_, o);
            // Answers already queued (the menu's "Zakończ" among them) go out.
            g_dbus_connection_flush_sync(sesja_, nullptr, nullptr);
            g_object_unref(sesja_);
        }
        if (wezel_) g_dbus_node_info_unref(wezel_);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        if (ikona_) g_object_unref(ikona_);
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (menu_) gtk_widget_destroy(menu_);
    }

    void ustawPodpowiedz(std::string tekst) override {
        // Stored first, because the signal below carries no text: a tray host answers it by
        // reading the ToolTip property, which comes from podpowiedz_. An XEmbed icon created later
        // takes its text from there too.
        podpowiedz_ = std::move(tekst);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        if (ikona_) gtk_status_icon_set_tooltip_text(ikona_, podpowiedz_.c_str());
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (sesja_)
            g_dbus_connection_emit_signal(sesja_, nullptr, SCIEZKA_ELEMENTU, "org.kde.StatusNotifierItem", "NewToolTip",
                                          nullptr, nullptr);
    }

    bool widoczny() const override {
        // Accepted by the watcher is as much as can be known of the bus item. For the XEmbed icon
        // being set visible is not enough: without a tray to embed it, it is nowhere on the
        // screen.
        if (zarejestrowany_) return true;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        return ikona_ && gtk_status_icon_get_visible(ikona_) && gtk_status_icon_is_embedded(ikona_);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

private:
    void zarejestruj() {
        // Called whenever either condition becomes true, and does nothing until both hold: the
        // watcher is given the item by its bus name, so the name has to be owned first.
        if (!maNazwe_ || !jestObserwator_) return;
        g_dbus_connection_call(
            sesja_, OBSERWATOR, "/StatusNotifierWatcher", OBSERWATOR, "RegisterStatusNotifierItem",
            g_variant_new("(s)", nazwa_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, anulowanie_,
            [](GObject* zrodlo, GAsyncResult* wynik, gpointer dane) {
                GError* blad = nullptr;
                GVariant* odpowiedz = g_dbus_connection_call_finish(G_DBUS_CONNECTION(zrodlo), wynik, &blad);
                if (!odpowiedz) {
                    // The destructor is what cancels this call, so on that error dane may point at
                    // a destroyed object and must not be used. With other errors the object is
                    // still there.
                    if (!g_error_matches(blad, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
                        std::cerr << "nie udalo sie zarejestrowac ikony zasobnika: " << blad->message << std::endl;
                        static_cast<ZasobnikLinux*>(dane)->pokazIkoneXembed(true);
                    }
                    g_error_free(blad);
                    return;
                }
                g_variant_unref(odpowiedz);
                auto* self = static_cast<ZasobnikLinux*>(dane);
                // The XEmbed icon is hidden only after the watcher has accepted the item, so a
                // registration that fails leaves the user with an icon.
                self->zarejestrowany_ = true;
                self->pokazIkoneXembed(false);
            },
            this);
    }

    void utworzMenuGtk() {
        menu_ = gtk_menu_new();
        g_object_ref_sink(menu_);
        for (const PozycjaMenu& pozycja : opis_.menu) {
            GtkWidget* element = gtk_menu_item_new_with_label(std::string(pozycja.tekst).c_str());
            // The item keeps a pointer to its entry in opis_.menu, so that sequence must not be
            // resized or replaced while the menu exists. The const_cast is there because GObject
            // data takes a plain pointer; the handler reads it back as const.
            g_object_set_data(G_OBJECT(element), "tykacz-pozycja", const_cast<PozycjaMenu*>(&pozycja));
            g_signal_connect(element, "activate", G_CALLBACK(+[](GtkMenuItem* e, gpointer dane) {
                                 auto* self = static_cast<ZasobnikLinux*>(dane);
                                 self->wybor_(static_cast<const PozycjaMenu*>(g_object_get_data(G_OBJECT(e), "tykacz-pozycja"))->id);
                             }),
                             this);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu_), element);
        }
        // GTK widgets start out hidden, and popping up the menu does not show its items.
        gtk_widget_show_all(menu_);
    }

    // Creates the icon on the first request to show it and from then on only switches its
    // visibility, so repeated calls with the same value do no harm. A request to hide an icon that
    // was never created does nothing.
    void pokazIkoneXembed(bool pokaz) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        if (!ikona_) {
            if (!pokaz) return;
            // The first drawing is a starting size; size-changed below replaces it with one drawn
            // for the tray's real size.
            GdkPixbuf* obraz = pixbufIkony(22);
            ikona_ = gtk_status_icon_new_from_pixbuf(obraz);
            // The status icon keeps its own reference to the pixbuf.
            g_object_unref(obraz);
            gtk_status_icon_set_name(ikona_, std::string(opis_.id).c_str());
            gtk_status_icon_set_title(ikona_, std::string(opis_.tytul).c_str());
            // Taken from podpowiedz_, not from opis_, since ustawPodpowiedz may have changed the
            // text before the icon was needed.
            gtk_status_icon_set_tooltip_text(ikona_, podpowiedz_.c_str());
            g_signal_connect(ikona_, "activate", G_CALLBACK(+[](GtkStatusIcon*, gpointer dane) {
                                 static_cast<ZasobnikLinux*>(dane)->klikniecie_();
                             }),
                             this);
            g_signal_connect(ikona_, "popup-menu", G_CALLBACK(+[](GtkStatusIcon*, guint, guint, gpointer dane) {
                                 auto* self = static_cast<ZasobnikLinux*>(dane);
                                 // With no event given, GTK takes the one being handled, here the
                                 // click, to place the menu.
                                 gtk_menu_popup_at_pointer(GTK_MENU(self->menu_), nullptr);
                             }),
                             this);
            g_signal_connect(ikona_, "size-changed", G_CALLBACK(+[](GtkStatusIcon* ikona, gint rozmiar, gpointer) -> gboolean {
                                 // FALSE leaves the scaling to GTK, for a size that cannot be
                                 // drawn; TRUE says that the icon has been redrawn for this size.
                                 if (rozmiar <= 0) return FALSE;
                                 GdkPixbuf* obraz = pixbufIkony(rozmiar);
                                 gtk_status_icon_set_from_pixbuf(ikona, obraz);
                                 g_object_unref(obraz);
                                 return TRUE;
                             }),
                             this);
        }
        gtk_status_icon_set_visible(ikona_, pokaz);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

    // The menu's items get ids 1, 2, ... in their order; 0 is the root.
    GVariant* wlasciwosciPozycji(int id) const {
        // A non-zero id is used as an index without a check, so callers test it with
        // istniejePozycja first: id 3 reads opis_.menu[2]. The result is a floating reference,
        // taken over by the value it is put into or sunk by the caller.
        GVariantBuilder w;
        g_variant_builder_init(&w, G_VARIANT_TYPE("a{sv}"));
        if (id == 0) {
            g_variant_builder_add(&w, "{sv}", "children-display", g_variant_new_string("submenu"));
        } else {
            g_variant_builder_add(&w, "{sv}", "label",
                                  g_variant_new_string(std::string(opis_.menu[static_cast<std::size_t>(id - 1)].tekst).c_str()));
            g_variant_builder_add(&w, "{sv}", "enabled", g_variant_new_boolean(TRUE));
            g_variant_builder_add(&w, "{sv}", "visible", g_variant_new_boolean(TRUE));
        }
        return g_variant_builder_end(&w);
    }

    // Ids come from the bus and can be any 32-bit number. With three entries 0 to 3 exist; with an
    // empty menu only the root does. The size is cast to int so that a negative id is not compared
    // as a huge unsigned one.
    bool istniejePozycja(int id) const { return id >= 0 && id <= static_cast<int>(opis_.menu.size()); }

    // Only the root has children, so the recursion ends after one level whatever the depth. With
    // two entries uklad(0, 1) holds uklad(1, 0) and uklad(2, 0); uklad(0, 0) is the root alone. A
    // depth of -1, which asks for the whole tree, never counts down to 0 and so leaves nothing
    // out.
    GVariant* uklad(int id, int glebokosc) const {
        GVariantBuilder dzieci;
        g_variant_builder_init(&dzieci, G_VARIANT_TYPE("av"));
        if (id == 0 && glebokosc != 0)
            for (int i = 1; i <= static_cast<int>(opis_.menu.size()); ++i)
                g_variant_builder_add(&dzieci, "v", uklad(i, glebokosc - 1));
        // Passing the builder for "av" finishes it and moves its contents into the tuple, so an
        // entry without children gets an empty array.
        return g_variant_new("(i@a{sv}av)", id, wlasciwosciPozycji(id), &dzieci);
    }

    void zdarzenieMenu(int id, const char* rodzaj) {
        // Tray hosts also report events such as hovering or opening; only a click on a real entry
        // is a choice, and the root is not one. The range check also protects the index below.
        if (std::strcmp(rodzaj, "clicked") != 0 || id < 1 || !istniejePozycja(id)) return;
        // After the answer has gone: "Zakończ" ends the loop.
        struct Wybor {
            ZasobnikLinux* self;
            PozycjaZasobnika pozycja;
        };
        // The source's id is kept so that the destructor can withdraw a choice not yet carried
        // out. The entry's own id is copied into Wybor now, and the destroy function frees Wybor
        // whether the source ran or was removed.
        oczekujace_.push_back(g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer dane) -> gboolean {
                auto* w = static_cast<Wybor*>(dane);
                // The id leaves the queue before the choice is carried out, because wybor_ may
                // lead to the end of this object, whose destructor would otherwise remove the
                // source that is running. Nothing reads self after the call.
                std::erase(w->self->oczekujace_, g_source_get_id(g_main_current_source()));
                w->self->wybor_(w->pozycja);
                return G_SOURCE_REMOVE;
            },
            new Wybor{this, opis_.menu[static_cast<std::size_t>(id - 1)].id},
            [](gpointer dane) { delete static_cast<Wybor*>(dane); }));
    }

    static void naWywolanieElementu(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* metoda,
                                    GVariant*, GDBusMethodInvocation* wywolanie, gpointer dane) {
        auto* self = static_cast<ZasobnikLinux*>(dane);
        // Answered before acting, so the tray host does not wait for the click's work. This covers
        // SecondaryActivate and Scroll too, which are accepted and have no further effect. The
        // answer uses up the invocation, so no branch below may answer again.
        g_dbus_method_invocation_return_value(wywolanie, nullptr);
        if (std::strcmp(metoda, "Activate") == 0) {
            self->klikniecie_();
        } else if (std::strcmp(metoda, "ContextMenu") == 0) {
            // A host that does not read the exported menu asks for ours.
            gtk_menu_popup_at_pointer(GTK_MENU(self->menu_), nullptr);
        }
    }

    // Returns a value for GDBus to take over, or null with blad set; the value's type has to match
    // the one declared for the property in INTERFEJSY.
    static GVariant* naWlasciwoscElementu(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                          const gchar* nazwa, GError** blad, gpointer dane) {
        auto* self = static_cast<ZasobnikLinux*>(dane);
        // g_variant_new_string needs a terminating zero, which a string_view does not promise,
        // hence the copy.
        auto tekst = [](std::string_view s) { return g_variant_new_string(std::string(s).c_str()); };
        if (!std::strcmp(nazwa, "Category")) return g_variant_new_string("ApplicationStatus");
        if (!std::strcmp(nazwa, "Id")) return tekst(self->opis_.id);
        if (!std::strcmp(nazwa, "Title")) return tekst(self->opis_.tytul);
        if (!std::strcmp(nazwa, "Status")) return g_variant_new_string("Active");
        if (!std::strcmp(nazwa, "WindowId")) return g_variant_new_int32(0);
        // Drawn again in all its sizes on each read; nothing is cached.
        if (!std::strcmp(nazwa, "IconPixmap")) return pixmapyIkony();
        // An empty array has no element to take its type from, so the type is spelled out.
        if (!std::strcmp(nazwa, "OverlayIconPixmap") || !std::strcmp(nazwa, "AttentionIconPixmap"))
            return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
        if (!std::strcmp(nazwa, "IconName") || !std::strcmp(nazwa, "OverlayIconName") ||
            !std::strcmp(nazwa, "AttentionIconName") || !std::strcmp(nazwa, "AttentionMovieName"))
            return g_variant_new_string("");
        // The current text goes in the third field, the title of the tooltip; the icon and
        // description stay empty.
        if (!std::strcmp(nazwa, "ToolTip"))
            return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                                 self->podpowiedz_.c_str(), "");
        // FALSE asks the tray host to send a primary click to Activate instead of opening the
        // menu.
        if (!std::strcmp(nazwa, "ItemIsMenu")) return g_variant_new_boolean(FALSE);
        if (!std::strcmp(nazwa, "Menu")) return g_variant_new_object_path(SCIEZKA_MENU);
        g_set_error(blad, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "nieznana wlasciwosc %s", nazwa);
        return nullptr;
    }

    // Each path has to answer wywolanie exactly once: answering consumes it, and a call left
    // unanswered keeps the tray host waiting until its timeout.
    static void naWywolanieMenu(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* metoda,
                                GVariant* parametry, GDBusMethodInvocation* wywolanie, gpointer dane) {
        auto* self = static_cast<ZasobnikLinux*>(dane);
        // Gives void, so a branch can answer with the error and leave in one statement.
        auto nieznana = [&](int id) {
            g_dbus_method_invocation_return_error(wywolanie, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                  "nie ma pozycji menu %d", id);
        };
        if (!std::strcmp(metoda, "GetLayout")) {
            gint32 rodzic = 0, glebokosc = -1;
            // The list of wanted property names is skipped: the answer carries the full set for
            // each entry whatever was asked for.
            g_variant_get(parametry, "(ii@as)", &rodzic, &glebokosc, nullptr);
            if (!self->istniejePozycja(rodzic)) return nieznana(rodzic);
            // The revision can stay at 1 because the menu's entries do not change after
            // construction and LayoutUpdated is not emitted; AboutToShow says FALSE for the same
            // reason.
            g_dbus_method_invocation_return_value(wywolanie,
                                                  g_variant_new("(u@(ia{sv}av))", 1u, self->uklad(rodzic, glebokosc)));
        } else if (!std::strcmp(metoda, "GetGroupProperties")) {
            GVariantIter* ids = nullptr;
            g_variant_get(parametry, "(ai@as)", &ids, nullptr);
            std::vector<int> wybrane;
            gint32 id;
            while (g_variant_iter_loop(ids, "i", &id)) wybrane.push_back(id);
            g_variant_iter_free(ids);
            // An empty list asks for all entries, the root included: a menu of three gives 0, 1,
            // 2, 3.
            if (wybrane.empty())
                for (int i = 0; i <= static_cast<int>(self->opis_.menu.size()); ++i) wybrane.push_back(i);
            GVariantBuilder w;
            g_variant_builder_init(&w, G_VARIANT_TYPE("a(ia{sv})"));
            // Ids that do not exist are left out of the answer, so one stale id does not fail the
            // whole request.
            for (int i : wybrane)
                if (self->istniejePozycja(i)) g_variant_builder_add(&w, "(i@a{sv})", i, self->wlasciwosciPozycji(i));
            g_dbus_method_invocation_return_value(wywolanie, g_variant_new("(a(ia{sv}))", &w));
        } else if (!std::strcmp(metoda, "GetProperty")) {
            gint32 id = 0;
            const gchar* nazwa = nullptr;
            g_variant_get(parametry, "(i&s)", &id, &nazwa);
            if (!self->istniejePozycja(id)) return nieznana(id);
            GVariant* wlasciwosci = self->wlasciwosciPozycji(id);
            // The lookup returns a reference of its own, so the dictionary can be released before
            // the value is used. The dictionary is still floating, as nothing has taken it over,
            // and is therefore sunk before the unref.
            GVariant* wartosc = g_variant_lookup_value(wlasciwosci, nazwa, nullptr);
            g_variant_unref(g_variant_ref_sink(wlasciwosci));
            if (!wartosc) {
                g_dbus_method_invocation_return_error(wywolanie, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                      "nie ma wlasciwosci %s", nazwa);
                return;
            }
            // The tuple takes its own reference to wartosc, and ours is released afterwards.
            g_dbus_method_invocation_return_value(wywolanie, g_variant_new("(v)", wartosc));
            g_variant_unref(wartosc);
        } else if (!std::strcmp(metoda, "Event")) {
            gint32 id = 0;
            const gchar* rodzaj = nullptr;
            g_variant_get(parametry, "(i&s@vu)", &id, &rodzaj, nullptr, nullptr);
            if (!self->istniejePozycja(id)) return nieznana(id);
            // The answer goes out first and zdarzenieMenu then only queues the choice.
            g_dbus_method_invocation_return_value(wywolanie, nullptr);
            self->zdarzenieMenu(id, rodzaj);
        } else if (!std::strcmp(metoda, "EventGroup")) {
            GVariantIter* zdarzenia = nullptr;
            g_variant_get(parametry, "(a(isvu))", &zdarzenia);
            GVariantBuilder bledy;
            g_variant_builder_init(&bledy, G_VARIANT_TYPE("ai"));
            gint32 id = 0;
            const gchar* rodzaj = nullptr;
            // The kinds are copied into strings because rodzaj is borrowed from the element being
            // read and the iterator is freed before the events are handled.
            std::vector<std::pair<int, std::string>> przyjete;
            // Known ids are handled and unknown ones reported: with three entries the events for
            // 1, 9 and 2 give przyjete 1 and 2, and 9 in the error list.
            while (g_variant_iter_loop(zdarzenia, "(i&svu)", &id, &rodzaj, nullptr, nullptr)) {
                if (self->istniejePozycja(id))
                    przyjete.emplace_back(id, rodzaj);
                else
                    g_variant_builder_add(&bledy, "i", id);
            }
            g_variant_iter_free(zdarzenia);
            g_dbus_method_invocation_return_value(wywolanie, g_variant_new("(ai)", &bledy));
            for (const auto& [i, r] : przyjete) self->zdarzenieMenu(i, r.c_str());
        } else if (!std::strcmp(metoda, "AboutToShow")) {
            g_dbus_method_invocation_return_value(wywolanie, g_variant_new("(b)", FALSE));
        } else if (!std::strcmp(metoda, "AboutToShowGroup")) {
            g_dbus_method_invocation_return_value(wywolanie, g_variant_new("(@ai@ai)",
                                                                           g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                                                                           g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
        } else {
            // Reached only by a method that is declared in INTERFEJSY but has no branch here.
            g_dbus_method_invocation_return_error(wywolanie, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                                  "nieznana metoda %s", metoda);
        }
    }

    // Needs no object, as the menu's properties are constants; it keeps to the same return rule as
    // naWlasciwoscElementu.
    static GVariant* naWlasciwoscMenu(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* nazwa,
                                      GError** blad, gpointer) {
        if (!std::strcmp(nazwa, "Version")) return g_variant_new_uint32(3);
        if (!std::strcmp(nazwa, "TextDirection")) return g_variant_new_string("ltr");
        if (!std::strcmp(nazwa, "Status")) return g_variant_new_string("normal");
        // A null array with length 0 makes an empty list of strings.
        if (!std::strcmp(nazwa, "IconThemePath")) return g_variant_new_strv(nullptr, 0);
        g_set_error(blad, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "nieznana wlasciwosc %s", nazwa);
        return nullptr;
    }

    OpisZasobnika opis_;
    // The current tooltip, shared by both forms of the icon; opis_ keeps the one given at the
    // start.
    std::string podpowiedz_;
    std::function<void()> klikniecie_;
    std::function<void(PozycjaZasobnika)> wybor_;

    GtkWidget* menu_ = nullptr;
    // Null until the XEmbed icon is first needed; afterwards it is kept, hidden when not in use.
    GtkStatusIcon* ikona_ = nullptr;

    GCancellable* anulowanie_ = g_cancellable_new();
    GDBusConnection* sesja_ = nullptr;
    GDBusNodeInfo* wezel_ = nullptr;
    // Registration ids of the item and the menu, 0 where there is none.
    guint obiekty_[2] = {0, 0};
    std::string nazwa_;
    guint wlasnosc_ = 0;
    guint obserwacja_ = 0;
    // The first two flags are the conditions for registering; the third is set by the watcher's
    // answer and cleared when either the name or the watcher is lost.
    bool maNazwe_ = false;
    bool jestObserwator_ = false;
    bool zarejestrowany_ = false;
    std::vector<guint> oczekujace_;  // menu choices queued for the loop
};

}  // namespace

// The platform is not needed here; the callbacks are moved on into the icon, which owns them from
// then on.
std::unique_ptr<Zasobnik> linux_::utworzZasobnik(Platforma&, const OpisZasobnika& opis, std::function<void()> klikniecie,
                                         std::function<void(PozycjaZasobnika pozycja)> wybor) {
    return std::make_unique<ZasobnikLinux>(opis, std::move(klikniecie), std::move(wybor));
}

}  // namespace tykacz::host
