// Notifications on Windows: a toast under the program's AppUserModelID,
// shown and awaited on a thread of its own; where Windows has no toast
// manager, the tray icon's balloon. A click on either brings the window back.
#include "powiadomienia.h"
#include "windows/com.h"
#include "windows/okno_win.h"
#include "windows/winrt_powiadomienia.h"
#include "windows/zasobnik_win.h"
#include "zasady_windows.h"

#include <roapi.h>
#include <winstring.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace tykacz::host {

using namespace win;

namespace {

class Hstring {
public:
    explicit Hstring(std::wstring_view tekst) {
        WindowsCreateString(tekst.data(), static_cast<UINT32>(tekst.size()), &h_);
    }
    ~Hstring() { WindowsDeleteString(h_); }
    Hstring(const Hstring&) = delete;
    Hstring& operator=(const Hstring&) = delete;
    HSTRING get() const { return h_; }

private:
    HSTRING h_ = nullptr;
};

enum class Wynik { Brak, Aktywowany, Odrzucony };

// The toast's outcome, set by Windows' handlers on any thread.
struct Oczekiwanie {
    std::mutex mutex;
    std::condition_variable zmiana;
    Wynik wynik = Wynik::Brak;
    std::string argumenty;  // of the activation
    void ustaw(Wynik w, std::string a = {}) {
        std::lock_guard blokada(mutex);
        if (wynik == Wynik::Brak) {
            wynik = w;
            argumenty = std::move(a);
        }
        zmiana.notify_all();
    }
};

// Shows the toast and waits for its outcome. Empty when Windows has no toast
// manager (the balloon stands in); the failure's description otherwise.
enum class Pokazanie { Pokazany, BrakMenedzera, Nieudany };
// The activation's arguments as UTF-8; empty when Windows gives none.
std::string argumentyAktywacji(IInspectable* argumenty) {
    using namespace winrt;
    Wsk<IToastActivatedEventArgs> aktywacja;
    if (!argumenty || FAILED(argumenty->QueryInterface(IToastActivatedEventArgs::iid,
                                                       reinterpret_cast<void**>(aktywacja.put()))) || !aktywacja)
        return {};
    HSTRING h = nullptr;
    if (FAILED(aktywacja->get_Arguments(&h))) return {};
    UINT32 dlugosc = 0;
    const wchar_t* tekst = WindowsGetStringRawBuffer(h, &dlugosc);
    std::string wynik = utf8(std::wstring_view(tekst, dlugosc));
    WindowsDeleteString(h);
    return wynik;
}

Pokazanie pokazToast(const std::string& identyfikator, const Powiadomienie& p,
                     const std::function<void(const std::string&)>& poAktywacji, std::string& blad) {
    using namespace winrt;
    Wsk<IToastNotificationManagerStatics> menedzer;
    if (FAILED(RoGetActivationFactory(Hstring(KLASA_MENEDZERA).get(), IToastNotificationManagerStatics::iid,
                                      reinterpret_cast<void**>(menedzer.put()))) || !menedzer)
        return Pokazanie::BrakMenedzera;
    auto nieudany = [&](const char* co, HRESULT hr) {
        blad = std::string(co) + ": " + opisBledu(hr);
        return Pokazanie::Nieudany;
    };
    Wsk<IToastNotifier> powiadamiacz;
    HRESULT hr = menedzer->CreateToastNotifierWithId(Hstring(szerokie(identyfikator)).get(), powiadamiacz.put());
    if (FAILED(hr)) return nieudany("CreateToastNotifierWithId", hr);
    Wsk<IInspectable> dokument;
    hr = RoActivateInstance(Hstring(KLASA_XML).get(), dokument.put());
    if (FAILED(hr)) return nieudany("XmlDocument", hr);
    Wsk<IXmlDocumentIO> wczytanie;
    Wsk<IXmlDocument> xml;
    dokument->QueryInterface(IXmlDocumentIO::iid, reinterpret_cast<void**>(wczytanie.put()));
    dokument->QueryInterface(IXmlDocument::iid, reinterpret_cast<void**>(xml.put()));
    if (!wczytanie || !xml) return nieudany("XmlDocument", E_NOINTERFACE);
    hr = wczytanie->LoadXml(Hstring(szerokie(xmlPowiadomienia(p))).get());
    if (FAILED(hr)) return nieudany("LoadXml", hr);
    Wsk<IToastNotificationFactory> fabryka;
    hr = RoGetActivationFactory(Hstring(KLASA_TOASTU).get(), IToastNotificationFactory::iid,
                                reinterpret_cast<void**>(fabryka.put()));
    if (FAILED(hr)) return nieudany("ToastNotification", hr);
    Wsk<IToastNotification> toast;
    hr = fabryka->CreateToastNotification(xml.get(), toast.put());
    if (FAILED(hr)) return nieudany("CreateToastNotification", hr);

    auto oczekiwanie = std::make_shared<Oczekiwanie>();
    Token t1{}, t2{}, t3{};
    toast->add_Activated(obsluga<ObslugaAktywacji>([oczekiwanie](IToastNotification*, IInspectable* a) -> HRESULT {
                             oczekiwanie->ustaw(Wynik::Aktywowany, argumentyAktywacji(a));
                             return S_OK;
                         }).get(),
                         &t1);
    toast->add_Dismissed(obsluga<ObslugaOdrzucenia>([oczekiwanie](IToastNotification*, IInspectable*) -> HRESULT {
                             oczekiwanie->ustaw(Wynik::Odrzucony);
                             return S_OK;
                         }).get(),
                         &t2);
    toast->add_Failed(obsluga<ObslugaNiepowodzenia>([oczekiwanie](IToastNotification*, IInspectable*) -> HRESULT {
                          oczekiwanie->ustaw(Wynik::Odrzucony);
                          return S_OK;
                      }).get(),
                      &t3);
    hr = powiadamiacz->Show(toast.get());
    if (FAILED(hr)) return nieudany("Show", hr);
    // Windows reports every toast's end (dismissed or timed out into the
    // action centre); the bound only keeps a lost report from holding the thread for good.
    std::unique_lock blokada(oczekiwanie->mutex);
    oczekiwanie->zmiana.wait_for(blokada, std::chrono::hours(1), [&] { return oczekiwanie->wynik != Wynik::Brak; });
    const bool aktywowany = oczekiwanie->wynik == Wynik::Aktywowany;
    const std::string przycisk = przyciskZAktywacji(oczekiwanie->argumenty);
    blokada.unlock();
    toast->remove_Activated(t1);
    toast->remove_Dismissed(t2);
    toast->remove_Failed(t3);
    if (aktywowany) poAktywacji(przycisk);
    return Pokazanie::Pokazany;
}

void pokazBalon(Platforma::Uchwyt uchwyt, std::string tytul, std::string tresc, std::function<void()> klik) {
    // The tray lives on the main thread.
    uchwyt.naGlownymWatku([tytul = std::move(tytul), tresc = std::move(tresc), klik = std::move(klik)](Platforma&) {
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

class PowiadomieniaWin final : public Powiadomienia {
public:
    PowiadomieniaWin(Platforma& platforma, std::string identyfikator, PoWyborze poWyborze)
        : uchwyt_(platforma.uchwyt()), identyfikator_(std::move(identyfikator)), poWyborze_(std::move(poWyborze)) {}

    void pokaz(Powiadomienie powiadomienie) override {
        std::thread([uchwyt = uchwyt_, id = identyfikator_, wybor = poWyborze_,
                     powiadomienie = std::move(powiadomienie)]() mutable {
            const bool ro = SUCCEEDED(RoInitialize(RO_INIT_MULTITHREADED));
            std::string blad;
            const Pokazanie p = pokazToast(
                id, powiadomienie,
                [&](const std::string& przycisk) {
                    uchwyt.naGlownymWatku([wybor, przycisk](Platforma&) { wybor(przycisk); });
                },
                blad);
            // The balloon has no buttons: its click is the notification's own.
            if (p == Pokazanie::BrakMenedzera)
                pokazBalon(uchwyt, std::move(powiadomienie.tytul), std::move(powiadomienie.tresc),
                           [wybor] { wybor({}); });
            if (p == Pokazanie::Nieudany) std::cerr << "nie udalo sie pokazac powiadomienia: " << blad << std::endl;
            if (ro) RoUninitialize();
        }).detach();
    }

private:
    Platforma::Uchwyt uchwyt_;
    std::string identyfikator_;
    PoWyborze poWyborze_;
};

}  // namespace

std::unique_ptr<Powiadomienia> utworzPowiadomienia(Platforma& platforma, const KonfiguracjaAplikacji& konfiguracja,
                                                   PoWyborze poWyborze) {
    return std::make_unique<PowiadomieniaWin>(platforma, std::string(konfiguracja.identyfikator), std::move(poWyborze));
}

void zarejestrujTozsamosc(const KonfiguracjaAplikacji& konfiguracja) {
    const std::wstring klucz = L"SOFTWARE\\Classes\\AppUserModelId\\" + szerokie(konfiguracja.identyfikator);
    const std::wstring nazwa = szerokie(konfiguracja.nazwaProduktu.empty() ? "Wojowia Alarm" : konfiguracja.nazwaProduktu);
    HKEY uchwyt = nullptr;
    auto blad = [](LONG kod) { return std::runtime_error(opisBledu(HRESULT_FROM_WIN32(static_cast<DWORD>(kod)))); };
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
