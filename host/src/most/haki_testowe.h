// The host's test hooks in the page (see uruchomienie.h): the policy
// violations recorded from the start of the document, and the test script run
// as the body of an async function whose result comes back over the bridge's
// channel and is printed as one JSON line on stdout.
#pragma once

#include "most/most.h"
#include "platforma.h"

#include <filesystem>
#include <iosfwd>

namespace tykacz::host {

// Put into the page before its own script with the hooks on: records
// content-security-policy violations in window.__tykaczNaruszenia and keeps
// the channel (`kanal`, Platforma::kanalStrony()) for the script's result.
std::string skryptHakowTestowych(std::string_view kanal);

// The test script's body wrapped so that its result, or the text of what it
// threw, is sent over the channel as {"wynikTestu": w} or {"wyjatekTestu": t}.
std::string skryptTestowy(std::string_view cialo);

// Wires the hooks: after every load and on every test signal the file
// `skrypt` is read anew and run in that window's page; each result is written
// to `wyjscie` as one line. A file that cannot be read is one line on stderr.
void podlaczHakiTestowe(Platforma& platforma, Most& most, std::filesystem::path skrypt, std::ostream& wyjscie);

}  // namespace tykacz::host
