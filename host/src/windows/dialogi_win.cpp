// The page's dialogs on Windows: a message box for its confirmations and the
// common file dialogs, each modal to the window. The platform calls them from
// its message loop, never inside a web view event.
#include "pulpit/dialogi.h"
#include "start/konfiguracja.h"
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
        const std::filesystem::path sugerowana(szerokie(nazwa));
        odpowiedz(wybierz(okno, sugerowana.filename().wstring(), filtr({utf8(sugerowana.extension().wstring())}),
                          folder.wstring(), OFN_OVERWRITEPROMPT, &GetSaveFileNameW));
    }

    void coOtworzyc(Okno& okno, std::vector<std::string> typy, WybranyPlik odpowiedz) override {
        odpowiedz(wybierz(okno, {}, filtr(typy), {}, OFN_FILEMUSTEXIST, &GetOpenFileNameW));
    }

private:
    // One common file dialog of the window: `plik` the name it starts with, `start` its folder (empty: its own).
    static std::optional<std::filesystem::path> wybierz(Okno& okno, std::wstring plik, const std::wstring& filtr,
                                                        const std::wstring& start, DWORD flagi,
                                                        BOOL(WINAPI* dialog)(OPENFILENAMEW*)) {
        plik.resize(DLUGOSC_SCIEZKI, L'\0');
        OPENFILENAMEW o{};
        o.lStructSize = sizeof o;
        o.hwndOwner = uchwytOkna(okno);
        o.lpstrFilter = filtr.c_str();
        o.lpstrFile = plik.data();
        o.nMaxFile = DLUGOSC_SCIEZKI;
        o.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
        o.Flags = flagi | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
        if (!dialog(&o)) return std::nullopt;
        return std::filesystem::path(plik.c_str());
    }
};

}  // namespace

std::unique_ptr<Dialogi> utworzDialogi() { return std::make_unique<DialogiWin>(); }

}  // namespace tykacz::host
