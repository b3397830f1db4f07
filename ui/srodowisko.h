#pragma once
// Everything the page controller needs from the browser, in roles.
//
// The controller (`strona`) touches the document, storage, the clock, timers,
// sound, dialogs and the desktop host only through these interfaces. In the
// browser it is implemented in ui/wasm over the real document; the native
// tests use a fake that records what the controller did. The implementations
// carry no decisions: they do what they are told and report what happened.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "swiat/transport.h"
#include "wspolne/czas.h"
#include "wspolne/json.h"

namespace tykacz::ui {

// One element on the way from an event's target up to the root, as the
// document had it when the event happened.
struct ElementZdarzenia {
    std::string tag;                             // upper case: "BUTTON", "A", "LI"
    std::string id;                              // empty when it has none
    std::vector<std::string> klasy;
    std::map<std::string, std::string> atrybuty;  // all attributes, data-* included
    std::string adres;                           // a link's full address, else empty

    bool maKlase(std::string_view klasa) const;
    const std::string* atrybut(std::string_view nazwa) const;
};

// One named control of a submitted form as the document has it.
struct KontrolkaZdarzenia {
    std::string nazwa;
    std::string typ;  // the input's type attribute ("text", "radio"), or "select"
    std::string wartosc;
    bool zaznaczona = false;               // a radio's checked state
    std::optional<std::string> poczatkowa;  // `data-poczatkowa`, where the control has it

    bool operator==(const KontrolkaZdarzenia&) const = default;
};

// A document event handed to the controller.
struct Zdarzenie {
    std::string rodzaj;                  // "click", "change", "input", "keydown", "submit", "focusout", "rozpiska:blad"
    std::vector<ElementZdarzenia> droga;  // target first, then its ancestors
    std::string wartosc;                 // the target's value (fields) or empty
    std::string szczegoly;               // a custom event's detail: a text as it is, else its JSON
    bool zaznaczony = false;             // the target's checked state
    std::string klawisz;                 // key events: KeyboardEvent.key
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;
    std::string aktywnyTag;              // the focused element's tag, empty for none or the body
    std::string aktywnyId;
    std::string aktywnyTyp;              // the focused input's type attribute
    std::vector<KontrolkaZdarzenia> kontrolki;  // a submitted form's named controls, in order

    // The nearest element on the way (the target included) that has the
    // attribute or the class; null when none has it.
    const ElementZdarzenia* najblizszyZAtrybutem(std::string_view nazwa) const;
    const ElementZdarzenia* najblizszyZKlasa(std::string_view klasa) const;
    const ElementZdarzenia* najblizszyZId(std::string_view id) const;
};

// Reads an event described as JSON by the page's glue. Anything malformed
// gives empty fields, never an error.
Zdarzenie zdarzenieZJson(std::string_view json);

// What the controller answers for an event.
struct OdpowiedzNaZdarzenie {
    bool zablokujDomyslne = false;  // preventDefault()
};

// A storage read: `udany` false when the storage could not be read at all.
struct OdczytMagazynu {
    bool udany = true;
    std::optional<std::string> wartosc;  // none when nothing is stored
};

// One synthesised tone: an oscillator from `start` to `koniec` (seconds of the
// audio clock) whose gain follows straight lines between the points.
struct Ton {
    std::string ksztalt = "square";
    double czestotliwosc = 880;
    double start = 0;
    double koniec = 0;
    std::vector<std::pair<double, double>> obwiednia;  // (time, gain), in order
};

using UchwytTimera = int;

// A live counter in the document: an element with a deadline in `data-do`,
// with the text and the flashing it shows now.
struct LicznikStrony {
    double doMs = 0;
    std::string tekst;
    bool miga = false;
};

// The environment in roles, so that each part of the page takes only what it
// uses. Every role does what it is told and reports what happened.

// The document: elements by id, events, dialogs. An id that is not in the
// document is ignored.
class Dokument {
public:
    virtual ~Dokument() = default;

