// Notifications on Windows: the tray icon's balloon, whose click brings the
// window back. The identity is registered for the toasts under the
// program's AppUserModelID.
#include "powiadomienia.hpp"
#include "windows/com.hpp"
#include "windows/zasobnik_win.hpp"

#include <iostream>

namespace tykacz::host {

using namespace win;

namespace {

class PowiadomieniaWin final : public Powiadomienia {
public:
    PowiadomieniaWin(Platforma& platforma, std::function<void()> poKliknieciu)
        : uchwyt_(platforma.uchwyt()), poKliknieciu_(std::move(poKliknieciu)) {}

    void pokaz(std::string tytul, std::string tresc) override {
        // The tray lives on the main thread; the command returns at once.
        uchwyt_.naGlownymWatku([tytul = std::move(tytul), tresc = std::move(tresc), klik = poKliknieciu_](Platforma&) {
            BalonZasobnika* balon = BalonZasobnika::aktywny;
            if (!balon) {
                std::cerr << "nie udalo sie pokazac powiadomienia: brak ikony w zasobniku" << std::endl;
                return;
            }
            balon->poKliknieciuBalonu(klik);
            if (!balon->pokazBalon(tytul, tresc))
                std::cerr << "nie udalo sie pokazac powiadomienia: zasobnik odrzucil dymek" << std::endl;
        });
    }

private:
    Platforma::Uchwyt uchwyt_;
    std::function<void()> poKliknieciu_;
};

}  // namespace

std::unique_ptr<Powiadomienia> utworzPowiadomienia(Platforma& platforma, const KonfiguracjaAplikacji&,
                                                   std::function<void()> poKliknieciu) {
    return std::make_unique<PowiadomieniaWin>(platforma, std::move(poKliknieciu));
}

void zarejestrujTozsamosc(const KonfiguracjaAplikacji& konfiguracja) {
    const std::wstring klucz = L"SOFTWARE\\Classes\\AppUserModelId\\" + szerokie(konfiguracja.identyfikator);
    const std::wstring nazwa = szerokie(konfiguracja.nazwaProduktu.empty() ? "Wojowia Alarm" : konfiguracja.nazwaProduktu);
    HKEY uchwyt = nullptr;
    auto blad = [](LONG kod) {
        wchar_t* tekst = nullptr;
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(kod), 0, reinterpret_cast<LPWSTR>(&tekst), 0, nullptr);
        std::string opis = tekst ? utf8(tekst) : "blad " + std::to_string(kod);
        LocalFree(tekst);
        while (!opis.empty() && (opis.back() == '\n' || opis.back() == '\r')) opis.pop_back();
        return std::runtime_error(opis);
    };
    LONG kod = RegCreateKeyExW(HKEY_CURRENT_USER, klucz.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, &uchwyt, nullptr);
    if (kod != ERROR_SUCCESS) throw blad(kod);
    // UTF-16 with its terminating NUL.
    kod = RegSetValueExW(uchwyt, L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(nazwa.c_str()),
                         static_cast<DWORD>((nazwa.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(uchwyt);
    if (kod != ERROR_SUCCESS) throw blad(kod);
}

}  // namespace tykacz::host
