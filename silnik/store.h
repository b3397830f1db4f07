#pragma once
// What outlives the page: the progress of a schedule and the session in the
// key-value storage, and the schedule file.
//
// The progress lives apart from the orders, keyed by the content of the
// schedule: the session keeps the schedule's text, and at a restart the text
// is parsed again and the saved progress laid over the fresh orders. Stored
// values are read member by member; a damaged member takes its default, a
// damaged value counts as none. The storage is an argument, and every call to
// it may fail: a failed read counts as nothing stored, a failed write is
// ignored and the page goes on in memory.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "rozpiska/rozkaz_json.h"

namespace tykacz::silnik::store {

inline constexpr std::string_view PREFIKS = "rozpiska:";
inline constexpr std::string_view KLUCZ_SESJI = "rozpiska:sesja";
inline constexpr int WERSJA_PLIKU = 1;

// Key-value storage of JSON texts. Any call may fail, by its result or by
// throwing; the functions below take both as a failure.
class Magazyn {
public:
    virtual ~Magazyn() = default;
    // None when nothing is stored under the key or the storage cannot be read.
    virtual std::optional<std::string> pobierz(std::string_view klucz) = 0;
    virtual bool ustaw(std::string_view klucz, std::string_view wartosc) = 0;
    virtual bool usun(std::string_view klucz) = 0;
};

// Storage held in memory, which never fails.
class MagazynWPamieci : public Magazyn {
public:
    std::map<std::string, std::string, std::less<>> wartosci;

    std::optional<std::string> pobierz(std::string_view klucz) override;
    bool ustaw(std::string_view klucz, std::string_view wartosc) override;
    bool usun(std::string_view klucz) override;
};

// The progress key of a schedule, over its orders as parsing returns them:
// "r", a hash of every order's number, link and window start in base 36, "-"
// and the number of orders.
std::string kluczRozpiski(const std::vector<rozpiska::Rozkaz>& rozkazy);
// An order's identity in the progress: its `zrodloId`, or its number as text.
std::string kluczRozkazu(const rozpiska::Rozkaz& r);
// One order's progress record, as the schedule file holds it. The stored
// progress (`tekstStanu`) writes the same record straight to text; one list
// of members drives both writers and the reader, so they cannot drift apart.
Json zapisRozkazu(const rozpiska::Rozkaz& r);
// Identity -> progress record, for every order of the list.
Json mapaStanu(const std::vector<rozpiska::Rozkaz>& rozkazy);

// `jsonTekst(mapaStanu(rozkazy))`, written straight to text: the stored
// progress of a large plan is written on every load and edit.
std::string tekstStanu(const std::vector<rozpiska::Rozkaz>& rozkazy);
// False when the storage refused the write (full, no access).
bool zapiszStan(Magazyn& magazyn, std::string_view klucz, const std::vector<rozpiska::Rozkaz>& rozkazy);
// The stored progress map; an empty object when there is none or it is not an
// object.
Json wczytajStan(Magazyn& magazyn, std::string_view klucz);
// The orders with the saved progress laid over them; a map that is not an
// object counts as empty.
std::vector<rozpiska::Rozkaz> nalozStan(std::vector<rozpiska::Rozkaz> rozkazy, const Json& stan);
void skasujStan(Magazyn& magazyn, std::string_view klucz);

// The session record is written whole, as given, so that a new setting
// cannot be lost on saving. False when the storage refused the write.
bool zapiszSesje(Magazyn& magazyn, const Json& sesja);
// The stored session: none when there is none, it is no object or its
// `tekst` is no string.
std::optional<Json> wczytajSesje(Magazyn& magazyn);

// The schedule file: its source text and the progress of every order, never
// parsed orders, so that a file made today still opens after the parsers
// change.
struct Eksport {
    std::string tekst;
    std::vector<rozpiska::Rozkaz> rozkazy;
    double wyprzedzenieMs = 0;
    // The schedules of a merged list in their order; fewer than two: one schedule.
    std::vector<std::string> czesci;
};
// The file record; `teraz` is the moment of saving. A merged list's `tekst`
// is its first schedule, which a reader that knows no `czesci` loads whole;
// `czesci`, last, holds them all.
Json doEksportu(const Eksport& eksport, Chwila teraz);
// The file's text: the record indented by two spaces.
std::string tekstPliku(const Json& plik);

struct Import {
    std::string tekst;  // of a merged list, its schedules joined by line breaks
    std::optional<double> wyprzedzenieMs;
    Json stan = Json::object();
    std::vector<std::string> czesci;  // a merged list's schedules; empty for one schedule
    // The duration members below 0 found in the file, each named once: they
    // are refused (the file's lead time taken as none, an order's own value
    // kept) and the rest of the file loads.
    std::vector<std::string> odrzucone;
};
// None when the value is no saved schedule. `czesci` counts only as two or
// more texts; anything else loads `tekst` alone.
std::optional<Import> zImportu(const Json& plik);

}  // namespace tykacz::silnik::store
