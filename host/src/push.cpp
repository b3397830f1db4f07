#include "push.hpp"

#include <curl/curl.h>

#include <iostream>
#include <mutex>
#include <thread>

namespace tykacz::host {

namespace {

std::size_t odrzucOdpowiedz(char*, std::size_t rozmiar, std::size_t ile, void*) { return rozmiar * ile; }

void przygotujCurl() {
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::optional<std::string> wyslijPushTeraz(const std::string& url, const nlohmann::json& ladunek) {
    przygotujCurl();
    const std::string tresc = ladunek.dump();
    CURL* curl = curl_easy_init();
    if (!curl) return std::string("nie mozna utworzyc zadania HTTP");
    curl_slist* naglowki = curl_slist_append(nullptr, "Content-Type: application/json");
    char bladCurl[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, tresc.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(tresc.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, naglowki);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a thread of its own: no alarm signals for the name lookup
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, bladCurl);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &odrzucOdpowiedz);

    std::optional<std::string> blad;
    CURLcode kod = curl_easy_perform(curl);
    if (kod != CURLE_OK) {
        blad = bladCurl[0] ? std::string(bladCurl) : std::string(curl_easy_strerror(kod));
    } else {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400) blad = url + " odpowiedzial statusem " + std::to_string(status);
    }
    curl_slist_free_all(naglowki);
    curl_easy_cleanup(curl);
    return blad;
}

void wyslijPush(Platforma& platforma, std::string etykietaOkna, std::string url, nlohmann::json ladunek) {
    przygotujCurl();  // not thread-safe itself: done on the caller's thread
    std::thread([uchwyt = platforma.uchwyt(), etykieta = std::move(etykietaOkna), url = std::move(url),
                 ladunek = std::move(ladunek)]() mutable {
        std::optional<std::string> blad = wyslijPushTeraz(url, ladunek);
        if (!blad) return;
        std::string komunikat = "nie udalo sie wyslac push: " + *blad;
        std::cerr << komunikat << std::endl;
        uchwyt.naGlownymWatku([etykieta = std::move(etykieta), komunikat](Platforma& platforma) {
            if (Okno* okno = platforma.okno(etykieta)) okno->emituj("push-blad", komunikat);
        });
    }).detach();
}

}  // namespace tykacz::host
