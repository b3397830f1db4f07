#include "wspolne/system.h"

namespace tykacz {

std::vector<std::string> argumentyProgramu(int argc, char** argv) { return {argv, argv + argc}; }

void strumienieBinarne() {}  // POSIX streams never translate line ends

}  // namespace tykacz
