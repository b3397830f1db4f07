#pragma once
// A page environment without a browser: a document of elements by id, taken
// from the page's real markup, storage that can be made to fail, a clock and
// timers that the test drives, and a record of what went to the host.

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ui/srodowisko.h"

namespace tykacz::testy {

class AtrapaSrodowiska : public ui::Srodowisko {
public:
    struct Element {
        std::string tag;
        std::map<std::string, std::string> atrybuty;
        std::string html;
        std::string tekst;
        std::string wartosc;
        bool zaznaczony = false;
        std::string rodzic;  // the element whose markup made this one; empty: the page's own
    };
    struct Timer {
        int ms = 0;
        bool powtarzaj = false;
        std::function<void()> co;
    };

    std::map<std::string, Element, std::less<>> elementy;
    std::map<std::string, std::string> korzen;
    std::vector<std::string> nieznaneId;  // ids addressed that the document lacks
    int zmianyDokumentu = 0;
    // Every write of markup, a text, an attribute, a control's value or a
    // counter, as "what id value", whether or not it changed anything.
    std::vector<std::string> zapisy;
    // Every question about the focus, which crosses into the document too.
    int odczytyFokusu = 0;

    std::map<std::string, std::string, std::less<>> magazyn;
    bool odczytZawodzi = false;
    bool zapisZawodzi = false;

    Chwila zegar = 1'780'000'000'000;
    std::map<int, Timer> timery;
    std::vector<std::string> rodzajeZdarzen;
    ui::Dokument::ObslugaZdarzen obsluga;
    std::string skupiony;
    bool zgoda = true;

    bool host = false;
    std::vector<std::pair<std::string, nlohmann::json>> wywolaniaHosta;
    // Keeping awake and the login start, apart: the page tells the host of
    // them on its own, beside whatever a test looks at in wywolaniaHosta.
    std::vector<std::pair<std::string, nlohmann::json>> wywolaniaCzuwania;
    nlohmann::json odpowiedzCzuwania = nlohmann::json{{"trzyma", true}, {"blad", nullptr}};
    bool autostart = false;  // the login start as the host finds it

    // The document of the page's markup: every element with an id, its tag,
    // its class and whether it starts hidden.
    static AtrapaSrodowiska zeZnacznikow(const std::string& sciezka) {
        std::ifstream plik(sciezka);
        std::stringstream bufor;
        bufor << plik.rdbuf();
        AtrapaSrodowiska s;
        s.dodajElementy(bufor.str(), "");
        return s;
    }

