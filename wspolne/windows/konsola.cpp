#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>

#include "wspolne/system.h"
#include "wspolne/tekst.h"

namespace tykacz {

std::vector<std::string> argumentyProgramu(int argc, char** argv) {
    // argv holds the arguments in the ANSI code page, which loses what it
    // cannot spell (most of Polish on a western machine).
    int ile = 0;
    LPWSTR* szerokie = CommandLineToArgvW(GetCommandLineW(), &ile);
    if (szerokie == nullptr) return {argv, argv + argc};
    std::vector<std::string> wynik;
    for (int i = 0; i < ile; ++i)
        wynik.push_back(utf8ZUtf16({reinterpret_cast<const char16_t*>(szerokie[i]), std::wcslen(szerokie[i])}));
    LocalFree(szerokie);
    return wynik;
}

void strumienieBinarne() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace tykacz
