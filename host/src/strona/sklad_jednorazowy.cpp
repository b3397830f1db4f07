/*
 * Keeps outgoing payloads and awaited uploads in one queue and gives each up at most once. odloz
 * and przyjmij append an entry and then trim the queue to its limits; obsluz finds an entry by its
 * token and takes it out when the request fits. The queue and the byte count change together under
 * one mutex, while tokens are made and receivers run outside it.
 */
#include "strona/sklad_jednorazowy.h"

#include <algorithm>
#include <random>

namespace tykacz::host {

// doPobrania decides which fields count: bajty and typ for a download, odbior for an upload, whose
// bajty stays null.
struct SkladJednorazowy::Wpis {
    std::string token;
    bool doPobrania;  // else an upload address
    std::shared_ptr<const std::string> bajty;
    std::string typ;
    Odbior odbior;
};

namespace {

Odpowiedz odpowiedzTekstowa(int status, std::string powod, std::string tekst) {
    Odpowiedz o;
    o.status = status;
    o.powod = std::move(powod);
    o.typ = "text/plain; charset=utf-8";
    o.tresc = std::make_shared<const std::string>(std::move(tekst));
    o.naglowki = {{"Content-Type", o.typ}, {"Cache-Control", "no-store"}};
    return o;
}

}  // namespace

SkladJednorazowy::SkladJednorazowy(std::string pochodzenie, std::size_t limitBajtow, std::size_t limitPrzyjec)
    : pochodzenie_(std::move(pochodzenie)), limitBajtow_(limitBajtow), limitPrzyjec_(limitPrzyjec) {}

std::string SkladJednorazowy::nowyAdres(std::string& token) {
    // The system's randomness: an address nobody can guess or count up to.
    static thread_local std::random_device los;
    constexpr char cyfry[] = "0123456789abcdef";
    token.clear();
    for (int i = 0; i < 4; ++i) {
        const auto liczba = static_cast<std::uint32_t>(los());
        // Each 32-bit number gives eight hex digits, lowest four bits first, so 0x1234abcd becomes
        // "dcba4321". Four numbers make a token of 32 digits.
        for (int j = 0; j < 8; ++j) token += cyfry[(liczba >> (4 * j)) & 0xF];
    }
    return pochodzenie_ + std::string(PRZEDROSTEK) + token;
}

std::string SkladJednorazowy::odloz(std::string bajty, std::string typ) {
    auto wpis = std::make_shared<Wpis>();
    wpis->doPobrania = true;
    wpis->typ = std::move(typ);
    // The size is taken before the move below, which leaves the string's content unspecified.
    const std::size_t rozmiar = bajty.size();
    wpis->bajty = std::make_shared<const std::string>(std::move(bajty));
    std::string adres = nowyAdres(wpis->token);
    std::lock_guard blokada(mutex_);
    wpisy_.push_back(std::move(wpis));
    bajty_ += rozmiar;
    zwolnijPonadLimit();
    return adres;
}

std::string SkladJednorazowy::przyjmij(Odbior odbior) {
    auto wpis = std::make_shared<Wpis>();
    wpis->doPobrania = false;
    wpis->odbior = std::move(odbior);
    std::string adres = nowyAdres(wpis->token);
    std::lock_guard blokada(mutex_);
    wpisy_.push_back(std::move(wpis));
    zwolnijPonadLimit();
    return adres;
}

// The caller must hold mutex_, which is not recursive, and must already have appended its entry.
// With a limit of 512 and entries of 300, 200 and a new 100, the sum of 600 drops the 300 and
// stops at 300.
void SkladJednorazowy::zwolnijPonadLimit() {
    // The newest entry always stays, even alone over the limit.
    while (bajty_ > limitBajtow_) {
        // Uploads are skipped because they hold no bytes. While bajty_ is above the limit the
        // queue has at least one download, so end() - 1 is valid.
        auto it = std::find_if(wpisy_.begin(), wpisy_.end() - 1, [](const auto& w) { return w->doPobrania; });
        if (it == wpisy_.end() - 1) break;
        bajty_ -= (*it)->bajty->size();
        wpisy_.erase(it);
    }
    // Downloads don't count here: with a limit of 8, a ninth upload pushes out the oldest upload
    // only.
    while (static_cast<std::size_t>(std::count_if(wpisy_.begin(), wpisy_.end(),
                                                  [](const auto& w) { return !w->doPobrania; })) > limitPrzyjec_)
        wpisy_.erase(std::find_if(wpisy_.begin(), wpisy_.end(), [](const auto& w) { return !w->doPobrania; }));
}

std::size_t SkladJednorazowy::trzymaneBajty() const {
    std::lock_guard blokada(mutex_);
    return bajty_;
}

Odpowiedz SkladJednorazowy::obsluz(ZadanieZasobu zadanie) {
    // Only the page itself: a fetch of its own origin carries that origin,
    // or no origin but a referrer on it.
    const bool odStrony = zadanie.pochodzenie ? *zadanie.pochodzenie == pochodzenie_
                                              : zadanie.odsylacz && zadanie.odsylacz->starts_with(pochodzenie_ + "/");
    if (!odStrony) return odpowiedzTekstowa(403, "Forbidden", "tylko dla strony programu");
    if (!obejmuje(zadanie.sciezka)) return odpowiedzTekstowa(404, "Not Found", "nie ma takiego zasobu");
    // The prefix check above guarantees that substr starts within the path.
    const std::string_view token = std::string_view(zadanie.sciezka).substr(PRZEDROSTEK.size());

    std::shared_ptr<Wpis> wpis;
    {
        std::lock_guard blokada(mutex_);
        auto it = std::find_if(wpisy_.begin(), wpisy_.end(), [&](const auto& w) { return w->token == token; });
        if (it == wpisy_.end()) return odpowiedzTekstowa(404, "Not Found", "nie ma takiego zasobu");
        const bool pobranie = zadanie.metoda == "GET";
        // The first test catches a GET for an upload and anything but GET for a download; the
        // second catches, say, PUT for an upload. These refusals return before the erase, so the
        // entry can still be used.
        if (pobranie != (*it)->doPobrania || (!pobranie && zadanie.metoda != "POST"))
            return odpowiedzTekstowa(405, "Method Not Allowed", "niedozwolona metoda");
        if (!pobranie && zadanie.trescZaDuza)
            return odpowiedzTekstowa(413, "Payload Too Large", "za duzo danych");
        // Finding and removing happen under one lock, so of two simultaneous requests for a token
        // only one gets the entry.
        wpis = std::move(*it);
        wpisy_.erase(it);
        if (wpis->doPobrania) bajty_ -= wpis->bajty->size();
    }
    if (!wpis->doPobrania) {
        // The lock is already released, so a receiver may call odloz or przyjmij without a
        // deadlock.
        if (wpis->odbior) wpis->odbior(std::move(zadanie.tresc));
        return odpowiedzTekstowa(200, "OK", "");
    }
    Odpowiedz o;
    o.typ = wpis->typ;
    o.tresc = std::move(wpis->bajty);
    // The length lets the page take megabytes in one piece rather than chunk by chunk.
    o.naglowki = {{"Content-Type", o.typ},
                  {"Content-Length", std::to_string(o.tresc->size())},
                  {"Cache-Control", "no-store"},
                  {"X-Content-Type-Options", "nosniff"}};
    return o;
}

}  // namespace tykacz::host
