// The phone push: the page's request published over HTTP on a thread of its
// own; a failure reaches the page as the host event "push-blad".
#pragma once

#include "siec/klient_http.h"
#include "platforma.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tykacz::host {

// Sends `ladunek` as the JSON body of a POST to `url` and waits for the
// answer, 10 seconds at most. Empty on success (a status below 400);
// otherwise the description of the failure.
std::optional<std::string> wyslijPushTeraz(const KlientHttp& klient, const std::string& url,
                                           const nlohmann::json& ladunek);

// Starts the push on a thread of its own and returns at once. A failure is
// written to stderr as "nie udalo sie wyslac push: <description>" and emitted
// with that text as "push-blad" to the window `etykietaOkna`, which is reached
// only through the platform's handle (nothing, once the platform is gone).
// `potem` runs on the main thread once the push ended, either way.
void wyslijPush(Platforma& platforma, std::shared_ptr<const KlientHttp> klient, std::string etykietaOkna,
                std::string url, nlohmann::json ladunek, std::function<void(Platforma&)> potem = {});

}  // namespace tykacz::host
