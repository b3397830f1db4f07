// The tray icon through Shell_NotifyIconW (version 4), its menu, and the
// balloon that stands in for a toast where there is no toast manager.
#include "windows/com.h"
#include "windows/okno_win.h"
#include "windows/zasobnik_win.h"
#include "zasady/zasady_windows.h"

#include <shellapi.h>

#include <cwchar>
#include <vector>

namespace tykacz::host {

using namespace win;

namespace {

constexpr const wchar_t* KLASA_ZASOBNIKA = L"TykaczWojowiaZasobnik";
// Must differ from the other messages this window handles; values from WM_APP up are left to
// applications.
constexpr UINT WM_ZASOBNIK = WM_APP + 3;
// Together with the window handle this identifies the icon in later shell calls.
constexpr UINT ID_IKONY = 1;

// Needs a capacity of at least 1. wcsncpy leaves no terminator when the text fills the space,
// hence the explicit zero. The cut here is by UTF-16 unit and could split a surrogate pair, so
// callers shorten the text with podpowiedzWLimicie first.
void kopiuj(wchar_t* cel, std::size_t pojemnosc, std::string_view tekst) {
    const std::wstring w = szerokie(tekst);
    std::wcsncpy(cel, w.c_str(), pojemnosc - 1);
    cel[pojemnosc - 1] = L'\0';
}

// One object is both the tray icon and its balloon. The shell reports clicks as messages to the
// hidden window, and procedura turns them into the stored callbacks, so these run on the thread
// that created the window and pumps its messages.
class ZasobnikWin final : public Zasobnik, public BalonZasobnika {
public:
    ZasobnikWin(const OpisZasobnika& opis, std::function<void()> klikniecie,
                std::function<void(PozycjaZasobnika pozycja)> wybor)
        : opis_(opis), klikniecie_(std::move(klikniecie)), wybor_(std::move(wybor)) {
        HINSTANCE instancja = GetModuleHandleW(nullptr);
        WNDCLASSEXW klasa{};
        klasa.cbSize = sizeof klasa;
        klasa.lpfnWndProc = &ZasobnikWin::procedura;
        klasa.hInstance = instancja;
        klasa.lpszClassName = KLASA_ZASOBNIKA;
        // The result is not checked: registering again fails but leaves the class usable, and a
        // real failure shows when the window is created.
        RegisterClassExW(&klasa);
        // A top-level window that is never shown: TaskbarCreated is broadcast to top-level windows only.
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, KLASA_ZASOBNIKA, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                instancja, this);
        if (!hwnd_) throw BladUruchomienia("nie mozna utworzyc okna zasobnika");
        // The number is assigned at run time and is the same for every program that registers this
        // string.
        taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
        ikona_ = static_cast<HICON>(LoadImageW(instancja, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
        menu_ = CreatePopupMenu();
        if (!menu_) throw BladUruchomienia("nie mozna utworzyc menu zasobnika");
        // Command ids start at 1 because TrackPopupMenu returns 0 when nothing was chosen: three
        // items get ids 1 to 3.
        for (std::size_t i = 0; i < opis_.menu.size(); ++i)
            AppendMenuW(menu_, MF_STRING, i + 1, szerokie(opis_.menu[i].tekst).c_str());
        podpowiedz_ = podpowiedzWLimicie(opis_.podpowiedz);
        if (!dodaj()) {
            DestroyWindow(hwnd_);
            DestroyMenu(menu_);
            throw BladUruchomienia("nie mozna dodac ikony do zasobnika");
        }
        // Set last, so the balloon is offered only once the icon is in the tray.
        aktywny = this;
    }

    ~ZasobnikWin() override {
        // Another instance may have taken the pointer since; then it stays.
        if (aktywny == this) aktywny = nullptr;
        NOTIFYICONDATAW d = dane();
        // Comes before DestroyWindow because the shell finds the icon by its window.
        Shell_NotifyIconW(NIM_DELETE, &d);
        DestroyWindow(hwnd_);
        DestroyMenu(menu_);
        if (ikona_) DestroyIcon(ikona_);
    }

    void ustawPodpowiedz(std::string tekst) override {
        // Kept in the object because the icon may have to be added again with the same text.
        podpowiedz_ = podpowiedzWLimicie(tekst);
        NOTIFYICONDATAW d = dane();
        // Under version 4 the shell hides the standard tooltip unless NIF_SHOWTIP is given.
        d.uFlags = NIF_TIP | NIF_SHOWTIP;
        kopiuj(d.szTip, std::size(d.szTip), podpowiedz_);
        Shell_NotifyIconW(NIM_MODIFY, &d);
    }

    bool widoczny() const override { return widoczny_; }

    bool pokazBalon(std::string_view tytul, std::string_view tresc) override {
        NOTIFYICONDATAW d = dane();
        d.uFlags = NIF_INFO;
        d.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
        // One unit of each array is left for the terminating zero: the 64-unit title holds 63.
        kopiuj(d.szInfoTitle, std::size(d.szInfoTitle), podpowiedzWLimicie(tytul, std::size(d.szInfoTitle) - 1));
        kopiuj(d.szInfo, std::size(d.szInfo), podpowiedzWLimicie(tresc, std::size(d.szInfo) - 1));
        return Shell_NotifyIconW(NIM_MODIFY, &d);
    }
    void poKliknieciuBalonu(std::function<void()> f) override { klikBalonu_ = std::move(f); }

private:
    NOTIFYICONDATAW dane() const {
        NOTIFYICONDATAW d{};
        d.cbSize = sizeof d;
        d.hWnd = hwnd_;
        d.uID = ID_IKONY;
        return d;
    }

    bool dodaj() {
        NOTIFYICONDATAW d = dane();
        d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
        d.uCallbackMessage = WM_ZASOBNIK;
        d.hIcon = ikona_;
        kopiuj(d.szTip, std::size(d.szTip), podpowiedz_);
        widoczny_ = Shell_NotifyIconW(NIM_ADD, &d);
        if (widoczny_) {
            // The version belongs to the added icon, so it is set again after each NIM_ADD.
            // Without it the messages would not have the layout procedura reads.
            d.uVersion = NOTIFYICON_VERSION_4;
            Shell_NotifyIconW(NIM_SETVERSION, &d);
        }
        return widoczny_;
    }

    void pokazMenu(int x, int y) {
        // Without the foreground the menu would not close on a click elsewhere.
        SetForegroundWindow(hwnd_);
        // TPM_RETURNCMD makes the call wait and return the chosen id instead of sending
        // WM_COMMAND.
        const UINT polecenie =
            TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0, hwnd_, nullptr);
        // An empty message after the menu closes makes the next opening work properly, as Win32
        // asks of tray menus.
        PostMessageW(hwnd_, WM_NULL, 0, 0);
        if (polecenie >= 1 && polecenie <= opis_.menu.size()) wybor_(opis_.menu[polecenie - 1].id);
    }

