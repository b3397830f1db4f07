#include "most/most.h"

#include <iostream>
#include <memory>
#include <optional>

namespace tykacz::host {

namespace {

// Defines window.mostTykacza before the page's own script runs, over the
// backend's channel each way (Platforma::kanalStrony, odbiorStrony):
//   wywolaj(nazwa, argumenty) -> Promise of the command's answer, rejected
//     with an Error carrying the host's text when the call fails;
//   nasluchuj(zdarzenie, funkcja) -> a function that stops listening;
//   otworz(adres) -> Promise, resolved when the system's default browser was
//     started on the http(s) address, rejected with the reason.
// Every call gets a number; the host's answer names it.
constexpr std::string_view MOST_POCZATEK = R"JS(((wyslij, podlaczOdbior) => {
  const sluchacze = new Map();
  const oczekujace = new Map();
  // Numbers go on from a random point, so that an answer still on its way
  // to a page that was loaded again cannot settle a call of the new one.
  let ostatni = Math.floor(Math.random() * 2 ** 40);
  const zapytaj = (tresc) => new Promise((spelnij, odrzuc) => {
    const id = ++ostatni;
    oczekujace.set(id, { spelnij, odrzuc });
    try {
      wyslij(JSON.stringify({ id, ...tresc }));
    } catch (e) {
      oczekujace.delete(id);
      odrzuc(e);
    }
  });
  const most = {
    wywolaj(nazwa, argumenty = {}) {
      return zapytaj({ polecenie: String(nazwa), argumenty });
    },
    otworz(adres) {
      return zapytaj({ otworz: String(adres) });
    },
    nasluchuj(zdarzenie, funkcja) {
      const nazwa = String(zdarzenie);
      if (!sluchacze.has(nazwa)) sluchacze.set(nazwa, new Set());
      sluchacze.get(nazwa).add(funkcja);
      return () => sluchacze.get(nazwa).delete(funkcja);
    },
  };
  podlaczOdbior((tekst) => {
    const w = JSON.parse(tekst);
    if ('id' in w) {
      const czekajace = oczekujace.get(w.id);
      if (!czekajace) return;
      oczekujace.delete(w.id);
      if ('blad' in w) czekajace.odrzuc(new Error(w.blad));
      else czekajace.spelnij(w.wynik);
      return;
    }
    for (const funkcja of sluchacze.get(w.zdarzenie) ?? []) {
      try { funkcja(w.dane); } catch (e) { console.error(e); }
    }
  });
  Object.defineProperty(window, 'mostTykacza', { value: Object.freeze(most) });
})()JS";

constexpr std::string_view MOST_KONIEC = ");";

void odpowiedz(Okno& okno, long long id, nlohmann::json wynik) {
    okno.dostarcz(tekstDostarczenia({{"id", id}, {"wynik", std::move(wynik)}}));
}

void odrzuc(Okno& okno, long long id, const std::string& opis) {
    okno.dostarcz(tekstDostarczenia({{"id", id}, {"blad", opis}}));
}

// The call number at the start of a message the bridge wrote but the host
// cannot read (JSON.stringify keeps a lone surrogate, which is not Unicode):
// the bridge always writes {"id":<n>, first.
std::optional<long long> numerNaPoczatku(std::string_view wiadomosc) {
    constexpr std::string_view przedrostek = R"({"id":)";
    if (wiadomosc.substr(0, przedrostek.size()) != przedrostek) return std::nullopt;
    long long numer = 0;
    std::size_t i = przedrostek.size();
    for (; i < wiadomosc.size() && i < przedrostek.size() + 15 && wiadomosc[i] >= '0' && wiadomosc[i] <= '9'; ++i)
        numer = numer * 10 + (wiadomosc[i] - '0');
    if (i == przedrostek.size() || i >= wiadomosc.size() || (wiadomosc[i] != ',' && wiadomosc[i] != '}'))
        return std::nullopt;
    return numer;
}

}  // namespace

std::string skryptMostu(std::string_view kanal, std::string_view odbior) {
    std::string s(MOST_POCZATEK);
    s += kanal;
    s += ", ";
    s += odbior;
    s += MOST_KONIEC;
    return s;
}

std::string tekstDostarczenia(const nlohmann::json& wiadomosc) {
    // Replacing keeps a host event alive when a system message is not UTF-8.
    return wiadomosc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Okno::emituj(std::string_view zdarzenie, const nlohmann::json& dane) {
    dostarcz(tekstDostarczenia({{"zdarzenie", std::string(zdarzenie)}, {"dane", dane}}));
}

void Most::odbierz(Okno& okno, std::string_view wiadomosc) {
    nlohmann::json w = nlohmann::json::parse(wiadomosc, nullptr, false);
    if (w.is_object() && wynikiTestu_) {
        if (auto it = w.find("wynikTestu"); it != w.end()) return wynikiTestu_(*it);
        if (auto it = w.find("wyjatekTestu"); it != w.end()) return wynikiTestu_({{"wyjatek", *it}});
    }
    if (w.is_discarded()) {
        if (auto numer = numerNaPoczatku(wiadomosc)) return odrzuc(okno, *numer, "niepoprawne wywolanie polecenia");
    }
    auto id = w.is_object() ? w.find("id") : w.end();
    if (!w.is_object() || id == w.end() || !id->is_number_integer()) {
        std::cerr << "nie udalo sie odczytac wiadomosci strony: " << std::string(wiadomosc.substr(0, 200))
                  << std::endl;
        return;
    }
    const long long numer = id->get<long long>();
    if (auto adres = w.find("otworz"); adres != w.end() && adres->is_string()) {
        otworz(okno, numer, adres->get<std::string>());
        return;
    }
    auto polecenie = w.find("polecenie");
    if (polecenie == w.end() || !polecenie->is_string()) return odrzuc(okno, numer, "niepoprawne wywolanie polecenia");
    nlohmann::json argumenty = w.value("argumenty", nlohmann::json());
    // A plain command answers during the call, to the window that called; a
    // later answer goes to the window found anew, if it is still there.
    Zywy<Okno> wywolujace(okno);
    try {
        polecenia_.wykonaj(okno, polecenie->get<std::string>(), argumenty,
                           [&platforma = platforma_, etykieta = std::string(okno.etykieta()), numer,
                            wywolujace = wywolujace.slad()](Polecenia::Wynik wynik) {
                               Okno* cel = wywolujace.obiekt();
                               if (!cel) cel = platforma.okno(etykieta);
                               if (!cel) return;
                               if (wynik.blad)
                                   odrzuc(*cel, numer, *wynik.blad);
                               else
                                   odpowiedz(*cel, numer, std::move(wynik.wartosc));
                           });
    } catch (const std::exception& e) {
        odrzuc(okno, numer, e.what());
    }
}

void Most::otworz(Okno& okno, long long id, std::string adres) {
    if (!adresDoPrzegladarki(adres)) return odrzuc(okno, id, "nieobslugiwany adres: " + adres);
    // The answer goes to the window found anew when the launch is done.
    platforma_.otworzWPrzegladarce(
        adres, [&platforma = platforma_, etykieta = std::string(okno.etykieta()), id](std::optional<std::string> blad) {
            if (blad) std::cerr << "nie udalo sie otworzyc przegladarki: " << *blad << std::endl;
            Okno* okno = platforma.okno(etykieta);
            if (!okno) return;
            if (blad)
                odrzuc(*okno, id, *blad);
            else
                odpowiedz(*okno, id, nullptr);
        });
}

}  // namespace tykacz::host
