/*
 * Builds the two scripts behind the page's test hooks and connects their results to an output
 * stream. The first script defines window.__tykaczWynik, which the second calls with its result,
 * so it has to be in the page before the second runs. The result then travels over the channel to
 * the bridge, which hands it to the callback set in podlaczHakiTestowe.
 */
#include "most/haki_testowe.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace tykacz::host {

std::string skryptHakowTestowych(std::string_view kanal) {
    // Also opens the page's test hook (window.__tykaczTest).
    std::string s = R"JS(((wyslij) => {
  window.__tykaczTest = {};
  window.__tykaczNaruszenia = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.__tykaczNaruszenia.push({ dyrektywa: e.effectiveDirective, adres: e.blockedURI });
  });
  Object.defineProperty(window, '__tykaczWynik', { value: (w) => wyslij(JSON.stringify(w)) });
})()JS";
    // Inserted unquoted, as the JavaScript expression that becomes wyslij.
    s += kanal;
    s += ");";
    return s;
}

std::string skryptTestowy(std::string_view cialo) {
    // The body runs once the document has loaded (its module scripts ran);
    // undefined has no JSON form: it comes back as null.
    std::string s = R"JS((async () => {
  if (document.readyState !== 'complete')
    await new Promise((gotowe) => window.addEventListener('load', gotowe, { once: true }));
  return (async () => {
)JS";
    s += cialo;
    s += R"JS(
  })();
})().then(
  (w) => window.__tykaczWynik({ wynikTestu: w === undefined ? null : w }),
  (e) => window.__tykaczWynik({ wyjatekTestu: String(e) }))
 .catch((e) => window.__tykaczWynik({ wyjatekTestu: String(e) }));)JS";
    return s;
}

void podlaczHakiTestowe(Platforma& platforma, Most& most, std::filesystem::path skrypt, std::ostream& wyjscie) {
    // The stream is held by reference and has to outlive the bridge's use of this callback.
    most.ustawOdbiorWynikowTestu([&wyjscie](const nlohmann::json& wynik) {
        wyjscie << wynik.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    });
    platforma.ustawHakTestowy([skrypt = std::move(skrypt)](Okno& okno) {
        std::ifstream plik(skrypt, std::ios::binary);
        if (!plik) {
            std::cerr << "nie udalo sie odczytac skryptu testowego: " << skrypt.string() << std::endl;
            return;
        }
        // Read whole on each run, so an edited script takes effect without restarting the host.
        std::ostringstream cialo;
        cialo << plik.rdbuf();
        okno.wykonajSkrypt(skryptTestowy(cialo.str()));
    });
}

}  // namespace tykacz::host