    virtual bool maElement(std::string_view id) = 0;
    virtual void ustawHtml(std::string_view id, std::string_view html) = 0;
    virtual void ustawTekst(std::string_view id, std::string_view tekst) = 0;
    virtual void ustawAtrybut(std::string_view id, std::string_view nazwa, std::string_view wartosc) = 0;
    virtual void usunAtrybut(std::string_view id, std::string_view nazwa) = 0;
    virtual void ustawAtrybutKorzenia(std::string_view nazwa, std::string_view wartosc) = 0;
    virtual std::string wartoscPola(std::string_view id) = 0;
    virtual void ustawWartoscPola(std::string_view id, std::string_view wartosc) = 0;
    virtual void ustawZaznaczenie(std::string_view id, bool zaznaczony) = 0;
    virtual void skupNa(std::string_view id) = 0;
    virtual std::string idSkupionego() = 0;  // empty when no element with an id has the focus
    // Whether the element holds the focused element or the given descendant
    // (by class); an empty class asks only for the element itself.
    virtual bool zawieraSkupiony(std::string_view id, std::string_view klasa) = 0;
    // The first element of the class inside the element: focused with its
    // whole text selected; clicked as a user would (false when there is
    // none); and the one with that `data-nr` scrolled into view with the
    // least movement that shows it.
    virtual void skupIZaznaczTekst(std::string_view id, std::string_view klasa) = 0;
    virtual bool kliknij(std::string_view id, std::string_view klasa) = 0;
    virtual void przewinDo(std::string_view id, std::string_view klasa, int nr) = 0;
    // Where the pointer last was over the page: the `data-nr` of the nearest
    // element carrying one under it inside the element `id`; none when the
    // pointer is elsewhere or has left the page.
    virtual std::optional<int> nrPodWskaznikiem(std::string_view id) = 0;
    // The element's top edge in CSS px from the window's top; none without it.
    virtual std::optional<double> goraElementu(std::string_view id) = 0;
    // Scrolls the page by `dy` CSS px, as far as it goes.
    virtual void przewinOkno(double dy) = 0;
    // Whether the first `details` of the class inside the element is open;
    // `otworz` opens it.
    virtual bool otwarty(std::string_view id, std::string_view klasa) = 0;
    virtual void otworz(std::string_view id, std::string_view klasa) = 0;

    // Every element with `data-do`, in document order; `ustawLicznik` sets
    // the text and the flashing class `wiersz__licznik--miga` of the i-th.
    virtual std::vector<LicznikStrony> liczniki() = 0;
    virtual void ustawLicznik(std::size_t i, std::string_view tekst, bool miga) = 0;

    // Whether the document is on screen; a hidden one (its window closed to
    // the tray) may leave out work that only changes what is shown.
    virtual bool widoczny() { return true; }

    // Document events of the given kinds, all delivered to one handler.
    using ObslugaZdarzen = std::function<OdpowiedzNaZdarzenie(const Zdarzenie&)>;
    virtual void nasluchujZdarzen(const std::vector<std::string>& rodzaje, ObslugaZdarzen obsluga) = 0;
    // Dispatches a document event (a CustomEvent) with this detail.
    virtual void wyslijZdarzenie(std::string_view nazwa, const Json& szczegoly) = 0;

    // A confirmation dialog: whether the user agreed.
    virtual bool potwierdz(std::string_view tekst) = 0;

    // Clears the canvas and paints a black square of side `bok` pixels at
    // each top-left corner (x, y); none leaves it blank.
    virtual void malujPlotno(std::string_view id, int bok, const std::vector<std::pair<int, int>>& kwadraty) = 0;
    // Focuses the field and selects its whole text, for copying by hand.
    virtual void zaznaczTekstPola(std::string_view id) = 0;
    // Loads the page anew.
    virtual void przeladuj() = 0;
};

// The clock and timers.
class Zegar {
public:
    virtual ~Zegar() = default;

    // The current instant.
    virtual Chwila teraz() = 0;
    // A repeating timer runs until it is cancelled.
    virtual UchwytTimera ustawInterwal(int ms, std::function<void()> co) = 0;
    virtual UchwytTimera ustawOpoznienie(int ms, std::function<void()> co) = 0;
    virtual void anulujTimer(UchwytTimera uchwyt) = 0;
    // A one-time timer that runs once what the page shows now has been
    // painted, for work that must not hold up a frame; cancelled like any
    // other. Where no frames are painted, as soon as possible.
    virtual UchwytTimera poKlatce(std::function<void()> co) { return ustawOpoznienie(0, std::move(co)); }
};

// Sound.
class Audio {
public:
    virtual ~Audio() = default;

    // The audio clock in seconds, or none when the page has no sound.
    virtual std::optional<double> zegarDzwieku() = 0;
    // Readies the sound for later tones without holding up the frame being
    // drawn: called in a user's gesture, which a web view may require.
    virtual void obudzDzwiek() = 0;
    virtual int zagrajTon(const Ton& ton) = 0;  // a handle for zatrzymajTon
    virtual void zatrzymajTon(int uchwyt) = 0;
};

// Key-value storage; every call may fail.
class PamiecStrony {
public:
    virtual ~PamiecStrony() = default;

