// A stand-in for Windows' toast classes, for tests under wine (which has
// none): registered in the prefix as the activatable classes ToastNotification
// Manager, ToastNotification and XmlDocument. Every shown toast is written to
// $TYKACZ_ATRAPA_POWIADOMIEN/zapis.jsonl ({"toast": n, "aumid", "xml"}); a
// test plays its outcome with a file {"aktywuj": n[, "argumenty": text]} or
// {"odrzuc": n} in the folder's "wejscie"; {"aktywator": argumenty, "aumid":
// id} calls the activator that identity registered, as Windows does on a click.
#include "atrapa.h"
#include "windows/winrt_powiadomienia.h"

#include <activation.h>
#include <winstring.h>

#include <map>
#include <tuple>
#include <type_traits>
#include <mutex>
#include <thread>

using namespace tykacz::host;
using namespace tykacz::host::win;
using namespace tykacz::host::winrt;
using nlohmann::json;

namespace {

// Shadows the two-argument helper, so the code below need not name the folder. The variable is
// looked up again at each call; when it is unset, the record goes to zapis.jsonl in the current
// directory.
void zapisz(const json& wpis) { tykacz::atrapa::zapisz(tykacz::atrapa::katalog(L"TYKACZ_ATRAPA_POWIADOMIEN"), wpis); }

// Copies by the length Windows reports rather than up to the first null character, so an embedded
// null survives. An empty HSTRING is a null handle and comes out as an empty string.
std::wstring tekst(HSTRING h) {
    UINT32 n = 0;
    const wchar_t* w = WindowsGetStringRawBuffer(h, &n);
    return std::wstring(w ? w : L"", n);
}

constexpr GUID IID_INSPECTABLE{0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};
constexpr GUID IID_FABRYKA{0x00000035, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID IID_ZWINNY{0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

// IActivationFactory comes from the SDK's header and is matched with the constant above, while the
// other interfaces carry their id as a static member. With both behind one name, QueryInterface
// can compare the whole pack in one fold.
template <class I>
const GUID& iidZ() {
    if constexpr (std::is_same_v<I, IActivationFactory>) return IID_FABRYKA;
    else return I::iid;
}

// IUnknown and IInspectable once for every interface a class derives from.
template <class Klasa, class... I>
struct Obiekt : I... {
    // Starts at 1, since the reference made by `new` belongs to the creator. The factories below
    // hand it to the caller through `*wynik` without another AddRef.
    std::atomic<ULONG> licznik{1};
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** wynik) override {
        *wynik = nullptr;
        // Each interface in the pack brings its own IInspectable base, so a direct cast would be
        // ambiguous. Going through the first interface also gives one and the same pointer for
        // every IUnknown query, by which COM tells whether two pointers are the same object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_INSPECTABLE) || IsEqualIID(iid, IID_ZWINNY))
            *wynik = static_cast<IInspectable*>(static_cast<std::tuple_element_t<0, std::tuple<I...>>*>(this));
        ((IsEqualIID(iid, iidZ<I>()) ? (void)(*wynik = static_cast<I*>(this)) : (void)0), ...);
        if (!*wynik) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++licznik; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because the count is gone with the object after the delete.
        ULONG n = --licznik;
        if (n == 0) delete static_cast<Klasa*>(this);
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* n, IID** iids) override {
        *n = 0;
        *iids = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* nazwa) override { return WindowsCreateString(L"", 0, nazwa); }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* poziom) override {
        *poziom = BaseTrust;
        return S_OK;
    }
    virtual ~Obiekt() = default;
};

// Keeps the XML as plain text and does not parse it, so malformed markup also gets S_OK and
// reaches the record unchanged. FabrykaToastu reads `xml` directly.
struct Dokument final : Obiekt<Dokument, IXmlDocumentIO, IXmlDocument> {
    std::wstring xml;
    HRESULT STDMETHODCALLTYPE LoadXml(HSTRING x) override {
        xml = tekst(x);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LoadXmlWithSettings(HSTRING, IInspectable*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveToFileAsync(IInspectable*, IInspectable**) override { return E_NOTIMPL; }
};

template <class H>
struct Lista {
    std::mutex mutex;
    std::map<Token, Wsk<H>> obslugi;
    // Tokens count up and are not reused: add, add, remove(1), add hands out 1, 2 and 3, so a
    // stale token cannot remove a newer handler.
    Token nastepny = 1;
    HRESULT dodaj(H* h, Token* t) {
        std::lock_guard b(mutex);
        *t = nastepny++;
        obslugi[*t] = Wsk<H>::dolacz(h);
        return S_OK;
    }
    // An unknown token erases nothing and still gives S_OK.
    HRESULT usun(Token t) {
        std::lock_guard b(mutex);
        obslugi.erase(t);
        return S_OK;
    }
    void wywolaj(IToastNotification* nadawca, IInspectable* argumenty = nullptr) {
        std::map<Token, Wsk<H>> kopia;
        {
            // The handlers are copied under the lock and called after it is released: one that
            // adds or removes a handler of the same event would otherwise lock a mutex its own
            // thread holds. A handler removed meanwhile still gets this call.
            std::lock_guard b(mutex);
            kopia = obslugi;
        }
        for (auto& [t, h] : kopia) h->Invoke(nadawca, argumenty);
    }
};

// The Activated event's arguments: what the pressed button (or the toast) carries.
struct Aktywacja final : Obiekt<Aktywacja, IToastActivatedEventArgs> {
    std::wstring argumenty;
    HRESULT STDMETHODCALLTYPE get_Arguments(HSTRING* wynik) override {
        return WindowsCreateString(argumenty.c_str(), static_cast<UINT32>(argumenty.size()), wynik);
    }
};

// Gets its XML from the factory and keeps a separate handler list, with its own tokens, for each
// event. The listener thread calls into these lists while the host may be changing them, hence the
// mutex in Lista.
struct Toast final : Obiekt<Toast, IToastNotification> {
    std::wstring xml;
    Lista<ObslugaAktywacji> aktywacje;
    Lista<ObslugaOdrzucenia> odrzucenia;
    Lista<ObslugaNiepowodzenia> niepowodzenia;
    HRESULT STDMETHODCALLTYPE get_Content(IXmlDocument**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ExpirationTime(IInspectable*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ExpirationTime(IInspectable**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_Dismissed(ObslugaOdrzucenia* h, Token* t) override { return odrzucenia.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_Dismissed(Token t) override { return odrzucenia.usun(t); }
    HRESULT STDMETHODCALLTYPE add_Activated(ObslugaAktywacji* h, Token* t) override { return aktywacje.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_Activated(Token t) override { return aktywacje.usun(t); }
    HRESULT STDMETHODCALLTYPE add_Failed(ObslugaNiepowodzenia* h, Token* t) override { return niepowodzenia.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_Failed(Token t) override { return niepowodzenia.usun(t); }
};

// What Windows does on a click when the identity names a CustomActivator: the
// registered class created as a local server and its Activate called.
void wywolajAktywator(const std::string& aumid, const std::string& argumenty) {
    const std::wstring klucz = L"Software\\Classes\\AppUserModelId\\" + szerokie(aumid);
    wchar_t klasaW[64] = L"";
    // In bytes, as RegGetValueW expects, not in characters.
    DWORD rozmiar = sizeof klasaW;
    // From here `hr` carries the first failure: the later steps run only while it is a success, so
    // the code of the failed step reaches the record.
    HRESULT hr = HRESULT_FROM_WIN32(RegGetValueW(HKEY_CURRENT_USER, klucz.c_str(), L"CustomActivator", RRF_RT_REG_SZ,
                                                 nullptr, klasaW, &rozmiar));
    CLSID klasa{};
    if (SUCCEEDED(hr)) hr = CLSIDFromString(klasaW, &klasa);
    Wsk<INotificationActivationCallback> aktywator;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(klasa, nullptr, CLSCTX_LOCAL_SERVER, INotificationActivationCallback::iid,
                              reinterpret_cast<void**>(aktywator.put()));
    if (SUCCEEDED(hr)) hr = aktywator->Activate(szerokie(aumid).c_str(), szerokie(argumenty).c_str(), nullptr, 0);
    // Written on failure too. HRESULT is signed, so a missing registry key, 0x80070002, is
    // recorded as -2147024894.
    zapisz({{"aktywator", utf8(klasaW)}, {"argumenty", argumenty}, {"wynik", static_cast<long>(hr)}});
}

// Guards `pokazane`, which Show fills on its caller's thread and the listener reads on its own.
std::mutex mutexToastow;
// The index is the toast's number in the record and in the test's files. Nothing is erased, so a
// number stays valid and one toast can be played more than once.
std::vector<Wsk<Toast>> pokazane;

// Plays the test's outcomes on a thread of its own, as Windows reports them on its own.
void sluchajWejscia() {
    static std::once_flag raz;
    std::call_once(raz, [] {
        // Runs until the process ends. It starts with the first Show, so files dropped earlier,
        // those for the activator included, wait in the folder until a toast has been shown.
        std::thread([] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // as Windows' own callers of the activator
            for (;;) {
                for (const json& w : tykacz::atrapa::wejscie(tykacz::atrapa::katalog(L"TYKACZ_ATRAPA_POWIADOMIEN"))) {
                    if (w.contains("aktywator")) {
                        wywolajAktywator(w["aumid"].get<std::string>(), w["aktywator"].get<std::string>());
                        continue;
                    }
                    const bool aktywuj = w.contains("aktywuj");
                    const std::size_t n = w.value(aktywuj ? "aktywuj" : "odrzuc", std::size_t{0});
                    Wsk<Toast> t;
                    {
                        // Held just to fetch the toast: a handler called below may show another
                        // one, and Show takes this same mutex.
                        std::lock_guard b(mutexToastow);
                        if (n < pokazane.size()) t = pokazane[n];
                    }
                    // A number not shown yet leaves `t` empty. Its file is already gone from the
                    // folder, so the outcome is dropped, not tried again later.
                    if (!t) continue;
                    if (aktywuj && w.contains("argumenty")) {
                        Wsk<Aktywacja> argumenty(new Aktywacja);
                        argumenty->argumenty = szerokie(w["argumenty"].get<std::string>());
                        t->aktywacje.wywolaj(t.get(), static_cast<IInspectable*>(argumenty.get()));
                    } else if (aktywuj) {
                        // Without "argumenty" the handlers get a null pointer for the event's
                        // arguments.
                        t->aktywacje.wywolaj(t.get());
                    }
                    else t->odrzucenia.wywolaj(t.get());
                }
                Sleep(100);
            }
        }).detach();
    });
}

struct Powiadamiacz final : Obiekt<Powiadamiacz, IToastNotifier> {
    std::wstring aumid;
    HRESULT STDMETHODCALLTYPE Show(IToastNotification* toast) override {
        // The cast relies on the toast having been made by FabrykaToastu.
        auto* t = static_cast<Toast*>(toast);
        std::size_t n;
        {
            std::lock_guard b(mutexToastow);
            // Number and insertion share one lock, so two threads showing at once cannot get the
            // same number.
            n = pokazane.size();
            pokazane.push_back(Wsk<Toast>::dolacz(t));
        }
        // Written once the toast is in the list, so a test that reads the number can play its
        // outcome right away.
        zapisz({{"toast", n}, {"aumid", utf8(aumid)}, {"xml", utf8(t->xml)}});
        sluchajWejscia();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Hide(IToastNotification*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Setting(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddToSchedule(IInspectable*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveFromSchedule(IInspectable*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetScheduledToastNotifications(IInspectable**) override { return E_NOTIMPL; }
};

struct FabrykaXml final : Obiekt<FabrykaXml, IActivationFactory> {
    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** wynik) override {
        *wynik = static_cast<IXmlDocumentIO*>(new Dokument);
        return S_OK;
    }
};

struct FabrykaToastu final : Obiekt<FabrykaToastu, IActivationFactory, IToastNotificationFactory> {
    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* xml, IToastNotification** wynik) override {
        auto* t = new Toast;
        // The text is copied now, so a later LoadXml on the document does not change the toast.
        // The cast relies on a document made by FabrykaXml.
        t->xml = static_cast<Dokument*>(xml)->xml;
        *wynik = t;
        return S_OK;
    }
};

struct Menedzer final : Obiekt<Menedzer, IActivationFactory, IToastNotificationManagerStatics> {
    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING id, IToastNotifier** wynik) override {
        auto* p = new Powiadamiacz;
        p->aumid = tekst(id);
        *wynik = p;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTemplateContent(int, IXmlDocument**) override { return E_NOTIMPL; }
};

}  // namespace

// A new factory for each call will do, because the factories hold no state. For an unknown class
// `*wynik` is left untouched.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllGetActivationFactory(HSTRING klasa, IActivationFactory** wynik) {
    const std::wstring k = tekst(klasa);
    if (k == KLASA_MENEDZERA) *wynik = new Menedzer;
    else if (k == KLASA_TOASTU) *wynik = new FabrykaToastu;
    else if (k == KLASA_XML) *wynik = new FabrykaXml;
    else return CLASS_E_CLASSNOTAVAILABLE;
    return S_OK;
}

// S_FALSE asks COM to keep the DLL loaded, as the detached listener goes on running its code.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow() { return S_FALSE; }
