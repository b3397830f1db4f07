/*
 * Converts text between UTF-8 and UTF-16 and makes readable text from an HRESULT; both conversions
 * first measure the result, then fill a string of that size, and the other two functions build on
 * utf8.
 */
#include "windows/com.h"

#include <cstdio>

namespace tykacz::host::win {

std::wstring szerokie(std::string_view tekst) {
    // An empty text ends here because MultiByteToWideChar fails on a length of zero.
    if (tekst.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), nullptr, 0);
    std::wstring wynik(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), wynik.data(), n);
    return wynik;
}

std::string utf8(std::wstring_view tekst) {
    if (tekst.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), nullptr, 0, nullptr, nullptr);
    std::string wynik(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), wynik.data(), n, nullptr, nullptr);
    return wynik;
}

std::string utf8IZwolnij(LPWSTR tekst) {
    if (!tekst) return {};
    std::string wynik = utf8(tekst);
    CoTaskMemFree(tekst);
    return wynik;
}

std::string opisBledu(HRESULT hr) {
    wchar_t* tekst = nullptr;
    // The system allocates the text and stores its address in `tekst`, which stays null for an
    // unknown code; then the number alone is returned.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(hr), 0, reinterpret_cast<LPWSTR>(&tekst), 0, nullptr);
    std::string opis = tekst ? utf8(tekst) : std::string();
    LocalFree(tekst);
    while (!opis.empty() && (opis.back() == '\n' || opis.back() == '\r' || opis.back() == ' ')) opis.pop_back();
    char kod[16];
    std::snprintf(kod, sizeof kod, "0x%08lx", static_cast<unsigned long>(hr));
    return opis.empty() ? kod : opis + " (" + kod + ")";
}

}  // namespace tykacz::host::win
