// The WebView2 COM interfaces the Windows backend uses, declared from
// Microsoft's public reference: each interface's id and its methods in
// reference order (the vtable). Slots the program never calls keep their
// place with untyped arguments. mingw-w64 ships no WebView2 header.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstdint>

namespace tykacz::host::wv2 {

using Token = std::int64_t;  // EventRegistrationToken
// Declares one vtable slot: stdcall convention, HRESULT result. On 32-bit x86 the callee pops the
// arguments, so a method declared without it would corrupt the stack. The order of these lines is
// the binary contract: inserting, dropping or swapping one, or adding a virtual destructor, makes
// later calls land in the wrong function with no compile error. The macro is undefined at the end
// of the header so that it does not leak into includers.
#define TYKACZ_WV2 virtual HRESULT STDMETHODCALLTYPE

// Signatures below name these types before their definitions. A pointer to an incomplete type is
// enough for that, but converting one to IUnknown* needs the full definition.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2WebResourceResponse;

// Receives the outcome of UtworzSrodowisko, as its last argument. The program implements it, so
// its object must answer QueryInterface for this iid as well as for IUnknown.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    // A static member takes up no vtable slot and no room in the object, so each interface can
    // carry its id without disturbing the layout that COM expects.
    static constexpr GUID iid{0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
    // Check wynik before touching srodowisko, which is usable only on success. The pointer is lent
    // for the duration of the call: AddRef it to keep the environment longer.
    TYKACZ_WV2 Invoke(HRESULT wynik, ICoreWebView2Environment* srodowisko) = 0;
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    static constexpr GUID iid{0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
    // Same contract as the environment's completion: test wynik first, and take a reference to
    // kontroler if it has to outlive this call.
    TYKACZ_WV2 Invoke(HRESULT wynik, ICoreWebView2Controller* kontroler) = 0;
};

struct ICoreWebView2Environment : IUnknown {
    static constexpr GUID iid{0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
    // Returns before the controller exists; S_OK here means just that the work has begun. The
    // result comes through obsluga on the calling thread, which must be pumping window messages,
    // or the completion does not arrive.
    TYKACZ_WV2 CreateCoreWebView2Controller(HWND rodzic,
                                            ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* obsluga) = 0;
    // The status line is split into a number and powod, and naglowki is one string with the
    // headers separated by line breaks. The caller owns the reference left in odpowiedz and
    // releases it after handing the response over.
    TYKACZ_WV2 CreateWebResourceResponse(IStream* tresc, int status, LPCWSTR powod, LPCWSTR naglowki,
                                         ICoreWebView2WebResourceResponse** odpowiedz) = 0;
    // As with the other LPWSTR* results the runtime fills in, the text is allocated with the COM
    // task allocator and the caller frees it with CoTaskMemFree.
    TYKACZ_WV2 get_BrowserVersionString(LPWSTR* wersja) = 0;
    TYKACZ_WV2 add_NewBrowserVersionAvailable(IUnknown* obsluga, Token* token) = 0;
    // The token is passed by value. EventRegistrationToken is a struct holding a single 64-bit
    // integer, so a plain int64 has the same size and is passed the same way.
    TYKACZ_WV2 remove_NewBrowserVersionAvailable(Token token) = 0;
};

// Implemented by the program: what the environment is created with.
struct ICoreWebView2EnvironmentOptions : IUnknown {
    // Here the direction is reversed: the runtime calls these methods on the program's object, so
    // a wrong slot order would break calls coming in rather than going out.
    static constexpr GUID iid{0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
    // The runtime frees what the getters return, so an implementation has to hand out a fresh
    // CoTaskMemAlloc copy, not a pointer to its own buffer or to a literal.
    TYKACZ_WV2 get_AdditionalBrowserArguments(LPWSTR* argumenty) = 0;
    TYKACZ_WV2 put_AdditionalBrowserArguments(LPCWSTR argumenty) = 0;
    TYKACZ_WV2 get_Language(LPWSTR* jezyk) = 0;
    TYKACZ_WV2 put_Language(LPCWSTR jezyk) = 0;
    TYKACZ_WV2 get_TargetCompatibleBrowserVersion(LPWSTR* wersja) = 0;
    TYKACZ_WV2 put_TargetCompatibleBrowserVersion(LPCWSTR wersja) = 0;
    // BOOL is a 32-bit integer. Declaring the argument as bool* would write one byte and leave the
    // other three as they were.
    TYKACZ_WV2 get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* pozwol) = 0;
    TYKACZ_WV2 put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL pozwol) = 0;
};

// Ties one web view to a parent window: size, visibility, focus and lifetime are handled here,
// while the page itself is reached through get_CoreWebView2.
struct ICoreWebView2Controller : IUnknown {
    static constexpr GUID iid{0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
    TYKACZ_WV2 get_IsVisible(BOOL* widoczny) = 0;
    TYKACZ_WV2 put_IsVisible(BOOL widoczny) = 0;
    TYKACZ_WV2 get_Bounds(RECT* granice) = 0;
    // The rectangle is in the parent's client coordinates and is passed by value. The view does
    // not follow its parent's size by itself, so the host has to set the bounds again whenever the
    // window is resized.
    TYKACZ_WV2 put_Bounds(RECT granice) = 0;
    TYKACZ_WV2 get_ZoomFactor(double* powiekszenie) = 0;
    TYKACZ_WV2 put_ZoomFactor(double powiekszenie) = 0;
    // Handlers typed IUnknown* mark events that have no handler interface in this header. To use
    // one, declare its interface and id first; passing some other object would compile but fail
    // when the runtime asks for the right interface.
    TYKACZ_WV2 add_ZoomFactorChanged(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_ZoomFactorChanged(Token token) = 0;
    TYKACZ_WV2 SetBoundsAndZoomFactor(RECT granice, double powiekszenie) = 0;
    TYKACZ_WV2 MoveFocus(int powod) = 0;
    TYKACZ_WV2 add_MoveFocusRequested(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_MoveFocusRequested(Token token) = 0;
    TYKACZ_WV2 add_GotFocus(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_GotFocus(Token token) = 0;
    TYKACZ_WV2 add_LostFocus(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_LostFocus(Token token) = 0;
    TYKACZ_WV2 add_AcceleratorKeyPressed(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_AcceleratorKeyPressed(Token token) = 0;
    TYKACZ_WV2 get_ParentWindow(HWND* rodzic) = 0;
    TYKACZ_WV2 put_ParentWindow(HWND rodzic) = 0;
    // Popups the page opens, such as drop-down lists, are placed by screen position, so the
    // runtime has to be told when the parent window moves even though the bounds stay the same.
    TYKACZ_WV2 NotifyParentWindowPositionChanged() = 0;
    // Shuts the view down; later calls on its objects fail. Call it before letting go of the last
    // reference, so that teardown happens at a known moment.
    TYKACZ_WV2 Close() = 0;
    // Hands out a counted reference the caller must release. Slot check: IUnknown takes slots 0 to
    // 2 and this is the 23rd method here, so it sits in slot 25.
    TYKACZ_WV2 get_CoreWebView2(ICoreWebView2** widok) = 0;
};

// Belongs to one view. Changes generally take effect from the next navigation, so set them before
// the first Navigate, or the first page runs with the defaults.
struct ICoreWebView2Settings : IUnknown {
    static constexpr GUID iid{0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
    TYKACZ_WV2 get_IsScriptEnabled(BOOL* v) = 0;
    TYKACZ_WV2 put_IsScriptEnabled(BOOL v) = 0;
    TYKACZ_WV2 get_IsWebMessageEnabled(BOOL* v) = 0;
    // Covers both directions of the message channel: with FALSE, the page's posts do not reach
    // WebMessageReceived and the host's PostWebMessage calls do not reach the page.
    TYKACZ_WV2 put_IsWebMessageEnabled(BOOL v) = 0;
    TYKACZ_WV2 get_AreDefaultScriptDialogsEnabled(BOOL* v) = 0;
    // ScriptDialogOpening is raised only while this is FALSE; with TRUE the runtime shows its own
    // alert, confirm and prompt boxes.
    TYKACZ_WV2 put_AreDefaultScriptDialogsEnabled(BOOL v) = 0;
    TYKACZ_WV2 get_IsStatusBarEnabled(BOOL* v) = 0;
    TYKACZ_WV2 put_IsStatusBarEnabled(BOOL v) = 0;
    TYKACZ_WV2 get_AreDevToolsEnabled(BOOL* v) = 0;
    TYKACZ_WV2 put_AreDevToolsEnabled(BOOL v) = 0;
    TYKACZ_WV2 get_AreDefaultContextMenusEnabled(BOOL* v) = 0;
    TYKACZ_WV2 put_AreDefaultContextMenusEnabled(BOOL v) = 0;
    TYKACZ_WV2 get_AreHostObjectsAllowed(BOOL* v) = 0;
    TYKACZ_WV2 put_AreHostObjectsAllowed(BOOL v) = 0;
    TYKACZ_WV2 get_IsZoomControlEnabled(BOOL* v) = 0;
    TYKACZ_WV2 put_IsZoomControlEnabled(BOOL v) = 0;
    TYKACZ_WV2 get_IsBuiltInErrorPageEnabled(BOOL* v) = 0;
    TYKACZ_WV2 put_IsBuiltInErrorPageEnabled(BOOL v) = 0;
};

struct ICoreWebView2HttpRequestHeaders : IUnknown {
    static constexpr GUID iid{0xe86cac0e, 0x5523, 0x465c, {0xb5, 0x36, 0x8f, 0xb9, 0xfc, 0x8c, 0x8c, 0x60}};
    TYKACZ_WV2 GetHeader(LPCWSTR nazwa, LPWSTR* wartosc) = 0;
    // The collection iterator is left untyped because its interface is not declared here;
    // GetHeader reads a single value without it.
    TYKACZ_WV2 GetHeaders(LPCWSTR nazwa, IUnknown** iterator) = 0;
    TYKACZ_WV2 Contains(LPCWSTR nazwa, BOOL* jest) = 0;
    TYKACZ_WV2 SetHeader(LPCWSTR nazwa, LPCWSTR wartosc) = 0;
    TYKACZ_WV2 RemoveHeader(LPCWSTR nazwa) = 0;
    TYKACZ_WV2 GetIterator(IUnknown** iterator) = 0;
};

struct ICoreWebView2WebResourceRequest : IUnknown {
    static constexpr GUID iid{0x97055cd4, 0x512c, 0x4264, {0x8b, 0x5f, 0xe3, 0xf4, 0x46, 0xce, 0xa6, 0xa5}};
    TYKACZ_WV2 get_Uri(LPWSTR* adres) = 0;
    TYKACZ_WV2 put_Uri(LPCWSTR adres) = 0;
    TYKACZ_WV2 get_Method(LPWSTR* metoda) = 0;
    TYKACZ_WV2 put_Method(LPCWSTR metoda) = 0;
    TYKACZ_WV2 get_Content(IStream** tresc) = 0;
    TYKACZ_WV2 put_Content(IStream* tresc) = 0;
    TYKACZ_WV2 get_Headers(ICoreWebView2HttpRequestHeaders** naglowki) = 0;
};

// Created by the environment's CreateWebResourceResponse and handed back through put_Response; the
// page then sees it as the server's answer.
struct ICoreWebView2WebResourceResponse : IUnknown {
    static constexpr GUID iid{0xaafcc94f, 0xfa27, 0x48fd, {0x97, 0xdf, 0x83, 0x0e, 0xf7, 0x5a, 0xae, 0xc9}};
    TYKACZ_WV2 get_Content(IStream** tresc) = 0;
    TYKACZ_WV2 put_Content(IStream* tresc) = 0;
    TYKACZ_WV2 get_Headers(IUnknown** naglowki) = 0;
    TYKACZ_WV2 get_StatusCode(int* status) = 0;
    TYKACZ_WV2 put_StatusCode(int status) = 0;
    TYKACZ_WV2 get_ReasonPhrase(LPWSTR* powod) = 0;
    TYKACZ_WV2 put_ReasonPhrase(LPCWSTR powod) = 0;
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
    static constexpr GUID iid{0x453e667f, 0x12c7, 0x49d4, {0xbe, 0x6d, 0xdd, 0xbe, 0x79, 0x56, 0xf5, 0x7a}};
    TYKACZ_WV2 get_Request(ICoreWebView2WebResourceRequest** zadanie) = 0;
    TYKACZ_WV2 get_Response(ICoreWebView2WebResourceResponse** odpowiedz) = 0;
    // If no response is set, the request goes on to the network as usual. Setting one answers it
    // locally, and its status and headers are what the page gets.
    TYKACZ_WV2 put_Response(ICoreWebView2WebResourceResponse* odpowiedz) = 0;
    TYKACZ_WV2 GetDeferral(IUnknown** odroczenie) = 0;
    TYKACZ_WV2 get_ResourceContext(int* kontekst) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
    static constexpr GUID iid{0x0f99a40c, 0xe962, 0x4207, {0x9e, 0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49}};
    // The address of the document that posted the message. Text from the page carries no proof of
    // where it came from, so this is the value to compare before acting on it.
    TYKACZ_WV2 get_Source(LPWSTR* zrodlo) = 0;
    TYKACZ_WV2 get_WebMessageAsJson(LPWSTR* json) = 0;
    // Fails when the page posted something other than a string. get_WebMessageAsJson works for
    // both: a posted string ok comes back there with its quotes, as "ok", and here without them.
    TYKACZ_WV2 TryGetWebMessageAsString(LPWSTR* tekst) = 0;
};

// Used for the top-level page and for frames alike, as add_FrameNavigationStarting takes the same
// handler type. A redirect raises the event again with the same navigation id and get_IsRedirected
// set.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
    static constexpr GUID iid{0x5b495469, 0xe119, 0x438a, {0x9b, 0x18, 0x76, 0x04, 0xf2, 0x5f, 0x2e, 0x49}};
    TYKACZ_WV2 get_Uri(LPWSTR* adres) = 0;
    TYKACZ_WV2 get_IsUserInitiated(BOOL* v) = 0;
    TYKACZ_WV2 get_IsRedirected(BOOL* v) = 0;
    TYKACZ_WV2 get_RequestHeaders(ICoreWebView2HttpRequestHeaders** naglowki) = 0;
    TYKACZ_WV2 get_Cancel(BOOL* v) = 0;
    TYKACZ_WV2 put_Cancel(BOOL v) = 0;
    TYKACZ_WV2 get_NavigationId(UINT64* id) = 0;
};

struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    static constexpr GUID iid{0x34acb11c, 0xfc37, 0x4418, {0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9}};
    TYKACZ_WV2 get_Uri(LPWSTR* adres) = 0;
    TYKACZ_WV2 put_NewWindow(ICoreWebView2* okno) = 0;
    TYKACZ_WV2 get_NewWindow(ICoreWebView2** okno) = 0;
    // TRUE without put_NewWindow means no window opens at all. Left FALSE, the runtime opens a
    // popup of its own, outside the host's windows.
    TYKACZ_WV2 put_Handled(BOOL v) = 0;
    TYKACZ_WV2 get_Handled(BOOL* v) = 0;
    TYKACZ_WV2 get_IsUserInitiated(BOOL* v) = 0;
    TYKACZ_WV2 GetDeferral(IUnknown** odroczenie) = 0;
    TYKACZ_WV2 get_WindowFeatures(IUnknown** cechy) = 0;
};

struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    static constexpr GUID iid{0x8155a9a4, 0x1474, 0x4a86, {0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca}};
    TYKACZ_WV2 get_ProcessFailedKind(int* rodzaj) = 0;
};

// Keeps an event open after its handler has returned. Complete has to be called on every path,
// failures included, since the page stays waiting until then.
struct ICoreWebView2Deferral : IUnknown {
    static constexpr GUID iid{0xc10e7f7b, 0xb585, 0x46f0, {0xa6, 0x23, 0x8b, 0xef, 0xbf, 0x3e, 0x4e, 0xe0}};
    TYKACZ_WV2 Complete() = 0;
};

// COREWEBVIEW2_SCRIPT_DIALOG_KIND
enum RodzajDialogu : int { DIALOG_ALERT = 0, DIALOG_CONFIRM = 1, DIALOG_PROMPT = 2, DIALOG_BEFOREUNLOAD = 3 };

struct ICoreWebView2ScriptDialogOpeningEventArgs : IUnknown {
    static constexpr GUID iid{0x7390bb70, 0xabe0, 0x4843, {0x95, 0x29, 0xf1, 0x43, 0xb3, 0x1b, 0x03, 0xd6}};
    TYKACZ_WV2 get_Uri(LPWSTR* adres) = 0;
    // Written through an int*; the values compare directly with RodzajDialogu, whose underlying
    // type is fixed to int for the same width.
    TYKACZ_WV2 get_Kind(int* rodzaj) = 0;
    TYKACZ_WV2 get_Message(LPWSTR* tekst) = 0;
    // Stands for the OK button. Returning without calling it counts as Cancel, so confirm gives
    // false and prompt gives null.
    TYKACZ_WV2 Accept() = 0;
    TYKACZ_WV2 get_DefaultText(LPWSTR* tekst) = 0;
    TYKACZ_WV2 get_ResultText(LPWSTR* tekst) = 0;
    // Matters for prompt only, and takes effect together with Accept: text set without accepting
    // is dropped.
    TYKACZ_WV2 put_ResultText(LPCWSTR tekst) = 0;
    // Lets the handler return before the user has answered. Running a modal box inside the handler
    // would pump messages while the runtime is still in its callback.
    TYKACZ_WV2 GetDeferral(ICoreWebView2Deferral** odroczenie) = 0;
};

// Value for put_State. Leaving the state at its default makes the runtime ask the user, so a
// refusal has to be set explicitly.
inline constexpr int UPRAWNIENIE_ODMOWA = 2;  // COREWEBVIEW2_PERMISSION_STATE_DENY

struct ICoreWebView2PermissionRequestedEventArgs : IUnknown {
    static constexpr GUID iid{0x973ae2ef, 0xff18, 0x4894, {0x8f, 0xb2, 0x3c, 0x75, 0x8f, 0x04, 0x68, 0x10}};
    TYKACZ_WV2 get_Uri(LPWSTR* adres) = 0;
    TYKACZ_WV2 get_PermissionKind(int* rodzaj) = 0;
    TYKACZ_WV2 get_IsUserInitiated(BOOL* v) = 0;
    TYKACZ_WV2 get_State(int* stan) = 0;
    TYKACZ_WV2 put_State(int stan) = 0;
    TYKACZ_WV2 GetDeferral(ICoreWebView2Deferral** odroczenie) = 0;
};

struct ICoreWebView2DownloadStartingEventArgs : IUnknown {
    static constexpr GUID iid{0xe99bbe21, 0x43e9, 0x4544, {0xa7, 0x32, 0x28, 0x27, 0x64, 0xea, 0xfa, 0x60}};
    TYKACZ_WV2 get_DownloadOperation(IUnknown** operacja) = 0;
    TYKACZ_WV2 get_Cancel(BOOL* v) = 0;
    // TRUE stops the download. put_Handled is a separate matter: it hides the runtime's download
    // display but lets the transfer go on.
    TYKACZ_WV2 put_Cancel(BOOL v) = 0;
    TYKACZ_WV2 get_ResultFilePath(LPWSTR* sciezka) = 0;
    TYKACZ_WV2 put_ResultFilePath(LPCWSTR sciezka) = 0;
    TYKACZ_WV2 get_Handled(BOOL* v) = 0;
    TYKACZ_WV2 put_Handled(BOOL v) = 0;
    TYKACZ_WV2 GetDeferral(ICoreWebView2Deferral** odroczenie) = 0;
};

// Event handlers: one Invoke(sender, args).
template <const GUID& Iid, class Argumenty>
struct Obsluga : IUnknown {
    // A GUID cannot be a template value before C++20, so the id comes in as a reference to a
    // constant. The handler then exposes iid just as the hand-written interfaces do, and generic
    // code can read it from either.
    static constexpr const GUID& iid = Iid;
    // Both pointers are lent for the call. An args object needed later, for example with a
    // deferral, has to be AddRef'd.
    TYKACZ_WV2 Invoke(ICoreWebView2* nadawca, Argumenty* argumenty) = 0;
};
// Being inline, each id has one address across the program. That address is the template argument,
// so Obsluga with the same id is the same type in every source file that includes this header.
inline constexpr GUID IID_NAVIGATION_STARTING{0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
// Its handler alias takes the args as plain IUnknown, so a handler learns that navigation ended
// but not, without a further interface, whether it succeeded.
inline constexpr GUID IID_NAVIGATION_COMPLETED{0xd33a35bf, 0x1c49, 0x4f98, {0x93, 0xab, 0x00, 0x6e, 0x05, 0x33, 0xfe, 0x1c}};
inline constexpr GUID IID_WEB_MESSAGE_RECEIVED{0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr GUID IID_WEB_RESOURCE_REQUESTED{0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr GUID IID_NEW_WINDOW_REQUESTED{0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr GUID IID_PROCESS_FAILED{0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
using ObslugaNawigacji = Obsluga<IID_NAVIGATION_STARTING, ICoreWebView2NavigationStartingEventArgs>;
using ObslugaKoncaNawigacji = Obsluga<IID_NAVIGATION_COMPLETED, IUnknown>;
using ObslugaWiadomosci = Obsluga<IID_WEB_MESSAGE_RECEIVED, ICoreWebView2WebMessageReceivedEventArgs>;
using ObslugaZasobu = Obsluga<IID_WEB_RESOURCE_REQUESTED, ICoreWebView2WebResourceRequestedEventArgs>;
using ObslugaNowegoOkna = Obsluga<IID_NEW_WINDOW_REQUESTED, ICoreWebView2NewWindowRequestedEventArgs>;
using ObslugaAwarii = Obsluga<IID_PROCESS_FAILED, ICoreWebView2ProcessFailedEventArgs>;
inline constexpr GUID IID_SCRIPT_DIALOG_OPENING{0xef381bf9, 0xafa8, 0x4e37, {0x91, 0xc4, 0x8a, 0xc4, 0x85, 0x24, 0xbd, 0xfb}};
inline constexpr GUID IID_PERMISSION_REQUESTED{0x15e1c6a3, 0xc72a, 0x4df3, {0x91, 0xd7, 0xd0, 0x97, 0xfb, 0xec, 0x6b, 0xfd}};
inline constexpr GUID IID_DOWNLOAD_STARTING{0xefedc989, 0xc396, 0x41ca, {0x83, 0xf7, 0x07, 0xf8, 0x45, 0xa5, 0x57, 0x24}};
using ObslugaDialogu = Obsluga<IID_SCRIPT_DIALOG_OPENING, ICoreWebView2ScriptDialogOpeningEventArgs>;
using ObslugaUprawnien = Obsluga<IID_PERMISSION_REQUESTED, ICoreWebView2PermissionRequestedEventArgs>;
using ObslugaPobierania = Obsluga<IID_DOWNLOAD_STARTING, ICoreWebView2DownloadStartingEventArgs>;

// Completions of the calls that answer with an HRESULT and one text.
template <const GUID& Iid>
struct ObslugaTekstu : IUnknown {
    static constexpr const GUID& iid = Iid;
    // The text belongs to the runtime and is valid during the call; copy it to keep it. Check
    // wynik first.
    TYKACZ_WV2 Invoke(HRESULT wynik, LPCWSTR tekst) = 0;
};
// Here the text is the id of the added script, the value RemoveScriptToExecuteOnDocumentCreated
// expects.
inline constexpr GUID IID_ADD_SCRIPT_COMPLETED{0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
// Here the text is the script's result as JSON: 1+1 gives 2, a string arrives in quotes, and
// undefined arrives as null.
inline constexpr GUID IID_EXECUTE_SCRIPT_COMPLETED{0x49511172, 0xcc67, 0x4bca, {0x99, 0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc}};
using ObslugaDodaniaSkryptu = ObslugaTekstu<IID_ADD_SCRIPT_COMPLETED>;
using ObslugaWykonaniaSkryptu = ObslugaTekstu<IID_EXECUTE_SCRIPT_COMPLETED>;

// The page side of a view, obtained from the controller. Register handlers, filters and start
// scripts before calling Navigate, since events raised earlier are not replayed for late handlers.
struct ICoreWebView2 : IUnknown {
    static constexpr GUID iid{0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
    TYKACZ_WV2 get_Settings(ICoreWebView2Settings** ustawienia) = 0;
    TYKACZ_WV2 get_Source(LPWSTR* adres) = 0;
    // Only starts the load. NavigationStarting can still cancel it, and the end is reported by
    // NavigationCompleted.
    TYKACZ_WV2 Navigate(LPCWSTR adres) = 0;
    TYKACZ_WV2 NavigateToString(LPCWSTR html) = 0;
    TYKACZ_WV2 add_NavigationStarting(ObslugaNawigacji* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_NavigationStarting(Token token) = 0;
    TYKACZ_WV2 add_ContentLoading(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_ContentLoading(Token token) = 0;
    TYKACZ_WV2 add_SourceChanged(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_SourceChanged(Token token) = 0;
    TYKACZ_WV2 add_HistoryChanged(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_HistoryChanged(Token token) = 0;
    TYKACZ_WV2 add_NavigationCompleted(ObslugaKoncaNawigacji* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_NavigationCompleted(Token token) = 0;
    TYKACZ_WV2 add_FrameNavigationStarting(ObslugaNawigacji* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_FrameNavigationStarting(Token token) = 0;
    TYKACZ_WV2 add_FrameNavigationCompleted(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_FrameNavigationCompleted(Token token) = 0;
    TYKACZ_WV2 add_ScriptDialogOpening(ObslugaDialogu* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_ScriptDialogOpening(Token token) = 0;
    TYKACZ_WV2 add_PermissionRequested(ObslugaUprawnien* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_PermissionRequested(Token token) = 0;
    TYKACZ_WV2 add_ProcessFailed(ObslugaAwarii* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_ProcessFailed(Token token) = 0;
    // The script runs in each new document before the page's own scripts, not in the one already
    // loaded. Adding is asynchronous: wait for the completion before navigating if the first page
    // depends on it.
    TYKACZ_WV2 AddScriptToExecuteOnDocumentCreated(LPCWSTR skrypt, ObslugaDodaniaSkryptu* obsluga) = 0;
    TYKACZ_WV2 RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) = 0;
    TYKACZ_WV2 ExecuteScript(LPCWSTR skrypt, ObslugaWykonaniaSkryptu* obsluga) = 0;
    TYKACZ_WV2 CapturePreview(int format, IStream* strumien, IUnknown* obsluga) = 0;
    TYKACZ_WV2 Reload() = 0;
    TYKACZ_WV2 PostWebMessageAsJson(LPCWSTR json) = 0;
    TYKACZ_WV2 PostWebMessageAsString(LPCWSTR tekst) = 0;
    TYKACZ_WV2 add_WebMessageReceived(ObslugaWiadomosci* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_WebMessageReceived(Token token) = 0;
    TYKACZ_WV2 CallDevToolsProtocolMethod(LPCWSTR metoda, LPCWSTR parametry, IUnknown* obsluga) = 0;
    TYKACZ_WV2 get_BrowserProcessId(UINT32* pid) = 0;
    TYKACZ_WV2 get_CanGoBack(BOOL* v) = 0;
    TYKACZ_WV2 get_CanGoForward(BOOL* v) = 0;
    TYKACZ_WV2 GoBack() = 0;
    TYKACZ_WV2 GoForward() = 0;
    TYKACZ_WV2 GetDevToolsProtocolEventReceiver(LPCWSTR nazwa, IUnknown** odbiorca) = 0;
    TYKACZ_WV2 Stop() = 0;
    TYKACZ_WV2 add_NewWindowRequested(ObslugaNowegoOkna* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_NewWindowRequested(Token token) = 0;
    TYKACZ_WV2 add_DocumentTitleChanged(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_DocumentTitleChanged(Token token) = 0;
    TYKACZ_WV2 get_DocumentTitle(LPWSTR* tytul) = 0;
    // Takes a VARIANT pointer, which is why the OLE headers are needed even for a slot that serves
    // as a placeholder.
    TYKACZ_WV2 AddHostObjectToScript(LPCWSTR nazwa, VARIANT* obiekt) = 0;
    TYKACZ_WV2 RemoveHostObjectFromScript(LPCWSTR nazwa) = 0;
    TYKACZ_WV2 OpenDevToolsWindow() = 0;
    TYKACZ_WV2 add_ContainsFullScreenElementChanged(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_ContainsFullScreenElementChanged(Token token) = 0;
    TYKACZ_WV2 get_ContainsFullScreenElement(BOOL* v) = 0;
    // Registering the handler is not enough: the event is raised only for requests matching a
    // filter added with AddWebResourceRequestedFilter.
    TYKACZ_WV2 add_WebResourceRequested(ObslugaZasobu* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_WebResourceRequested(Token token) = 0;
    TYKACZ_WV2 AddWebResourceRequestedFilter(LPCWSTR adres, int kontekst) = 0;
    TYKACZ_WV2 RemoveWebResourceRequestedFilter(LPCWSTR adres, int kontekst) = 0;
    TYKACZ_WV2 add_WindowCloseRequested(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_WindowCloseRequested(Token token) = 0;
};

// The later interfaces, each extending the one before; only _4's downloads are used.
struct ICoreWebView2_2 : ICoreWebView2 {
    static constexpr GUID iid{0x9e8f0cf8, 0xe670, 0x4b5e, {0xb2, 0xbc, 0x73, 0xe0, 0x61, 0xe3, 0x18, 0x4c}};
    TYKACZ_WV2 add_WebResourceResponseReceived(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_WebResourceResponseReceived(Token token) = 0;
    TYKACZ_WV2 NavigateWithWebResourceRequest(IUnknown* zadanie) = 0;
    TYKACZ_WV2 add_DOMContentLoaded(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_DOMContentLoaded(Token token) = 0;
    TYKACZ_WV2 get_CookieManager(IUnknown** menedzer) = 0;
    TYKACZ_WV2 get_Environment(ICoreWebView2Environment** srodowisko) = 0;
};

// Must stay in the chain even with no caller: its five methods fill slots 68 to 72, and
// ICoreWebView2_4 counts on them.
struct ICoreWebView2_3 : ICoreWebView2_2 {
    static constexpr GUID iid{0xa0d6df20, 0x3b92, 0x416d, {0xaa, 0x0c, 0x43, 0x7a, 0x9c, 0x72, 0x78, 0x57}};
    TYKACZ_WV2 TrySuspend(IUnknown* obsluga) = 0;
    TYKACZ_WV2 Resume() = 0;
    TYKACZ_WV2 get_IsSuspended(BOOL* v) = 0;
    TYKACZ_WV2 SetVirtualHostNameToFolderMapping(LPCWSTR host, LPCWSTR folder, int dostep) = 0;
    TYKACZ_WV2 ClearVirtualHostNameToFolderMapping(LPCWSTR host) = 0;
};

// Ask for it with QueryInterface on the view and expect failure: an older runtime may not offer
// it. A static_cast from ICoreWebView2* would compile and then call past the end of the table.
struct ICoreWebView2_4 : ICoreWebView2_3 {
    static constexpr GUID iid{0x20d02d59, 0x6df2, 0x42dc, {0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02}};
    TYKACZ_WV2 add_FrameCreated(IUnknown* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_FrameCreated(Token token) = 0;
    // Slot 75: ICoreWebView2_3 ends at 72 and the FrameCreated pair takes 73 and 74. One missing
    // line anywhere up the chain would turn this registration into a different call.
    TYKACZ_WV2 add_DownloadStarting(ObslugaPobierania* obsluga, Token* token) = 0;
    TYKACZ_WV2 remove_DownloadStarting(Token token) = 0;
};

// Second argument of AddWebResourceRequestedFilter: the address pattern alone then decides,
// whether the request is for a document, script, image or fetch.
inline constexpr int KONTEKST_WSZYSTKO = 0;  // COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL

// The runtime's own entry point in EmbeddedBrowserWebView.dll, which the
// vendor's loader calls: (custom loader, runtime kind 0 = installed, user
// data folder, environment options or null, completion).
using UtworzSrodowisko = HRESULT(STDMETHODCALLTYPE*)(bool, int, LPCWSTR, IUnknown*,
                                                      ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
// A narrow string because GetProcAddress takes export names that way, unlike the wide text
// elsewhere in this header. The lookup is by exact name and yields null when the DLL has no such
// export, so test it before casting to UtworzSrodowisko.
inline constexpr const char* NAZWA_WEJSCIA = "CreateWebViewEnvironmentWithOptionsInternal";

#undef TYKACZ_WV2

}  // namespace tykacz::host::wv2