    static LRESULT CALLBACK procedura(HWND hwnd, UINT komunikat, WPARAM w, LPARAM l) {
        // The constructor passes `this` through CreateWindowExW, and it is stored here for later
        // messages.
        if (komunikat == WM_NCCREATE) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
            return DefWindowProcW(hwnd, komunikat, w, l);
        }
        auto* self = reinterpret_cast<ZasobnikWin*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Windows can send messages before WM_NCCREATE, when no object is stored yet.
        if (!self) return DefWindowProcW(hwnd, komunikat, w, l);
        if (komunikat == self->taskbarCreated_) {
            self->dodaj();  // Explorer started again: its tray is empty
            return 0;
        }
        if (komunikat == WM_ZASOBNIK) {
            // Version 4: the event in the low word, the pointer's place in wParam.
            switch (LOWORD(l)) {
                case WM_LBUTTONUP:
                    self->klikniecie_();
                    break;
                case WM_CONTEXTMENU:
                    // The casts keep the sign: on a monitor left of the primary one x may be -200,
                    // which arrives as 65336.
                    self->pokazMenu(static_cast<short>(LOWORD(w)), static_cast<short>(HIWORD(w)));
                    break;
                case NIN_BALLOONUSERCLICK:
                    if (self->klikBalonu_) self->klikBalonu_();
                    break;
                default:
                    break;
            }
            return 0;
        }
        return DefWindowProcW(hwnd, komunikat, w, l);
    }

    // Only a reference: the description must outlive the icon, since pokazMenu reads the menu
    // items from it at each choice.
    const OpisZasobnika& opis_;
    std::function<void()> klikniecie_;
    std::function<void(PozycjaZasobnika)> wybor_;
    std::function<void()> klikBalonu_;
    HWND hwnd_ = nullptr;
    HMENU menu_ = nullptr;
    HICON ikona_ = nullptr;
    UINT taskbarCreated_ = 0;
    std::string podpowiedz_;
    bool widoczny_ = false;
};

}  // namespace

BalonZasobnika* BalonZasobnika::aktywny = nullptr;

std::unique_ptr<Zasobnik> utworzZasobnik(Platforma&, const OpisZasobnika& opis, std::function<void()> klikniecie,
                                         std::function<void(PozycjaZasobnika pozycja)> wybor) {
    return std::make_unique<ZasobnikWin>(opis, std::move(klikniecie), std::move(wybor));
}

}  // namespace tykacz::host
