// The page's world data cache kept in one file of the user's cache folder,
// where no web storage quota applies: the cache of a large world outgrows
// the web view's storage. The host holds only the text; what is in it is the
// page's business.
#pragma once

#include "start/konfiguracja.h"
#include "start/uruchomienie.h"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tykacz::host {

inline constexpr std::string_view NAZWA_PLIKU_CACHE = "dane-swiata.txt";

// The text packed as one gzip member at the fastest level: what crosses to
// the page is a quarter of the stored text. The text itself when packing fails.
std::string spakujGzip(std::string_view tekst);

class PlikCacheDanych {
public:
    // `limit`: a bigger file is not read at all.
    explicit PlikCacheDanych(std::filesystem::path plik, std::size_t limit = std::size_t{256} * 1024 * 1024);

    // The file's text when it looks like the stored form (UTF-8 text that
    // starts with the compact form's first line); none when the file is missing, unreadable, over the limit,
    // cut short or anything else. Never fails: a bad file means an empty
    // cache (and the page's reader takes damage inside the array so too).
    std::optional<std::string> wczytaj() const;

    // Replaces the file with `tekst` at once: a temporary file beside it,
    // written and flushed to disk, then renamed over it, so a reader finds
    // the old text or the new one, never a part. Creates the folder. None on
    // success, else the description of the failure (the old file stays).
    std::optional<std::string> zapisz(std::string_view tekst) const;

    const std::filesystem::path& sciezka() const { return plik_; }

private:
    std::filesystem::path plik_;
    std::size_t limit_;
};

// Writes on a thread of its own, one write at a time, so the main thread
// never waits for the disk. Only the newest text matters: texts handed over
// while a write runs replace each other and the last one is written next.
// The destructor waits for the write still due.
class ZapisCacheWTle {
public:
    // `naBlad` gets each failure's description, on the writing thread.
    explicit ZapisCacheWTle(PlikCacheDanych plik, std::function<void(const std::string&)> naBlad = {});
    ~ZapisCacheWTle();
    ZapisCacheWTle(const ZapisCacheWTle&) = delete;
    ZapisCacheWTle& operator=(const ZapisCacheWTle&) = delete;

    // Returns at once. Safe from any thread.
    void zapisz(std::string tekst);

private:
    void pracuj();

    PlikCacheDanych plik_;
    std::function<void(const std::string&)> naBlad_;
    std::mutex mutex_;
    std::condition_variable sygnal_;
    std::optional<std::string> doZapisu_;
    bool koniec_ = false;
    std::thread watek_;
};

}  // namespace tykacz::host
