#include "sygnal/push.h"

#include "wspolne/json_tekst.h"

#include <cstdint>

#include "wspolne/system.h"
#include "wspolne/tekst.h"


namespace tykacz::sygnal {

namespace {

std::string_view bezKoncowychUkosnikow(std::string_view adres) {
    while (!adres.empty() && adres.back() == '/') adres.remove_suffix(1);
    return adres;
}

// The result may view the argument's own characters, so that string has to outlive it.
std::string_view serwerLubDomyslny(const std::string& serwer) {
    return serwer.empty() ? SERWER_DOMYSLNY : std::string_view(serwer);
}

}  // namespace

// Eight random bytes form a 64-bit integer; the shift by 11 leaves at most 2^53 - 1, which a
// double holds exactly, so the result stays below 1.
double losujBezpiecznie() {
    unsigned char bajty[8];
    losoweBajty(bajty, sizeof bajty);
    std::uint64_t bity = 0;
    for (unsigned char b : bajty) bity = bity << 8 | b;
    // The top 53 bits: every double of the form k / 2^53, all equally likely.
    return static_cast<double>(bity >> 11) * 0x1p-53;
}

std::string nowyKanal(const Losuj& losuj) {
    std::string kanal(PREFIKS_KANALU);
    for (std::size_t i = 0; i < DLUGOSC_KANALU; ++i) {
        const double u = losuj();
        // A generator that strays outside [0, 1) must not index past the table.
        const double pozycja = u * static_cast<double>(ZNAKI.size());
        // With 36 characters, 0.5 gives index 18, and a stray 1.0 gives 36, which is cut to 35. A
        // NaN fails the comparison and takes index 0.
        const std::size_t indeks = pozycja > 0 ? std::min(static_cast<std::size_t>(pozycja), ZNAKI.size() - 1) : 0;
        kanal += ZNAKI[indeks];
    }
    return kanal;
}

std::optional<ZadaniePush> zadaniePush(const PlanAlarmu& plan, const UstawieniaPush& ustawienia) {
    if (!ustawienia.wlaczony || !ustawienia.kanal) return std::nullopt;
    const std::string_view kanal = przytnij(*ustawienia.kanal);
    // An empty topic would publish to the bare server address.
    if (kanal.empty()) return std::nullopt;

    Json ladunek = Json::object();
    ladunek["topic"] = kanal;
    ladunek["title"] = plan.tytul;
    ladunek["message"] = plan.tresc;
    ladunek["priority"] = opisTrybu(plan.tryb).priorytet;
    if (!plan.linki.empty()) {
        ladunek["click"] = plan.linki.front().url;
        Json przyciski = Json::array();
        for (std::size_t i = 1; i < plan.linki.size() && i <= MAKS_PRZYCISKOW; ++i)
            przyciski.push_back(Json{{"action", "view"},
                                     {"label", "#" + rozpiska::nrTekst(plan.linki[i].nr)},
                                     {"url", plan.linki[i].url}});
        if (!przyciski.empty()) ladunek["actions"] = std::move(przyciski);
    }
    return ZadaniePush{std::string(bezKoncowychUkosnikow(serwerLubDomyslny(ustawienia.serwer))) + "/",
                       std::move(ladunek)};
}

UstawieniaPush ustawieniaZSesji(const Json& sesja) {
    UstawieniaPush u;
    if (!sesja.is_object()) return u;
    const auto push = sesja.find("push");
    if (push == sesja.end() || !push->is_object()) return u;
    // The pointer leads into `sesja`, so nothing is copied until the value is accepted. Text of
    // white space alone counts as missing, which keeps the default.
    const auto niepustyTekst = [&](const char* nazwa) -> const Json* {
        const auto it = push->find(nazwa);
        if (it == push->end() || !it->is_string() || przytnij(it->get_ref<const std::string&>()).empty())
            return nullptr;
        return &*it;
    };
    const auto wlaczony = push->find("wlaczony");
    u.wlaczony = wlaczony != push->end() && wlaczony->is_boolean() && wlaczony->get<bool>();
    if (const Json* kanal = niepustyTekst("kanal")) u.kanal = kanal->get<std::string>();
    if (const Json* serwer = niepustyTekst("serwer")) u.serwer = serwer->get<std::string>();
    return u;
}

std::optional<std::string> adresSubskrypcji(const UstawieniaPush& u) {
    if (!u.kanal) return std::nullopt;
    // The same topic the pushes go to: a stored name with stray spaces would
    // otherwise subscribe the phone to a channel nothing is published on.
    const std::string_view kanal = przytnij(*u.kanal);
    if (kanal.empty()) return std::nullopt;
    std::string_view serwer = serwerLubDomyslny(u.serwer);
    bool jawny = false;
    for (std::string_view schemat : {"https://", "http://"})
        if (serwer.substr(0, schemat.size()) == schemat) {
            serwer.remove_prefix(schemat.size());
            jawny = schemat == "http://";
            break;
        }
    // The phone app takes a bare host for https; a plain server must say so.
    return "ntfy://" + std::string(bezKoncowychUkosnikow(serwer)) + "/" + std::string(kanal) +
           (jawny ? std::string(PARAMETR_BEZ_SZYFROWANIA) : std::string());
}

}  // namespace tykacz::sygnal
