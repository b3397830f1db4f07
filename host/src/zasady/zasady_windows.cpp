/*
 * Turns plain inputs into the choices and texts the Windows backend acts on, leaving the registry
 * and COM calls to its callers. Several functions form pairs that must agree: xmlPowiadomienia
 * writes button arguments that przyciskZAktywacji reads back, and wpisyTozsamosci registers a
 * command line whose switch trybStartu recognises. Whether a runtime file exists is asked through
 * a callback. State between calls is kept only by RejestracjaSkryptow, in its counter, and by
 * Dziennik, in the log file.
 */
#include "zasady/zasady_windows.h"

#include "start/uruchomienie.h"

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
            // Tested before multiplying, so a part has at most seven significant digits and cannot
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
    // Anything after the fourth number, such as a channel name, rejects the whole text.
    if (i != w.size()) return std::nullopt;
    return n;
}

// Length in bytes of the UTF-8 sequence that starts with `b`, 1 for a stray byte.
std::size_t dlugoscZnaku(unsigned char b) {
    // Looks at the first byte only. The bytes after it are not checked, so callers limit the
    // length to what is left of the text.
    if (b >= 0xf0 && b < 0xf8) return 4;
    if (b >= 0xe0) return b < 0xf0 ? 3 : 1;
    if (b >= 0xc0) return 2;
    return 1;
}

}  // namespace

std::optional<std::string> bibliotekaRuntime(const ZrodlaRuntime& zrodla,
                                             const std::function<bool(const std::string&)>& istnieje) {
    auto bezUkosnika = [](std::string k) {
        while (!k.empty() && (k.back() == '\\' || k.back() == '/')) k.pop_back();
        return k;
    };
    // Dereferenced below without a check, so the constant must stay four dot-separated numbers.
    const auto minimum = numeryWersji(MINIMALNA_WERSJA_RUNTIME);
    std::optional<std::array<unsigned long, 4>> najnowsza;
    std::optional<std::string> wynik;
    auto rozwaz = [&](std::string_view wersja, const std::string& katalogWersji) {
        const auto n = numeryWersji(wersja);
        // On equal versions the earlier source wins: registered clients, then states, then the
        // default folder.
        if (!n || *n < *minimum || katalogWersji.empty() || (najnowsza && *n <= *najnowsza)) return;
        std::string dll = katalogWersji + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
        // Asked only for a version that would win. A missing DLL leaves the previous best in
        // place, so a newer but incomplete installation does not hide an older working one.
        if (!istnieje(dll)) return;
        najnowsza = n;
        wynik = std::move(dll);
    };
    for (const RejestracjaRuntime& r : zrodla.klienci) {
        const std::string katalog = bezUkosnika(r.katalog);
        if (!katalog.empty()) rozwaz(r.wersja, katalog + "\\" + r.wersja);
    }
    for (const std::string& s : zrodla.stany) {
        const std::string katalog = bezUkosnika(s);
        const std::size_t ukosnik = katalog.find_last_of("\\/");
        if (ukosnik != std::string::npos) rozwaz(std::string_view(katalog).substr(ukosnik + 1), katalog);
    }
    const std::string domyslny = bezUkosnika(zrodla.katalogDomyslny);
    if (!domyslny.empty())
        for (const std::string& w : zrodla.wersjeDomyslne) rozwaz(w, domyslny + "\\" + w);
    return wynik;
}

RejestracjaSkryptow::Krok RejestracjaSkryptow::odpowiedz(bool udana) {
    // Answers after a failure or beyond the count change nothing. With a count of zero no answer
    // gives Nawiguj.
    if (przerwana_ || brakuje_ == 0) return Krok::Czekaj;
    if (!udana) {
        przerwana_ = true;
        return Krok::Przerwij;
    }
    // With three scripts, three successes give Czekaj, Czekaj, Nawiguj; a failure in second place
    // gives Czekaj, Przerwij, Czekaj.
    return --brakuje_ == 0 ? Krok::Nawiguj : Krok::Czekaj;
}

