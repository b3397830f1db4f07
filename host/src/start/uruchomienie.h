// Settings of one run that come from the environment. All of them are off
// unless their variable is set, and none of them is needed by a user:
//
//   TYKACZ_PROFIL       folder for the web view's profile (local storage etc.)
//                       instead of the user's data folder; lets tests start
//                       from a clean, throwaway profile.
//   TYKACZ_TEST_STRONA  an HTML file served instead of the embedded page, with
//                       the hash of its inline script in <file>.sha256 beside
//                       it (the same form the page build writes). For tests.
//   TYKACZ_TEST_SKRYPT  a JavaScript file: the host runs its text as the body
//                       of an async function in the page after every load and
//                       again on every SIGUSR2 (reading the file anew each
//                       time) and prints the result as one JSON line on
//                       stdout. With it set, the host also records the page's
//                       content-security-policy violations from the start of
//                       the document in window.__tykaczNaruszenia, and defines
//                       window.__tykaczTest, where the page puts its test hook
//                       (tyknij(n): n refreshes of the one-second loop at once
//                       on a clock moved a second each). For tests.
//   TYKACZ_TEST_CA      a certificate file (PEM) that the world data fetch
//                       trusts besides the system's. For tests.
//   TYKACZ_TEST_SERWER  a loopback "127.0.0.1:port" (or "[::1]:port") that the
//                       world data fetch connects to whatever host an address
//                       names; the name still decides the scope and is what
//                       the certificate is checked against. For tests.
//   TYKACZ_TEST_POTWIERDZ  "tak" or "nie": every confirmation the page asks
//                       is answered so, without a dialog (any other value
//                       leaves the dialog). For tests.
//   TYKACZ_TEST_ZAPIS   a folder: a file the page offers is saved there under
//                       its suggested name, without a dialog. For tests.
//   TYKACZ_TEST_OTWORZ  a file: the page's file input gets it, without a
//                       dialog. For tests.
//   TYKACZ_TEST_DLAWIENIE  "tak": the web view stretches a hidden page's
//                       timers as its engine does by default, so that a test
//                       shows the host's own tick keeping the page's
//                       seconds. For tests.
//
//
// One switch on the command line, what the start at login runs:
//
//   --w-zasobniku       starts in the tray with the window hidden; the window
//                       shows when no tray shows the icon.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tykacz::host {

// A failure while building the application: the program ends with it.
class BladUruchomienia : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UstawieniaUruchomienia {
    std::optional<std::filesystem::path> profil;
    std::optional<std::filesystem::path> stronaTestowa;
    std::optional<std::filesystem::path> skryptTestowy;
    std::optional<std::filesystem::path> testoweCa;
    std::optional<std::string> serwerTestowy;
    std::optional<bool> potwierdzenieTestowe;
    std::optional<std::filesystem::path> folderZapisuTestowy;
    std::optional<std::filesystem::path> plikDoOtwarciaTestowy;
    bool dlawienieTimerowTestowe = false;
    bool wZasobniku = false;
};

inline constexpr std::string_view PRZELACZNIK_W_ZASOBNIKU = "--w-zasobniku";

// The environment's settings and the switch among `argumenty` (the program's
// name left out); any other argument is ignored.
UstawieniaUruchomienia czytajSrodowisko(const std::vector<std::string>& argumenty = {});

}  // namespace tykacz::host
