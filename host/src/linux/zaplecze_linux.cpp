/*
 * Gathers the Linux implementations into the one structure through which the program reaches the
 * system, and looks up the user's folders through GLib.
 */
#include "linux/zaplecze_linux.h"

#include <glib.h>

namespace tykacz::host {

namespace linux_ {

FolderyUzytkownika folderyUzytkownika() {
    auto folder = [](GUserDirectory ktory) -> std::optional<std::filesystem::path> {
        // GLib returns null when the folder is not set, and a path must not be built from null, so
        // it becomes an empty optional.
        const char* f = g_get_user_special_dir(ktory);
        return f ? std::optional<std::filesystem::path>(f) : std::nullopt;
    };
    return {
        .dane = g_get_user_data_dir(),
        .podreczne = g_get_user_cache_dir(),
        .dokumenty = folder(G_USER_DIRECTORY_DOCUMENTS),
        .pobrane = folder(G_USER_DIRECTORY_DOWNLOAD),
        .dom = g_get_home_dir(),
    };
}

}  // namespace linux_

// Only stores the functions; none of them is called here.
Zaplecze zapleczeSystemu() {
    return {
        .platforma = linux_::utworzPlatforme,
        .powiadomienia = linux_::utworzPowiadomienia,
        .tozsamosc = linux_::zarejestrujTozsamosc,
        .zasobnik = linux_::utworzZasobnik,
        .dialogi = linux_::utworzDialogi,
        .foldery = linux_::folderyUzytkownika,
        .czuwanie = linux_::utworzCzuwanie,
        .autostart = linux_::ustawAutostart,
        .klientHttp = linux_::utworzKlientaHttp,
    };
}

}  // namespace tykacz::host