TrybStartu trybStartu(const std::vector<std::string>& argumenty) {
    // The first known switch decides and unknown arguments are passed over, including the one COM
    // adds.
    for (const std::string& a : argumenty) {
        if (a == PRZELACZNIK_RUNTIME) return TrybStartu::SprawdzRuntime;
        if (a == PRZELACZNIK_AKTYWATORA) return TrybStartu::Aktywator;
    }
    return TrybStartu::Zwykly;
}

std::string liniaAktywatora(std::string_view program) {
    // The quotes keep a path with spaces as one argument.
    return "\"" + std::string(program) + "\" " + std::string(PRZELACZNIK_AKTYWATORA);
}

std::vector<WpisRejestru> wpisyTozsamosci(std::string_view identyfikator, std::string_view nazwa, std::string_view ikona,
                                          std::string_view program) {
    // The class id appears both as the CustomActivator value and in the server's key: that link
    // leads Windows from a toast to the program, so both must change together.
    const std::string aumid = "Software\\Classes\\AppUserModelId\\" + std::string(identyfikator);
    return {
        {aumid, "DisplayName", std::string(nazwa)},
        {aumid, "IconUri", std::string(ikona)},
        {aumid, "CustomActivator", std::string(CLSID_AKTYWATORA)},
        {"Software\\Classes\\CLSID\\" + std::string(CLSID_AKTYWATORA) + "\\LocalServer32", "", liniaAktywatora(program)},
    };
}

std::string argumentyPrzegladarki(std::string_view odUzytkownika) {
    std::string wynik(odUzytkownika);
    const auto jest = [&](std::string_view argument) {
        // A hit inside a longer word does not end the search; it goes on one character later. An
        // argument followed by "=" counts as present, so a user's own value for it is kept.
        for (std::size_t i = wynik.find(argument); i != std::string::npos; i = wynik.find(argument, i + 1)) {
            const std::size_t koniec = i + argument.size();
            const bool poczatek = i == 0 || wynik[i - 1] == ' ';
            if (poczatek && (koniec == wynik.size() || wynik[koniec] == ' ' || wynik[koniec] == '=')) return true;
        }
        return false;
    };
    for (std::string_view argument : ARGUMENTY_W_TLE) {
        if (jest(argument)) continue;
        if (!wynik.empty() && wynik.back() != ' ') wynik += ' ';
        wynik += argument;
    }
    return wynik;
}

std::string podpowiedzWLimicie(std::string_view tekst, std::size_t limit) {
    // Units of each character: four UTF-8 bytes are a surrogate pair.
    auto jednostki = [](std::size_t bajty) { return bajty == 4 ? std::size_t{2} : std::size_t{1}; };
    // The first pass only measures, so text that fits exactly comes back whole, without an
    // ellipsis.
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
        // With the limit at 127, 128 ASCII letters become 126 and the ellipsis. If 125 letters are
        // followed by an emoji and one more letter, the emoji would need 125 + 2 + 1 = 128 units,
        // so the cut falls before it.
        if (uzyte + jednostki(d) + 1 > limit) break;  // one unit stays for the ellipsis
        uzyte += jednostki(d);
        koniec += d;
    }
    return std::string(tekst.substr(0, koniec)) + "…";
}

