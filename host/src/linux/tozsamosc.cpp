/*
 * Gives the program its identity on the desktop by writing a menu entry and a set of PNG icons
 * into the user's data folder. At registration the running executable's path is looked up first:
 * if an installed entry already covers it, nothing is written and at most an old copy of the entry
 * is removed. Otherwise the icons are drawn, encoded and saved, and the entry after them. Failures
 * to find the executable, encode an icon or write a file are thrown as std::runtime_error.
 */
#include "linux/zaplecze_linux.h"
#include "pulpit/ikona.h"
#include "linux/tozsamosc.h"
#include "pulpit/powiadomienia.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>
#include <glib/gstdio.h>

#include <stdexcept>

namespace tykacz::host::linux_ {

namespace {

// Replaces the file whole (a temporary file renamed over it), so a reader
// never sees half of it.
void zapiszPlik(const std::filesystem::path& sciezka, const char* dane, gsize rozmiar) {
    // A folder that already exists is not an error here, so repeated starts pass through.
    std::error_code blad;
    std::filesystem::create_directories(sciezka.parent_path(), blad);
    if (blad) throw std::runtime_error(sciezka.parent_path().string() + ": " + blad.message());
    GError* gblad = nullptr;
    if (!g_file_set_contents(sciezka.c_str(), dane, static_cast<gssize>(rozmiar), &gblad)) {
        std::string opis = gblad->message;
        g_error_free(gblad);
        throw std::runtime_error(opis);
    }
}

std::string png(int rozmiar) {
    ObrazRgba obraz = narysujIkone(rozmiar);
    // The pixbuf borrows the pixels without copying them, so obraz must outlive it. Rows are
    // packed at four bytes a pixel: 64 bytes for an icon 16 wide.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(obraz.piksele.data(), GDK_COLORSPACE_RGB, TRUE, 8, obraz.szerokosc,
                                                 obraz.wysokosc, obraz.szerokosc * 4, nullptr, nullptr);
    gchar* bufor = nullptr;
    gsize dlugosc = 0;
    GError* blad = nullptr;
    gboolean ok = gdk_pixbuf_save_to_buffer(pixbuf, &bufor, &dlugosc, "png", &blad, nullptr);
    g_object_unref(pixbuf);
    if (!ok) {
        std::string opis = blad->message;
        g_error_free(blad);
        throw std::runtime_error(opis);
    }
    // The length is passed explicitly because PNG data contains zero bytes.
    std::string wynik(bufor, dlugosc);
    g_free(bufor);
    return wynik;
}

}  // namespace

void zapiszTozsamosc(const KonfiguracjaAplikacji& konfiguracja, const std::filesystem::path& dane,
                     std::string_view program, std::string_view klasaOkna) {
    const std::string id(konfiguracja.identyfikator);
    // The icons come before the entry, so if one fails the exception leaves the entry unwritten.
    // Size 48 goes to icons/hicolor/48x48/apps.
    for (int rozmiar : {16, 24, 32, 48, 64, 128, 256}) {
        std::string obraz = png(rozmiar);
        std::string katalog = std::to_string(rozmiar) + "x" + std::to_string(rozmiar);
        zapiszPlik(dane / "icons" / "hicolor" / katalog / "apps" / (id + ".png"), obraz.data(), obraz.size());
    }
    std::string wpis = wpisPulpitu(konfiguracja, program, klasaOkna);
    zapiszPlik(dane / "applications" / (id + ".desktop"), wpis.data(), wpis.size());
}

}  // namespace tykacz::host::linux_

namespace tykacz::host {

void linux_::zarejestrujTozsamosc(const KonfiguracjaAplikacji& konfiguracja) {
    // The entry starts the very executable that runs now.
    std::error_code blad;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", blad);
    if (blad) throw std::runtime_error("/proc/self/exe: " + blad.message());
    std::vector<std::filesystem::path> systemowe;
    for (const gchar* const* k = g_get_system_data_dirs(); *k; ++k) systemowe.emplace_back(*k);
    const std::filesystem::path dane = g_get_user_data_dir();
    if (linux_::wpisZainstalowany(konfiguracja, program, systemowe)) {
        // A copy this program wrote before it was installed would shadow the package's entry: only that exact copy goes.
        const auto kopia = dane / "applications" / (std::string(konfiguracja.identyfikator) + ".desktop");
        gchar* tresc = nullptr;
        gsize dlugosc = 0;
        // A missing or unreadable copy makes this return false with tresc still null, so there is
        // nothing to free.
        if (g_file_get_contents(kopia.c_str(), &tresc, &dlugosc, nullptr)) {
            // The text is built again with the same arguments as when it is written, and compared
            // byte for byte. A copy the user edited, or one whose Exec names another path, differs
            // and stays.
            if (std::string_view(tresc, dlugosc) ==
                linux_::wpisPulpitu(konfiguracja, program.string(), gdk_get_program_class()))
                g_remove(kopia.c_str());
            g_free(tresc);
        }
        return;
    }
    linux_::zapiszTozsamosc(konfiguracja, dane, program.string(), gdk_get_program_class());
}

}  // namespace tykacz::host
