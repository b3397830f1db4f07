/*
 * Builds the texts of the desktop entries and decides whether an installed entry already serves
 * the program. Both entry builders pass the executable's path through wartoscExec, which quotes it
 * for the command line and then escapes it for the key file. The builders only return text and
 * touch no disk; wpisZainstalowany looks at the file system but changes nothing.
 */
#include "linux/tozsamosc.h"

#include "start/uruchomienie.h"

namespace tykacz::host::linux_ {

std::string wartoscExec(std::string_view program) {
    // Characters after which an argument must be quoted.
    constexpr std::string_view zastrzezone = " \t\n\"'\\><~|&;$*?#()`";
    // "%" is not in the list, so it is doubled without causing quotes. The four characters that
    // get a backslash below are all in the list, so whenever one occurs the quotes are there too.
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
    // This has to run after the quoting, so that the backslashes added there are doubled as well.
    // The path /a$b% becomes "/a\$b%%" in the first pass and "/a\\$b%%" here; a single backslash
    // in the path ends up as four.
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

// The same arguments give the same bytes, which zarejestrujTozsamosc relies on to recognise its
// own copy. After a change to any line here, copies written with the earlier text no longer match
// and are left in place.
std::string wpisPulpitu(const KonfiguracjaAplikacji& konfiguracja, std::string_view program,
                        std::string_view klasaOkna) {
    // 1.4: nothing newer is used, and Debian 12's validator knows no later one.
    std::string w = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
    w += "Name=" + std::string(konfiguracja.nazwaProduktu) + "\n";
    // What the menu shows under the name, in English and in the players' Polish.
    w += "GenericName=Attack schedule alarm clock\nGenericName[pl]=Budzik do rozpisek\n";
    w += "Comment=Wakes you before every send time of a Wojowia attack schedule\n";
    w += "Comment[pl]=Budzi przed każdym wysłaniem wojsk z rozpiski ataków Wojowia\n";
    w += "Exec=" + wartoscExec(program) + "\n";
    w += "Icon=" + std::string(konfiguracja.identyfikator) + "\n";
    w += "StartupWMClass=" + std::string(klasaOkna) + "\n";
    w += "Terminal=false\nCategories=Game;StrategyGame;\n";
    w += "Keywords=alarm;clock;schedule;attack;\nKeywords[pl]=budzik;alarm;rozpiska;atak;\n";
    w += "X-GNOME-UsesNotifications=true\n";
    return w;
}

std::string wpisAutostartu(const KonfiguracjaAplikacji& konfiguracja, std::string_view program) {
    std::string w = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
    w += "Name=" + std::string(konfiguracja.nazwaProduktu) + "\n";
    // The switch is added after the quoted path, behind a space, so it stays a separate argument
    // even when the path itself has spaces.
    w += "Exec=" + wartoscExec(program) + " " + std::string(PRZELACZNIK_W_ZASOBNIKU) + "\n";
    w += "Icon=" + std::string(konfiguracja.identyfikator) + "\n";
    w += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
    return w;
}

std::filesystem::path plikAutostartu(const std::filesystem::path& konfiguracja) {
    return konfiguracja / "autostart" / (std::string(KONFIGURACJA.identyfikator) + ".desktop");
}

bool wpisZainstalowany(const KonfiguracjaAplikacji& konfiguracja, const std::filesystem::path& program,
                       const std::vector<std::filesystem::path>& katalogiSystemowe) {
    // For /usr/local/bin/x the folder is /usr/local/bin and the share folder to look for is
    // /usr/local/share. The comparison is by path text alone; symbolic links are not followed.
    const std::filesystem::path bin = program.lexically_normal().parent_path();
    if (bin.filename() != "bin") return false;
    const std::filesystem::path share = bin.parent_path() / "share";
    const std::string wpis = std::string(konfiguracja.identyfikator) + ".desktop";
    for (const auto& katalog : katalogiSystemowe) {
        // "/usr/share/" and "/usr/share" name the same folder.
        std::filesystem::path k = katalog.lexically_normal();
        // A path ending in a slash has an empty file name, and its parent is the same path without
        // the slash.
        if (!k.has_filename()) k = k.parent_path();
        std::error_code blad;
        // The error code keeps this from throwing: an entry that cannot be examined counts as
        // absent.
        if (k == share && std::filesystem::is_regular_file(k / "applications" / wpis, blad)) return true;
    }
    return false;
}

}  // namespace tykacz::host::linux_
