// The page's dialogs on Windows: a message box for its confirmations and the
// common file dialogs, each modal to the window. The platform calls them from
// its message loop, never inside a web view event.
#include "dialogi.h"
#include "konfiguracja.h"
#include "windows/com.h"
#include "windows/okno_win.h"

#include <commdlg.h>

#include <vector>

namespace tykacz::host {

using namespace win;

namespace {

constexpr DWORD DLUGOSC_SCIEZKI = 32768;  // the longest path Windows takes, in UTF-16 units

// A filter of the common dialogs: pairs of NUL-ended texts, then one more NUL.
std::wstring filtr(const std::vector<std::string>& rozszerzenia) {
    std::wstring wzory;
    for (const std::string& r : rozszerzenia)
        if (r.starts_with(".")) wzory += (wzory.empty() ? L"*" : L";*") + szerokie(r);
    std::wstring f;
    if (!wzory.empty()) f += L"Rozpiski (" + wzory + L")" + std::wstring(1, L'\0') + wzory + std::wstring(1, L'\0');
    f += std::wstring(L"Wszystkie pliki") + L'\0' + L"*.*" + L'\0' + L'\0';
    return f;
}

class DialogiWin final : public Dialogi {
public:
    void potwierdz(Okno& okno, std::string tekst, std::function<void(bool)> odpowiedz) override {
        const auto [pytanie, reszta] = akapityPotwierdzenia(tekst);
        const std::string tresc = reszta.empty() ? pytanie : pytanie + "\n\n" + reszta;
        const int wybor = MessageBoxW(uchwytOkna(okno), szerokie(tresc).c_str(),
                                      szerokie(KONFIGURACJA.nazwaProduktu).c_str(), MB_OKCANCEL | MB_ICONQUESTION);
        odpowiedz(wybor == IDOK);
    }

    void gdzieZapisac(Okno& okno, std::string nazwa, std::filesystem::path folder, WybranyPlik odpowiedz) override {
        std::wstring plik = std::filesystem::path(szerokie(nazwa)).filename().wstring();
        plik.resize(DLUGOSC_SCIEZKI, L'\0');
        const std::wstring start = folder.wstring();
        const std::wstring f = filtr({utf8(std::filesystem::path(szerokie(nazwa)).extension().wstring())});
        OPENFILENAMEW o{};
        o.lStructSize = sizeof o;
        o.hwndOwner = uchwytOkna(okno);
        o.lpstrFilter = f.c_str();
        o.lpstrFile = plik.data();
        o.nMaxFile = DLUGOSC_SCIEZKI;
        o.lpstrInitialDir = start.c_str();
        o.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
        if (!GetSaveFileNameW(&o)) return odpowiedz(std::nullopt);
        odpowiedz(std::filesystem::path(plik.c_str()));
    }

    void coOtworzyc(Okno& okno, std::vector<std::string> typy, WybranyPlik odpowiedz) override {
        std::wstring plik(DLUGOSC_SCIEZKI, L'\0');
        const std::wstring f = filtr(typy);
        OPENFILENAMEW o{};
        o.lStructSize = sizeof o;
        o.hwndOwner = uchwytOkna(okno);
        o.lpstrFilter = f.c_str();
        o.lpstrFile = plik.data();
        o.nMaxFile = DLUGOSC_SCIEZKI;
        o.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
        if (!GetOpenFileNameW(&o)) return odpowiedz(std::nullopt);
        odpowiedz(std::filesystem::path(plik.c_str()));
    }
};

}  // namespace

std::unique_ptr<Dialogi> utworzDialogi() { return std::make_unique<DialogiWin>(); }

}  // namespace tykacz::host
