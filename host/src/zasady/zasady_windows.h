// What the Windows backend decides that is not a call into Win32 or COM:
// which installed WebView2 runtime to load, how a tooltip fits the tray's
// limit, the toast's XML, and the bounded log file. Neutral, so it is tested
// on every build machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pulpit/powiadomienia.h"
#include "start/konfiguracja.h"

namespace tykacz::host {

// Where the Evergreen runtime may be, as EdgeUpdate and its installer leave it.
struct RejestracjaRuntime {
    std::string wersja;   // the client key's "pv"
    std::string katalog;  // its "location": the folder of the version folders
};
struct ZrodlaRuntime {
    std::vector<RejestracjaRuntime> klienci{};  // Clients\{…}: "pv" and "location"
    std::vector<std::string> stany{};           // ClientState\{…}: "EBWebView", a version folder's full path
    std::string katalogDomyslny{};              // Program Files (x86)\Microsoft\EdgeWebView\Application
    std::vector<std::string> wersjeDomyslne{};  // the names of the folders in it
};

// The oldest runtime with every interface the backend uses: the newest,
// ICoreWebView2_4 (DownloadStarting), came with SDK 1.0.902.49, which needs runtime 92.0.902.49.
inline constexpr std::string_view MINIMALNA_WERSJA_RUNTIME = "92.0.902.49";

// The runtime's DLL (<version folder>\EBWebView\x64\EmbeddedBrowserWebView.dll)
// of the newest version among all sources whose DLL `istnieje`. A version that
// is not four numbers or is older than the minimum does not count.
std::optional<std::string> bibliotekaRuntime(const ZrodlaRuntime& zrodla,
                                             const std::function<bool(const std::string&)>& istnieje);

// Navigation waits for every start-up script's registration to answer (the
// runtime applies them asynchronously): the first failure ends the wait.
class RejestracjaSkryptow {
public:
    enum class Krok { Czekaj, Nawiguj, Przerwij };
    explicit RejestracjaSkryptow(std::size_t liczba) : brakuje_(liczba) {}
    // Nawiguj after the last success, Przerwij at the first failure, each once.
    Krok odpowiedz(bool udana);

private:
    std::size_t brakuje_;
    bool przerwana_ = false;
};

// How the program was started: as usual, to report the runtime it would load
// (the installer asks; exit 0 when there is one), or by Windows for a toast's
// activator (COM adds "-Embedding" to the registered command line).
enum class TrybStartu { Zwykly, SprawdzRuntime, Aktywator };
inline constexpr std::string_view PRZELACZNIK_RUNTIME = "--sprawdz-runtime";
inline constexpr std::string_view PRZELACZNIK_AKTYWATORA = "--z-powiadomienia";
// The arguments after the program's name; anything else is the usual start.
TrybStartu trybStartu(const std::vector<std::string>& argumenty);

// The activator's LocalServer32 command line: the program, quoted, with the switch.
std::string liniaAktywatora(std::string_view program);

// The toast activator's class, which Windows starts or calls when a toast is clicked.
inline constexpr std::string_view CLSID_AKTYWATORA = "{E03081EE-0396-42DC-8F1A-B02CD0C49618}";

// One value under HKCU (an empty name: the key's default value), all REG_SZ.
struct WpisRejestru {
    std::string klucz;
    std::string nazwa;
    std::string wartosc;
    bool operator==(const WpisRejestru&) const = default;
};

// The program's toast identity as Microsoft documents it for unpackaged apps:
// DisplayName, IconUri and CustomActivator under AppUserModelId\<id>, and the
// activator as a per-user local server that starts `program` with its switch.
std::vector<WpisRejestru> wpisyTozsamosci(std::string_view identyfikator, std::string_view nazwa, std::string_view ikona,
                                          std::string_view program);

// What keeps a hidden page's timers and renderer at pace in the web view's
// browser: given when its environment is created.
inline constexpr std::string_view ARGUMENTY_W_TLE[] = {"--disable-background-timer-throttling",
                                                       "--disable-renderer-backgrounding",
                                                       "--disable-backgrounding-occluded-windows"};
// The variable in which a user may give the browser arguments of their own.
inline constexpr std::string_view ZMIENNA_ARGUMENTOW = "WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS";
// The browser's arguments: the user's (`odUzytkownika`, from
// ZMIENNA_ARGUMENTOW) as they stand, then each of ARGUMENTY_W_TLE the user's
// do not already hold as a whole word, one space apart.
std::string argumentyPrzegladarki(std::string_view odUzytkownika);

// The tray's tooltip holds 127 UTF-16 units: longer text is cut at a whole
// character and ends with "…". Text that is not valid UTF-8 is taken as is
// up to the cut.
inline constexpr std::size_t LIMIT_PODPOWIEDZI = 127;
std::string podpowiedzWLimicie(std::string_view tekst, std::size_t limit = LIMIT_PODPOWIEDZI);

// The toast's XML (ToastGeneric: the title, then the body with its line
// feeds), every text escaped. An urgent one is a reminder, which stays until
// answered; it and one with the page's buttons get "Pokaż" first, then those
// buttons up to Windows' five. Every activation comes back in the foreground
// with its arguments: ARGUMENT_POKAZ, or PREFIKS_PRZYCISKU and the button's id.
inline constexpr std::string_view ARGUMENT_POKAZ = "pokaz";
inline constexpr std::string_view PREFIKS_PRZYCISKU = "przycisk:";
inline constexpr std::size_t MAKS_PRZYCISKOW_TOASTU = 5;
std::string xmlPowiadomienia(const Powiadomienie& p);

// What an activation's arguments ask for: the id of the page's button, or
// empty for the toast itself, "Pokaż" and anything this program did not write.
std::string przyciskZAktywacji(std::string_view argumenty);

// The value "Tykacz Wojowia" under HKCU\...\CurrentVersion\Run: the
// program's path in quotes (a Windows path holds no quote) and the tray switch.
inline constexpr std::string_view NAZWA_URUCHAMIANIA = KONFIGURACJA.nazwaProduktu;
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
