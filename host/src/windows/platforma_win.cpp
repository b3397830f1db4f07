// The Windows backend: a Win32 window with WebView2, the page served from
// memory under a reserved https host, the text channel over
// chrome.webview.postMessage / WebMessageReceived, the browser opener.
#include "most.hpp"
#include "odnowienie.hpp"
#include "platforma.hpp"
#include "polecenia.hpp"
#include "polityka.hpp"
#include "windows/com.hpp"
#include "windows/okno_win.hpp"
#include "windows/webview2.hpp"
#include "zasady_windows.hpp"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <deque>
#include <iostream>
#include <mutex>

namespace tykacz::host {

using namespace win;

namespace {

constexpr const wchar_t* KLASA_OKNA = KLASA_GLOWNEGO_OKNA;
constexpr UINT WM_ZADANIA = WM_APP + 1;  // the queue of naGlownymWatku has work

// The page is served under a host that never resolves: should the
// interception ever miss a request, it goes nowhere.
constexpr const char* POCHODZENIE = "https://app.tykacz.invalid";

// The page's side of the channel, kept before the page's own script could
// replace it; answers come back as message events, passed to the receiver.
constexpr const char* KANAL_STRONY = "((w) => (tekst) => w.postMessage(tekst))(window.chrome.webview)";
std::string skryptOdbiornika() {
    return std::string("window.chrome.webview.addEventListener('message', (e) => { const wiadomosc = e.data; ") +
           ODBIORNIK_MOSTU + " });";
}

std::wstring folderProfilu(const UstawieniaUruchomienia& ustawienia) {
    if (ustawienia.profil) return ustawienia.profil->wstring();
    PWSTR lokalne = nullptr;
    std::wstring wynik;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &lokalne))) wynik = lokalne;
    CoTaskMemFree(lokalne);
    return wynik + L"\\Tykacz Wojowia";
}

// The runtime as EdgeUpdate registered it, per machine and per user.
std::optional<std::wstring> znajdzRuntime() {
    constexpr const wchar_t* KLIENT = L"\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
    std::vector<RejestracjaRuntime> rejestracje;
    auto czytaj = [&](HKEY korzen, std::wstring klucz) {
        auto wartosc = [&](const wchar_t* nazwa) {
            wchar_t bufor[1024];
            DWORD rozmiar = sizeof bufor;
            if (RegGetValueW(korzen, klucz.c_str(), nazwa, RRF_RT_REG_SZ, nullptr, bufor, &rozmiar) != ERROR_SUCCESS)
                return std::string();
            return utf8(bufor);
        };
        RejestracjaRuntime r{wartosc(L"pv"), wartosc(L"location")};
        if (!r.wersja.empty()) rejestracje.push_back(std::move(r));
    };
    czytaj(HKEY_LOCAL_MACHINE, std::wstring(L"SOFTWARE\\WOW6432Node") + KLIENT);
    czytaj(HKEY_LOCAL_MACHINE, std::wstring(L"SOFTWARE") + KLIENT);
    czytaj(HKEY_CURRENT_USER, std::wstring(L"Software") + KLIENT);
    auto dll = bibliotekaRuntime(rejestracje);
    if (!dll) return std::nullopt;
    return szerokie(*dll);
}

std::string opisBledu(HRESULT hr) {
    wchar_t* tekst = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(hr), 0, reinterpret_cast<LPWSTR>(&tekst), 0, nullptr);
    std::string opis = tekst ? utf8(tekst) : std::string();
    LocalFree(tekst);
    while (!opis.empty() && (opis.back() == '\n' || opis.back() == '\r' || opis.back() == ' ')) opis.pop_back();
    char kod[16];
    std::snprintf(kod, sizeof kod, "0x%08lx", static_cast<unsigned long>(hr));
    return opis.empty() ? kod : opis + " (" + kod + ")";
}

class OknoWin final : public Okno {
public:
    OknoWin(std::string etykieta, HWND hwnd) : etykieta_(std::move(etykieta)), hwnd_(hwnd) {}

