// The notification identity on Linux: the desktop entry named after the
// application id and the icon in the user's hicolor theme, through which the
// desktop shows the program's notifications as sent by "Tykacz Wojowia".
#pragma once

#include "start/konfiguracja.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tykacz::host::linux_ {

// The program's path as a desktop entry's Exec value: quoted when it holds a
// character the format reserves, "%" doubled, and escaped as a key file's
// string value.
std::string wartoscExec(std::string_view program);

// The desktop entry's text for `program`; `klasaOkna` is the window's
// WM_CLASS, which StartupWMClass names.
std::string wpisPulpitu(const KonfiguracjaAplikacji& konfiguracja, std::string_view program,
                        std::string_view klasaOkna);

// The start at login (XDG autostart): `program` started in the tray
// (--w-zasobniku), under the program's name and icon.
std::string wpisAutostartu(const KonfiguracjaAplikacji& konfiguracja, std::string_view program);
// $XDG_CONFIG_HOME/autostart/<id>.desktop, for the user's `konfiguracja` folder.
std::filesystem::path plikAutostartu(const std::filesystem::path& konfiguracja);

// Whether `program` runs from an installed prefix (<prefix>/bin) whose share
// folder, one of `katalogiSystemowe`, already holds the program's menu entry:
// the desktop knows the program then, and a copy in the user's folder would
// only shadow that entry and outlive the package.
bool wpisZainstalowany(const KonfiguracjaAplikacji& konfiguracja, const std::filesystem::path& program,
                       const std::vector<std::filesystem::path>& katalogiSystemowe);

// Writes $dane/applications/<id>.desktop and the icon in PNG in
// $dane/icons/hicolor/<n>x<n>/apps/<id>.png, each replaced whole, the same
// bytes at every start. Throws std::runtime_error with the failure's
// description.
void zapiszTozsamosc(const KonfiguracjaAplikacji& konfiguracja, const std::filesystem::path& dane,
                     std::string_view program, std::string_view klasaOkna);

}  // namespace tykacz::host::linux_
