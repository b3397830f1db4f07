// The page's dialogs on GTK: a message dialog for its confirmations and the
// desktop's file choosers (GtkFileChooserNative: the portal's where there is
// one), each modal to the window.
#include "linux/zaplecze_linux.h"
#include "pulpit/dialogi.h"
#include "start/konfiguracja.h"
#include "linux/okno_gtk.h"

#include <gtk/gtk.h>

#include <string_view>
#include <utility>

namespace tykacz::host {

namespace {

// Runs `odpowiedz` with the chosen file when the chooser is accepted, with
// none otherwise, and lets the chooser go.
void pokazWybor(GtkFileChooserNative* wybor, WybranyPlik odpowiedz) {
    // The lambda cannot capture, as GTK calls it through a plain C pointer, so the callback
    // travels as a heap copy. The destroy function deletes that copy when the handler goes,
    // whether or not a response ever came.
    g_signal_connect_data(
        wybor, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint numer, gpointer dane) {
            auto* po = static_cast<WybranyPlik*>(dane);
            std::optional<std::filesystem::path> plik;
            if (numer == GTK_RESPONSE_ACCEPT) {
                // The name is null for a chosen file that has no local path, so even an accepted
                // chooser can answer with none. GTK hands over a newly allocated string, hence the
                // g_free.
                if (char* nazwa = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                    plik = std::filesystem::path(nazwa);
                    g_free(nazwa);
                }
            }
            // Moved out before the unref, because `po` belongs to the handler. The answer runs
            // last, when nothing here needs the chooser any more, so it may open another one.
            WybranyPlik odpowiedz = std::move(*po);
            g_object_unref(d);  // frees `po` with the handler
            if (odpowiedz) odpowiedz(std::move(plik));
        }),
        new WybranyPlik(std::move(odpowiedz)), [](gpointer dane, GClosure*) { delete static_cast<WybranyPlik*>(dane); },
        GConnectFlags{});
    // Showing does not wait: the caller goes on at once and the answer comes from the main loop.
    // Until then the reference from the chooser's creation keeps it alive.
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(wybor), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(wybor));
}

// Keeps no state of its own: the awaited answer lives in the data of the dialog's signal handler.
class DialogiGtk final : public Dialogi {
public:
    void potwierdz(Okno& okno, std::string tekst, std::function<void(bool)> odpowiedz) override {
        // The first part becomes the headline and the rest, if there is any, the smaller text.
        // Both go through "%s", as GTK reads these arguments as printf formats and a percent sign
        // in the text would break them.
        const auto [pytanie, reszta] = akapityPotwierdzenia(tekst);
        GtkWidget* dialog =
            gtk_message_dialog_new(linux_::oknoGtk(okno), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                   GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", pytanie.c_str());
        if (!reszta.empty()) gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", reszta.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), std::string(KONFIGURACJA.nazwaProduktu).c_str());
        gtk_dialog_add_button(GTK_DIALOG(dialog), "Anuluj", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        g_signal_connect_data(
            dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint numer, gpointer dane) {
                // Moved out before the destroy that frees `dane`. Only the OK button gives true:
                // "Anuluj", Escape and closing the dialog all arrive as other response numbers and
                // give false.
                auto odpowiedz = std::move(*static_cast<std::function<void(bool)>*>(dane));
                gtk_widget_destroy(GTK_WIDGET(d));  // frees `dane`
                if (odpowiedz) odpowiedz(numer == GTK_RESPONSE_OK);
            }),
            new std::function<void(bool)>(std::move(odpowiedz)),
            [](gpointer dane, GClosure*) { delete static_cast<std::function<void(bool)>*>(dane); }, GConnectFlags{});
        gtk_widget_show_all(dialog);
        gtk_window_present(GTK_WINDOW(dialog));
    }

    void gdzieZapisac(Okno& okno, std::string nazwa, std::filesystem::path folder, WybranyPlik odpowiedz) override {
        GtkFileChooserNative* wybor = gtk_file_chooser_native_new("Zapisz plik", linux_::oknoGtk(okno),
                                                                 GTK_FILE_CHOOSER_ACTION_SAVE, "_Zapisz", "_Anuluj");
        GtkFileChooser* c = GTK_FILE_CHOOSER(wybor);
        // The download handler in platforma_gtk.cpp relies on this question: it lets WebKit
        // replace the chosen file without asking again.
        gtk_file_chooser_set_do_overwrite_confirmation(c, TRUE);
        gtk_file_chooser_set_current_folder(c, folder.c_str());
        gtk_file_chooser_set_current_name(c, nazwa.c_str());
        pokazWybor(wybor, std::move(odpowiedz));
    }

    void coOtworzyc(Okno& okno, std::vector<std::string> typy, WybranyPlik odpowiedz) override {
        GtkFileChooserNative* wybor = gtk_file_chooser_native_new("Otwórz plik", linux_::oknoGtk(okno),
                                                                 GTK_FILE_CHOOSER_ACTION_OPEN, "_Otwórz", "_Anuluj");
        GtkFileChooser* c = GTK_FILE_CHOOSER(wybor);
        // An entry with a leading dot is an extension, any other a MIME type. For {".json",
        // "text/plain"} the filter takes the pattern "*.json" and the type text/plain, and is
        // named ".json, text/plain". With no types there is no filter and the chooser shows all
        // files.
        if (!typy.empty()) {
            GtkFileFilter* filtr = gtk_file_filter_new();
            std::string opis;
            for (const std::string& typ : typy) {
                if (typ.empty()) continue;
                if (typ.front() == '.')
                    gtk_file_filter_add_pattern(filtr, ("*" + typ).c_str());
                else
                    gtk_file_filter_add_mime_type(filtr, typ.c_str());
                opis += (opis.empty() ? "" : ", ") + typ;
            }
            gtk_file_filter_set_name(filtr, opis.c_str());
            gtk_file_chooser_add_filter(c, filtr);
            // The second filter lets the user reach a file that the requested types leave out. The
            // chooser takes ownership of both filters, so neither is released here.
            GtkFileFilter* wszystkie = gtk_file_filter_new();
            gtk_file_filter_set_name(wszystkie, "Wszystkie pliki");
            gtk_file_filter_add_pattern(wszystkie, "*");
            gtk_file_chooser_add_filter(c, wszystkie);
        }
        pokazWybor(wybor, std::move(odpowiedz));
    }
};

}  // namespace

std::unique_ptr<Dialogi> linux_::utworzDialogi() { return std::make_unique<DialogiGtk>(); }

}  // namespace tykacz::host
