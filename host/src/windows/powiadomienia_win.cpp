// Notifications on Windows: a toast under the program's AppUserModelID,
// shown and awaited on a thread of its own; where Windows has no toast
// manager, the tray icon's balloon. A click on either brings the window back,
// and so does the toast activator Windows calls or starts the program for.
#include "pulpit/powiadomienia.h"
#include "windows/com.h"
#include "windows/okno_win.h"
#include "windows/winrt_powiadomienia.h"
#include "windows/zasobnik_win.h"
#include "pulpit/ikona.h"
#include "zasady/zasady_windows.h"

#include <roapi.h>
#include <winstring.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace tykacz::host {

using namespace win;

namespace {

// Owns one WinRT string handle and frees it on destruction. Copying is deleted because two owners
// would free the same handle twice. The temporaries passed to calls below live until the end of
// the full expression, so their handles stay valid for the whole call.
class Hstring {
public:
    explicit Hstring(std::wstring_view tekst) {
        WindowsCreateString(tekst.data(), static_cast<UINT32>(tekst.size()), &h_);
    }
    // An empty string is represented by a null HSTRING, which WindowsDeleteString accepts, so no
    // check is needed.
    ~Hstring() { WindowsDeleteString(h_); }
    Hstring(const Hstring&) = delete;
    Hstring& operator=(const Hstring&) = delete;
    HSTRING get() const { return h_; }

private:
    HSTRING h_ = nullptr;
};

// Brak means that no outcome has arrived yet; the waiting thread sleeps while it holds and also
// sees it after a timeout.
enum class Wynik { Brak, Aktywowany, Odrzucony };

// The toast's outcome, set by Windows' handlers on any thread.
struct Oczekiwanie {
    std::mutex mutex;
    std::condition_variable zmiana;
    Wynik wynik = Wynik::Brak;
    std::string argumenty;  // of the activation
    void ustaw(Wynik w, std::string a = {}) {
        std::lock_guard blokada(mutex);
        // The first outcome wins. If Windows reports an activation and then a dismissal, wynik
        // stays Aktywowany and the activation's arguments are kept.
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
    // The handler receives a plain IInspectable, so the arguments must be asked for through their
    // own interface. A null object or one without that interface gives an empty string, the same
    // as an activation without arguments.
    if (!argumenty || FAILED(argumenty->QueryInterface(IToastActivatedEventArgs::iid,
                                                       reinterpret_cast<void**>(aktywacja.put()))) || !aktywacja)
        return {};
    HSTRING h = nullptr;
    if (FAILED(aktywacja->get_Arguments(&h))) return {};
    UINT32 dlugosc = 0;
    const wchar_t* tekst = WindowsGetStringRawBuffer(h, &dlugosc);
    // The raw buffer belongs to h, so the text is converted to a string of its own before the
    // handle is deleted.
    std::string wynik = utf8(std::wstring_view(tekst, dlugosc));
    WindowsDeleteString(h);
    return wynik;
}

// Blocks the calling thread until the toast ends, so it must not run on the main thread. It needs
// the Windows Runtime initialised on that thread. poAktywacji is called at most once, on this same
// thread, before the function returns.
Pokazanie pokazToast(const std::string& identyfikator, const Powiadomienie& p,
                     const std::function<void(const std::string&)>& poAktywacji, std::string& blad) {
    using namespace winrt;
    Wsk<IToastNotificationManagerStatics> menedzer;
    // Only a failure here yields BrakMenedzera, which makes the caller fall back to the balloon;
    // blad is left untouched. Every later failure yields Nieudany, which is reported without a
    // balloon.
    if (FAILED(RoGetActivationFactory(Hstring(KLASA_MENEDZERA).get(), IToastNotificationManagerStatics::iid,
                                      reinterpret_cast<void**>(menedzer.put()))) || !menedzer)
        return Pokazanie::BrakMenedzera;
    // Fills the caller's blad with the failed step and its description, as in "LoadXml: ...", and
    // gives the value to return.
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
    // Two interfaces of the same document: one parses the XML text, the other is what the toast
    // factory takes. The results are not checked here because a failed query leaves its pointer
    // null, which the next test catches.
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

    // Shared by this function and the three handlers. After a timeout a handler may still be
    // running when this function returns, and its own reference keeps the mutex and the fields
    // alive.
    auto oczekiwanie = std::make_shared<Oczekiwanie>();
    Token t1{}, t2{}, t3{};
    // The handlers are attached before Show, so even an outcome that comes at once is recorded.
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
    // A failure reported after Show succeeded ends the wait just like a dismissal: the result is
    // Pokazany and poAktywacji is not called.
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
    // The predicate is checked before sleeping, so an outcome set between Show and this line is
    // not missed, and spurious wake-ups go back to waiting. After an hour without a report wynik
    // is still Brak, which counts as not activated.
    oczekiwanie->zmiana.wait_for(blokada, std::chrono::hours(1), [&] { return oczekiwanie->wynik != Wynik::Brak; });
    const bool aktywowany = oczekiwanie->wynik == Wynik::Aktywowany;
    const std::string przycisk = przyciskZAktywacji(oczekiwanie->argumenty);
    // The arguments were read under the lock; it is released now so that a late handler calling
    // ustaw does not have to wait while handlers are removed and the callback runs.
    blokada.unlock();
    toast->remove_Activated(t1);
    toast->remove_Dismissed(t2);
    toast->remove_Failed(t3);
    if (aktywowany) poAktywacji(przycisk);
    return Pokazanie::Pokazany;
}

// Returns without waiting for the balloon: the texts and the click callback move into the task,
// which owns them until the main thread runs it.
void pokazBalon(Platforma::Uchwyt uchwyt, std::string tytul, std::string tresc, std::function<void()> klik) {
    // The tray lives on the main thread.
    uchwyt.naGlownymWatku([tytul = std::move(tytul), tresc = std::move(tresc), klik = std::move(klik)](Platforma&) {
        // Read inside the task, not by the caller, because the tray icon may come or go before the
        // main thread gets to it.
        BalonZasobnika* balon = BalonZasobnika::aktywny;
        if (!balon) {
            std::cerr << "nie udalo sie pokazac powiadomienia: brak ikony w zasobniku" << std::endl;
            return;
        }
        // Set before the balloon is shown, so that a click finds this notification's callback in
        // place.
        balon->poKliknieciuBalonu(klik);
        if (!balon->pokazBalon(tytul, tresc))
            std::cerr << "nie udalo sie pokazac powiadomienia: zasobnik odrzucil dymek" << std::endl;
    });
}

// The toast activator: Windows calls Activate in the program that registered
// the class, or starts the program (its LocalServer32 line) to have it registered.
class Aktywator final : public ObiektCom<winrt::INotificationActivationCallback> {
public:
    explicit Aktywator(std::function<void(std::string)> poAktywacji) : poAktywacji_(std::move(poAktywacji)) {}
    // Windows may pass no arguments; a null pointer becomes an empty string, so the callback
    // always receives a valid one.
    HRESULT STDMETHODCALLTYPE Activate(LPCWSTR, LPCWSTR argumenty, const winrt::DaneWejsciaPowiadomienia*, ULONG) override {
        poAktywacji_(argumenty ? utf8(argumenty) : std::string());
        return S_OK;
    }

private:
    std::function<void(std::string)> poAktywacji_;
};

// Gives every CreateInstance call a new Aktywator holding a copy of the same callback. The object
// is reference counted and deletes itself, so it must be created with new and never on the stack.
class FabrykaAktywatora final : public IClassFactory {
public:
    explicit FabrykaAktywatora(std::function<void(std::string)> poAktywacji) : poAktywacji_(std::move(poAktywacji)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** wynik) override {
        if (!wynik) return E_POINTER;
        *wynik = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory) ? static_cast<IClassFactory*>(this) : nullptr;
        if (!*wynik) return E_NOINTERFACE;
        // The pointer handed out carries a reference of its own, which the caller must release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++licznik_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because licznik_ no longer exists after delete this.
        const ULONG n = --licznik_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* zewnetrzny, REFIID iid, void** wynik) override {
        if (!wynik) return E_POINTER;
        *wynik = nullptr;
        if (zewnetrzny) return CLASS_E_NOAGGREGATION;
        // The local pointer holds the creation reference, and QueryInterface adds one for the
        // caller. If iid is not supported, the new object goes away with the local pointer and the
        // error is returned.
        Wsk<Aktywator> aktywator(new Aktywator(poAktywacji_));
        return aktywator->QueryInterface(iid, wynik);
    }
    // Locks are not counted: the class stays served until its registration is revoked, whatever
    // clients ask for.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    // Starts at one, the creator's reference. It is atomic because calls in the multithreaded
    // apartment arrive on different threads.
    std::atomic<ULONG> licznik_{1};
    std::function<void(std::string)> poAktywacji_;
};

// The activator's class registered for as long as the program runs, in the
// multithreaded apartment (a thread keeps it), so that Windows' calls never
// wait for the main loop.
class RejestracjaAktywatora {
public:
    explicit RejestracjaAktywatora(std::function<void(std::string)> poAktywacji) {
        // Started in the constructor's body, after the mutex, the condition and the flag are
        // initialised, since the thread uses them through this.
        watek_ = std::thread([this, poAktywacji = std::move(poAktywacji)]() mutable {
            // Remembered so that CoUninitialize is called only to match a successful
            // initialisation.
            const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
            CLSID klasa{};
            DWORD ciasteczko = 0;
            Wsk<IClassFactory> fabryka(new FabrykaAktywatora(std::move(poAktywacji)));
            HRESULT hr = CLSIDFromString(szerokie(CLSID_AKTYWATORA).c_str(), &klasa);
            if (SUCCEEDED(hr))
                hr = CoRegisterClassObject(klasa, fabryka.get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &ciasteczko);
            // A failed registration is not fatal: toasts can still be shown, and the thread waits
            // for the end as usual, so the destructor works the same either way.
            if (FAILED(hr)) std::cerr << "nie udalo sie zarejestrowac aktywatora powiadomien: " << opisBledu(hr) << std::endl;
            std::unique_lock blokada(mutex_);
            // The predicate covers a destructor that sets koniec_ before this thread starts
            // waiting; without it that notification would be lost and join would hang.
            koniecZmiana_.wait(blokada, [this] { return koniec_; });
            // The order matters: the class is revoked first, then the factory is released, and
            // only then is COM shut down, since both earlier steps still need it.
            if (SUCCEEDED(hr)) CoRevokeClassObject(ciasteczko);
            fabryka = Wsk<IClassFactory>();
            if (com) CoUninitialize();
        });
    }
    // Returns only after the thread has revoked the class and finished, so nothing in it touches
    // the members once they are destroyed.
    ~RejestracjaAktywatora() {
        {
            std::lock_guard blokada(mutex_);
            koniec_ = true;
        }
        koniecZmiana_.notify_all();
        watek_.join();
    }
    RejestracjaAktywatora(const RejestracjaAktywatora&) = delete;
    RejestracjaAktywatora& operator=(const RejestracjaAktywatora&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable koniecZmiana_;
    bool koniec_ = false;
    std::thread watek_;
};

class PowiadomieniaWin final : public Powiadomienia {
public:
    // The activator's callback copies the members uchwyt_ and poWyborze_, not the parameter, which
    // has already been moved from. It runs on a COM thread and therefore only posts the choice to
    // the main thread.
    PowiadomieniaWin(Platforma& platforma, std::string identyfikator, PoWyborze poWyborze)
        : uchwyt_(platforma.uchwyt()), identyfikator_(std::move(identyfikator)), poWyborze_(std::move(poWyborze)),
          aktywator_([uchwyt = uchwyt_, wybor = poWyborze_](std::string argumenty) mutable {
              // A click on a toast of an earlier run: its arguments as Windows passed them.
              uchwyt.naGlownymWatku([wybor, przycisk = przyciskZAktywacji(argumenty)](Platforma&) { wybor(przycisk); });
          }) {}

