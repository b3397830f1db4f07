// What the Windows backend decides that is not a call into Win32 or COM:
// which installed WebView2 runtime to load, how a tooltip fits the tray's
// limit, the toast's XML, and the bounded log file. Neutral, so it is tested
// on every build machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tykacz::host {

// One registration of the Evergreen runtime as EdgeUpdate keeps it: the
// client key's "pv" (version) and "location" (the folder of its versions).
struct RejestracjaRuntime {
    std::string wersja;
    std::string katalog;
};

// The runtime's DLL of the newest usable registration, in the folder
// <location>\<pv>\EBWebView\x64 of that registration. A version that is not four
// numbers, or is 0.0.0.0 (uninstalled), or an empty folder does not count.
std::optional<std::string> bibliotekaRuntime(const std::vector<RejestracjaRuntime>& rejestracje);

// The tray's tooltip holds 127 UTF-16 units: longer text is cut at a whole
// character and ends with "…". Text that is not valid UTF-8 is taken as is
// up to the cut.
inline constexpr std::size_t LIMIT_PODPOWIEDZI = 127;
std::string podpowiedzWLimicie(std::string_view tekst, std::size_t limit = LIMIT_PODPOWIEDZI);

// The toast's XML (ToastGeneric: the title, then the body with its line
// feeds), every text escaped.
std::string xmlPowiadomienia(std::string_view tytul, std::string_view tresc);

// The value "Tykacz Wojowia" under HKCU\...\CurrentVersion\Run: the
// program's path in quotes (a Windows path holds no quote) and the tray switch.
inline constexpr std::string_view NAZWA_URUCHAMIANIA = "Tykacz Wojowia";
std::string wartoscUruchamiania(std::string_view program);

// An instant as a FILETIME: 100 ns units since 1601-01-01 UTC (what an
// absolute due time of SetWaitableTimer is). `ms` at or after 1970.
std::int64_t czasPlikuWindows(std::int64_t ms);

// A log file that never grows past `limit` bytes: when a line would pass it,
// the older half of the file is dropped first. Failures to write are ignored
// (the log is the last place a failure can go).
class Dziennik {
public:
    Dziennik(std::filesystem::path plik, std::size_t limit) : plik_(std::move(plik)), limit_(limit) {}
    void dopisz(std::string_view linia) const;

private:
    std::filesystem::path plik_;
    std::size_t limit_;
};

}  // namespace tykacz::host
