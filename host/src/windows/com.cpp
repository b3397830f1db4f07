#include "windows/com.hpp"

namespace tykacz::host::win {

std::wstring szerokie(std::string_view tekst) {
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

}  // namespace tykacz::host::win
