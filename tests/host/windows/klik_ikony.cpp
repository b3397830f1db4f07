// Plays a click on the program's tray icon as wine's XEmbed tray delivers
// one to its icon window: X clicks on that window do not always reach wine
// (its icon is at times neither painted nor given input). From the icon
// window onwards the path is wine's own: the callback message in the form
// of version 4, then NIN_SELECT or WM_CONTEXTMENU.
//     klik_ikony.exe lewy|prawy
#include <windows.h>

#include <cwchar>

namespace {

// The icon window lies inside wine's stand-ins for the tray's X windows, not at the top.
HWND znajdzIkone() {
    HWND ikona = nullptr;
    EnumWindows(
        [](HWND okno, LPARAM l) -> BOOL {
            auto* wynik = reinterpret_cast<HWND*>(l);
            EnumChildWindows(
                okno,
                [](HWND dziecko, LPARAM l2) -> BOOL {
                    wchar_t klasa[64];
                    if (!GetClassNameW(dziecko, klasa, 64) || std::wcscmp(klasa, L"__winex11_tray_icon") != 0)
                        return TRUE;
                    *reinterpret_cast<HWND*>(l2) = dziecko;
                    return FALSE;
                },
                l);
            return *wynik ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&ikona));
    return ikona;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const bool lewy = std::wcscmp(argv[1], L"lewy") == 0;
    HWND ikona = znajdzIkone();
    if (!ikona) return 1;
    const LPARAM srodek = MAKELPARAM(8, 8);
    PostMessageW(ikona, lewy ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, lewy ? MK_LBUTTON : MK_RBUTTON, srodek);
    PostMessageW(ikona, lewy ? WM_LBUTTONUP : WM_RBUTTONUP, 0, srodek);
    return 0;
}