std::string xmlPowiadomienia(const Powiadomienie& p) {
    auto ucieczka = [](std::string& wynik, std::string_view t) {
        // Going byte by byte is sound for UTF-8, whose multi-byte characters contain no ASCII
        // bytes. The unsigned cast below keeps those bytes from looking like control characters.
        for (char c : t) {
            switch (c) {
                case '&': wynik += "&amp;"; break;
                case '<': wynik += "&lt;"; break;
                case '>': wynik += "&gt;"; break;
                case '"': wynik += "&quot;"; break;
                case '\'': wynik += "&apos;"; break;
                // Dropped so that a CR LF pair becomes a single line feed.
                case '\r': break;
                default:
                    // XML 1.0 has no other control characters than tab and line feed.
                    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') break;
                    wynik += c;
            }
        }
    };
    auto przycisk = [&](std::string& xml, std::string_view etykieta, std::string_view argumenty) {
        xml += "<action content=\"";
        ucieczka(xml, etykieta);
        xml += "\" arguments=\"";
        ucieczka(xml, argumenty);
        xml += "\" activationType=\"foreground\"/>";
    };
    std::string xml = "<toast launch=\"";
    xml += ARGUMENT_POKAZ;
    // A reminder stays on screen until answered; Windows keeps it so only with a button.
    xml += p.pilne ? "\" scenario=\"reminder\">" : "\">";
    xml += "<visual><binding template=\"ToastGeneric\"><text>";
    ucieczka(xml, p.tytul);
    xml += "</text><text>";
    ucieczka(xml, p.tresc);
    xml += "</text></binding></visual>";
    if (p.pilne || !p.przyciski.empty()) {
        xml += "<actions>";
        przycisk(xml, ETYKIETA_POKAZ, ARGUMENT_POKAZ);
        // Starts at 1 for the "Pokaż" button just written, so at most four of the page's buttons
        // follow and a fifth is left out.
        std::size_t ile = 1;
        for (const auto& b : p.przyciski)
            if (ile++ < MAKS_PRZYCISKOW_TOASTU) przycisk(xml, b.etykieta, std::string(PREFIKS_PRZYCISKU) + b.id);
        xml += "</actions>";
    }
    xml += "</toast>";
    return xml;
}

std::string przyciskZAktywacji(std::string_view argumenty) {
    // "przycisk:abc" gives "abc", while "pokaz" gives an empty id.
    if (!argumenty.starts_with(PREFIKS_PRZYCISKU)) return {};
    return std::string(argumenty.substr(PREFIKS_PRZYCISKU.size()));
}

void Dziennik::dopisz(std::string_view linia) const {
    // One byte is kept for the line feed, so a long line is cut to fit the limit with it.
    std::string wpis(linia.substr(0, limit_ > 0 ? limit_ - 1 : 0));
    wpis += '\n';
    std::error_code blad;
    const auto rozmiar = std::filesystem::file_size(plik_, blad);
    // A file that does not exist yet sets `blad`, which skips the trimming; the append below then
    // creates it.
    if (!blad && rozmiar + wpis.size() > limit_) {
        std::string stare;
        {
            // The inner block closes the reader before the same file is opened for truncation.
            std::ifstream we(plik_, std::ios::binary);
            stare.assign(std::istreambuf_iterator<char>(we), {});
        }
        // Keep at most the newer half, from a line's start, so the file stays readable.
        const std::size_t zostaw = std::min(limit_ / 2, limit_ - std::min(limit_, wpis.size()));
        // With a limit of 100 and a 30-byte entry, min(50, 70) keeps up to 50 bytes, so a 90-byte
        // file is read from offset 40. An 80-byte entry leaves room for only 20.
        std::size_t od = stare.size() > zostaw ? stare.size() - zostaw : 0;
        if (od > 0 && stare[od - 1] != '\n') {
            std::size_t nl = stare.find('\n', od);
            // No line starts in the kept part, so all the old text goes.
            od = nl == std::string::npos ? stare.size() : nl + 1;
        }
        std::ofstream wy(plik_, std::ios::binary | std::ios::trunc);
        wy << std::string_view(stare).substr(od);
    }
    std::ofstream wy(plik_, std::ios::binary | std::ios::app);
    wy << wpis;
}

// The first number is the milliseconds from 1601 to 1970, the second the 100 ns units in a
// millisecond: 0 gives 116444736000000000.
std::int64_t czasPlikuWindows(std::int64_t ms) { return (ms + 11'644'473'600'000) * 10'000; }

std::string wartoscUruchamiania(std::string_view program) {
    return "\"" + std::string(program) + "\" " + std::string(PRZELACZNIK_W_ZASOBNIKU);
}

}  // namespace tykacz::host