    // Every element with an id in `html`, with its tag, its class and whether
    // it starts hidden, made by `rodzic`.
    void dodajElementy(const std::string& html, const std::string& rodzic) {
        std::size_t poz = 0;
        while ((poz = html.find('<', poz)) != std::string::npos) {
            const std::size_t koniec = html.find('>', poz);
            if (koniec == std::string::npos) break;
            const std::string znacznik = html.substr(poz + 1, koniec - poz - 1);
            poz = koniec + 1;
            const std::string id = wartoscAtrybutu(znacznik, "id");
            if (id.empty()) continue;
            Element el;
            el.tag = znacznik.substr(0, znacznik.find_first_of(" \n\t"));
            for (auto& c : el.tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            el.atrybuty["class"] = wartoscAtrybutu(znacznik, "class");
            if (maAtrybut(znacznik, "hidden")) el.atrybuty["hidden"] = "";
            el.rodzic = rodzic;
            elementy[id] = el;
        }
    }

    // The elements made by the markup of `rodzic`, and theirs in turn.
    void usunPotomkow(const std::string& rodzic) {
        std::vector<std::string> dzieci;
        for (const auto& [id, el] : elementy)
            if (el.rodzic == rodzic && !rodzic.empty()) dzieci.push_back(id);
        for (const auto& id : dzieci) {
            usunPotomkow(id);
            elementy.erase(id);
        }
    }

    // An element's markup as the document shows it: the current content of
    // the empty elements its markup made put in their place.
    std::string wMiejscu(const std::string& id) const {
        std::string html = el(id).html;
        for (const auto& [idDziecka, dziecko] : elementy) {
            if (dziecko.rodzic != id) continue;
            const auto poz = html.find("id=\"" + idDziecka + "\"");
            if (poz == std::string::npos) continue;
            html.insert(html.find('>', poz) + 1, wMiejscu(idDziecka));
        }
        return html;
    }

    bool ukryty(const std::string& id) const {
        const auto it = elementy.find(id);
        return it == elementy.end() || it->second.atrybuty.count("hidden") > 0;
    }
    std::string atrybut(const std::string& id, const std::string& nazwa) const {
        const auto it = elementy.find(id);
        if (it == elementy.end()) return {};
        const auto a = it->second.atrybuty.find(nazwa);
        return a == it->second.atrybuty.end() ? std::string() : a->second;
    }
    const Element& el(const std::string& id) const { return elementy.at(id); }

    // The handle of the one-time timer armed last (the loop's, right after
    // it ticked or started), or 0.
    int ostatniOpozniony() const {
        for (auto it = timery.rbegin(); it != timery.rend(); ++it)
            if (!it->second.powtarzaj) return it->first;
        return 0;
    }
    // Runs the one-time timer under `uchwyt` as the browser would: its time
    // passes first and it is gone before it runs.
    void uruchomTimer(int uchwyt) {
        auto t = timery.at(uchwyt);
        timery.erase(uchwyt);
        zegar += t.ms;
        t.co();
    }
    // Runs every pending one-shot timer.
    void uplywCzasu() {
        std::vector<int> doUruchomienia;
        for (auto& [uchwyt, t] : timery)
            if (!t.powtarzaj) doUruchomienia.push_back(uchwyt);
        for (int u : doUruchomienia) {
            auto it = timery.find(u);
            if (it == timery.end()) continue;
            auto co = it->second.co;
            timery.erase(it);
            co();
        }
    }

    // A click, or another event, on the element with this id.
    ui::OdpowiedzNaZdarzenie zdarzenie(const std::string& rodzaj, const std::string& id,
                                   const std::string& wartosc = "", const std::string& klawisz = "") {
        ui::Zdarzenie z;
        z.rodzaj = rodzaj;
        z.wartosc = wartosc;
        z.klawisz = klawisz;
        if (!id.empty()) z.droga.push_back(elementDrogi(id));
        return obsluga ? obsluga(z) : ui::OdpowiedzNaZdarzenie{};
    }

    // A click on a button of this class that the markup of the element `id` holds.
    ui::OdpowiedzNaZdarzenie kliknijWSrodku(const std::string& id, const std::string& klasa) {
        ui::Zdarzenie z;
        z.rodzaj = "click";
        ui::ElementZdarzenia przycisk;
        przycisk.tag = "BUTTON";
        przycisk.klasy = {klasa};
        z.droga = {przycisk, elementDrogi(id)};
        return obsluga ? obsluga(z) : ui::OdpowiedzNaZdarzenie{};
    }

    // The element `id` as an event's way names it.
    ui::ElementZdarzenia elementDrogi(const std::string& id) {
        ui::ElementZdarzenia e;
        e.tag = el(id).tag;
        e.id = id;
        e.atrybuty = el(id).atrybuty;
        e.atrybuty["id"] = id;
        return e;
    }

    // A checkbox ticked or cleared by the user: its change event.
    ui::OdpowiedzNaZdarzenie przelacz(const std::string& id, bool zaznaczony) {
        elementy.at(id).zaznaczony = zaznaczony;
        ui::Zdarzenie z;
        z.rodzaj = "change";
        z.zaznaczony = zaznaczony;
        z.droga.push_back(elementDrogi(id));
        return obsluga ? obsluga(z) : ui::OdpowiedzNaZdarzenie{};
    }

    // A file chosen in the picker of `plik`: its text, or none for a file
    // that cannot be read.
    void wybierzPlik(std::optional<std::string> tekst) {
        wybranyPlik = {true, std::move(tekst)};
        elementy.at("plik").wartosc = "C:\\fakepath\\rozpiska.json";
        zdarzenie("change", "plik");
    }

    bool maElement(std::string_view id) override { return elementy.find(id) != elementy.end(); }
    void ustawHtml(std::string_view id, std::string_view html) override {
        ++zapisyHtml;
        zapisy.push_back("html " + std::string(id));
        tekstyLicznikow.clear();
        if (auto* e = znajdz(id)) {
            e->html = html;
            usunPotomkow(std::string(id));
            dodajElementy(std::string(html), std::string(id));
        }
    }
    void ustawTekst(std::string_view id, std::string_view tekst) override {
        zapisy.push_back("tekst " + std::string(id) + " " + std::string(tekst));
        if (auto* e = znajdz(id)) e->tekst = tekst;
    }
    void ustawAtrybut(std::string_view id, std::string_view nazwa, std::string_view wartosc) override {
        zapisy.push_back("atrybut " + std::string(id) + " " + std::string(nazwa) + "=" + std::string(wartosc));
        if (auto* e = znajdz(id)) e->atrybuty[std::string(nazwa)] = wartosc;
    }
    void usunAtrybut(std::string_view id, std::string_view nazwa) override {
        zapisy.push_back("bez " + std::string(id) + " " + std::string(nazwa));
        if (auto* e = znajdz(id)) e->atrybuty.erase(std::string(nazwa));
    }
    void ustawAtrybutKorzenia(std::string_view nazwa, std::string_view wartosc) override {
        ++zmianyDokumentu;
        zapisy.push_back("korzen " + std::string(nazwa) + "=" + std::string(wartosc));
        korzen[std::string(nazwa)] = wartosc;
    }
    std::string wartoscPola(std::string_view id) override {
        auto* e = znajdz(id);
        return e ? e->wartosc : std::string();
    }
    void ustawWartoscPola(std::string_view id, std::string_view wartosc) override {
        zapisy.push_back("pole " + std::string(id) + " " + std::string(wartosc));
        if (auto* e = znajdz(id)) e->wartosc = wartosc;
    }
    void ustawZaznaczenie(std::string_view id, bool zaznaczony) override {
        zapisy.push_back("zaznaczenie " + std::string(id) + " " + (zaznaczony ? "1" : "0"));
        if (auto* e = znajdz(id)) e->zaznaczony = zaznaczony;
    }
    bool zawieraSkupiony(std::string_view id, std::string_view) override { return !skupiony.empty() && skupiony == id; }
    // Counters: every `data-do` in the markup of the elements, in id order;
    // their texts live here until the markup around them is replaced.
    std::map<std::size_t, std::pair<std::string, bool>> tekstyLicznikow;
    int zapisyLicznikow = 0;
    std::vector<ui::LicznikStrony> liczniki() override {
        std::vector<ui::LicznikStrony> wynik;
        for (const auto& [id, e] : elementy) {
            std::size_t p = 0;
            while ((p = e.html.find("data-do=\"", p)) != std::string::npos) {
                p += 9;
                ui::LicznikStrony l;
                l.doMs = std::stod(e.html.substr(p, e.html.find('"', p) - p));
                const auto it = tekstyLicznikow.find(wynik.size());
                if (it != tekstyLicznikow.end()) std::tie(l.tekst, l.miga) = it->second;
                wynik.push_back(l);
            }
        }
        return wynik;
    }
    void ustawLicznik(std::size_t i, std::string_view tekst, bool miga) override {
        ++zapisyLicznikow;
        zapisy.push_back("licznik " + std::to_string(i) + " " + std::string(tekst));
        tekstyLicznikow[i] = {std::string(tekst), miga};
    }
    // What the page asked of the list's elements by class: the last focus
    // with its text selected, the clicks (answered from `klikalne`) and the
    // last row scrolled into view.
    std::string zaznaczonyTekstW;
    std::vector<std::string> klikniete;
    std::set<std::string> klikalne;
    std::optional<int> przewinietyDo;
    std::optional<int> podWskaznikiem;     // the row the pointer is over
    std::map<std::string, double> gory;    // elements' top edges, by id
    std::vector<double> przewiniecia;      // the page scrolled by
    std::set<std::string> otwarteMenu;     // open menus, by their container's id
    void skupIZaznaczTekst(std::string_view id, std::string_view klasa) override {
        zaznaczonyTekstW = std::string(id) + " ." + std::string(klasa);
    }
    bool kliknij(std::string_view id, std::string_view klasa) override {
        const std::string cel = std::string(id) + " ." + std::string(klasa);
        klikniete.push_back(cel);
        return klikalne.count(cel) > 0;
    }
    void przewinDo(std::string_view, std::string_view, int nr) override { przewinietyDo = nr; }
    std::optional<int> nrPodWskaznikiem(std::string_view) override { return podWskaznikiem; }
    std::optional<double> goraElementu(std::string_view id) override {
        const auto it = gory.find(std::string(id));
        return it == gory.end() ? std::nullopt : std::optional<double>(it->second);
    }
    void przewinOkno(double dy) override { przewiniecia.push_back(dy); }
    bool otwarty(std::string_view id, std::string_view) override { return otwarteMenu.count(std::string(id)) > 0; }
    void otworz(std::string_view id, std::string_view) override { otwarteMenu.insert(std::string(id)); }
    int zapisyHtml = 0;
    void skupNa(std::string_view id) override { skupiony = id; }
    std::string idSkupionego() override {
        ++odczytyFokusu;
        return skupiony;
    }
    void nasluchujZdarzen(const std::vector<std::string>& rodzaje, ObslugaZdarzen o) override {
        rodzajeZdarzen = rodzaje;
        obsluga = std::move(o);
    }

    int zapisyMagazynu = 0;  // writes that went through
    ui::OdczytMagazynu magazynPobierz(std::string_view klucz) override {
        if (odczytZawodzi) return {false, std::nullopt};
        const auto it = magazyn.find(klucz);
        if (it == magazyn.end()) return {true, std::nullopt};
        return {true, it->second};
    }
    bool magazynUstaw(std::string_view klucz, std::string_view wartosc) override {
        if (zapisZawodzi) return false;
        ++zapisyMagazynu;
        magazyn[std::string(klucz)] = wartosc;
        return true;
    }
    bool magazynUsun(std::string_view klucz) override {
        if (zapisZawodzi) return false;
        magazyn.erase(std::string(klucz));
        return true;
    }

    Chwila teraz() override { return zegar; }

    ui::UchwytTimera ustawInterwal(int ms, std::function<void()> co) override {
        timery[++ostatni_] = Timer{ms, true, std::move(co)};
        return ostatni_;
    }
    ui::UchwytTimera ustawOpoznienie(int ms, std::function<void()> co) override {
        timery[++ostatni_] = Timer{ms, false, std::move(co)};
        return ostatni_;
    }
    void anulujTimer(ui::UchwytTimera uchwyt) override { timery.erase(uchwyt); }

    // Sound: none unless the test gives the audio clock a time.
    std::optional<double> zegarAudio;
    std::vector<std::pair<int, ui::Ton>> tony;  // every tone scheduled, with its handle
    std::vector<int> zatrzymaneTony;
    int obudzeniaDzwieku = 0;
    std::optional<double> zegarDzwieku() override { return zegarAudio; }
    void obudzDzwiek() override { ++obudzeniaDzwieku; }
    int zagrajTon(const ui::Ton& ton) override {
        tony.emplace_back(++ostatni_, ton);
        return ostatni_;
    }
    void zatrzymajTon(int uchwyt) override { zatrzymaneTony.push_back(uchwyt); }

    bool potwierdz(std::string_view tekst) override {
        pytania.emplace_back(tekst);
        return zgoda;
    }
    std::vector<std::string> pytania;

    // The canvases as last painted: the squares' side and their corners.
    std::map<std::string, std::pair<int, std::vector<std::pair<int, int>>>> plotna;
    void malujPlotno(std::string_view id, int bok, const std::vector<std::pair<int, int>>& kwadraty) override {
        plotna[std::string(id)] = {bok, kwadraty};
    }
    std::vector<std::string> zaznaczonePola;
    void zaznaczTekstPola(std::string_view id) override {
        zaznaczonePola.emplace_back(id);
        skupiony = id;
    }
    int przeladowania = 0;
    void przeladuj() override { ++przeladowania; }

    // Files: downloads offered, pickers opened, and the file the picker
    // holds, read at once.
    struct Pobranie {
        std::string nazwa, typ, tresc;
    };
    std::vector<Pobranie> pobrania;
    std::vector<std::string> otwarteWybory;
    ui::OdczytPliku wybranyPlik;
    void pobierzPlik(std::string_view nazwa, std::string_view typ, std::string_view tresc) override {
        pobrania.push_back({std::string(nazwa), std::string(typ), std::string(tresc)});
    }
    void otworzWyborPliku(std::string_view id) override { otwarteWybory.emplace_back(id); }
    void czytajPlik(std::string_view, std::size_t limit, std::function<void(ui::OdczytPliku)> po) override {
        ui::OdczytPliku o = wybranyPlik;
        if (o.tekst && o.tekst->size() > limit) o.tekst.reset();
        po(o);
    }

    // The clipboard: what it took, unless it is out of reach.
    bool schowekDostepny = true;
    std::vector<std::string> schowek;
    void kopiuj(std::string_view tekst, std::function<void(bool)> po) override {
        if (schowekDostepny) schowek.emplace_back(tekst);
        po(schowekDostepny);
    }
    std::string uprawnienie;  // empty: no notification interface
    int prosbyOPowiadomienia = 0;
    std::string uprawnieniePowiadomien() override { return uprawnienie; }
    void poprosOPowiadomienia() override { ++prosbyOPowiadomienia; }
    struct PowiadomienieWeb {
        std::string tytul, tresc;
        bool wymagaInterakcji = false;
        bool operator==(const PowiadomienieWeb&) const = default;
    };
    std::vector<PowiadomienieWeb> powiadomieniaWeb;
    void pokazPowiadomienie(std::string_view tytul, std::string_view tresc, bool wymagaInterakcji) override {
        powiadomieniaWeb.push_back({std::string(tytul), std::string(tresc), wymagaInterakcji});
    }
    std::vector<std::pair<std::string, nlohmann::ordered_json>> zdarzeniaDokumentu;
    // Dispatched events reach the listener as in a document, when it
    // listens to their kind.
    void wyslijZdarzenie(std::string_view nazwa, const Json& szczegoly) override {
        zdarzeniaDokumentu.emplace_back(std::string(nazwa), szczegoly);
        if (!obsluga || std::find(rodzajeZdarzen.begin(), rodzajeZdarzen.end(), nazwa) == rodzajeZdarzen.end()) return;
        ui::Zdarzenie z;
        z.rodzaj = nazwa;
        z.szczegoly = szczegoly.is_string() ? szczegoly.get<std::string>() : doStrony(szczegoly);
        obsluga(z);
    }

    // The browser's fetch: every request waits until the test answers it.
    struct ZapytanieSieci {
        std::string adres;
        swiat::Naglowki naglowki;
        std::size_t limit = 0;
        PoBajtach po;
    };
    std::vector<ZapytanieSieci> zapytaniaSieci;
    void pobierzBajty(const std::string& adres, const swiat::Naglowki& naglowki, std::size_t limit, PoBajtach po) override {
        zapytaniaSieci.push_back({adres, naglowki, limit, std::move(po)});
    }
    // POSTs of bytes: each succeeds at once.
    std::vector<std::pair<std::string, std::string>> wyslaneBajty;
    void wyslijBajty(const std::string& adres, std::string bajty, std::function<void(bool)> po) override {
        wyslaneBajty.emplace_back(adres, std::move(bajty));
        if (po) po(true);
    }
    std::vector<std::pair<std::string, PoRozpakowaniu>> rozpakowania;
    void rozpakujGzip(std::string gzip, std::size_t, PoRozpakowaniu po) override {
        rozpakowania.emplace_back(std::move(gzip), std::move(po));
    }

    bool hostDostepny() override { return host; }
    // Commands whose answers the test gives later, in any order, by calling
    // the held callback.
    std::set<std::string, std::less<>> odroczonePolecenia;
    struct OdroczoneWywolanie {
        std::string polecenie;
        nlohmann::json argumenty;
        PoWywolaniu po;
    };
    std::vector<OdroczoneWywolanie> odroczone;
    // JSON as the browser's environment hands it to scripts: bad bytes as U+FFFD.
    static std::string doStrony(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
    // Commands that the host fails (as a wrong argument would).
    std::set<std::string, std::less<>> nieudanePolecenia;
    // The arguments as they left, with their members' order.
    std::vector<std::string> argumentyHostaTekst;
    // The ring list, the beat and the confirmations, kept apart from the
    // other commands, with the answers the host gives them (null if none).
    std::vector<std::pair<std::string, nlohmann::json>> dzwonkiHosta;
    std::map<std::string, Json, std::less<>> odpowiedziDzwonkow;
    void wywolajHosta(std::string_view polecenie, const Json& argumenty, PoWywolaniu po) override {
        if (polecenie == "ustaw_dzwonki" || polecenie == "bicie_strony" || polecenie == "potwierdz_dzwonki") {
            dzwonkiHosta.emplace_back(std::string(polecenie), nlohmann::json(argumenty));
            const auto odpowiedz = odpowiedziDzwonkow.find(polecenie);
            if (po) po(host, odpowiedz == odpowiedziDzwonkow.end() ? Json(nullptr) : odpowiedz->second);
            return;
        }
        if (polecenie == "czuwaj" || polecenie == "uruchamiaj_po_zalogowaniu") {
            wywolaniaCzuwania.emplace_back(std::string(polecenie), nlohmann::json(argumenty));
            if (polecenie != "czuwaj" && argumenty.contains("wlaczony")) autostart = argumenty["wlaczony"].get<bool>();
            if (po) po(host, polecenie == "czuwaj" ? Json::parse(odpowiedzCzuwania.dump()) : Json{{"wlaczony", autostart}, {"blad", nullptr}});
            return;
        }
        wywolaniaHosta.emplace_back(std::string(polecenie), nlohmann::json(argumenty));
        argumentyHostaTekst.push_back(doStrony(argumenty));
        if (host && odroczonePolecenia.count(polecenie)) {
            odroczone.push_back({std::string(polecenie), nlohmann::json(argumenty), std::move(po)});
            return;
        }
        if (po) po(host && !nieudanePolecenia.count(polecenie), nullptr);
    }
    std::map<std::string, std::function<void(const Json&)>, std::less<>> sluchaczeHosta;
    void nasluchujHosta(std::string_view zdarzenie, std::function<void(const Json&)> obsluga) override {
        sluchaczeHosta[std::string(zdarzenie)] = std::move(obsluga);
    }
    std::vector<std::string> otwarte;
    std::string otwarcieZawodzi;  // the browser's error, or empty when opening works
    void otworzWPrzegladarce(std::string_view adres, std::function<void(bool, const std::string&)> po) override {
        otwarte.emplace_back(adres);
        const bool udane = host && otwarcieZawodzi.empty();
        if (po) po(udane, udane ? "" : host ? otwarcieZawodzi : "brak hosta");
    }

private:
    Element* znajdz(std::string_view id) {
        ++zmianyDokumentu;
        const auto it = elementy.find(id);
        if (it == elementy.end()) {
            nieznaneId.emplace_back(id);
            return nullptr;
        }
        return &it->second;
    }

    static std::string wartoscAtrybutu(const std::string& znacznik, const std::string& nazwa) {
        const std::string wzor = " " + nazwa + "=\"";
        std::size_t p = znacznik.find(wzor);
        if (p == std::string::npos) {
            p = znacznik.find("\n" + nazwa + "=\"");
            if (p == std::string::npos) return {};
        }
        p += wzor.size();
        const std::size_t k = znacznik.find('"', p);
        return k == std::string::npos ? std::string() : znacznik.substr(p, k - p);
    }

    // A bare attribute: its name between white space and white space or the end.
    static bool maAtrybut(const std::string& znacznik, const std::string& nazwa) {
        bool wCudzyslowie = false;
        std::string slowo;
        for (char c : znacznik + " ") {
            if (c == '"') wCudzyslowie = !wCudzyslowie;
            if (!wCudzyslowie && (c == ' ' || c == '\n' || c == '\t')) {
                if (slowo == nazwa) return true;
                slowo.clear();
            } else if (!wCudzyslowie && c != '"') {
                slowo += c;
            }
        }
        return false;
    }

    int ostatni_ = 0;
};

}  // namespace tykacz::testy