    // Returns at once. The detached thread may live up to an hour, longer than this object, so it
    // captures copies and never this.
    void pokaz(Powiadomienie powiadomienie) override {
        std::thread([uchwyt = uchwyt_, id = identyfikator_, wybor = poWyborze_,
                     powiadomienie = std::move(powiadomienie)]() mutable {
            const bool ro = SUCCEEDED(RoInitialize(RO_INIT_MULTITHREADED));
            std::string blad;
            const Pokazanie p = pokazToast(
                id, powiadomienie,
                [&](const std::string& przycisk) {
                    // Runs on the toast's thread while pokazToast is still active, so capturing by
                    // reference is fine there; the task posted to the main thread runs later and
                    // takes copies.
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
    // Declared last on purpose: its initialiser reads uchwyt_ and poWyborze_, which must be built
    // before it, and it is destroyed first, stopping the registration's thread.
    RejestracjaAktywatora aktywator_;
};

}  // namespace

std::unique_ptr<Powiadomienia> utworzPowiadomienia(Platforma& platforma, const KonfiguracjaAplikacji& konfiguracja,
                                                   PoWyborze poWyborze) {
    return std::make_unique<PowiadomieniaWin>(platforma, std::string(konfiguracja.identyfikator), std::move(poWyborze));
}

// Writes the icon file first and then the registry entries that name it, for the current user
// only. Throws std::runtime_error on the first failure; entries written before it remain. Running
// it again overwrites the same file and values.
void zarejestrujTozsamosc(const KonfiguracjaAplikacji& konfiguracja) {
    // Turns a Win32 code into an HRESULT for the description: 5, access denied, becomes
    // 0x80070005.
    auto blad = [](LONG kod) { return std::runtime_error(opisBledu(HRESULT_FROM_WIN32(static_cast<DWORD>(kod)))); };
    // The toast's icon: the program's own, drawn into the profile folder.
    const std::filesystem::path ikona = folderyUzytkownika().dane / L"tykacz.png";
    // The error is deliberately not examined: if the folder is really missing, opening the file
    // fails and the stream check below throws.
    std::error_code bladFolderu;
    std::filesystem::create_directories(ikona.parent_path(), bladFolderu);
    {
        // The inner scope closes the file before the registry entries point to it.
        std::ofstream plik(ikona, std::ios::binary | std::ios::trunc);
        plik << plikPng(narysujIkone(256));
        // One check covers both a file that did not open and a write that failed.
        if (!plik) throw std::runtime_error("nie mozna zapisac " + utf8(ikona.wstring()));
    }
    wchar_t program[MAX_PATH * 4];
    const DWORD dlugosc = GetModuleFileNameW(nullptr, program, static_cast<DWORD>(std::size(program)));
    // A truncated path is reported by a return value equal to the buffer's size. With 260 * 4 =
    // 1040 characters, a path of 1039 still fits beside its NUL, while 1040 means it was cut.
    if (dlugosc == 0 || dlugosc >= std::size(program)) throw blad(static_cast<LONG>(GetLastError()));
    const std::string nazwa = konfiguracja.nazwaProduktu.empty() ? "Wojowia Alarm" : std::string(konfiguracja.nazwaProduktu);
    for (const WpisRejestru& w : wpisyTozsamosci(konfiguracja.identyfikator, nazwa, utf8(ikona.wstring()), utf8(program))) {
        // Kept in a local because both its pointer and its length go into the call. The size is in
        // bytes: "abc" gives (3 + 1) * 2 = 8. An entry with an empty name is passed as null and
        // sets the key's default value.
        const std::wstring wartosc = szerokie(w.wartosc);
        // UTF-16 with its terminating NUL.
        const LONG kod = RegSetKeyValueW(HKEY_CURRENT_USER, szerokie(w.klucz).c_str(),
                                         w.nazwa.empty() ? nullptr : szerokie(w.nazwa).c_str(), REG_SZ, wartosc.c_str(),
                                         static_cast<DWORD>((wartosc.size() + 1) * sizeof(wchar_t)));
        if (kod != ERROR_SUCCESS) throw blad(kod);
    }
}

}  // namespace tykacz::host
