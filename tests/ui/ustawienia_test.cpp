// The settings view in a document made from the page's own markup: every
// control as the user works it, what it stores, and what it shows.

#include "ui/ustawienia.h"

#include <gtest/gtest.h>

#include "silnik/store.h"
#include "sygnal/qr.h"
#include "tests/ui/pomocnik.h"
#include "ui/strona.h"
#include "ui/wklejanie.h"

using namespace tykacz::ui;

namespace tykacz {
namespace {

using namespace testy;
using nlohmann::json;

// Parses storage afresh on every call, so an expectation sees what the last event wrote and not an
// older copy. at() throws while nothing is stored under the key, so call this only after an event
// that saves. A member the session lacks reads as null, since operator[] adds it to the temporary.
json sesja(AtrapaSrodowiska& s) { return json::parse(s.magazyn.at("rozpiska:sesja")); }

// A page started empty, or with the sample table loaded at PRZED_FEJKIEM,
// showing its settings.
struct StronaUstawien : StronaTestowa {
    // The panel is opened by the same click a user makes, so the tests start from a page that has
    // already handled one event. With host set the page runs inside the host, which the push tests
    // need in order to see a command go out.
    explicit StronaUstawien(bool zRozpiska = false, bool host = false) : StronaTestowa(zRozpiska, host) {
        s.zdarzenie("click", "przycisk-ustawienia");
    }
    // A hidden message reads as empty whatever text its element still holds, so "" here means that
    // the user sees nothing, not that the text was cleared.
    std::string komunikat() const { return s.ukryty("komunikat") ? "" : s.el("komunikat").tekst; }
};

TEST(WyprzedzenieWUstawieniach, PoleZatwierdzone) {
    struct Przypadek {
        const char* wpisane;
        double ms;  // the lead time after it, from 02:30 before
        // What the field shows once it is left: the lead time in force, written as minutes and
        // seconds. A refused entry therefore turns back into 02:30.
        const char* pole;
        std::string_view blad;
    };
    // A bare number counts as minutes, so 2 gives 2 x 60,000 = 120,000 ms. A blank entry means one
    // minute, while 0 is a real value and means none. 2:75 is refused instead of being carried
    // over to 3:15 or 3:45. In -0:30 the minutes are zero, yet the sign still brings the message
    // for negative times. Each refused row leaves the 150,000 ms set beforehand.
    for (const auto& p : std::vector<Przypadek>{{"2", 120'000, "02:00", {}},
                                                {" 0:45 ", 45'000, "00:45", {}},
                                                {"", 60'000, "01:00", {}},
                                                {"   ", 60'000, "01:00", {}},
                                                {"0", 0, "00:00", {}},
                                                {"2:75", 150'000, "02:30", BLAD_WYPRZEDZENIA},
                                                {"dwie", 150'000, "02:30", BLAD_WYPRZEDZENIA},
                                                {" -1", 150'000, "02:30", BLAD_UJEMNEGO_WYPRZEDZENIA},
                                                {"-0:30", 150'000, "02:30", BLAD_UJEMNEGO_WYPRZEDZENIA}}) {
        SCOPED_TRACE(p.wpisane);
        StronaUstawien t(true);
        t.s.elementy.at("wyprzedzenie").wartosc = "2:30";
        t.s.zdarzenie("change", "wyprzedzenie", "2:30");

        // Enter: the field keeps the focus and what was typed.
        t.s.skupiony = "wyprzedzenie";
        // The element gets the text as well as the event, because the field itself is read back
        // below to see whether the page rewrote it.
        t.s.elementy.at("wyprzedzenie").wartosc = p.wpisane;
        t.s.zdarzenie("change", "wyprzedzenie", p.wpisane);
        EXPECT_EQ(t.stan().wyprzedzenieMs, p.ms);
        EXPECT_EQ(sesja(t.s)["wyprzedzenieMs"], p.ms);
        EXPECT_EQ(t.komunikat(), p.blad);
        EXPECT_EQ(t.s.el("wyprzedzenie").wartosc, p.wpisane);

        // Leaving the field shows what holds.
        t.s.skupiony.clear();
        // The focus is cleared before this event goes out: the page leaves a focused field alone
        // and rewrites it only once the focus is gone.
        t.s.zdarzenie("focusout", "wyprzedzenie");
        EXPECT_EQ(t.s.el("wyprzedzenie").wartosc, p.pole);
    }
}

TEST(WyprzedzenieWUstawieniach, PoprawneUkrywaWczesniejszyBlad) {
    StronaUstawien t;
    t.s.zdarzenie("change", "wyprzedzenie", "x");
    EXPECT_EQ(t.komunikat(), BLAD_WYPRZEDZENIA);
    // Sent to the same page as the bad entry, so the message has to be taken down by the accepted
    // value and not by a fresh start.
    t.s.zdarzenie("change", "wyprzedzenie", "3");
    EXPECT_EQ(t.komunikat(), "");
    // No field is marked as focused in this test, so the change alone rewrites the entry, 3 to
    // 03:00, with no focusout needed.
    EXPECT_EQ(t.s.el("wyprzedzenie").wartosc, "03:00");
}

TEST(GrupowanieINick, ZapisujaSesjeIPrzerysowujaListe) {
    StronaUstawien t(true);
    // The list before grouping is the reference for both directions: switching on must change the
    // HTML, and switching off must bring back exactly this text, so grouping may leave no trace in
    // the list.
    const std::string przed = t.s.el("lista").html;
    t.s.przelacz("grupowanie", true);
    EXPECT_TRUE(t.stan().grupowanie);
    EXPECT_EQ(sesja(t.s)["grupowanie"], true);
    // Orders 1 and 2 leave the same village: brackets and a common time.
    EXPECT_NE(t.s.el("lista").html, przed);
    t.s.przelacz("grupowanie", false);
    EXPECT_EQ(sesja(t.s)["grupowanie"], false);
    EXPECT_EQ(t.s.el("lista").html, przed);

    // Every keystroke: trimmed, saved, the hint kept up.
    t.s.zdarzenie("input", "nick", " Ala ");
    EXPECT_EQ(t.stan().nick, "Ala");
    EXPECT_EQ(sesja(t.s)["nick"], "Ala");
    EXPECT_NE(t.s.el("nick-podpowiedz").html, "");
    t.s.zdarzenie("input", "nick", "");
    // An emptied nick is stored as an empty string. A member left out of the session would read as
    // null and fail here.
    EXPECT_EQ(sesja(t.s)["nick"], "");
    EXPECT_EQ(t.s.el("nick-podpowiedz").html, "");
}

TEST(MotywIZoom, WybraneZapisujaSieWSesji) {
    StronaUstawien t;
    t.s.zdarzenie("change", "motyw", "jasny");
    EXPECT_EQ(t.s.korzen["data-motyw"], "jasny");
    EXPECT_EQ(sesja(t.s)["motyw"], "jasny");
    // One choice takes three forms: the control sends the text 125, the root element gets the
    // factor 125 / 100 = 1.25, and the session keeps the number 125, not the text.
    t.s.zdarzenie("change", "zoom", "125");
    EXPECT_EQ(t.s.korzen["style"], "zoom: 1.25");
    EXPECT_EQ(sesja(t.s)["zoom"], 125);
}

TEST(MotywIZoom, ZSesji) {
    // The session is untrusted input at start: a theme name the page does not know, such as
    // rozowy, falls back to ciemny both in the state and on the root element, instead of being
    // passed on to the document.
    for (const auto& [zapisana, motyw] : std::vector<std::pair<json, std::string>>{
             {{{"tekst", ""}, {"motyw", "jasny"}}, "jasny"},
             {{{"tekst", ""}, {"motyw", "rozowy"}}, "ciemny"},
             // An older member of the theme is not read.
             {{{"tekst", ""}, {"skorka", "jasny"}}, "ciemny"}}) {
        // The document is declared before the page that works on it, so it is also destroyed after
        // the page.
        auto s = dokumentStrony();
        const auto strona = uruchomZSesja(s, zapisana);
        EXPECT_EQ(strona->stan().motyw, motyw) << zapisana;
        EXPECT_EQ(s.korzen["data-motyw"], motyw);
    }
}

// --- push -----------------------------------------------------------------------

TEST(PushWUstawieniach, PierwszeWlaczenieLosujeKanalKtoryZostaje) {
    StronaUstawien t;
    EXPECT_TRUE(t.s.ukryty("push-szczegoly"));
    t.s.przelacz("push-wlaczony", true);
    // ASSERT and not EXPECT, because the next line dereferences the optional, and going on without
    // a channel would be undefined behaviour.
    ASSERT_TRUE(t.stan().push.kanal);
    const std::string kanal = *t.stan().push.kanal;
    EXPECT_EQ(kanal.rfind("wojowia-", 0), 0u);
    // The prefix wojowia- takes 8 characters, which leaves 10 drawn at random.
    EXPECT_EQ(kanal.size(), 18u);
    EXPECT_EQ(t.s.el("push-kanal").wartosc, kanal);
    EXPECT_FALSE(t.s.ukryty("push-szczegoly"));
    // The whole push object is compared, so a member added to it has to be added here too. The
    // server is saved although the user never entered one.
    EXPECT_EQ(sesja(t.s)["push"], (json{{"wlaczony", true}, {"kanal", kanal}, {"serwer", "https://ntfy.sh"}}));

    t.s.przelacz("push-wlaczony", false);
    EXPECT_TRUE(t.s.ukryty("push-szczegoly"));
    EXPECT_EQ(sesja(t.s)["push"]["wlaczony"], false);
    t.s.przelacz("push-wlaczony", true);
    // A channel is drawn only when there is none. Switching push off hides the details but keeps
    // the channel, so a phone subscribed to it need not be paired again.
    EXPECT_EQ(t.stan().push.kanal, kanal);

    // This button is the explicit way to replace an existing channel. The new one has to reach the
    // state, the field and the session together, or a restart would bring back the old one.
    t.s.zdarzenie("click", "push-nowy");
    ASSERT_TRUE(t.stan().push.kanal);
    EXPECT_NE(*t.stan().push.kanal, kanal);
    EXPECT_EQ(t.s.el("push-kanal").wartosc, *t.stan().push.kanal);
    EXPECT_EQ(sesja(t.s)["push"]["kanal"], *t.stan().push.kanal);

    // Typed: trimmed; emptied: no channel.
    t.s.zdarzenie("change", "push-kanal", "  moj-kanal ");
    EXPECT_EQ(sesja(t.s)["push"]["kanal"], "moj-kanal");
    t.s.zdarzenie("change", "push-kanal", "  ");
    // An entry of spaces is trimmed to nothing and then stored as null, not as an empty string.
    EXPECT_EQ(sesja(t.s)["push"]["kanal"], nullptr);
    EXPECT_EQ(t.s.el("push-kanal").wartosc, "");
}

TEST(PushWUstawieniach, ParowaniePokazujeKodKanaluTylkoGdyPushWlaczony) {
    StronaUstawien t;
    // Returns a copy, as a lambda's deduced return type drops the reference. That lets kod further
    // down keep the old drawing while the canvas is redrawn. The pair holds the module size in
    // pixels and then the dark squares.
    const auto plotno = [&] { return t.s.plotna.at("push-qr"); };
    // With push off, opening pairing shows nothing.
    t.s.zdarzenie("click", "push-podlacz");
    EXPECT_TRUE(t.s.ukryty("push-parowanie"));
    EXPECT_EQ(t.s.atrybut("push-podlacz", "aria-expanded"), "false");
    EXPECT_TRUE(plotno().second.empty());

    // The channel is entered before push is switched on, so none is drawn at random and the
    // expected code can be worked out from a known address.
    t.s.zdarzenie("change", "push-kanal", "wojowia-abcdefghij");
    t.s.przelacz("push-wlaczony", true);
    // The earlier click was remembered while push was off, so switching push on opens pairing
    // without a second click. Switching push off further down forgets it, which is why pairing
    // then stays closed.
    EXPECT_FALSE(t.s.ukryty("push-parowanie"));
    EXPECT_EQ(t.s.atrybut("push-podlacz", "aria-expanded"), "true");
    const auto kod = plotno();
    EXPECT_EQ(kod.first, 6);  // a 29-module code on the 174 px canvas
    // The code of the subscription address.
    EXPECT_EQ(kod.second, rysunekQr(std::string("ntfy://ntfy.sh/wojowia-abcdefghij")).kwadraty);

    // A new channel's code replaces the old one at once.
    t.s.zdarzenie("change", "push-kanal", "wojowia-0123456789");
    // Both addresses have 33 characters and give the same module size, 6, so the difference can
    // only come from the squares.
    EXPECT_NE(plotno(), kod);
    // Nothing about pairing is saved: the session keeps its ten members.
    EXPECT_EQ(sesja(t.s).size(), 10u);

    // Switching push off closes pairing; switched on again it stays closed.
    t.s.przelacz("push-wlaczony", false);
    EXPECT_TRUE(t.s.ukryty("push-parowanie"));
    // The canvas is emptied and not just hidden, so the code of the old channel does not linger
    // behind a closed panel.
    EXPECT_TRUE(plotno().second.empty());
    t.s.przelacz("push-wlaczony", true);
    EXPECT_TRUE(t.s.ukryty("push-parowanie"));
    EXPECT_EQ(t.s.atrybut("push-podlacz", "aria-expanded"), "false");
}

TEST(PushWUstawieniach, UstawieniaPushZSesjiNaStarcie) {
    auto s = dokumentStrony();
    // The saved push has no serwer member and most of the session is absent, yet the page starts
    // with what is there. A saved channel fills the field, and pairing starts closed since it is
    // not part of the session.
    const auto strona =
        uruchomZSesja(s, {{"tekst", ""}, {"push", {{"wlaczony", true}, {"kanal", "wojowia-zapisany"}}}});
    EXPECT_TRUE(s.el("push-wlaczony").zaznaczony);
    EXPECT_FALSE(s.ukryty("push-szczegoly"));
    EXPECT_EQ(s.el("push-kanal").wartosc, "wojowia-zapisany");
    EXPECT_TRUE(s.ukryty("push-parowanie"));
}

TEST(PushWUstawieniach, KopiowanieKanalu) {
    StronaUstawien t;
    // A new page has no channel until push is first switched on, so there is nothing to copy, and
    // the click passes without a message.
    t.s.zdarzenie("click", "push-kopiuj");
    EXPECT_TRUE(t.s.schowek.empty());
    EXPECT_EQ(t.komunikat(), "");

    t.s.zdarzenie("change", "push-kanal", "wojowia-abc");
    t.s.zdarzenie("click", "push-kopiuj");
    EXPECT_EQ(t.s.schowek, std::vector<std::string>{"wojowia-abc"});
    EXPECT_EQ(t.komunikat(), SKOPIOWANO);
    EXPECT_TRUE(t.s.zaznaczonePola.empty());

    // With the clipboard refused, the page reports it and selects the channel field, so that the
    // user can copy the text by hand. The empty selection checked just before shows that a
    // successful copy does not do this.
    t.s.schowekDostepny = false;
    t.s.zdarzenie("click", "push-kopiuj");
    EXPECT_EQ(t.komunikat(), BLAD_SCHOWKA);
    EXPECT_EQ(t.s.zaznaczonePola, std::vector<std::string>{"push-kanal"});
}

TEST(PushWUstawieniach, PowiadomienieProbne) {
    struct Przypadek {
        const char* opis;
        bool host;
        bool wlaczony;
        bool hostOdmawia;
        std::string_view komunikat;
        // Whether the host was called at all, which is not the same as success: a refusal by the
        // host has true here together with an error message.
        bool wyslane;
    };
    // Push switched off gives the message for a missing channel even though a channel is entered.
    // Outside the host nothing can be sent, and the user sees the same error as after a refusal.
    for (const auto& p : std::vector<Przypadek>{
             {"push wyłączony", true, false, false, BLAD_PUSH_BEZ_KANALU, false},
             {"w hoście", true, true, false, WYSLANO_TESTOWY, true},
             {"host odrzuca", true, true, true, BLAD_PUSH_TESTOWEGO, true},
             {"poza hostem", false, true, false, BLAD_PUSH_TESTOWEGO, false}}) {
        SCOPED_TRACE(p.opis);
        StronaUstawien t(false, p.host);
        if (p.hostOdmawia) t.s.nieudanePolecenia.insert("wyslij_push");
        t.s.zdarzenie("change", "push-kanal", "wojowia-test");
        if (p.wlaczony) t.s.przelacz("push-wlaczony", true);
        // Drops anything the setup events sent to the host, so that the single call counted below
        // belongs to the test button.
        t.s.wywolaniaHosta.clear();
        t.s.zdarzenie("click", "push-test");
        EXPECT_EQ(t.komunikat(), p.komunikat);
        if (!p.wyslane) {
            EXPECT_TRUE(t.s.wywolaniaHosta.empty());
            continue;
        }
        ASSERT_EQ(t.s.wywolaniaHosta.size(), 1u);
        EXPECT_EQ(t.s.wywolaniaHosta[0].first, "wyslij_push");
        // No order links: nothing to open on the phone.
        EXPECT_EQ(t.s.wywolaniaHosta[0].second,
                  (json{{"url", "https://ntfy.sh/"},
                        {"ladunek",
                         {{"topic", "wojowia-test"},
                          {"title", "Wojowia Alarm — test"},
                          {"message", "Jeśli to widzisz, push działa."},
                          {"priority", 3}}}}));
    }
}

TEST(RysunekQr, ModulIMarginesZeSzerokosciPlotna) {
    struct Przypadek {
        std::size_t dlugosc;
        int modulow;  // 0: no code
    };
    for (const auto& p : std::vector<Przypadek>{{33, 29}, {60, 33}, {90, 37}, {200, 0}}) {
        SCOPED_TRACE(p.dlugosc);
        const std::string adres = "ntfy://ntfy.sh/" + std::string(p.dlugosc - 15, 'k');
        const RysunekQr r = rysunekQr(adres);
        if (!p.modulow) {
            EXPECT_TRUE(r.kwadraty.empty());
            continue;
        }
        const auto macierz = sygnal::qr(adres);
        ASSERT_TRUE(macierz);
        ASSERT_EQ(static_cast<int>(macierz->size()), p.modulow);
        // Whole pixels only, with the remainder split into margins. On the 174 px canvas 29
        // modules give 6 px and no margin, 33 give 5 px and (174 - 165) / 2 = 4, and 37 give 4 px
        // and (174 - 148) / 2 = 13.
        const int modul = BOK_PLOTNA_QR / p.modulow;
        const int margines = (BOK_PLOTNA_QR - modul * p.modulow) / 2;
        EXPECT_EQ(r.modul, modul);
        // The finder pattern's corner at the top left, inside the canvas at
        // the bottom right, and one square per dark module.
        ASSERT_FALSE(r.kwadraty.empty());
        // Relies on the squares being listed from the top left corner to the bottom right. With 33
        // modules they start at 4 and the last one at 4 + 32 x 5 = 164. The QR standard fixes a
        // dark module in the first corner but not in the last, so the second check depends on the
        // addresses used here.
        EXPECT_EQ(r.kwadraty.front(), std::make_pair(margines, margines));
        EXPECT_EQ(r.kwadraty.back(), std::make_pair(margines + (p.modulow - 1) * modul,
                                                    margines + (p.modulow - 1) * modul));
        std::size_t ciemne = 0;
        for (const auto& wiersz : *macierz)
            for (auto m : wiersz) ciemne += m;
        EXPECT_EQ(r.kwadraty.size(), ciemne);
    }
    EXPECT_TRUE(rysunekQr(std::nullopt).kwadraty.empty());
}

// --- the schedule file ----------------------------------------------------------

TEST(PlikRozpiski, ZapisanyMaNazweZChwiliIRekordZWciecia) {
    StronaUstawien t(true);
    t.s.zdarzenie("change", "wyprzedzenie", "2");
    t.s.zdarzenie("click", "zapisz-plik");
    ASSERT_EQ(t.s.pobrania.size(), 1u);
    const auto& p = t.s.pobrania[0];
    // The name carries local time, 22:38, while zapisano below gives the same moment in UTC,
    // 21:38. The expected name therefore holds only in a zone one hour ahead of UTC.
    EXPECT_EQ(p.nazwa, "rozpiska-20261215-2238.json");
    EXPECT_EQ(p.typ, "application/json");
    // Checked on the raw text, because the parsed object sorts its members by name and would not
    // show that wersja comes first. The 18 characters also pin the indent of two spaces.
    EXPECT_EQ(p.tresc.substr(0, 18), "{\n  \"wersja\": 1,\n ");
    const json plik = json::parse(p.tresc);
    EXPECT_EQ(plik["tekst"], przyklad("tabela.txt"));
    EXPECT_EQ(plik["wyprzedzenieMs"], 120'000);
    EXPECT_EQ(plik["zapisano"], "2026-12-15T21:38:00.000Z");
    EXPECT_EQ(plik["stan"].size(), 4u);
}

// A file saved by a page with the sample table, its first order done and
// a lead time of two minutes.
std::string zapisanyPlik() {
    StronaUstawien t(true);
    t.s.zdarzenie("change", "wyprzedzenie", "2");
    t.s.zdarzenie("click", "zapisz-plik");
    json plik = json::parse(t.s.pobrania.at(0).tresc);
    // The key is computed by the store from the order itself, so it meets the record already
    // saved. With a wrong key, operator[] would quietly add a new record and the order would not
    // count as done.
    plik["stan"][silnik::store::kluczRozkazu(t.stan().rozkazy[0])]["status"] = "zrobiony";
    return plik.dump(2);
}

TEST(PlikRozpiski, WczytanyPrzywracaPostepIWyprzedzenie) {
    const std::string plik = zapisanyPlik();
    // A higher wersja and an unknown member must not stop a file from loading, so this variant
    // goes through the same expectations as the plain one.
    json zNowymPolem = json::parse(plik);
    zNowymPolem["wersja"] = 2;
    zNowymPolem["cosNowego"] = {1, 2};
    for (const std::string& tekst : {plik, zNowymPolem.dump()}) {
        StronaUstawien t;
        t.s.wybierzPlik(tekst);
        EXPECT_EQ(t.stan().rozkazy.size(), 4u);
        EXPECT_EQ(t.stan().wyprzedzenieMs, 120'000);
        EXPECT_EQ(t.stan().panel, Panel::plan);
        EXPECT_FALSE(t.s.ukryty("plan"));
        EXPECT_EQ(t.s.el("licznik-zrealizowane").tekst, "1");
        // The file field is emptied after loading, because a browser sends no change event when
        // the same file is chosen twice in a row.
        EXPECT_EQ(t.s.el("plik").wartosc, "");
        // Saved at once: a restart comes back to it.
        EXPECT_EQ(sesja(t.s)["tekst"], przyklad("tabela.txt"));
        EXPECT_EQ(sesja(t.s)["wyprzedzenieMs"], 120'000);

        // Over a plan it asks as a paste does; declined, the plan stays as it is.
        EXPECT_TRUE(t.s.pytania.empty());
        // Five minutes differs from the two in the file, so the lead time tells whether the load
        // went through: 300,000 ms after a refusal, 120,000 after consent.
        t.s.zdarzenie("change", "wyprzedzenie", "5");
        t.s.zgoda = false;
        t.s.wybierzPlik(tekst);
        EXPECT_EQ(t.s.pytania, std::vector<std::string>{std::string(PYTANIE_ZASTAP)});
        EXPECT_EQ(t.stan().wyprzedzenieMs, 300'000);
        t.s.zgoda = true;
        t.s.wybierzPlik(tekst);
        EXPECT_EQ(t.s.pytania.size(), 2u);
        EXPECT_EQ(t.stan().wyprzedzenieMs, 120'000);
    }
}

TEST(PlikRozpiski, UjemneCzasyOdrzuconeZKomunikatemAResztaWczytana) {
    json plik = json::parse(zapisanyPlik());
    plik["wyprzedzenieMs"] = -100'000;
    // A reference into plik, so the negative time ends up in the text dumped below. begin() gives
    // the first record in key order, which need not be the first order. Any record would do.
    auto& rekord = plik["stan"].begin().value();
    rekord["przelotMs"] = -5;
    StronaUstawien t;
    t.s.zdarzenie("change", "wyprzedzenie", "1:30");
    t.s.wybierzPlik(plik.dump());
    // Both refused times are named in one message, in this order, instead of the second message
    // replacing the first.
    EXPECT_EQ(t.komunikat(), std::string(BLAD_UJEMNEGO_CZASU) + "wyprzedzenieMs, przelotMs" +
                                 std::string(BLAD_UJEMNEGO_CZASU_KONIEC));
    EXPECT_EQ(t.stan().wyprzedzenieMs, 90'000) << "the lead time in use stays";
    ASSERT_EQ(t.stan().rozkazy.size(), 4u);
    EXPECT_EQ(t.s.el("licznik-zrealizowane").tekst, "1") << "the rest of the progress loads";
    for (const auto& r : t.stan().rozkazy)
        EXPECT_FALSE(r.przelotMs && *r.przelotMs < 0) << rozpiska::nrTekst(r.nr);
}

TEST(PlikRozpiski, ZleZostawiajaPlanIPokazujaBlad) {
    struct Przypadek {
        const char* opis;
        std::optional<std::string> tekst;
        std::string_view blad;
        double wyprzedzenieMs;  // from 90 s before
    };
    const std::string_view nieRozpoznano = BLAD_ROZPISKI;
    // Valid JSON without a usable tekst gets a different message from a file that cannot be read
    // or parsed. When tekst is a string that is no schedule, the lead time is still taken from the
    // file, hence 30,000. The same number given as a string is ignored and 90,000 stays.
    for (const auto& p : std::vector<Przypadek>{
             {"nie json", "rozpiska, ale nie JSON", BLAD_ODCZYTU_PLIKU, 90'000},
             {"nieczytelny", std::nullopt, BLAD_ODCZYTU_PLIKU, 90'000},
             {"bez tekstu", R"({"wersja":1,"stan":{}})", BLAD_PLIKU_BEZ_ROZPISKI, 90'000},
             {"tekst liczba", R"({"tekst":5})", BLAD_PLIKU_BEZ_ROZPISKI, 90'000},
             {"tablica", "[1]", BLAD_PLIKU_BEZ_ROZPISKI, 90'000},
             {"tekst nie rozpiska", R"({"tekst":"dzień dobry","wyprzedzenieMs":30000})", nieRozpoznano, 30'000},
             {"wyprzedzenie tekstem", R"({"tekst":"dzień dobry","wyprzedzenieMs":"30000"})", nieRozpoznano,
              90'000}}) {
        SCOPED_TRACE(p.opis);
        StronaUstawien t(true);
        t.s.zdarzenie("change", "wyprzedzenie", "1:30");
        // A copy taken before the load, so the comparison below notices any change to the orders
        // and not only to their number.
        const auto rozkazy = t.stan().rozkazy;
        t.s.wybierzPlik(p.tekst);
        EXPECT_EQ(t.komunikat(), p.blad);
        EXPECT_EQ(t.stan().rozkazy, rozkazy);
        EXPECT_EQ(t.stan().wyprzedzenieMs, p.wyprzedzenieMs);
        EXPECT_EQ(t.stan().panel, Panel::ustawienia);
        EXPECT_EQ(t.s.el("plik").wartosc, "");
        EXPECT_TRUE(t.s.pytania.empty()) << "nothing to ask about what cannot replace the plan";
    }
}

TEST(PlikRozpiski, PustegoPlanuNieOferuje) {
    StronaUstawien pusta;
    EXPECT_TRUE(pusta.s.ukryty("zapisz-plik"));
    // The event is sent although the button is hidden: the action itself has to refuse an empty
    // plan, not just the markup.
    pusta.s.zdarzenie("click", "zapisz-plik");
    EXPECT_TRUE(pusta.s.pobrania.empty()) << "a file without orders would not load back";
    StronaUstawien t(true);
    EXPECT_FALSE(t.s.ukryty("zapisz-plik"));
}

TEST(ProbaDzwieku, ZwyklaSeriaRazINieTnieTego) {
    StronaUstawien t;
    t.s.zegarAudio = 1.0;
    t.s.zdarzenie("click", "proba-dzwieku");
    // The normal series: four beeps, no loop; the sound woken by the gesture.
    ASSERT_EQ(t.s.tony.size(), 4u);
    // The audio clock stands at 1.0 and the first beep is set 0.02 s after it. The clock is not
    // moved between the two clicks, so the series still counts as playing at the second.
    EXPECT_NEAR(t.s.tony[0].second.start, 1.02, 1e-9);
    EXPECT_FALSE(t.strona->dzwiek().graWPetli());
    EXPECT_EQ(t.s.obudzeniaDzwieku, 1);
    // Pressed again while it plays: what plays goes on, nothing starts over it.
    t.s.zdarzenie("click", "proba-dzwieku");
    EXPECT_EQ(t.s.tony.size(), 4u);
    EXPECT_TRUE(t.s.zatrzymaneTony.empty());
}

TEST(PlikRozpiski, PrzyciskOtwieraWyborABrakPlikuNicNieRobi) {
    StronaUstawien t;
    t.s.zdarzenie("click", "wczytaj-plik");
    EXPECT_EQ(t.s.otwarteWybory, std::vector<std::string>{"plik"});
    t.s.wybranyPlik = {};
    t.s.zdarzenie("change", "plik");
    EXPECT_EQ(t.komunikat(), "");
    EXPECT_TRUE(t.stan().rozkazy.empty());
}

// --- starting over --------------------------------------------------------------

TEST(ZacznijOdZera, PytaTylkoPrzyRozpiceIZostawiaDaneSwiata) {
    // Without a schedule there is no question, so the page restarts even when zgoda is false. Only
    // a schedule together with a refusal stops it, and then the storage must stay exactly as it
    // was.
    for (const bool zRozpiska : {false, true}) {
        for (const bool zgoda : {false, true}) {
            SCOPED_TRACE(std::to_string(zRozpiska) + std::to_string(zgoda));
            StronaUstawien t(zRozpiska);
            t.s.zgoda = zgoda;
            t.s.zdarzenie("input", "nick", "Ala");
            // Two extra keys mark the border: the world data has to survive, while the second key,
            // which merely begins like the session's, has to go.
            t.s.magazyn["dane-swiata:cache"] = "{}";
            t.s.magazyn["rozpiska:sesja-czesci"] = "[]";
            const auto przed = t.s.magazyn;
            t.s.zdarzenie("click", "restartuj");

            EXPECT_EQ(t.s.pytania, zRozpiska ? std::vector<std::string>{std::string(PYTANIE_OD_ZERA)}
                                             : std::vector<std::string>{});
            if (zRozpiska && !zgoda) {
                EXPECT_EQ(t.s.magazyn, przed);
                EXPECT_EQ(t.s.przeladowania, 0);
                continue;
            }
            EXPECT_EQ(t.s.przeladowania, 1);
            // Only the world data stays.
            EXPECT_EQ(t.s.magazyn, (decltype(t.s.magazyn){{"dane-swiata:cache", "{}"}}));
        }
    }
}

}  // namespace
}  // namespace tykacz