    std::string_view etykieta() const override { return etykieta_; }
    void pokaz() override { ShowWindow(hwnd_, SW_SHOW); }
    void ukryj() override { ShowWindow(hwnd_, SW_HIDE); }
    bool ukryte() const override { return !IsWindowVisible(hwnd_); }
    void przywroc() override {
        if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    }
    void minimalizuj() override { ShowWindow(hwnd_, SW_MINIMIZE); }
    void ustawFokus() override { wysunNaPierwszyPlan(hwnd_); }
    void ustawNaWierzchu(bool naWierzchu) override {
        SetWindowPos(hwnd_, naWierzchu ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void wykonajSkrypt(const std::string& kod) override {
        if (widok_) widok_->ExecuteScript(szerokie(kod).c_str(), nullptr);
    }
    void dostarcz(const std::string& wiadomosc) override {
        if (widok_) widok_->PostWebMessageAsString(szerokie(wiadomosc).c_str());
    }
    void zapytaj(Pytanie pytanie, std::function<void(std::optional<std::size_t>)> odpowiedz) override {
        // A message box answers with Yes, No or Cancel: the first two answers
        // are named in the text.
        std::string tresc = pytanie.tresc;
        for (std::size_t i = 0; i < pytanie.odpowiedzi.size() && i < 2; ++i)
            tresc += std::string(i == 0 ? "\n\nTak: " : "\nNie: ") + pytanie.odpowiedzi[i];
        const int wybor = MessageBoxW(hwnd_, szerokie(tresc).c_str(), szerokie(pytanie.tytul).c_str(),
                                      MB_YESNOCANCEL | MB_ICONQUESTION | (pytanie.domyslna == 1 ? MB_DEFBUTTON2 : 0));
        odpowiedz(wybor == IDYES ? std::optional<std::size_t>(0)
                  : wybor == IDNO ? std::optional<std::size_t>(1)
                                  : std::nullopt);
    }

    HWND hwnd() const { return hwnd_; }
    void ustawWidok(Wsk<wv2::ICoreWebView2> widok) { widok_ = std::move(widok); }
    wv2::ICoreWebView2* widok() const { return widok_.get(); }

private:
    std::string etykieta_;
    HWND hwnd_;
    Wsk<wv2::ICoreWebView2> widok_;
};

class PlatformaWin final : public Platforma {
public:
    ~PlatformaWin() override {
        odlaczUchwyt();
        if (kontroler_) kontroler_->Close();
        if (okno_) DestroyWindow(okno_->hwnd());
    }

    std::string kanalStrony() const override { return KANAL_STRONY; }
    void ustawSkrypty(std::vector<std::string> skrypty) override { skrypty_ = std::move(skrypty); }
    void ustawOdbiorWiadomosci(OdbiorWiadomosci odbior) override { odbiorWiadomosci_ = std::move(odbior); }
    void ustawHakTestowy(HakTestowy hak) override { hakTestowy_ = std::move(hak); }
    void ustawKrokStartowy(KrokStartowy krok) override { krokStartowy_ = std::move(krok); }
    void ustawSluchaczaZamkniecia(SluchaczZamkniecia sluchacz) override { sluchaczZamkniecia_ = std::move(sluchacz); }
    void ustawDialogi(Dialogi* dialogi) override { dialogi_ = dialogi; }

    int uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                const UstawieniaUruchomienia& ustawienia) override;

    Okno* okno(std::string_view etykieta) override {
        return okno_ && okno_->etykieta() == etykieta ? okno_.get() : nullptr;
    }

    void naGlownymWatku(std::function<void()> funkcja) override {
        std::lock_guard blokada(kolejkaMutex_);
        kolejka_.push_back(std::move(funkcja));
        if (hwndKolejki_) PostMessageW(hwndKolejki_, WM_ZADANIA, 0, 0);
    }

    void otworzWPrzegladarce(std::string adres, KoniecOtwierania koniec) override {
        const auto wynik = reinterpret_cast<INT_PTR>(
            ShellExecuteW(okno_ ? okno_->hwnd() : nullptr, L"open", szerokie(adres).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        if (wynik > 32) return koniec(std::nullopt);
        koniec("ShellExecute: " + opisBledu(HRESULT_FROM_WIN32(GetLastError())));
    }

    void zakoncz(int kod) override {
        kod_ = kod;
        PostQuitMessage(kod);
    }

private:
    static LRESULT CALLBACK proceduraOkna(HWND hwnd, UINT komunikat, WPARAM w, LPARAM l);
    void utworzOkno(const KonfiguracjaOkna& konfiguracja);
    void utworzWidok(const std::wstring& biblioteka, const std::wstring& profil);
    void skonfigurujWidok(Wsk<wv2::ICoreWebView2Controller> kontroler);
    void dopasujWidok();
    void wykonajKolejke();
    void naZasob(wv2::ICoreWebView2WebResourceRequestedEventArgs* argumenty);
    void naNawigacje(wv2::ICoreWebView2NavigationStartingEventArgs* argumenty);
    void naNoweOkno(wv2::ICoreWebView2NewWindowRequestedEventArgs* argumenty);
    void naAwarie();
    void otworzZewnetrzny(const std::string& adres) {
        if (adresDoPrzegladarki(adres)) otworzWPrzegladarce(adres, [](std::optional<std::string>) {});
    }

    const KonfiguracjaAplikacji* konfiguracja_ = nullptr;
    const ZasobyStrony* zasoby_ = nullptr;
    std::unique_ptr<OknoWin> okno_;
    HWND hwndKolejki_ = nullptr;
    Wsk<wv2::ICoreWebView2Environment> srodowisko_;
    Wsk<wv2::ICoreWebView2Controller> kontroler_;
    std::vector<std::string> skrypty_;
    OdbiorWiadomosci odbiorWiadomosci_;
    HakTestowy hakTestowy_;
    KrokStartowy krokStartowy_;
    SluchaczZamkniecia sluchaczZamkniecia_;
    Dialogi* dialogi_ = nullptr;
    OdnowienieStrony odnowienie_;
    std::mutex kolejkaMutex_;
    std::deque<std::function<void()>> kolejka_;
    int kod_ = 0;
    std::optional<std::string> bladWidoku_;  // creating the web view failed: start-up fails with it
};

LRESULT CALLBACK PlatformaWin::proceduraOkna(HWND hwnd, UINT komunikat, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<PlatformaWin*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (komunikat == WM_NCCREATE) {
        auto* tworzenie = reinterpret_cast<CREATESTRUCTW*>(l);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tworzenie->lpCreateParams));
        return DefWindowProcW(hwnd, komunikat, w, l);
    }
    if (!self) return DefWindowProcW(hwnd, komunikat, w, l);
    switch (komunikat) {
        case WM_ZADANIA:
            self->wykonajKolejke();
            return 0;
        case WM_POKAZ_PIERWSZE:
            if (self->okno_) przywrocOkno(*self->okno_);
            return 0;
        case WM_ZAKONCZ:
            self->zakoncz(0);
            return 0;
        case WM_CLOSE: {
            ProsbaZamkniecia prosba;
            if (self->sluchaczZamkniecia_ && self->okno_) self->sluchaczZamkniecia_(*self->okno_, prosba);
            if (!prosba.anulowana()) self->zakoncz(0);
            return 0;
        }
        case WM_SIZE:
            self->dopasujWidok();
            return 0;
        case WM_GETMINMAXINFO: {
            if (!self->konfiguracja_) break;
            const UINT dpi = GetDpiForWindow(hwnd);
            RECT r{0, 0, MulDiv(self->konfiguracja_->okno.minSzerokosc, static_cast<int>(dpi), 96),
                   MulDiv(self->konfiguracja_->okno.minWysokosc, static_cast<int>(dpi), 96)};
            AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
            auto* mm = reinterpret_cast<MINMAXINFO*>(l);
            mm->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
            return 0;
        }
        case WM_DPICHANGED: {
            const RECT* r = reinterpret_cast<const RECT*>(l);
            SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ACTIVATE:
            // The page keeps the keyboard focus when the window gets it back.
            if (LOWORD(w) != WA_INACTIVE && self->kontroler_) self->kontroler_->MoveFocus(0);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, komunikat, w, l);
}

void PlatformaWin::wykonajKolejke() {
    std::deque<std::function<void()>> teraz;
    {
        std::lock_guard blokada(kolejkaMutex_);
        teraz.swap(kolejka_);
    }
    for (auto& f : teraz) f();
}

void PlatformaWin::utworzOkno(const KonfiguracjaOkna& k) {
    HINSTANCE instancja = GetModuleHandleW(nullptr);
    WNDCLASSEXW klasa{};
    klasa.cbSize = sizeof klasa;
    klasa.lpfnWndProc = &PlatformaWin::proceduraOkna;
    klasa.hInstance = instancja;
    klasa.hIcon = LoadIconW(instancja, MAKEINTRESOURCEW(1));
    klasa.hIconSm = static_cast<HICON>(LoadImageW(instancja, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    klasa.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    klasa.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    klasa.lpszClassName = KLASA_OKNA;
    if (!RegisterClassExW(&klasa)) throw BladUruchomienia("nie mozna zarejestrowac klasy okna: " + opisBledu(HRESULT_FROM_WIN32(GetLastError())));

    // The inner size in logical pixels at the primary monitor's scale, centred in its work area.
    const UINT dpi = GetDpiForSystem();
    RECT r{0, 0, MulDiv(k.szerokosc, static_cast<int>(dpi), 96), MulDiv(k.wysokosc, static_cast<int>(dpi), 96)};
    AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    RECT praca{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &praca, 0);
    const int szer = r.right - r.left, wys = r.bottom - r.top;
    const int x = praca.left + ((praca.right - praca.left) - szer) / 2;
    const int y = std::max<int>(praca.top, praca.top + ((praca.bottom - praca.top) - wys) / 2);
    HWND hwnd = CreateWindowExW(0, KLASA_OKNA, szerokie(k.tytul).c_str(), WS_OVERLAPPEDWINDOW, x, y, szer, wys,
                                nullptr, nullptr, instancja, this);
    if (!hwnd) throw BladUruchomienia("nie mozna utworzyc okna: " + opisBledu(HRESULT_FROM_WIN32(GetLastError())));
    okno_ = std::make_unique<OknoWin>(std::string(k.etykieta), hwnd);
    hwndKolejki_ = hwnd;
}

void PlatformaWin::dopasujWidok() {
    if (!kontroler_ || !okno_) return;
    RECT r{};
    GetClientRect(okno_->hwnd(), &r);
    kontroler_->put_Bounds(r);
}

void PlatformaWin::utworzWidok(const std::wstring& biblioteka, const std::wstring& profil) {
    HMODULE modul = LoadLibraryW(biblioteka.c_str());
    if (!modul)
        throw BrakRuntimeWebView2("nie mozna zaladowac " + utf8(biblioteka) + ": " +
                                  opisBledu(HRESULT_FROM_WIN32(GetLastError())));
    // Through void*: FARPROC has no parameters of its own.
    auto utworz = reinterpret_cast<wv2::UtworzSrodowisko>(reinterpret_cast<void*>(GetProcAddress(modul, wv2::NAZWA_WEJSCIA)));
    if (!utworz) throw BrakRuntimeWebView2(utf8(biblioteka) + " nie ma wejscia " + wv2::NAZWA_WEJSCIA);
    auto poSrodowisku = obsluga<wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [this](HRESULT wynik, wv2::ICoreWebView2Environment* srodowisko) -> HRESULT {
            if (FAILED(wynik) || !srodowisko) {
                bladWidoku_ = "nie mozna utworzyc srodowiska WebView2: " + opisBledu(wynik);
                PostQuitMessage(1);
                return S_OK;
            }
            srodowisko_ = Wsk<wv2::ICoreWebView2Environment>::dolacz(srodowisko);
            auto poKontrolerze = obsluga<wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                [this](HRESULT wynik, wv2::ICoreWebView2Controller* kontroler) -> HRESULT {
                    if (FAILED(wynik) || !kontroler) {
                        bladWidoku_ = "nie mozna utworzyc widoku WebView2: " + opisBledu(wynik);
                        PostQuitMessage(1);
                        return S_OK;
                    }
                    skonfigurujWidok(Wsk<wv2::ICoreWebView2Controller>::dolacz(kontroler));
                    return S_OK;
                });
            HRESULT hr = srodowisko_->CreateCoreWebView2Controller(okno_->hwnd(), poKontrolerze.get());
            if (FAILED(hr)) {
                bladWidoku_ = "nie mozna utworzyc widoku WebView2: " + opisBledu(hr);
                PostQuitMessage(1);
            }
            return S_OK;
        });
    CreateDirectoryW(profil.c_str(), nullptr);
    HRESULT hr = utworz(true, 0, profil.c_str(), nullptr, poSrodowisku.get());
    if (FAILED(hr)) throw BladUruchomienia("nie mozna utworzyc srodowiska WebView2: " + opisBledu(hr));
}

void PlatformaWin::skonfigurujWidok(Wsk<wv2::ICoreWebView2Controller> kontroler) {
    kontroler_ = std::move(kontroler);
    Wsk<wv2::ICoreWebView2> widok;
    kontroler_->get_CoreWebView2(widok.put());
    if (!widok) {
        bladWidoku_ = "widok WebView2 nie ma strony";
        PostQuitMessage(1);
        return;
    }
    okno_->ustawWidok(widok);
    dopasujWidok();

    // A plain page: no browser features beside it.
    Wsk<wv2::ICoreWebView2Settings> ustawienia;
    if (SUCCEEDED(widok->get_Settings(ustawienia.put())) && ustawienia) {
        ustawienia->put_AreDevToolsEnabled(FALSE);
        ustawienia->put_IsStatusBarEnabled(FALSE);
        ustawienia->put_AreDefaultContextMenusEnabled(FALSE);
        ustawienia->put_AreHostObjectsAllowed(FALSE);
        ustawienia->put_IsZoomControlEnabled(FALSE);  // the page's own zoom stays the one in effect
        ustawienia->put_IsWebMessageEnabled(TRUE);
        ustawienia->put_IsScriptEnabled(TRUE);
    }
    for (const std::string& s : skrypty_) widok->AddScriptToExecuteOnDocumentCreated(szerokie(s).c_str(), nullptr);
    widok->AddScriptToExecuteOnDocumentCreated(szerokie(skryptOdbiornika()).c_str(), nullptr);

    wv2::Token token{};
    widok->add_WebMessageReceived(
        obsluga<wv2::ObslugaWiadomosci>([this](wv2::ICoreWebView2*, wv2::ICoreWebView2WebMessageReceivedEventArgs* a) -> HRESULT {
            LPWSTR tekst = nullptr;
            // Only strings are the bridge's messages; anything else fails here and is dropped.
            if (FAILED(a->TryGetWebMessageAsString(&tekst)) || !tekst) return S_OK;
            std::string wiadomosc = utf8IZwolnij(tekst);
            if (odbiorWiadomosci_ && okno_) odbiorWiadomosci_(*okno_, wiadomosc);
            return S_OK;
        }).get(),
        &token);
    widok->add_WebResourceRequested(
        obsluga<wv2::ObslugaZasobu>([this](wv2::ICoreWebView2*, wv2::ICoreWebView2WebResourceRequestedEventArgs* a) -> HRESULT {
            naZasob(a);
            return S_OK;
        }).get(),
        &token);
    widok->AddWebResourceRequestedFilter(szerokie(std::string(POCHODZENIE) + "/*").c_str(), wv2::KONTEKST_WSZYSTKO);
    widok->add_NavigationStarting(
        obsluga<wv2::ObslugaNawigacji>([this](wv2::ICoreWebView2*, wv2::ICoreWebView2NavigationStartingEventArgs* a) -> HRESULT {
            naNawigacje(a);
            return S_OK;
        }).get(),
        &token);
    widok->add_NewWindowRequested(
        obsluga<wv2::ObslugaNowegoOkna>([this](wv2::ICoreWebView2*, wv2::ICoreWebView2NewWindowRequestedEventArgs* a) -> HRESULT {
            naNoweOkno(a);
            return S_OK;
        }).get(),
        &token);
    widok->add_NavigationCompleted(obsluga<wv2::ObslugaKoncaNawigacji>([this](wv2::ICoreWebView2*, IUnknown*) -> HRESULT {
                                       if (hakTestowy_ && okno_) hakTestowy_(*okno_);
                                       return S_OK;
                                   }).get(),
                                   &token);
    widok->add_ProcessFailed(obsluga<wv2::ObslugaAwarii>([this](wv2::ICoreWebView2*, wv2::ICoreWebView2ProcessFailedEventArgs*) -> HRESULT {
                                 naAwarie();
                                 return S_OK;
                             }).get(),
                             &token);
    odnowienie_.zaladowano(static_cast<std::int64_t>(GetTickCount64()));
    widok->Navigate(szerokie(std::string(POCHODZENIE) + std::string(konfiguracja_->okno.sciezkaStrony)).c_str());
}

void PlatformaWin::naZasob(wv2::ICoreWebView2WebResourceRequestedEventArgs* a) {
    Wsk<wv2::ICoreWebView2WebResourceRequest> zadanie;
    if (FAILED(a->get_Request(zadanie.put())) || !zadanie) return;
    LPWSTR adresW = nullptr;
    zadanie->get_Uri(&adresW);
    const std::string adres = utf8IZwolnij(adresW);
    ZadanieZasobu z;
    const std::string przedrostek = std::string(POCHODZENIE) + "/";
    // Only the page's own host is answered from memory; its path without query or fragment.
    if (adres.starts_with(przedrostek)) {
        z.sciezka = adres.substr(przedrostek.size() - 1);
        z.sciezka = z.sciezka.substr(0, z.sciezka.find_first_of("?#"));
    }
    LPWSTR metoda = nullptr;
    if (SUCCEEDED(zadanie->get_Method(&metoda)) && metoda) z.metoda = utf8IZwolnij(metoda);
    Odpowiedz o = zasoby_->odpowiedz(std::move(z));
    std::string naglowki;
    for (const auto& [nazwa, wartosc] : o.naglowki) naglowki += (naglowki.empty() ? "" : "\r\n") + nazwa + ": " + wartosc;
    Wsk<IStream> strumien(SHCreateMemStream(reinterpret_cast<const BYTE*>(o.tresc->data()),
                                            static_cast<UINT>(o.tresc->size())));
    Wsk<wv2::ICoreWebView2WebResourceResponse> odpowiedz;
    if (SUCCEEDED(srodowisko_->CreateWebResourceResponse(strumien.get(), o.status, szerokie(o.powod).c_str(),
                                                         szerokie(naglowki).c_str(), odpowiedz.put())))
        a->put_Response(odpowiedz.get());
}

void PlatformaWin::naNawigacje(wv2::ICoreWebView2NavigationStartingEventArgs* a) {
    LPWSTR adresW = nullptr;
    a->get_Uri(&adresW);
    const std::string adres = utf8IZwolnij(adresW);
    // The window shows the page and nothing else; a web address goes to the browser.
    if (adres.starts_with(std::string(POCHODZENIE) + "/")) return;
    a->put_Cancel(TRUE);
    otworzZewnetrzny(adres);
}

void PlatformaWin::naNoweOkno(wv2::ICoreWebView2NewWindowRequestedEventArgs* a) {
    LPWSTR adresW = nullptr;
    a->get_Uri(&adresW);
    a->put_Handled(TRUE);  // never a second window
    otworzZewnetrzny(utf8IZwolnij(adresW));
}

void PlatformaWin::naAwarie() {
    const std::int64_t teraz = static_cast<std::int64_t>(GetTickCount64());
    const std::int64_t pauza = odnowienie_.poKoncu(teraz);
    std::cerr << "nie udalo sie utrzymac strony: proces strony zostal zakonczony; laduje ja od nowa";
    if (pauza > 0) std::cerr << " za " << pauza / 1000 << " s";
    std::cerr << std::endl;
    SetTimer(okno_->hwnd(), 1, static_cast<UINT>(std::max<std::int64_t>(pauza, 1)),
             [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
                 KillTimer(hwnd, id);
                 auto* self = reinterpret_cast<PlatformaWin*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
                 if (!self || !self->okno_ || !self->okno_->widok()) return;
                 self->odnowienie_.zaladowano(static_cast<std::int64_t>(GetTickCount64()));
                 self->okno_->widok()->Reload();
             });
}

int PlatformaWin::uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                          const UstawieniaUruchomienia& ustawienia) {
    konfiguracja_ = &konfiguracja;
    zasoby_ = &zasoby;
    const std::optional<std::wstring> biblioteka = znajdzRuntime();
    if (!biblioteka) throw BrakRuntimeWebView2("nie znaleziono srodowiska WebView2 (Evergreen)");
    utworzOkno(konfiguracja.okno);
    utworzWidok(*biblioteka, folderProfilu(ustawienia));
    if (krokStartowy_) {
        try {
            krokStartowy_(*this);
        } catch (const BladUruchomienia&) {
            throw;
        } catch (const std::exception& e) {
            throw BladUruchomienia(e.what());
        }
    }
    ShowWindow(okno_->hwnd(), SW_SHOWNORMAL);
    UpdateWindow(okno_->hwnd());
    MSG komunikat;
    while (GetMessageW(&komunikat, nullptr, 0, 0) > 0) {
        TranslateMessage(&komunikat);
        DispatchMessageW(&komunikat);
    }
    if (bladWidoku_) throw BladUruchomienia(*bladWidoku_);
    return kod_;
}

}  // namespace

void wysunNaPierwszyPlan(HWND hwnd) {
    // Windows gives the foreground only to the thread that has it: join its
    // input for the moment of the switch.
    HWND przod = GetForegroundWindow();
    const DWORD watekPrzodu = przod ? GetWindowThreadProcessId(przod, nullptr) : 0;
    const DWORD moj = GetCurrentThreadId();
    const bool dolaczony = watekPrzodu && watekPrzodu != moj && AttachThreadInput(moj, watekPrzodu, TRUE);
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    if (dolaczony) AttachThreadInput(moj, watekPrzodu, FALSE);
}

std::unique_ptr<Platforma> utworzPlatforme() { return std::make_unique<PlatformaWin>(); }

}  // namespace tykacz::host
