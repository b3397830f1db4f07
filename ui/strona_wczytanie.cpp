// The shell's session and storage: the session restored at start, the
// schedule loaded or joined with its saved progress, and every save, with
// the player told when saving starts failing and when it works again.

#include <utility>

#include "silnik/dzwonienie.h"
#include "silnik/edycje.h"
#include "silnik/store.h"
#include "ui/identyfikatory.h"
#include "ui/sesja.h"
#include "ui/strona.h"
#include "ui/ustawienia.h"
#include "ui/wklejanie.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz::ui {

void Strona::wznowSesje() {
    wykonaj(WznowionoSesje{sesjaZJson(store::wczytajSesje(magazyn_).value_or(Json::object())), most_.dostepne()});
}

std::optional<std::string> Strona::MagazynStrony::pobierz(std::string_view klucz) {
    const OdczytMagazynu odczyt = p_.magazynPobierz(klucz);
    if (!odczyt.udany) return std::nullopt;
    return odczyt.wartosc;
}
bool Strona::MagazynStrony::ustaw(std::string_view klucz, std::string_view wartosc) {
    // Reading is cheap and writing is not: a value already stored (a restored
    // session) is not written again.
    const OdczytMagazynu obecna = p_.magazynPobierz(klucz);
    if (obecna.udany && obecna.wartosc == wartosc) return true;
    return p_.magazynUstaw(klucz, wartosc);
}
bool Strona::MagazynStrony::usun(std::string_view klucz) { return p_.magazynUsun(klucz); }

void Strona::zapisz(Zapis co) {
    // Every write holds the whole progress, so the first that succeeds again stores everything.
    if ((co == Zapis::postep || co == Zapis::wszystko) && stan_.klucz)
        odnotujZapis(RodzajZapisu::postep, store::zapiszStan(magazyn_, *stan_.klucz, stan_.rozkazy));
    if (co != Zapis::ustawienia && co != Zapis::wszystko) return;
    bool udany = store::zapiszSesje(magazyn_, sesjaDoJson(stan_));
    // A merged session keeps its parts beside it; a single schedule needs none.
    if (const auto czesci = zapisCzesci(stan_))
        udany = magazyn_.ustaw(KLUCZ_CZESCI, *czesci) && udany;
    else
        magazyn_.usun(KLUCZ_CZESCI);
    odnotujZapis(RodzajZapisu::sesja, udany);
}

void Strona::odnotujZapis(RodzajZapisu co, bool udany) {
    const std::uint8_t przed = odmowioneZapisy_;
    const auto bit = static_cast<std::uint8_t>(co);
    odmowioneZapisy_ = udany ? (przed & ~bit) : (przed | bit);
    // A silent failure would let a restart lose marks the player believes are kept.
    if (przed == 0 && odmowioneZapisy_ != 0) pokazBlad(BLAD_ZAPISU);
    if (przed != 0 && odmowioneZapisy_ == 0) pokazOk(ZAPIS_WZNOWIONY);
}

// --- loading ----------------------------------------------------------------

WynikWczytania Strona::ustawRozpiske(const std::string& tekst, const OpcjeWczytania& opcje) {
    const Chwila t = teraz();
    std::vector<std::string> czesci = opcje.czesci;
    if (!opcje.swiezy && !opcje.stanZPliku) czesci = czesciSesji(magazyn_.pobierz(KLUCZ_CZESCI), tekst);
    auto l = zaladuj(tekst, czesci, t);
    if (!l) return {std::nullopt, 0, 0, std::string(BLAD_ROZPISKI)};
    const int ile = static_cast<int>(l->rozkazy.size());

    if (opcje.swiezy && !opcje.stanZPliku) store::skasujStan(magazyn_, l->klucz);
    Json zapisany = Json::object();
    if (opcje.stanZPliku)
        zapisany = *opcje.stanZPliku;
    else if (!opcje.swiezy)
        zapisany = store::wczytajStan(magazyn_, l->klucz);

    auto rozkazy = przygotujPoWczytaniu(store::nalozStan(std::move(l->rozkazy), zapisany), t, opcjeCzasu(stan_));
    stan_.rozkazy = przenumeruj(std::move(rozkazy));
    stan_.tekst = tekst;
    stan_.klucz = l->klucz;
    stan_.czesci = std::move(l->czesci);

    widok_.zapomnij(wyczyscWybor(stan_));
    zapisz(Zapis::wszystko);
    // The indexes of the orders' worlds, asked for without waiting.
    swiaty_.dociagnij(stan_.rozkazy);
    zmierzZegarGry(srodowisko_.teraz());
    return {l->format, ile, 0, std::nullopt};
}

WynikWczytania Strona::dolaczRozpiske(const std::string& tekst) {
    auto wynik = dolacz({stan_.rozkazy, stan_.tekst, stan_.klucz, stan_.czesci}, tekst, teraz(), opcjeCzasu(stan_));
    if (!wynik.dolaczenie) return {std::nullopt, 0, 0, wynik.blad};
    auto& d = *wynik.dolaczenie;
    stan_.rozkazy = std::move(d.rozkazy);
    stan_.tekst = std::move(d.tekst);
    stan_.czesci = std::move(d.czesci);
    stan_.klucz = std::move(d.klucz);

    widok_.zapomnij(wyczyscWybor(stan_));
    zapisz(Zapis::wszystko);
    // The indexes of the orders' worlds, asked for without waiting.
    swiaty_.dociagnij(stan_.rozkazy);
    zmierzZegarGry(srodowisko_.teraz());
    return {d.format, d.ile, d.pominieto, std::nullopt};
}

bool Strona::zastapicPlan(const std::string& tekst) {
    // Nothing to lose without a plan; a text that is no schedule replaces
    // nothing, and its error is worth more than a question.
    if (stan_.rozkazy.empty() || !przygotuj(tekst, teraz())) return true;
    return srodowisko_.potwierdz(PYTANIE_ZASTAP);
}

void Strona::wczytajZPola() {
    const std::string tekst = srodowisko_.wartoscPola(ID_WEJSCIE);
    if (!zastapicPlan(tekst)) return;
    const auto wynik = ustawRozpiske(tekst, OpcjeWczytania{true, std::nullopt, {}});
    if (wynik.blad) return pokazBlad(*wynik.blad);
    stan_.wklejanie = false;
    komunikat_.ukryj();
    // A user's gesture: the moment to ask for notifications, once, and to
    // wake the sound, which the web view keeps suspended until then.
    if (srodowisko_.uprawnieniePowiadomien() == "default") srodowisko_.poprosOPowiadomienia();
    srodowisko_.obudzDzwiek();
    odswiezWidok();
}

void Strona::dolaczZPola() {
    const auto wynik = dolaczRozpiske(srodowisko_.wartoscPola(ID_WEJSCIE));
    if (wynik.blad) return pokazBlad(*wynik.blad);
    stan_.wklejanie = false;
    pokazOk(potwierdzenieDolaczenia(wynik.ile, wynik.pominieto));
    odswiezWidok();
}

}  // namespace tykacz::ui
