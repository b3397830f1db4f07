#pragma once
// The desktop host's bridge and the browser's fetch: calls that answer later,
// each under its handle.

#include <map>
#include <memory>

#include "ui/srodowisko.h"

namespace tykacz::ui::wasm {

class MostWasm : public virtual Host, public virtual Siec {
public:
    bool hostDostepny() override;
    void wywolajHosta(std::string_view polecenie, const Json& argumenty, PoWywolaniu po) override;
    void nasluchujHosta(std::string_view zdarzenie, std::function<void(const Json&)> obsluga) override;
    void otworzWPrzegladarce(std::string_view adres, std::function<void(bool, const std::string&)> po) override;
    void pobierzBajty(const std::string& adres, const swiat::Naglowki& naglowki, std::size_t limit,
                      PoBajtach po) override;
    void rozpakujGzip(std::string gzip, std::size_t limit, PoRozpakowaniu po) override;
    void wyslijBajty(const std::string& adres, std::string bajty, std::function<void(bool)> po) override;

    // From the glue.
    // A buffer of `dlugosc` bytes for the glue to copy bytes into, kept until
    // it is taken over (wezBajty), so that megabytes are copied only once.
    char* bufor(int dlugosc);
    void poWywolaniu(int uchwyt, bool udane, const char* json);
    void zdarzenieHosta(int uchwyt, const char* json);
    void poOtwarciu(int uchwyt, bool udane, const char* blad);
    void poPobraniu(int uchwyt, int status, const char* naglowki, char* bajty, int dlugosc, const char* blad);
    void poRozpakowaniu(int uchwyt, char* bajty, int dlugosc, const char* blad);
    void poWyslaniu(int uchwyt, bool udane);

private:
    // The bytes of a buffer given out by bufor(), without copying them.
    std::string wezBajty(char* p, int dlugosc);

    std::map<int, PoWywolaniu> poWywolaniu_;
    std::map<int, std::function<void(const Json&)>> zdarzeniaHosta_;
    std::map<int, std::function<void(bool, const std::string&)>> poOtwarciu_;
    std::map<int, PoBajtach> poPobraniu_;
    std::map<int, PoRozpakowaniu> poRozpakowaniu_;
    std::map<int, std::function<void(bool)>> poWyslaniu_;
    // Buffers given to the glue, by their bytes' address (a string's bytes
    // stay put while the string itself does not move).
    std::map<const char*, std::unique_ptr<std::string>> bufory_;
};

}  // namespace tykacz::ui::wasm
