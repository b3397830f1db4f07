// Tykacz Wojowia on Windows: one instance per user, failure lines to the
// parent's console and to a bounded log file, then the host's start-up.
#include "start/aplikacja.h"
#include "windows/com.h"
#include "windows/okno_win.h"
#include "start/zasady_startu.h"
#include "zasady/zasady_windows.h"

#include "wspolne/system.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <exception>
#include <mutex>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

namespace tykacz::host {
namespace {

// A GUI program's stderr goes nowhere: every line goes to the console it was
// started from, if any, and to the log file.
class WyjscieBledow final : public std::streambuf {
public:
    WyjscieBledow(HANDLE konsola, Dziennik dziennik) : konsola_(konsola), dziennik_(std::move(dziennik)) {}

protected:
    int overflow(int znak) override {
        if (znak == traits_type::eof()) return 0;
        std::lock_guard blokada(mutex_);
        const std::optional<std::string> linia = linie_.dopisz(static_cast<char>(znak));
        if (!linia) return znak;
        if (konsola_ && konsola_ != INVALID_HANDLE_VALUE) {
            const std::string doKonsoli = *linia + "\n";
            DWORD zapisane = 0;
            WriteFile(konsola_, doKonsoli.data(), static_cast<DWORD>(doKonsoli.size()), &zapisane, nullptr);
        }
        dziennik_.dopisz(*linia);
        return znak;
    }

private:
    HANDLE konsola_;
    Dziennik dziennik_;
    std::mutex mutex_;
    LinieBledow linie_;
};

HANDLE uchwytKonsoli() {
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    if (h && h != INVALID_HANDLE_VALUE) return h;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return nullptr;
    return CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

void pokazBrakRuntime() {
    MessageBoxW(nullptr,
                L"Tykacz Wojowia potrzebuje środowiska Microsoft Edge WebView2 Runtime, którego nie znaleziono "
                L"na tym komputerze.\n\nWindows 10 i 11 zwykle mają je wbudowane. Można je pobrać bezpłatnie ze "
                L"strony Microsoftu: https://developer.microsoft.com/microsoft-edge/webview2/ (Evergreen Bootstrapper "
                L"lub Evergreen Standalone Installer), a następnie uruchomić tykacza ponownie.",
                L"Tykacz Wojowia — brak WebView2", MB_OK | MB_ICONERROR);
}

}  // namespace
}  // namespace tykacz::host

int main(int argc, char** argv) {
    using namespace tykacz::host;
    std::vector<std::string> argumenty;
    int liczba = 0;
    if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &liczba)) {
        for (int i = 1; i < liczba; ++i) argumenty.push_back(win::utf8(argv[i]));
        LocalFree(argv);
    }
    // Windows' start for a clicked toast (the activator's switch) is a usual start: the
    // notifications register the class it asks for, or the running program is handed over to.
    const TrybStartu tryb = trybStartu(argumenty);
    if (tryb == TrybStartu::SprawdzRuntime) {
        // The installer's question: the same lookup as a start, nothing else done.
        const auto runtime = znajdzRuntime();
        std::cerr << "srodowisko WebView2: " << (runtime ? win::utf8(*runtime) : "brak") << std::endl;
        return runtime ? 0 : 2;
    }
    UstawieniaUruchomienia ustawienia;
    try {
        std::vector<std::string> argumenty = tykacz::argumentyProgramu(argc, argv);
        if (!argumenty.empty()) argumenty.erase(argumenty.begin());
        ustawienia = czytajSrodowisko(argumenty);
    } catch (...) {
    }
    const Zaplecze zaplecze = zapleczeSystemu();
    const KatalogiProfilu profil = katalogiProfilu(KONFIGURACJA.identyfikator, ustawienia.profil, zaplecze.foldery());
    std::error_code bladFolderu;
    std::filesystem::create_directories(profil.dane, bladFolderu);
    WyjscieBledow wyjscie(uchwytKonsoli(), Dziennik(plikDziennika(profil), LIMIT_DZIENNIKA));
    std::cerr.rdbuf(&wyjscie);
    // std::cerr outlives main(): it lets go of the buffer on every way out.
    struct Oddanie {
        std::streambuf* poprzedni;
        ~Oddanie() { std::cerr.rdbuf(poprzedni); }
    } oddanie{nullptr};

    // One instance per user: a second start brings the first window back.
    const std::wstring nazwaMuteksu = win::szerokie(nazwaJedynejInstancji(KONFIGURACJA));
    HANDLE muteks = CreateMutexW(nullptr, TRUE, nazwaMuteksu.c_str());
    if (muteks && GetLastError() == ERROR_ALREADY_EXISTS) {
        for (int proba = 0; proba < PROBY_PRZEKAZANIA; ++proba) {
            if (HWND pierwsze = FindWindowW(KLASA_GLOWNEGO_OKNA, nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(pierwsze, &pid);
                AllowSetForegroundWindow(pid);
                PostMessageW(pierwsze, WM_POKAZ_PIERWSZE, 0, 0);
                break;
            }
            Sleep(PRZERWA_PRZEKAZANIA_MS);
        }
        return 0;
    }

    SetCurrentProcessExplicitAppUserModelID(win::szerokie(KONFIGURACJA.identyfikator).c_str());
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int kod = 1;
    try {
        std::unique_ptr<Platforma> platforma = zaplecze.platforma();
        kod = uruchomTykacza(*platforma, ustawienia, zaplecze);
    } catch (const BrakRuntimeWebView2& e) {
        std::cerr << "nie udalo sie uruchomic tykacza: " << e.what() << std::endl;
        pokazBrakRuntime();
        kod = 1;
    } catch (const std::exception& e) {
        std::cerr << "nie udalo sie uruchomic tykacza: " << e.what() << std::endl;
        kod = 1;
    }
    return kod;
}
