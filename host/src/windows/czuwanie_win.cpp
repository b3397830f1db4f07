// Keeping awake on Windows: the thread's execution state while a send is to
// come (the display may still turn off), the power messages of the main
// window, and a waitable timer that wakes the computer where the power plan
// allows wake timers. The start at login is the user's Run value.
#include "windows/com.h"
#include "windows/okno_win.h"
#include "zasady/zasady_windows.h"

#include <iostream>
#include <stdexcept>

namespace tykacz::host {

namespace {

std::function<void(bool)> sluchaczZasilania;

class CzuwanieWin final : public Czuwanie {
public:
    explicit CzuwanieWin(std::function<void(bool)> sen) { sluchaczZasilania = std::move(sen); }
    ~CzuwanieWin() override {
        sluchaczZasilania = {};
        SetThreadExecutionState(ES_CONTINUOUS);
        if (budzik_) CloseHandle(budzik_);
    }

    void ustaw(const Blokady& blokady, const std::string&, const std::string&, Wynik wynik) override {
        // Windows grants no delay of sleep: the warning goes out within the
        // suspend message's own short time.
        const EXECUTION_STATE stan = ES_CONTINUOUS | (blokady.bezczynnosc ? ES_SYSTEM_REQUIRED : 0);
        if (SetThreadExecutionState(stan) == 0) return wynik("SetThreadExecutionState odmowil");
        wynik(std::nullopt);
    }
    void pozwolZasnac() override {}
    void ustawBudzenie(std::optional<Chwila> kiedy) override {
        if (!budzik_) budzik_ = CreateWaitableTimerW(nullptr, TRUE, nullptr);
        if (!budzik_) return;
        if (!kiedy) {
            CancelWaitableTimer(budzik_);
            return;
        }
        LARGE_INTEGER termin;
        termin.QuadPart = static_cast<LONGLONG>(czasPlikuWindows(*kiedy));
        // Without wake timers in the power plan the timer still fires, only later.
        if (!SetWaitableTimer(budzik_, &termin, 0, nullptr, nullptr, TRUE))
            std::cerr << "nie udalo sie ustawic budzenia: blad " << GetLastError() << std::endl;
    }

private:
    HANDLE budzik_ = nullptr;
};

constexpr const wchar_t* KLUCZ_URUCHAMIANIA = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

}  // namespace

std::unique_ptr<Czuwanie> utworzCzuwanie(Platforma&, std::function<void(bool zasypia)> sen) {
    return std::make_unique<CzuwanieWin>(std::move(sen));
}

void zmianaZasilania(WPARAM zdarzenie) {
    if (!sluchaczZasilania) return;
    if (zdarzenie == PBT_APMSUSPEND) sluchaczZasilania(true);
    if (zdarzenie == PBT_APMRESUMEAUTOMATIC) sluchaczZasilania(false);
}

bool ustawAutostart(std::optional<bool> wlaczony) {
    const std::wstring nazwa = win::szerokie(NAZWA_URUCHAMIANIA);
    if (!wlaczony)
        return RegGetValueW(HKEY_CURRENT_USER, KLUCZ_URUCHAMIANIA, nazwa.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
    if (!*wlaczony) {
        const LSTATUS s = RegDeleteKeyValueW(HKEY_CURRENT_USER, KLUCZ_URUCHAMIANIA, nazwa.c_str());
        if (s != ERROR_SUCCESS && s != ERROR_FILE_NOT_FOUND)
            throw std::runtime_error("RegDeleteKeyValueW: blad " + std::to_string(s));
        return false;
    }
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (n == 0) throw std::runtime_error("GetModuleFileNameW: blad " + std::to_string(GetLastError()));
        if (n < program.size()) {
            program.resize(n);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::wstring wartosc = win::szerokie(wartoscUruchamiania(win::utf8(program)));
    const LSTATUS s = RegSetKeyValueW(HKEY_CURRENT_USER, KLUCZ_URUCHAMIANIA, nazwa.c_str(), REG_SZ, wartosc.c_str(),
                                      static_cast<DWORD>((wartosc.size() + 1) * sizeof(wchar_t)));
    if (s != ERROR_SUCCESS) throw std::runtime_error("RegSetKeyValueW: blad " + std::to_string(s));
    return true;
}

}  // namespace tykacz::host
