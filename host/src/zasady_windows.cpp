/*
 * Works out which runtime DLL to load, fits and escapes text for the desktop and converts times,
 * and appends lines to a size-bounded log. Picking the runtime rests on the version parser, and
 * cutting the tooltip on the UTF-8 length helper; otherwise the functions stand alone and share no
 * state. The log asks for the file's size on each call, so no count is kept between calls.
 */
#include "zasady_windows.h"

#include "uruchomienie.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tykacz::host {

namespace {

// Four dot-separated numbers; none when the text is not that.
std::optional<std::array<unsigned long, 4>> numeryWersji(std::string_view w) {
    std::array<unsigned long, 4> n{};
    std::size_t i = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (i >= w.size() || w[i] < '0' || w[i] > '9') return std::nullopt;
        unsigned long v = 0;
        for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) {
            // Tested before the multiplication, so a part ends at 9'999'999 at most and cannot
            // overflow a 32-bit unsigned long.
            if (v > 999'999) return std::nullopt;
            v = v * 10 + static_cast<unsigned long>(w[i] - '0');
        }
        n[k] = v;
        if (k < 3) {
            if (i >= w.size() || w[i] != '.') return std::nullopt;
            ++i;
        }
    }
    if (i != w.size()) return std::nullopt;
    return n;
}

// Length in bytes of the UTF-8 sequence that starts with `b`, 1 for a stray byte.
std::size_t dlugoscZnaku(unsigned char b) {
    // Continuation bytes 0x80 to 0xbf and values from 0xf8 up count as one byte, so a scan over
    // broken text still advances.
    if (b >= 0xf0 && b < 0xf8) return 4;
    if (b >= 0xe0) return b < 0xf0 ? 3 : 1;
    if (b >= 0xc0) return 2;
    return 1;
}

}  // namespace

std::optional<std::string> bibliotekaRuntime(const std::vector<RejestracjaRuntime>& rejestracje) {
    const RejestracjaRuntime* najlepsza = nullptr;
    std::array<unsigned long, 4> najnowsza{};
    for (const RejestracjaRuntime& r : rejestracje) {
        auto n = numeryWersji(r.wersja);
        if (!n || *n == std::array<unsigned long, 4>{} || r.katalog.empty()) continue;
        if (!najlepsza || *n > najnowsza) {
            najlepsza = &r;
            najnowsza = *n;
        }
    }
    if (!najlepsza) return std::nullopt;
    std::string katalog = najlepsza->katalog;
    while (!katalog.empty() && (katalog.back() == '\\' || katalog.back() == '/')) katalog.pop_back();
    return katalog + "\\" + najlepsza->wersja + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
}

std::string podpowiedzWLimicie(std::string_view tekst, std::size_t limit) {
    // Units of each character: four UTF-8 bytes are a surrogate pair.
    auto jednostki = [](std::size_t bajty) { return bajty == 4 ? std::size_t{2} : std::size_t{1}; };
    std::size_t razem = 0;
    for (std::size_t i = 0; i < tekst.size();) {
        std::size_t d = std::min(dlugoscZnaku(static_cast<unsigned char>(tekst[i])), tekst.size() - i);
        razem += jednostki(d);
        i += d;
    }
    if (razem <= limit) return std::string(tekst);
    std::size_t uzyte = 0, koniec = 0;
    while (koniec < tekst.size()) {
        std::size_t d = std::min(dlugoscZnaku(static_cast<unsigned char>(tekst[koniec])), tekst.size() - koniec);
        // With limit 127 and 125 units used, a surrogate pair needs 125 + 2 + 1 = 128, so the cut
        // falls before it.
        if (uzyte + jednostki(d) + 1 > limit) break;  // one unit stays for the ellipsis
        uzyte += jednostki(d);
        koniec += d;
    }
    return std::string(tekst.substr(0, koniec)) + "…";
}

std::string xmlPowiadomienia(std::string_view tytul, std::string_view tresc) {
    auto ucieczka = [](std::string& wynik, std::string_view t) {
        for (char c : t) {
            switch (c) {
                case '&': wynik += "&amp;"; break;
                case '<': wynik += "&lt;"; break;
                case '>': wynik += "&gt;"; break;
                case '"': wynik += "&quot;"; break;
                case '\'': wynik += "&apos;"; break;
                case '\r': break;
                // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character
                // would be negative, pass for control characters and be dropped.
                default:
                    // XML 1.0 has no other control characters than tab and line feed.
                    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') break;
                    wynik += c;
            }
        }
    };
    std::string xml = "<toast><visual><binding template=\"ToastGeneric\"><text>";
    ucieczka(xml, tytul);
    xml += "</text><text>";
    ucieczka(xml, tresc);
    xml += "</text></binding></visual></toast>";
    return xml;
}

void Dziennik::dopisz(std::string_view linia) const {
    std::string wpis(linia.substr(0, limit_ > 0 ? limit_ - 1 : 0));
    wpis += '\n';
    std::error_code blad;
    // A file that does not exist yet sets `blad`, which skips the trimming and leaves it to the
    // append to create the file.
    const auto rozmiar = std::filesystem::file_size(plik_, blad);
    if (!blad && rozmiar + wpis.size() > limit_) {
        std::string stare;
        {
            std::ifstream we(plik_, std::ios::binary);
            stare.assign(std::istreambuf_iterator<char>(we), {});
        }
        // Keep at most the newer half, from a line's start, so the file stays readable.
        const std::size_t zostaw = std::min(limit_ / 2, limit_ - std::min(limit_, wpis.size()));
        // For limit 100 and a 70-byte entry `zostaw` is min(50, 30) = 30, so a 90-byte file is
        // kept from offset 60 at the earliest.
        std::size_t od = stare.size() > zostaw ? stare.size() - zostaw : 0;
        // After a line feed `od` is already a line's start; otherwise the rest of the split line
        // goes too, and with no line feed left, everything.
        if (od > 0 && stare[od - 1] != '\n') {
            std::size_t nl = stare.find('\n', od);
            od = nl == std::string::npos ? stare.size() : nl + 1;
        }
        std::ofstream wy(plik_, std::ios::binary | std::ios::trunc);
        wy << std::string_view(stare).substr(od);
    }
    std::ofstream wy(plik_, std::ios::binary | std::ios::app);
    wy << wpis;
}

// Milliseconds are shifted from the 1970 epoch to 1601, then become 100 ns units: 0 gives
// 116'444'736'000'000'000.
std::int64_t czasPlikuWindows(std::int64_t ms) { return (ms + 11'644'473'600'000) * 10'000; }

std::string wartoscUruchamiania(std::string_view program) {
    return "\"" + std::string(program) + "\" " + std::string(PRZELACZNIK_W_ZASOBNIKU);
}

}  // namespace tykacz::host
