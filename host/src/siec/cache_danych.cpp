/*
 * Packs text with gzip and keeps one cache text in a file, with writes moved to a background
 * thread. ZapisCacheWTle is a one-slot mailbox guarded by mutex_: zapisz fills the slot and wakes
 * the thread, and pracuj empties it and writes through PlikCacheDanych with the lock released. The
 * destructor sets koniec_ and joins; the thread ends only when the slot is empty.
 */
#include "siec/cache_danych.h"

#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"
#include "wspolne/tekst.h"

#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

// The data is on disk before the rename: Windows's call for it is _commit.
#if defined(_WIN32)
#include <io.h>
#define TYKACZ_NA_DYSK(f) _commit(_fileno(f))
#elif __has_include(<unistd.h>)
#include <unistd.h>
#define TYKACZ_NA_DYSK(f) fsync(fileno(f))
#endif

namespace tykacz::host {

namespace {

// UTF-8 checked only where it is not ASCII: the stored cache is nearly all ASCII.
bool tekstUtf8(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size()) {
        if (static_cast<unsigned char>(t[i]) < 0x80) {
            ++i;
            continue;
        }
        // The run of bytes from 0x80 up is checked whole, since every byte of a multi-byte
        // character lies in that range and none may be split off.
        std::size_t j = i;
        while (j < t.size() && static_cast<unsigned char>(t[j]) >= 0x80) ++j;
        if (!poprawneUtf8(t.substr(i, j - i))) return false;
        i = j;
    }
    return true;
}

}  // namespace

std::string spakujGzip(std::string_view tekst) {
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    if (deflateInit2(&s, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string(tekst);
    // Sized for the worst case, so one deflate call with Z_FINISH can end the stream; the string
    // is cut to the real length afterwards.
    std::string wynik(deflateBound(&s, static_cast<uLong>(tekst.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(tekst.data()));
    s.avail_in = static_cast<uInt>(tekst.size());
    s.next_out = reinterpret_cast<Bytef*>(wynik.data());
    s.avail_out = static_cast<uInt>(wynik.size());
    const int kod = deflate(&s, Z_FINISH);
    wynik.resize(s.total_out);
    deflateEnd(&s);
    if (kod != Z_STREAM_END) return std::string(tekst);
    return wynik;
}

PlikCacheDanych::PlikCacheDanych(std::filesystem::path plik, std::size_t limit)
    : plik_(std::move(plik)), limit_(limit) {}

std::optional<std::string> PlikCacheDanych::wczytaj() const {
    std::error_code blad;
    const auto rozmiar = std::filesystem::file_size(plik_, blad);
    if (blad || rozmiar > limit_) return std::nullopt;
    std::ifstream we(plik_, std::ios::binary);
    if (!we) return std::nullopt;
    std::string tekst(static_cast<std::size_t>(rozmiar), '\0');
    we.read(tekst.data(), static_cast<std::streamsize>(tekst.size()));
    // Fewer bytes than the size read above means that the file shrank in between or the read
    // failed.
    if (static_cast<std::size_t>(we.gcount()) != tekst.size()) return std::nullopt;
    // A cheap look, since it runs at start: the stored form's first line and
    // UTF-8 text. The page reads the rest entry by entry and takes anything
    // damaged inside for an empty cache.
    if (!tekst.starts_with(swiat::NAGLOWEK_CACHE_ZWARTEGO) || !tekstUtf8(tekst)) return std::nullopt;
    return tekst;
}

std::optional<std::string> PlikCacheDanych::zapisz(std::string_view tekst) const {
    static std::atomic<unsigned> licznik{0};
    std::error_code blad;
    std::filesystem::create_directories(plik_.parent_path(), blad);
    if (blad) return "nie mozna utworzyc katalogu " + plik_.parent_path().string() + ": " + blad.message();

    // Unique among threads and among instances of the program writing at once.
    std::filesystem::path tymczasowy = plik_;
    // The suffix extends the full path, so the temporary file shares the target's folder and the
    // rename stays within one file system.
    tymczasowy += ".tmp-" + std::to_string(std::random_device{}()) + "-" + std::to_string(licznik++);
    std::FILE* f = std::fopen(tymczasowy.string().c_str(), "wb");
    if (!f) return "nie mozna utworzyc pliku " + tymczasowy.string() + ": " + std::strerror(errno);
    bool dobrze = std::fwrite(tekst.data(), 1, tekst.size(), f) == tekst.size() && std::fflush(f) == 0;
    // Saved at once, because later calls may overwrite errno.
    int bladZapisu = errno;
#ifdef TYKACZ_NA_DYSK
    // fflush only hands the bytes to the system, so this has to come after it.
    if (dobrze && TYKACZ_NA_DYSK(f) != 0) {
        dobrze = false;
        bladZapisu = errno;
    }
#endif
    // The file is closed even after a failed write, but the first failure's code is the one kept.
    if (std::fclose(f) != 0 && dobrze) {
        dobrze = false;
        bladZapisu = errno;
    }
    if (dobrze) {
        std::filesystem::rename(tymczasowy, plik_, blad);
        if (!blad) return std::nullopt;
    }
    std::error_code pomijany;
    // Every failure after opening comes here. The removal has its own error variable so that blad
    // still tells a failed rename from a failed write below.
    std::filesystem::remove(tymczasowy, pomijany);
    if (blad) return "nie mozna zastapic pliku " + plik_.string() + ": " + blad.message();
    return "nie mozna zapisac pliku " + tymczasowy.string() + ": " + std::strerror(bladZapisu);
}

// watek_ is declared last in the class, so the thread starts once the mutex, the signal and the
// slot exist.
ZapisCacheWTle::ZapisCacheWTle(PlikCacheDanych plik, std::function<void(const std::string&)> naBlad)
    : plik_(std::move(plik)), naBlad_(std::move(naBlad)), watek_([this] { pracuj(); }) {}

ZapisCacheWTle::~ZapisCacheWTle() {
    {
        std::lock_guard blokada(mutex_);
        // Set under the mutex: otherwise the thread could test the condition, miss the change and
        // then sleep through the signal.
        koniec_ = true;
    }
    sygnal_.notify_one();
    watek_.join();
}

void ZapisCacheWTle::zapisz(std::string tekst) {
    {
        std::lock_guard blokada(mutex_);
        doZapisu_ = std::move(tekst);
    }
    sygnal_.notify_one();
}

void ZapisCacheWTle::pracuj() {
    std::unique_lock blokada(mutex_);
    for (;;) {
        sygnal_.wait(blokada, [this] { return doZapisu_.has_value() || koniec_; });
        // A text still waiting when koniec_ is set gets written first, and the next turn returns
        // here.
        if (!doZapisu_) return;  // the end, with nothing left to write
        std::string tekst = std::move(*doZapisu_);
        // A moved-from optional still has a value; without the reset the loop would write again at
        // once.
        doZapisu_.reset();
        // Unlocked for the write and the callback, so zapisz doesn't wait for the disk and naBlad_
        // may itself call zapisz.
        blokada.unlock();
        const auto blad = plik_.zapisz(tekst);
        if (blad && naBlad_) naBlad_(*blad);
        blokada.lock();
    }
}

}  // namespace tykacz::host
