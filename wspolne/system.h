#pragma once
// What the operating system gives the core. Each concern is one small file
// per system: wspolne/posix (Linux and WebAssembly) and wspolne/windows; the
// build takes the folder of the system it builds for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wspolne/czas.h"

namespace tykacz {

// strefa.cpp: the machine zone's offset from UTC at an instant, in
// milliseconds (east positive), or nothing when the system cannot say.
std::optional<std::int64_t> przesuniecieSystemu(Chwila t);

// losowe.cpp: bytes from the system's cryptographically secure generator;
// throws std::runtime_error when there is none.
void losoweBajty(unsigned char* cel, std::size_t ile);

// konsola.cpp: the program's arguments in UTF-8, the program's name first
// (on Windows read from the wide command line, not from the code page's
// argv), and the standard streams switched to bytes as they are (no
// line-end translation).
std::vector<std::string> argumentyProgramu(int argc, char** argv);
void strumienieBinarne();

}  // namespace tykacz
