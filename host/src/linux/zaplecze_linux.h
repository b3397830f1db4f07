// The Linux backend's pieces, put together by zapleczeSystemu()
// (zaplecze_linux.cpp).
#pragma once

#include "zaplecze.h"

namespace tykacz::host::linux_ {

std::unique_ptr<Platforma> utworzPlatforme();                                   // GTK 3 + WebKitGTK
std::unique_ptr<Powiadomienia> utworzPowiadomienia(Platforma& platforma, const KonfiguracjaAplikacji& konfiguracja,
                                                   PoWyborze poWyborze);  // D-Bus
void zarejestrujTozsamosc(const KonfiguracjaAplikacji& konfiguracja);          // desktop entry and icon
std::unique_ptr<Zasobnik> utworzZasobnik(Platforma& platforma, const OpisZasobnika& opis,
                                         std::function<void()> klikniecie,
                                         std::function<void(PozycjaZasobnika pozycja)> wybor);  // SNI or XEmbed
std::unique_ptr<Dialogi> utworzDialogi();                                       // GTK file choosers
FolderyUzytkownika folderyUzytkownika();                                        // XDG
std::unique_ptr<Czuwanie> utworzCzuwanie(Platforma& platforma, std::function<void(bool zasypia)> sen);  // logind
bool ustawAutostart(std::optional<bool> wlaczony);                              // XDG autostart
std::shared_ptr<const KlientHttp> utworzKlientaHttp(const UstawieniaKlientaHttp& ustawienia);  // libcurl

}  // namespace tykacz::host::linux_
