// The world data cache file: read once, written whole or not at all.
#include "siec/cache_danych.h"

#include "pomocnik.h"
#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace tykacz::host {
namespace {

using testy::czytajPlik;
using testy::KatalogTymczasowy;

// A text in the stored form: its first line, then `reszta`.
std::string wFormie(std::string_view reszta) { return std::string(swiat::NAGLOWEK_CACHE_ZWARTEGO) + std::string(reszta); }

// Goes round PlikCacheDanych so that a test can put down content of its choice. Binary mode keeps
// newlines as they are, and the temporary stream is closed at the end of the statement, so a read
// straight after sees the whole text.
void zapiszWprost(const std::filesystem::path& p, const std::string& tekst) {
    std::ofstream(p, std::ios::binary) << tekst;
}

// Directory iteration has no set order, hence the sort before names are compared.
std::vector<std::string> plikiW(const std::filesystem::path& katalog) {
    std::vector<std::string> nazwy;
    for (const auto& w : std::filesystem::directory_iterator(katalog)) nazwy.push_back(w.path().filename().string());
    std::sort(nazwy.begin(), nazwy.end());
    return nazwy;
}

TEST(PlikCacheDanych, ZlyPlikToPustyCache) {
    KatalogTymczasowy k;
    const auto sciezka = k / "dane-swiata.txt";
    // The limit of 96 bytes leaves room for the header with the 21 bytes of the first case, but
    // not for the header with 80 more.
    const PlikCacheDanych plik(sciezka, 96);
    EXPECT_EQ(plik.wczytaj(), std::nullopt);  // none yet

    // A header with nothing after it is a valid empty cache. The lone \xC5 is the start of a
    // two-byte UTF-8 character without its second byte, and a byte order mark pushes the header
    // off the start; both make the file unreadable as a cache.
    struct Przypadek {
        std::string tresc;
        bool dobry;
    } przypadki[] = {
        {wFormie("pl1:wioski\t-\t-\t-\t0\t0\n"), true},
        {wFormie(""), true},
        {"", false},
        {std::string(swiat::NAGLOWEK_CACHE_ZWARTEGO.substr(0, 10)), false},  // cut short by a crash of another writer
        {R"([["pl1:wioski",{"dane":[]}]])", false},  // the older JSON form
        {wFormie("pl1:wioski\t=\xC5\t-\t-\t0\t0\n"), false},
        {"\xEF\xBB\xBF" + wFormie(""), false},
        {wFormie(std::string(80, 'x')), false},  // over the limit
    };
    for (const auto& p : przypadki) {
        zapiszWprost(sciezka, p.tresc);
        // A good file comes back unchanged, header included.
        EXPECT_EQ(plik.wczytaj(), p.dobry ? std::optional<std::string>(p.tresc) : std::nullopt) << p.tresc;
    }

    std::filesystem::remove(sciezka);
    // A folder in the file's place must also read as no cache, without an exception.
    std::filesystem::create_directory(sciezka);
    EXPECT_EQ(plik.wczytaj(), std::nullopt);
}

TEST(PlikCacheDanych, ZapisCalyAlboWcale) {
    KatalogTymczasowy k;
    // Neither of the two nested folders exists yet, so the first write has to make both.
    const auto katalog = k / "cache" / "pl.wojowia.tykacz";
    const PlikCacheDanych plik(katalog / "dane-swiata.txt");
    ASSERT_EQ(plik.zapisz(wFormie("1")), std::nullopt);  // the folder is made
    ASSERT_EQ(plik.zapisz(wFormie("2")), std::nullopt);
    EXPECT_EQ(plik.wczytaj(), wFormie("2"));
    EXPECT_EQ(plikiW(katalog), std::vector<std::string>{"dane-swiata.txt"});  // no temporary file left

    // A file that cannot be replaced keeps what it had and leaves nothing beside it.
    const PlikCacheDanych katalogZamiastPliku(katalog / "zajete");
    // A folder that is not empty stands where the file should go, so the last step of the write
    // cannot replace it.
    std::filesystem::create_directories(katalog / "zajete" / "w-srodku");
    const auto blad = katalogZamiastPliku.zapisz("[3]");
    ASSERT_NE(blad, std::nullopt);
    EXPECT_NE(blad->find("zajete"), std::string::npos) << *blad;
    EXPECT_EQ(plikiW(katalog), (std::vector<std::string>{"dane-swiata.txt", "zajete"}));

    // Here the parent is an ordinary file, so the failure comes earlier, when the folder is to be
    // made. That file must keep its content.
    zapiszWprost(k / "plik", "x");
    const auto bladKatalogu = PlikCacheDanych(k / "plik" / "dane-swiata.txt").zapisz("[4]");
    ASSERT_NE(bladKatalogu, std::nullopt);
    EXPECT_EQ(czytajPlik(k / "plik"), "x");
    EXPECT_EQ(plik.wczytaj(), wFormie("2"));
}

TEST(ZapisCacheWTle, OstatniTekstTrafiaNaDysk) {
    KatalogTymczasowy k;
    const auto sciezka = k / "dane-swiata.txt";
    {
        ZapisCacheWTle zapis{PlikCacheDanych(sciezka)};
        // The test promises only the last text: whether earlier ones reach the disk is left open.
        for (int i = 0; i < 50; ++i) zapis.zapisz("[" + std::to_string(i) + "]");
    }  // waits for the last one
    // Read directly because wczytaj would refuse this text, which lacks the header; writing does
    // not check the form.
    EXPECT_EQ(czytajPlik(sciezka), "[49]");
    EXPECT_EQ(plikiW(k.sciezka()), std::vector<std::string>{"dane-swiata.txt"});

    // The mutex and the list are declared before the writer so that they outlive it, as the error
    // callback may run on its background thread. Once the block has ended the writer is done, and
    // the list is read without the lock.
    std::mutex m;
    std::vector<std::string> bledy;
    zapiszWprost(k / "plik", "x");
    {
        ZapisCacheWTle zapis{PlikCacheDanych(k / "plik" / "dane-swiata.txt"), [&](const std::string& b) {
                                 std::lock_guard blokada(m);
                                 bledy.push_back(b);
                             }};
        zapis.zapisz("[1]");
    }
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("plik"), std::string::npos) << bledy[0];
}

}  // namespace
}  // namespace tykacz::host
