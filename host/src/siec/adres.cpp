#include "siec/adres.h"

#include <algorithm>

namespace tykacz::host {

namespace {

bool litera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool cyfra(char c) { return c >= '0' && c <= '9'; }

// Printable ASCII without space, quotes, angle brackets, backslash, braces,
// "^", "`" and "|": what RFC 3986 lets stand in an address, "%" included.
bool znakAdresu(char c) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, the second one catches them.
    if (c <= ' ' || c >= 0x7f) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

std::string malymi(std::string_view t) {
    std::string w(t);
    std::transform(w.begin(), w.end(), w.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return w;
}

// RFC 3986 5.2.4.
std::string bezKropek(std::string_view wejscie) {
    std::string wyjscie;
    while (!wejscie.empty()) {
        if (wejscie.starts_with("../")) {
            wejscie.remove_prefix(3);
        } else if (wejscie.starts_with("./")) {
            wejscie.remove_prefix(2);
        } else if (wejscie.starts_with("/./")) {
            wejscie.remove_prefix(2);
        } else if (wejscie == "/.") {
            wejscie = "/";
        } else if (wejscie.starts_with("/../") || wejscie == "/..") {
            // The slash after ".." stays in the input while the last segment written is taken
            // back: for "/a/b/../c" the output "/a/b" shrinks to "/a" and ends as "/a/c". With no
            // output yet there is nothing to take back, so a path can't climb above its root.
            wejscie = wejscie.size() == 3 ? std::string_view("/") : wejscie.substr(3);
            const auto ukosnik = wyjscie.rfind('/');
            wyjscie.erase(ukosnik == std::string::npos ? 0 : ukosnik);
        } else if (wejscie == "." || wejscie == "..") {
            wejscie = {};
        } else {
            // The search starts at 1 so that a leading slash goes with its segment; n is then at
            // least 1 and the loop always advances.
            const auto nastepny = wejscie.find('/', 1);
            const auto n = nastepny == std::string_view::npos ? wejscie.size() : nastepny;
            wyjscie.append(wejscie.substr(0, n));
            wejscie.remove_prefix(n);
        }
    }
    return wyjscie;
}

std::string zloz(const CzesciAdresu& c) {
    std::string w = c.schemat + "://";
    if (c.uzytkownik) w += *c.uzytkownik + "@";
    w += c.host;
    if (c.port) w += ":" + *c.port;
    w += c.sciezka;
    if (c.zapytanie) w += "?" + *c.zapytanie;
    if (c.fragment) w += "#" + *c.fragment;
    return w;
}

}  // namespace

std::optional<std::string> schematAdresu(std::string_view adres) {
    const auto dwukropek = adres.find(':');
    if (dwukropek == std::string_view::npos || dwukropek == 0 || !litera(adres[0])) return std::nullopt;
    const std::string_view s = adres.substr(0, dwukropek);
    // A colon further on is no scheme's: in "a/b:c" the slash before it fails this test.
    if (!std::all_of(s.begin(), s.end(), [](char c) { return litera(c) || cyfra(c) || c == '+' || c == '-' || c == '.'; }))
        return std::nullopt;
    return malymi(s);
}

std::optional<CzesciAdresu> rozbierzAdres(std::string_view adres) {
    if (!std::all_of(adres.begin(), adres.end(), znakAdresu)) return std::nullopt;
    auto schemat = schematAdresu(adres);
    if (!schemat) return std::nullopt;
    // Lowering the case keeps the length, so the scheme's size also measures the original text.
    std::string_view reszta = adres.substr(schemat->size() + 1);
    if (!reszta.starts_with("//")) return std::nullopt;
    reszta.remove_prefix(2);
    CzesciAdresu c;
    c.schemat = std::move(*schemat);
    if (const auto krzyzyk = reszta.find('#'); krzyzyk != std::string_view::npos) {
        c.fragment = std::string(reszta.substr(krzyzyk + 1));
        reszta = reszta.substr(0, krzyzyk);
    }
    if (const auto pytajnik = reszta.find('?'); pytajnik != std::string_view::npos) {
        c.zapytanie = std::string(reszta.substr(pytajnik + 1));
        reszta = reszta.substr(0, pytajnik);
    }
    const auto ukosnik = reszta.find('/');
    std::string_view wladza = reszta.substr(0, ukosnik);
    c.sciezka = ukosnik == std::string_view::npos ? "/" : std::string(reszta.substr(ukosnik));
    // The last "@" splits, so "a@b@h" gives the user part "a@b" and the host "h".
    if (const auto malpa = wladza.rfind('@'); malpa != std::string_view::npos) {
        c.uzytkownik = std::string(wladza.substr(0, malpa));
        wladza.remove_prefix(malpa + 1);
    }
    // A port follows the last ":" outside an IPv6 literal's brackets.
    const auto nawias = wladza.rfind(']');
    const auto dwukropek = wladza.rfind(':');
    // In "[::1]" the last ":" lies before the "]", so there is no port; "[::1]:80" gives "80".
    if (dwukropek != std::string_view::npos && (nawias == std::string_view::npos || dwukropek > nawias)) {
        const std::string_view port = wladza.substr(dwukropek + 1);
        if (!std::all_of(port.begin(), port.end(), cyfra)) return std::nullopt;
        c.port = std::string(port);
        wladza = wladza.substr(0, dwukropek);
    }
    c.host = std::string(wladza);
    return c;
}

std::optional<std::string> rozwiazAdres(std::string_view baza, std::string_view odniesienie) {
    auto b = rozbierzAdres(baza);
    if (!b || !std::all_of(odniesienie.begin(), odniesienie.end(), znakAdresu)) return std::nullopt;
    if (schematAdresu(odniesienie)) {
        // "scheme:" without "//" is not an address the host reaches.
        if (!rozbierzAdres(odniesienie)) return std::nullopt;
        return std::string(odniesienie);
    }
    CzesciAdresu c = *b;
    c.fragment.reset();
    std::string_view r = odniesienie;
    std::optional<std::string> fragment;
    if (const auto krzyzyk = r.find('#'); krzyzyk != std::string_view::npos) {
        fragment = std::string(r.substr(krzyzyk + 1));
        r = r.substr(0, krzyzyk);
    }
    if (r.starts_with("//")) {
        // The whole reference is parsed, not r, which has already lost its fragment.
        auto inny = rozbierzAdres(c.schemat + ":" + std::string(odniesienie));
        if (!inny) return std::nullopt;
        return zloz(*inny);
    }
    std::optional<std::string> zapytanie;
    if (const auto pytajnik = r.find('?'); pytajnik != std::string_view::npos) {
        zapytanie = std::string(r.substr(pytajnik + 1));
        r = r.substr(0, pytajnik);
    }
    if (r.empty()) {
        if (zapytanie) c.zapytanie = zapytanie;
    } else {
        if (r.front() == '/') {
            c.sciezka = bezKropek(r);
        } else {
            // A parsed path always holds a slash, so this is never npos. The base's last segment
            // is dropped: "/a/b" with "c" gives "/a/c".
            const auto ukosnik = c.sciezka.rfind('/');
            c.sciezka = bezKropek(c.sciezka.substr(0, ukosnik + 1) + std::string(r));
        }
        // Assigned even when none, or the base's query would stick to a different path.
        c.zapytanie = zapytanie;
    }
    c.fragment = fragment;
    return zloz(c);
}

}  // namespace tykacz::host
