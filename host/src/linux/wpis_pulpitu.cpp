#include "linux/tozsamosc.hpp"

namespace tykacz::host::linux_ {

std::string wartoscExec(std::string_view program) {
    // Characters after which an argument must be quoted.
    constexpr std::string_view zastrzezone = " \t\n\"'\\><~|&;$*?#()`";
    const bool cudzyslow = program.find_first_of(zastrzezone) != std::string_view::npos;
    std::string exec;
    if (cudzyslow) exec += '"';
    for (char c : program) {
        if (cudzyslow && (c == '"' || c == '`' || c == '$' || c == '\\')) exec += '\\';
        if (c == '%') exec += '%';  // a lone "%" would start a field code
        exec += c;
    }
    if (cudzyslow) exec += '"';
    // The key file's own escapes come on top of the quoting.
    std::string wartosc;
    for (char c : exec) {
        switch (c) {
            case '\\': wartosc += "\\\\"; break;
            case '\n': wartosc += "\\n"; break;
            case '\t': wartosc += "\\t"; break;
            case '\r': wartosc += "\\r"; break;
            default: wartosc += c;
        }
    }
    return wartosc;
}

std::string wpisPulpitu(const KonfiguracjaAplikacji& konfiguracja, std::string_view program,
                        std::string_view klasaOkna) {
    std::string w = "[Desktop Entry]\nType=Application\nVersion=1.5\n";
    w += "Name=" + std::string(konfiguracja.nazwaProduktu) + "\n";
    w += "Exec=" + wartoscExec(program) + "\n";
    w += "Icon=" + std::string(konfiguracja.identyfikator) + "\n";
    w += "StartupWMClass=" + std::string(klasaOkna) + "\n";
    w += "Terminal=false\nCategories=Game;\nX-GNOME-UsesNotifications=true\n";
    return w;
}

}  // namespace tykacz::host::linux_
