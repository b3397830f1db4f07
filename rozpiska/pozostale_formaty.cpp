// Formats whose parsers are not written yet: they read nothing, so a text in
// one of them is recognised but yields no orders.
#include "rozpiska/parse.h"

namespace tykacz {

std::vector<Rozkaz> parsujBlokowy(std::string_view, const OpcjeParsowania&) { return {}; }
std::vector<Rozkaz> parsujPlaner(std::string_view, const OpcjeParsowania&) { return {}; }
std::vector<Rozkaz> parsujSnipe(std::string_view, const OpcjeParsowania&) { return {}; }

}  // namespace tykacz
