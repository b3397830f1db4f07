// The WinRT interfaces of toast notifications that the Windows backend uses,
// declared from Microsoft's public reference (ids and method order after
// IInspectable's). mingw-w64 ships no header for them.
#pragma once

#include <windows.h>
#include <inspectable.h>
#include <hstring.h>

#include <cstdint>

namespace tykacz::host::winrt {

// The order of the methods in each interface is the binary contract: a call goes by vtable slot
// number, not by name. Adding, removing or moving one line sends the later calls of that interface
// to the wrong function. The macro is undefined at the end so that it does not reach includers.
#define TYKACZ_RT virtual HRESULT STDMETHODCALLTYPE
using Token = std::int64_t;  // EventRegistrationToken

// Leaving out its methods is harmless only while nothing calls through this type, since the
// pointer stays valid whatever the declared slots.
struct IXmlDocument : IInspectable {  // passed along only, never called
    static constexpr GUID iid{0xf7f3a506, 0x1e87, 0x42d6, {0xbc, 0xfb, 0xb8, 0xc8, 0x09, 0xfa, 0x54, 0x94}};
};

// The XmlDocument object implements this too, so text is loaded by querying the document for this
// interface and then handing the same object on as IXmlDocument.
struct IXmlDocumentIO : IInspectable {
    static constexpr GUID iid{0x6cd0e74e, 0xee65, 0x4489, {0x9e, 0xbf, 0xca, 0x43, 0xe8, 0x7b, 0xa6, 0x37}};
    TYKACZ_RT LoadXml(HSTRING xml) = 0;
    // IInspectable* takes the place of interfaces not declared here. A pointer has the same size
    // whatever it points to, so the slot keeps its shape.
    TYKACZ_RT LoadXmlWithSettings(HSTRING xml, IInspectable* ustawienia) = 0;
    TYKACZ_RT SaveToFileAsync(IInspectable* plik, IInspectable** dzialanie) = 0;
};

// Needed ahead of its definition because handlers take a toast and the toast takes handlers.
struct IToastNotification;

// TypedEventHandler<ToastNotification, T>: one Invoke(sender, args).
template <const GUID& Iid>
struct ObslugaToastu : IUnknown {
    // WinRT delegates derive from IUnknown, not IInspectable, so Invoke is the fourth slot, right
    // after Release.
    static constexpr const GUID& iid = Iid;
    TYKACZ_RT Invoke(IToastNotification* nadawca, IInspectable* argumenty) = 0;
};
// The ids must be inline: a reference template argument is part of the type, and with one object
// for the whole program each handler type is the same in every source file.
inline constexpr GUID IID_AKTYWACJA{0xab54de2d, 0x97d9, 0x5528, {0xb6, 0xad, 0x10, 0x5a, 0xfe, 0x15, 0x65, 0x30}};
inline constexpr GUID IID_ODRZUCENIE{0x61c2402f, 0x0ed0, 0x5a18, {0xab, 0x69, 0x59, 0xf4, 0xaa, 0x99, 0xa3, 0x68}};
inline constexpr GUID IID_NIEPOWODZENIE{0x95e3e803, 0xc969, 0x5e3a, {0x97, 0x53, 0xea, 0x2a, 0xd2, 0x2a, 0x9a, 0x33}};
using ObslugaAktywacji = ObslugaToastu<IID_AKTYWACJA>;
using ObslugaOdrzucenia = ObslugaToastu<IID_ODRZUCENIE>;
using ObslugaNiepowodzenia = ObslugaToastu<IID_NIEPOWODZENIE>;

struct IToastNotification : IInspectable {
    static constexpr GUID iid{0x997e2675, 0x059e, 0x4e60, {0x8b, 0x06, 0x17, 0x60, 0x91, 0x7c, 0x8b, 0x80}};
    TYKACZ_RT get_Content(IXmlDocument** tresc) = 0;
    TYKACZ_RT put_ExpirationTime(IInspectable* czas) = 0;
    TYKACZ_RT get_ExpirationTime(IInspectable** czas) = 0;
    // Each add_ call writes a token that the matching remove_ call needs to detach that handler.
    TYKACZ_RT add_Dismissed(ObslugaOdrzucenia* obsluga, Token* token) = 0;
    TYKACZ_RT remove_Dismissed(Token token) = 0;
    TYKACZ_RT add_Activated(ObslugaAktywacji* obsluga, Token* token) = 0;
    TYKACZ_RT remove_Activated(Token token) = 0;
    TYKACZ_RT add_Failed(ObslugaNiepowodzenia* obsluga, Token* token) = 0;
    TYKACZ_RT remove_Failed(Token token) = 0;
};

// The Activated event's arguments: the toast's or the pressed button's `arguments`.
struct IToastActivatedEventArgs : IInspectable {
    static constexpr GUID iid{0xe3bf92f3, 0xc197, 0x436f, {0x82, 0x65, 0x06, 0x25, 0x82, 0x4f, 0x8d, 0xac}};
    // The handler receives plain IInspectable arguments and has to query them for this interface.
    // The returned HSTRING belongs to the caller, who frees it with WindowsDeleteString.
    TYKACZ_RT get_Arguments(HSTRING* argumenty) = 0;
};

struct IToastNotificationFactory : IInspectable {
    static constexpr GUID iid{0x04124b20, 0x82c6, 0x4229, {0xb1, 0x09, 0xfd, 0x9e, 0xd4, 0x66, 0x2b, 0x53}};
    TYKACZ_RT CreateToastNotification(IXmlDocument* tresc, IToastNotification** toast) = 0;
};

struct IToastNotifier : IInspectable {
    static constexpr GUID iid{0x75927b93, 0x03f3, 0x41ec, {0x91, 0xd3, 0x6e, 0x5b, 0xac, 0x1b, 0x38, 0xe7}};
    TYKACZ_RT Show(IToastNotification* toast) = 0;
    TYKACZ_RT Hide(IToastNotification* toast) = 0;
    TYKACZ_RT get_Setting(int* ustawienie) = 0;
    TYKACZ_RT AddToSchedule(IInspectable* zaplanowany) = 0;
    TYKACZ_RT RemoveFromSchedule(IInspectable* zaplanowany) = 0;
    TYKACZ_RT GetScheduledToastNotifications(IInspectable** lista) = 0;
};

struct IToastNotificationManagerStatics : IInspectable {
    static constexpr GUID iid{0x50ac103f, 0xd235, 0x4598, {0xbb, 0xef, 0x98, 0xfe, 0x4d, 0x1a, 0x3a, 0xd4}};
    TYKACZ_RT CreateToastNotifier(IToastNotifier** powiadamiacz) = 0;
    // An unpackaged program has no identity for Windows to infer, so it names its AppUserModelID
    // here.
    TYKACZ_RT CreateToastNotifierWithId(HSTRING id, IToastNotifier** powiadamiacz) = 0;
    TYKACZ_RT GetTemplateContent(int szablon, IXmlDocument** tresc) = 0;
};

// A classic COM interface, not WinRT: Windows calls the registered activator
// (CustomActivator) with the toast's arguments and its input fields.
struct DaneWejsciaPowiadomienia {  // NOTIFICATION_USER_INPUT_DATA
    LPCWSTR klucz;
    LPCWSTR wartosc;
};
struct INotificationActivationCallback : IUnknown {
    static constexpr GUID iid{0x53e31837, 0x6600, 0x4a81, {0x93, 0x95, 0x75, 0xcf, 0xfe, 0x74, 0x6f, 0x94}};
    // `liczba` is the number of entries in `dane`.
    virtual HRESULT STDMETHODCALLTYPE Activate(LPCWSTR identyfikator, LPCWSTR argumenty,
                                               const DaneWejsciaPowiadomienia* dane, ULONG liczba) = 0;
};

inline constexpr const wchar_t* KLASA_MENEDZERA = L"Windows.UI.Notifications.ToastNotificationManager";
inline constexpr const wchar_t* KLASA_TOASTU = L"Windows.UI.Notifications.ToastNotification";
inline constexpr const wchar_t* KLASA_XML = L"Windows.Data.Xml.Dom.XmlDocument";

#undef TYKACZ_RT

}  // namespace tykacz::host::winrt
