#pragma once
// The one JSON type of the core: members keep the order they were written
// in, so that what the core writes reads as the page's scripts write it.

#include <nlohmann/json.hpp>

namespace tykacz {

using Json = nlohmann::ordered_json;

}  // namespace tykacz