    virtual OdczytMagazynu magazynPobierz(std::string_view klucz) = 0;
    virtual bool magazynUstaw(std::string_view klucz, std::string_view wartosc) = 0;
    virtual bool magazynUsun(std::string_view klucz) = 0;
};

// Web notifications, the fallback outside the host.
class PowiadomieniaWeb {
public:
    virtual ~PowiadomieniaWeb() = default;

    // The permission as the browser names it ("default", "granted",
    // "denied"), empty without the interface; the request ignores its answer
    // and any failure.
    virtual std::string uprawnieniePowiadomien() = 0;
    virtual void poprosOPowiadomienia() = 0;
    // Shows a web notification; a failure to create it is ignored.
    virtual void pokazPowiadomienie(std::string_view tytul, std::string_view tresc, bool wymagaInterakcji) = 0;
};

// The desktop host. Outside it `hostDostepny()` is false and every call
// finishes without doing anything, reporting failure.
class Host {
public:
    virtual ~Host() = default;

    using PoWywolaniu = std::function<void(bool udane, const Json& wynik)>;
    virtual bool hostDostepny() = 0;
    // The arguments keep their members' order on the way to the host.
    virtual void wywolajHosta(std::string_view polecenie, const Json& argumenty,
                              PoWywolaniu po) = 0;
    virtual void nasluchujHosta(std::string_view zdarzenie, std::function<void(const Json&)> obsluga) = 0;
    virtual void otworzWPrzegladarce(std::string_view adres, std::function<void(bool udane, const std::string& blad)> po) = 0;
};

// The browser's own fetch: of public data outside the host, and of the bytes
// the host hands over under one-time addresses of the page's origin. No
// cookies or other credentials, nothing from or into the HTTP cache. Every
// call answers exactly once, later, from the event loop.
class Siec {
public:
    virtual ~Siec() = default;

    using PoBajtach = std::function<void(swiat::Wynik<swiat::OdpowiedzSurowa>)>;
    using PoRozpakowaniu = std::function<void(swiat::Wynik<std::string>)>;
    // A GET with the headers: the status, the headers (names in lower case)
    // and the body's bytes; a failure, with the browser's reason, when no
    // response could be had or the body grew past `limit` bytes.
    virtual void pobierzBajty(const std::string& adres, const swiat::Naglowki& naglowki, std::size_t limit,
                              PoBajtach po) = 0;
    // A gzip stream unpacked; a failure for damaged data or more than
    // `limit` bytes of output.
    virtual void rozpakujGzip(std::string gzip, std::size_t limit, PoRozpakowaniu po) = 0;
    // A POST of `bajty` as the body; true when a response of status 2xx came.
    virtual void wyslijBajty(const std::string& adres, std::string bajty, std::function<void(bool)> po) = 0;
};

// What a file input's chosen file gave: `wybrany` false when no file is
// chosen; no text when the file could not be read or passed the limit.
struct OdczytPliku {
    bool wybrany = false;
    std::optional<std::string> tekst;
};

// Files the user saves and opens: the browser's download and file picker.
class Pliki {
public:
    virtual ~Pliki() = default;

    // Offers the text as a downloaded file of this name and content type.
    virtual void pobierzPlik(std::string_view nazwa, std::string_view typ, std::string_view tresc) = 0;
    // Opens the file picker of the file input (during a user's gesture).
    virtual void otworzWyborPliku(std::string_view id) = 0;
    // Reads the text (UTF-8) of the file chosen in the file input, at most
    // `limit` bytes; answers exactly once, later.
    virtual void czytajPlik(std::string_view id, std::size_t limit, std::function<void(OdczytPliku)> po) = 0;
};

// The system clipboard.
class Schowek {
public:
    virtual ~Schowek() = default;

    // Writes the text; `po` tells, later, whether the clipboard took it.
    virtual void kopiuj(std::string_view tekst, std::function<void(bool)> po) = 0;
};

// All the roles at once: what the page's shell is given. The roles are
// virtual bases, so that an implementation may be put together from classes
// that each implement some of them.
class Srodowisko : public virtual Dokument,
                   public virtual Zegar,
                   public virtual Audio,
                   public virtual PamiecStrony,
                   public virtual PowiadomieniaWeb,
                   public virtual Host,
                   public virtual Siec,
                   public virtual Pliki,
                   public virtual Schowek {};

}  // namespace tykacz::ui
