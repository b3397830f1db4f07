/*
 * Checks the markup of an order's details and of its edit form, and the way the form is read back
 * into changes. No page runs here: orders are built by hand, passed to the functions under test,
 * and the returned HTML is searched as plain text. The reading tests close the circle, since they
 * take their starting fields out of the generated form itself, type over some of them and hand the
 * result to odczytajFormularz(). The last group goes one step further back and derives the panel's
 * options from the state of the page. Two sample orders and one small world serve most of the
 * cases, so a change to their times or villages reaches many expected strings.
 */
#include "ui/formularz.h"
#include "ui/szczegoly.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/pomocnik.h"
#include "swiat/indeks.h"
#include "swiat/parsery.h"

using namespace tykacz::swiat;
using namespace tykacz::ui;
using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::ui {
namespace {

using testy::lok;

// The world is recognised by the first part of the host name, which has to match the key used in
// swiat(). The planner's variant below is built from this string and so must stay after it, as
// constants of one file are initialized in order.
const std::string LINK = "https://pl231.wojowia.pl/game.php?village=1&screen=place&target=2";
const std::string LINK_PLANERA = LINK + "&att_axe=3641&att_ram=330";
// From 500|500 to 503|504 is five fields: 150 minutes at the ram's pace.
const Chwila PRZELOT_TARANU = 150 * MS_MINUTA;

// A window order of a table schedule, 10:00-10:30 on a Monday, with the
// arrival the schedule gave and its send time at the window's start.
Rozkaz oknoZPrzelotem() {
    // The window's send time is its start, so the arrival runs from 12:30 to 13:00, two and a half
    // hours after 10:00 to 10:30. Tests that read the form back rely on exactly this distance
    // between the two ranges.
    Rozkaz r = testy::okno(4, "2026-09-07 10:00:00", "2026-09-07 10:30:00");
    r.typ = "OFF";
    r.url = LINK_PLANERA;
    r.zrodlo = "500|500";
    r.cel = "503|504";
    r.przelotMs = static_cast<double>(PRZELOT_TARANU);
    r.wejscieOd = r.czasStrzalu + PRZELOT_TARANU;
    r.wejscieDo = r.oknoDo + PRZELOT_TARANU;
    return r;
}

Rozkaz punktZPrzelotem() {
    // Unlike the window order, this one gets no arrival times. The panel and the form have to work
    // them out from the send time and the travel time: 11:00 and 2:30 make 13:30.
    Rozkaz r = testy::punkt(7, "2026-09-07 11:00:00");
    r.typ = "fejk";
    r.url = LINK;
    r.zrodlo = "500|500";
    r.cel = "503|504";
    r.przelotMs = static_cast<double>(PRZELOT_TARANU);
    return r;
}

// A small world: the source village of another player's account, the
// target, and a village whose name holds markup.
Indeksy swiat() {
    // The names are URL-encoded as in the game's data, so the first village decodes to "Gród <b>"
    // and tests escaping along the way. Village 1 belongs to player 7, who is in tribe 3, and
    // village 2 to player 8, who has no tribe. That gives both forms of a village's label.
    Indeksy indeksy;
    indeksy.emplace("pl231", zbudujIndeks(DaneSwiata{
                                 parsujWioski("1,Gr%C3%B3d+%3Cb%3E,500,500,7,4877,1\n"
                                              "2,Cel,503,504,8,100,2\n"),
                                 parsujGraczy("7,WojMir,3,1,4877,1\n"
                                              "8,Obcy,0,1,100,2\n"),
                                 parsujWojowia("3,Kr%C3%B3lowie,K%C5%81,1,1,4877,4877,1\n"),
                             }));
    return indeksy;
}

// Fails at the first piece that is missing or stands before the one
// before it.
void wKolejnosci(const std::string& html, std::initializer_list<std::string_view> kawalki) {
    // Each search starts behind the piece found before, so a text expected twice must really occur
    // twice. A failed ASSERT returns from this helper only and the calling test goes on.
    std::size_t poz = 0;
    for (const auto kawalek : kawalki) {
        const auto gdzie = html.find(kawalek, poz);
        ASSERT_NE(gdzie, std::string::npos) << "brak po pozycji " << poz << ": " << kawalek << "\n" << html;
        poz = gdzie + kawalek.size();
    }
}

bool zawiera(const std::string& html, std::string_view kawalek) { return html.find(kawalek) != std::string::npos; }

// The value of an attribute in the first tag that holds `znacznik`.
std::string atrybut(const std::string& html, std::string_view znacznik, std::string_view nazwa) {
    // A missing tag or attribute gives a text of its own and not an empty string, because an empty
    // value is a valid result here, as for arrival fields without a travel time. The value comes
    // back as it stands in the markup, with its entities not decoded. Cutting the tag at the next
    // ">" works because that sign is escaped inside values.
    const auto gdzie = html.find(znacznik);
    if (gdzie == std::string::npos) return "<brak znacznika>";
    const auto poczatek = html.rfind('<', gdzie);
    const auto koniec = html.find('>', gdzie);
    const std::string tag = html.substr(poczatek, koniec - poczatek);
    // The leading space keeps the search from matching the end of a longer attribute name.
    const std::string klucz = " " + std::string(nazwa) + "=\"";
    const auto a = tag.find(klucz);
    if (a == std::string::npos) return "<brak atrybutu>";
    const auto od = a + klucz.size();
    return tag.substr(od, tag.find('"', od) - od);
}

// Whether the form's field of that name is disabled.
bool wylaczone(const std::string& html, std::string_view nazwa) {
    // " disabled" has nine characters and is expected right before the tag's closing bracket, so
    // the attribute has to stay last in the field. The field must exist: for an unknown name the
    // position is out of range and compare() throws.
    const auto p = html.find("name=\"" + std::string(nazwa) + "\"");
    const auto koniec = html.find('>', p);
    return html.compare(koniec - 9, 9, " disabled") == 0;
}

// The form as the user gets it: every time field with its starting text,
// the checked radios and the selected label, read back from the markup.
PolaFormularza wypelnionyFormularz(const Rozkaz& r) {
    // Reads the form the way the page would receive it, so the reading tests start from what was
    // really generated and not from a second copy of it. It depends on name standing directly
    // before value in the radio tags.
    const std::string html = htmlFormularza(r);
    PolaFormularza pola;
    for (const char* nazwa : {"wyjscieOd", "wyjscieDo", "wejscieOd", "wejscieDo", "wyjscie", "wejscie"}) {
        const std::string znacznik = "name=\"" + std::string(nazwa) + "\"";
        pola.wartosci[nazwa] = atrybut(html, znacznik, "value");
        pola.poczatkowe[nazwa] = atrybut(html, znacznik, "data-poczatkowa");
    }
    for (const char* nazwa : {"rodzaj", "tryb"}) {
        const std::string szukany = "name=\"" + std::string(nazwa) + "\" value=\"";
        // Goes through all the radios of one name and keeps the value of the one marked as
        // checked. The ten characters compared are the value's closing quote, the word checked
        // with its space, and the bracket.
        for (auto p = html.find(szukany); p != std::string::npos; p = html.find(szukany, p + 1)) {
            const auto od = p + szukany.size();
            const auto do_ = html.find('"', od);
            if (html.compare(do_, 10, "\" checked>") == 0)
                (std::string_view(nazwa) == "rodzaj" ? pola.rodzaj : pola.tryb) = html.substr(od, do_ - od);
        }
    }
    // Finds the selected option and goes back to the start of its value; seven is the length of
    // the text searched for. The label is returned as written in the markup, which is enough for
    // labels without special characters.
    const auto wybrana = html.find("\" selected>");
    const auto od = html.rfind("value=\"", wybrana) + 7;
    pola.typ = html.substr(od, wybrana - od);
    return pola;
}

// --- the details panel ----------------------------------------------------------

TEST(SzczegolyPanel, WszystkieCzesciWKolejnosci) {
    // The order is given everything that can add a line to the panel: an army in the link, a
    // window it remembers, a send time that differs from the schedule's, a building to tear down,
    // a common send time and another order from the same village.
    Rozkaz r = punktZPrzelotem();
    r.url = LINK_PLANERA;
    r.oknoOd = lok("2026-09-07 10:50:00");
    r.oknoDo = lok("2026-09-07 11:10:00");
    r.czasZRozpiski = lok("2026-09-07 10:59:58");
    r.burzenie = "mur";
    OpcjeSzczegolow o;
    o.link = LINK_PLANERA;
    o.swiat = "świat 231";
    o.razem = Razem{r.czasStrzalu, 3};
    o.zWioski = std::vector<Rozkaz>{oknoZPrzelotem()};
    const std::string html = htmlSzczegolow(r, o);
    // The expected values follow from the order: 11:00 plus 2:30 gives the arrival 13:30, and
    // 500|500 to 503|504 is five fields. The ram comes before the axemen because it is slower,
    // although the link names it second.
    wKolejnosci(html, {
                          "<div class=\"szczegoly\" data-nr=\"7\">",
                          "<dl class=\"szczegoly__pola\">",
                          "<dt>wejście</dt><dd class=\"szczegoly__wejscie\"><button class=\"czas-edytowalny\"",
                          "13:30:00 <span class=\"dzien-czasu\">pon 07.09</span></button></dd>",
                          "<dt>z</dt><dd>500|500<span class=\"szczegoly__okno\">jeszcze 1: OFF 1</span></dd>",
                          "<dt>cel</dt><dd class=\"szczegoly__cel\">503|504</dd>",
                          "<dt>wojsko</dt><dd>taran (330), topornik (3641) · mur</dd>",
                          "<dt>dystans</dt><dd>5,0 · taran · 2:30:00</dd>",
                          "</dl>",
                          "<p class=\"szczegoly__dopisek\">okno z rozpiski: 10:50:00 - 11:10:00</p>",
                          "<p class=\"szczegoly__dopisek\">wysyłka przeliczona wzorem gry — kalkulator podał "
                          "10:59:58</p>",
                          "<p class=\"szczegoly__dopisek\">preferowany czas wysyłki: 11:00:00</p>",
                          "<div class=\"szczegoly__akcje\">",
                          "<a class=\"akcja akcja--rozkaz\" href=\"",
                          "\" target=\"_blank\" rel=\"noopener\">▶ Rozkaz</a>",
                          "data-akcja=\"zrobione\">✓ zrobione</button>",
                          "data-akcja=\"priorytet\" aria-pressed=\"false\"><span>☆</span> <span class=\"akcja__slowo\">priorytet</span></button>",
                          "<details class=\"menu\"><summary class=\"akcja\" title=\"Więcej\">⋯</summary>"
                          "<div class=\"menu__lista\">",
                          "data-akcja=\"edytuj\">Edytuj</button>",
                          "data-akcja=\"usun\">Usuń</button></div></details></div>",
                          "<p class=\"szczegoly__swiat\">świat 231</p></div>",
                      });
}

TEST(SzczegolyPanel, DopiskiTylkoGdyDotycza) {
    // `sa` lists the pieces that must appear and `nie` those that must not, so each row also
    // guards against a note turning up where it does not belong.
    struct Przypadek {
        const char* opis;
        Rozkaz rozkaz;
        std::optional<Razem> razem;
        std::vector<std::string> sa;
        std::vector<std::string> nie;
    };
    // A point order that still has a window from the schedule. The note about the window is meant
    // for this case; for a window order the same range is no extra information, so the second row
    // expects no such note.
    Rozkaz punktZOknem = punktZPrzelotem();
    punktZOknem.oknoOd = lok("2026-09-07 10:00:00");
    punktZOknem.oknoDo = lok("2026-09-07 12:00:00");
    // The schedule's time is one second before the send time of 11:00:00, and that alone is enough
    // for the note with the calculator's time.
    Rozkaz snipe = punktZPrzelotem();
    snipe.czasZRozpiski = lok("2026-09-07 10:59:59");
    const Przypadek przypadki[] = {
        {"punkt bez okna", punktZPrzelotem(), std::nullopt, {}, {"szczegoly__dopisek"}},
        {"okno", oknoZPrzelotem(), std::nullopt, {}, {"okno z rozpiski"}},
        {"punkt pamiętający okno", punktZOknem, std::nullopt, {"okno z rozpiski: 10:00:00 - 12:00:00"}, {}},
        {"snipe", snipe, std::nullopt, {"kalkulator podał 10:59:59"}, {"okno z rozpiski", "preferowany"}},
        {"razem", punktZPrzelotem(), Razem{lok("2026-09-07 11:00:00"), 2}, {"preferowany czas wysyłki: 11:00:00"},
         {"kalkulator"}},
    };
    for (const auto& p : przypadki) {
        OpcjeSzczegolow o;
        o.razem = p.razem;
        const std::string html = htmlSzczegolow(p.rozkaz, o);
        for (const auto& s : p.sa) EXPECT_TRUE(zawiera(html, s)) << p.opis << ": " << s;
        for (const auto& s : p.nie) EXPECT_FALSE(zawiera(html, s)) << p.opis << ": " << s;
    }
}

// Three states of the buttons: waiting, time to send, and done. A done order offers undo in place
// of done, and the star depends on the priority alone, not on the status.
TEST(SzczegolyPanel, PrzyciskiWedlugStanu) {
    struct Przypadek {
        const char* opis;
        bool teraz;
        bool zrobiony;
        bool priorytet;
        std::vector<std::string> sa;
        std::vector<std::string> nie;
    };
    const Przypadek przypadki[] = {
        {"czeka",
         false,
         false,
         false,
         {"class=\"akcja akcja--rozkaz\"", "class=\"akcja akcja--zrobione\" type=\"button\" data-akcja=\"zrobione\"",
          "aria-pressed=\"false\"><span>☆</span> <span class=\"akcja__slowo\">priorytet</span>"},
         {"akcja--teraz", "zrobione-teraz", "cofnij"}},
        {"pora wysyłki",
         true,
         false,
         false,
         {"class=\"akcja akcja--rozkaz akcja--teraz\"",
          "class=\"akcja akcja--zrobione akcja--zrobione-teraz\" type=\"button\" data-akcja=\"zrobione\""},
         {"cofnij"}},
        {"zrobiony z gwiazdką",
         false,
         true,
         true,
         {"<button class=\"akcja\" type=\"button\" data-akcja=\"cofnij\">↺ cofnij</button>",
          "aria-pressed=\"true\"><span>★</span> <span class=\"akcja__slowo\">priorytet</span>"},
         {"data-akcja=\"zrobione\"", "☆"}},
    };
    for (const auto& p : przypadki) {
        Rozkaz r = punktZPrzelotem();
        if (p.zrobiony) r.status = Status::zrobiony;
        r.priorytet = p.priorytet;
        OpcjeSzczegolow o;
        // The link has to be set, since without one the panel has no order button whose class
        // could be checked.
        o.link = LINK;
        o.teraz = p.teraz;
        const std::string html = htmlSzczegolow(r, o);
        for (const auto& s : p.sa) EXPECT_TRUE(zawiera(html, s)) << p.opis << ": " << s << "\n" << html;
        for (const auto& s : p.nie) EXPECT_FALSE(zawiera(html, s)) << p.opis << ": " << s;
    }
}

// A link is shown only when it starts with http or https, in either letter case. A leading space
// is enough to refuse it, as are other schemes and an empty text. For refused links the whole
// button is missing, not just its address.
TEST(SzczegolyPanel, LinkTylkoDoSieciIZabezpieczony) {
    struct Przypadek {
        std::string link;
        std::optional<std::string> href;  // none: no link at all
    };
    const Przypadek przypadki[] = {
        {LINK, "https://pl231.wojowia.pl/game.php?village=1&amp;screen=place&amp;target=2"},
        {"HTTP://pl231.wojowia.pl/game.php", "HTTP://pl231.wojowia.pl/game.php"},
        {"https://x.pl/?a=\"><script>", "https://x.pl/?a=&quot;&gt;&lt;script&gt;"},
        {"javascript:alert(1)", std::nullopt},
        {" https://x.pl/", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& p : przypadki) {
        OpcjeSzczegolow o;
        o.link = p.link;
        const std::string html = htmlSzczegolow(punktZPrzelotem(), o);
        // The expected address is in its escaped form, "&" as "&amp;", because the helper returns
        // the markup as it stands.
        if (p.href) {
            EXPECT_EQ(atrybut(html, "akcja--rozkaz", "href"), *p.href) << p.link;
        } else {
            EXPECT_FALSE(zawiera(html, "<a ")) << p.link;
            EXPECT_FALSE(zawiera(html, "▶ Rozkaz")) << p.link;
        }
    }
}

// Texts from the schedule and from the world's data go into the markup, so each place gets a value
// with tags or quotes in it: the village name, the building, the world and the label of another
// order. The last three checks make sure none of them came through as a real tag.
TEST(SzczegolyPanel, TekstyZZewnatrzSaZabezpieczone) {
    Rozkaz r = punktZPrzelotem();
    r.zrodlo = "500|500";
    r.burzenie = "<img src=x onerror=\"a()\">";
    Rozkaz inny = oknoZPrzelotem();
    inny.typ = "<b>\"";
    const Indeksy indeksy = swiat();
    OpcjeSzczegolow o;
    // The options hold a plain pointer into `indeksy`, which therefore has to live longer than
    // `o`.
    o.indeks = &indeksy.at("pl231");
    o.swiat = "<i>";
    o.zWioski = std::vector<Rozkaz>{inny};
    const std::string html = htmlSzczegolow(r, o);
    EXPECT_TRUE(zawiera(html, "Gród &lt;b&gt; (500|500) WojMir [KŁ] · 4877")) << html;
    EXPECT_TRUE(zawiera(html, "&lt;img src=x onerror=&quot;a()&quot;&gt;"));
    EXPECT_TRUE(zawiera(html, "jeszcze 1: &lt;b&gt;&quot; 1"));
    EXPECT_TRUE(zawiera(html, "<p class=\"szczegoly__swiat\">&lt;i&gt;</p>"));
    EXPECT_FALSE(zawiera(html, "<b>"));
    EXPECT_FALSE(zawiera(html, "<img"));
    EXPECT_FALSE(zawiera(html, "<i>"));
}

// Without a travel time there is no arrival to show or to edit. The quick edit asked for in the
// options is ignored, and a dash stands in the cell in place of the input or the button.
TEST(SzczegolyPanel, BezPrzelotuKreskaIBezSzybkiejEdycji) {
    Rozkaz r = testy::okno(2, "2026-09-07 10:00:00", "2026-09-07 10:30:00");
    r.typ = "OFF";
    OpcjeSzczegolow o;
    o.edycja = "wejscie";
    const std::string html = htmlSzczegolow(r, o);
    EXPECT_TRUE(zawiera(html, "<dd class=\"szczegoly__wejscie\"><span class=\"brak\">—</span></dd>")) << html;
    EXPECT_FALSE(zawiera(html, "szczegoly__edycja"));
    EXPECT_FALSE(zawiera(html, "czas-edytowalny"));
    // Without coordinates the villages are dashes and there is no distance.
    EXPECT_TRUE(zawiera(html, "<dt>z</dt><dd>—</dd><dt>cel</dt><dd class=\"szczegoly__cel\">—</dd></dl>"));
}

// --- pieces of the details ------------------------------------------------------

TEST(SzczegolyKomorkaCzasu, BrakEdycjaAlboPrzycisk) {
    // Both ends are equal, which is how a single moment is passed as a range. The 250 ms must show
    // up in the button's own small part and in full in the input, where the user edits the exact
    // time.
    const Przedzial wejscie{lok("2026-09-07 13:30:00.250"), lok("2026-09-07 13:30:00.250")};
    // No time wins over the edit request: the cell is a dash although this very field is named as
    // being edited.
    EXPECT_EQ(komorkaCzasu("wejscie", std::nullopt, true, std::string("wejscie")), "<span class=\"brak\">—</span>");
    EXPECT_EQ(komorkaCzasu("wejscie", wejscie, true, std::string("wejscie")),
              "<input class=\"szczegoly__edycja\" type=\"text\" data-pole=\"wejscie\" value=\"07.09 13:30:00:250\" "
              "data-poczatkowa=\"07.09 13:30:00:250\" spellcheck=\"false\" size=\"18\" aria-label=\"Dokładny czas wejścia\">");
    const std::string przycisk =
        "<button class=\"czas-edytowalny\" type=\"button\" data-pole=\"wejscie\" title=\"Kliknij, żeby wpisać "
        "dokładny czas\">13:30:00<span class=\"ms\">:250</span> <span class=\"dzien-czasu\">pon 07.09</span>"
        "</button>";
    EXPECT_EQ(komorkaCzasu("wejscie", wejscie, true, std::nullopt), przycisk);
    // A quick edit of another field leaves this one a button.
    EXPECT_EQ(komorkaCzasu("wejscie", wejscie, true, std::string("wyjscie")), przycisk);
}

TEST(SzczegolyPrzedzial, PunktJedenDzienIPrzezPolnoc) {
    const std::string pon = "<span class=\"dzien-czasu\">pon 07.09</span>";
    const std::string wt = "<span class=\"dzien-czasu\">wt 08.09</span>";
    // The second field tells a point from a window. Equal ends alone do not decide it: the first
    // and the last row have the same times, yet one prints a single time and the other a range.
    // Within one day the date is written once, and across midnight it follows both times.
    const struct {
        Przedzial przedzial;
        bool punkt;
        std::string html;
    } przypadki[] = {
        {{lok("2026-09-07 23:00:00"), lok("2026-09-07 23:00:00")}, true, "23:00:00 " + pon},
        {{lok("2026-09-07 23:00:00.007"), lok("2026-09-07 23:00:00.007")},
         true,
         "23:00:00<span class=\"ms\">:007</span> " + pon},
        {{lok("2026-09-07 22:00:00"), lok("2026-09-07 23:59:59")}, false, "22:00:00 - 23:59:59 " + pon},
        {{lok("2026-09-07 23:00:00"), lok("2026-09-08 01:00:00")}, false, "23:00:00 " + pon + " - 01:00:00 " + wt},
        // A window that happens to be one second long is still a range.
        {{lok("2026-09-07 23:00:00"), lok("2026-09-07 23:00:00")}, false, "23:00:00 - 23:00:00 " + pon},
    };
    for (const auto& p : przypadki) EXPECT_EQ(htmlPrzedzialu(p.przedzial, p.punkt), p.html);
}

TEST(SzczegolyWojsko, NajwolniejszaNajpierwLiczbaIBurzenie) {
    // The link supplies the army and `off` is the count given by the schedule. A positive count
    // replaces the whole list with the slowest unit, so 330 rams with 3641 axemen and a count of
    // 20000 become "taran (20000)". A count of zero is treated as none.
    struct Przypadek {
        std::string url;
        std::optional<double> off;
        std::optional<std::string> burzenie;
        std::optional<std::string> wojsko;
    };
    const std::string gra = "https://pl231.wojowia.pl/game.php?village=1&screen=place";
    // Unit names work with the att_ prefix and without it, and other parameters are skipped. Text
    // that already contains entities is escaped once more, so it shows exactly as it was given.
    // With no unit, no count and no building there is no value at all, which an empty building
    // text does not change.
    const Przypadek przypadki[] = {
        // The planner's link carries the whole army.
        {gra + "&att_axe=3641&att_ram=330", std::nullopt, std::nullopt, "taran (330), topornik (3641)"},
        {gra + "&att_axe=3641&att_ram=330", 0, std::nullopt, "taran (330), topornik (3641)"},
        // Equal speeds keep the link's order; names without a speed are left out.
        {gra + "&att_catapult=50&att_ram=100&att_spy=5&foo=3", std::nullopt, std::nullopt,
         "katapulta (50), taran (100), zwiadowca (5)"},
        {gra + "&axe=18&spy=1", std::nullopt, std::nullopt, "topornik (18), zwiadowca (1)"},
        // The schedule's count goes with the slowest unit.
        {gra + "&att_axe=3641&att_ram=330", 20000, std::nullopt, "taran (20000)"},
        {gra + "&att_snob=1", 1, "mur", "szlachcic (1) · mur"},
        {gra, 5500, std::nullopt, "5500"},
        {gra, std::nullopt, "mur &lt;10&gt;", "mur &amp;lt;10&amp;gt;"},
        {gra, 5500, "kościół", "5500 · kościół"},
        {gra, std::nullopt, std::nullopt, std::nullopt},
        {gra, std::nullopt, "", std::nullopt},
        {gra + "&foo=3", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& p : przypadki) {
        Rozkaz r = punktZPrzelotem();
        r.url = p.url;
        r.off = p.off;
        r.burzenie = p.burzenie;
        EXPECT_EQ(wojsko(r), p.wojsko) << p.url;
    }
}

TEST(SzczegolyWojsko, SkladTekstemPomijaNieJednostki) {
    EXPECT_EQ(skladTekstem({}), "");
    // The parameter t is part of the link but not a unit, so it must not appear. The heavy cavalry
    // is given third and comes out first, as the slowest.
    EXPECT_EQ(skladTekstem({{"light", 100}, {"t", 5}, {"heavy", 50}, {"knight", 1}}),
              "ciężka kawaleria (50), lekka kawaleria (100), rycerz (1)");
}

TEST(SzczegolyDystans, JednostkaZLinkuAlboZTempa) {
    // The unit in the description comes from the link if it names one, and otherwise from the
    // pace, which is the travel time divided by the distance.
    struct Przypadek {
        const char* opis;
        std::string url;
        std::optional<std::string> zrodlo;
        std::optional<std::string> cel;
        std::optional<double> przelot;
        std::optional<std::string> dystans;
    };
    const std::string gra = "https://pl231.wojowia.pl/game.php?village=1&screen=place";
    // Over 10 fields, 300 minutes give 30 per field, the ram's pace, and 305 give 30.5, still
    // close enough. 130 minutes give 13, which fits no unit, so none is named. In the first row
    // the distance is the root of 140² + 9², about 140.3, and 252520 seconds are 70:08:40. The
    // same village has no pace to divide out, so only 0,0 is left.
    const Przypadek przypadki[] = {
        {"taran z linku", gra + "&att_ram=1&att_axe=1", "400|400", "540|409", 252'520'000,
         "140,3 · taran · 70:08:40"},
        // A table schedule: 10 fields in 300 minutes is the pace of the ram
        // and the catapult, and the ram is named.
        {"tempo taranu", gra, "500|500", "510|500", 300.0 * MS_MINUTA, "10,0 · taran · 5:00:00"},
        {"tempo topornika", gra, "500|500", "510|500", 180.0 * MS_MINUTA, "10,0 · topornik · 3:00:00"},
        {"tempo lekkiej", gra, "500|500", "510|500", 100.0 * MS_MINUTA, "10,0 · lekka kawaleria · 1:40:00"},
        {"tempo blisko taranu", gra, "500|500", "510|500", 305.0 * MS_MINUTA, "10,0 · taran · 5:05:00"},
        {"tempo niczyje", gra, "500|500", "510|500", 130.0 * MS_MINUTA, "10,0 · 2:10:00"},
        {"bez przelotu", gra, "500|500", "510|500", std::nullopt, "10,0"},
        {"bez przelotu z linku", gra + "&att_snob=1", "500|500", "500|503", std::nullopt, "3,0 · szlachcic"},
        {"ta sama wioska", gra, "500|500", "500|500", 0, "0,0"},
        {"bez celu", gra, "500|500", std::nullopt, 300.0 * MS_MINUTA, std::nullopt},
        {"cel bez koordynat", gra, "500|500", "wioska", 300.0 * MS_MINUTA, std::nullopt},
    };
    for (const auto& p : przypadki) {
        Rozkaz r = punktZPrzelotem();
        r.url = p.url;
        r.zrodlo = p.zrodlo;
        r.cel = p.cel;
        r.przelotMs = p.przelot;
        EXPECT_EQ(opisDystansu(r), p.dystans) << p.opis;
    }
}

// The order of the types does not follow the input: the label outside the fixed list is given
// first and comes out last. The leading number is the total of the counts behind it.
TEST(SzczegolyZWioski, PoTypachWKolejnosciChipow) {
    const auto zTypem = [](const char* typ) {
        Rozkaz r = punktZPrzelotem();
        r.typ = typ;
        return r;
    };
    EXPECT_EQ(opisZWioski({}), "");
    EXPECT_EQ(opisZWioski({zTypem("OFF")}), "jeszcze 1: OFF 1");
    EXPECT_EQ(opisZWioski({zTypem("Taran"), zTypem("OFF"), zTypem("fejk"), zTypem("fejk")}),
              "jeszcze 4: fejk 2, OFF 1, Taran 1");
}

// A label needs both the coordinates and an index that knows them. With no index, or with a
// village it does not hold, the given text is shown as it is but escaped. Missing and empty
// coordinates both become a dash.
TEST(SzczegolyPodpis, KoordynatyAlboNazwaZIndeksu) {
    const Indeksy indeksy = swiat();
    const Indeks* indeks = &indeksy.at("pl231");
    EXPECT_EQ(podpis(indeks, std::nullopt), "—");
    EXPECT_EQ(podpis(nullptr, std::nullopt), "—");
    EXPECT_EQ(podpis(indeks, std::string()), "—");
    EXPECT_EQ(podpis(nullptr, std::string("(500|500)")), "(500|500)");
    EXPECT_EQ(podpis(nullptr, std::string("<500|500>")), "&lt;500|500&gt;");
    EXPECT_EQ(podpis(indeks, std::string("503|504")), "Cel (503|504) Obcy · 100");
    EXPECT_EQ(podpis(indeks, std::string("500|500")), "Gród &lt;b&gt; (500|500) WojMir [KŁ] · 4877");
    EXPECT_EQ(podpis(indeks, std::string("600|600")), "600|600");
}

// --- the edit form ---------------------------------------------------------------

TEST(SzczegolyFormularz, OknoZObuZestawamiPol) {
    // Both sets of fields are in the markup whichever kind the order has, and one of them is
    // hidden, so switching the kind needs no new markup and loses nothing typed. For this window
    // the point's set offers the send time 10:00 and its arrival 12:30.
    const Rozkaz r = oknoZPrzelotem();
    const std::string html = htmlFormularza(r);
    wKolejnosci(html, {
                          "<form class=\"formularz\" data-nr=\"4\"",
                          "<dl class=\"formularz__pola\"><dt>typ</dt><dd><select class=\"formularz__typ\" "
                          "name=\"typ\" aria-label=\"Typ\">",
                          "<option value=\"OFF\" selected>OFF</option>",
                          "</select></dd><dt>rodzaj</dt><dd><div class=\"formularz__rodzaj\" role=\"radiogroup\" "
                          "aria-label=\"Rodzaj\">",
                          "<input type=\"radio\" name=\"rodzaj\" value=\"okno\" checked> okno</label>",
                          "<input type=\"radio\" name=\"rodzaj\" value=\"punkt\"> punkt</label>",
                          "<dl data-rodzaj=\"okno\" id=\"formularz-okno\">",
                          "<dt>wyjście</dt><dd><input class=\"formularz__czas\" type=\"text\" name=\"wyjscieOd\" "
                          "value=\"07.09 10:00:00:000\" data-poczatkowa=\"07.09 10:00:00:000\"",
                          "<span class=\"formularz__myslnik\">-</span>",
                          "name=\"wyjscieDo\" value=\"07.09 10:30:00:000\"",
                          "<dt>wejście</dt>",
                          "name=\"wejscieOd\" value=\"07.09 12:30:00:000\"",
                          "name=\"wejscieDo\" value=\"07.09 13:00:00:000\"",
                          "<dl data-rodzaj=\"punkt\" id=\"formularz-punkt\" hidden>",
                          "name=\"wyjscie\" value=\"07.09 10:00:00:000\"",
                          "name=\"wejscie\" value=\"07.09 12:30:00:000\"",
                          "<p class=\"formularz__podpowiedz\">zmiana jednego czasu przelicza drugi z przelotu</p>",
                          "<dt>sygnał</dt><dd><div class=\"formularz__sygnal\" role=\"radiogroup\" "
                          "aria-label=\"Sygnał\">",
                          "<label title=\"cichy — tylko powiadomienie\"><input type=\"radio\" name=\"tryb\" "
                          "value=\"cichy\"> 🔕</label>",
                          "value=\"normalny\" checked> 🔔</label>",
                          "<label title=\"głośny — zapętlony alarm i okno na wierzch\">",
                          "<div class=\"formularz__akcje\"><button class=\"akcja akcja--glowna\" "
                          "type=\"submit\">Zapisz</button>",
                          "data-akcja=\"anuluj\">Anuluj</button></div></form>",
                      });
    EXPECT_FALSE(zawiera(html, "disabled"));
    // These ids tie the radio's value to the set it shows. An unknown kind has no id, so nothing
    // is switched for it.
    EXPECT_EQ(idZestawu("okno"), ID_ZESTAWU_OKNA);
    EXPECT_EQ(idZestawu("punkt"), ID_ZESTAWU_PUNKTU);
    EXPECT_EQ(idZestawu("inny"), std::nullopt);
}

TEST(SzczegolyFormularz, PunktBezOknaIPrzelotu) {
    Rozkaz r = testy::punkt(3, "2026-09-07 11:00:00");
    r.typ = "OFF";
    // The send time is moved away from the one the order was created with. The fields have to
    // follow it, half a second included, and not the earlier time.
    r.czasStrzalu = lok("2026-09-07 11:20:00.500");
    r.trybAlarmu = TrybAlarmu::glosny;
    const std::string html = htmlFormularza(r);
    EXPECT_TRUE(zawiera(html, "<dl data-rodzaj=\"okno\" id=\"formularz-okno\" hidden>")) << html;
    EXPECT_TRUE(zawiera(html, "<dl data-rodzaj=\"punkt\" id=\"formularz-punkt\">"));
    EXPECT_TRUE(zawiera(html, "value=\"punkt\" checked"));
    EXPECT_TRUE(zawiera(html, "value=\"glosny\" checked"));
    // A point that never had a window offers its send time as the window.
    EXPECT_EQ(atrybut(html, "name=\"wyjscieOd\"", "value"), "07.09 11:20:00:500");
    EXPECT_EQ(atrybut(html, "name=\"wyjscieDo\"", "value"), "07.09 11:20:00:500");
    EXPECT_EQ(atrybut(html, "name=\"wyjscie\"", "value"), "07.09 11:20:00:500");
    // Without a travel time the arrival fields are empty and cannot be typed into.
    for (const char* pole : {"wejscieOd", "wejscieDo", "wejscie"}) {
        // Empty here means that the attribute is there with no text, since the helper returns a
        // different text when it is missing. The departure fields stay open, because they do not
        // depend on the travel time.
        EXPECT_EQ(atrybut(html, "name=\"" + std::string(pole) + "\"", "value"), "") << pole;
        EXPECT_TRUE(wylaczone(html, pole)) << pole;
    }
    for (const char* pole : {"wyjscieOd", "wyjscieDo", "wyjscie"}) EXPECT_FALSE(wylaczone(html, pole)) << pole;
}

// The point is sent at 11:00, but the window's fields show the remembered range from 10:00 to
// 12:00. The two arrivals differ accordingly: the window ends at 12:00 plus 2:30, which is 14:30,
// and the point arrives at 13:30.
TEST(SzczegolyFormularz, PunktPamietajacyOknoPokazujeOknoZRozpiski) {
    Rozkaz r = punktZPrzelotem();
    r.oknoOd = lok("2026-09-07 10:00:00");
    r.oknoDo = lok("2026-09-07 12:00:00");
    const std::string html = htmlFormularza(r);
    EXPECT_EQ(atrybut(html, "name=\"wyjscieOd\"", "value"), "07.09 10:00:00:000");
    EXPECT_EQ(atrybut(html, "name=\"wyjscieDo\"", "value"), "07.09 12:00:00:000");
    EXPECT_EQ(atrybut(html, "name=\"wejscieDo\"", "value"), "07.09 14:30:00:000");
    EXPECT_EQ(atrybut(html, "name=\"wejscie\"", "value"), "07.09 13:30:00:000");
}

TEST(SzczegolyFormularz, PoleCzasu) {
    // The value and the starting text are equal when the form is made. Reading the form compares
    // the two later on, and that comparison is how it tells which field the user changed.
    EXPECT_EQ(poleFormularza("wyjscie", "07.09 10:00:00:000", "Dokładny czas wyjścia", false),
              "<input class=\"formularz__czas\" type=\"text\" name=\"wyjscie\" value=\"07.09 10:00:00:000\" "
              "data-poczatkowa=\"07.09 10:00:00:000\" spellcheck=\"false\" size=\"18\" "
              "aria-label=\"Dokładny czas wyjścia\">");
    EXPECT_EQ(poleFormularza("a\"", "<x>", "&", true),
              "<input class=\"formularz__czas\" type=\"text\" name=\"a&quot;\" value=\"&lt;x&gt;\" "
              "data-poczatkowa=\"&lt;x&gt;\" spellcheck=\"false\" size=\"18\" aria-label=\"&amp;\" disabled>");
}

TEST(SzczegolyFormularz, OpcjeTypuZEtykietaRozpiskiNaKoncu) {
    // The five fixed labels with none selected, used where the order's own label is not one of
    // them and is added after them.
    const std::string piec = "<option value=\"fejk\">fejk</option><option value=\"burzak\">burzak</option>"
                             "<option value=\"OFF\">OFF</option><option value=\"szlachcic\">szlachcic</option>"
                             "<option value=\"wsparcie\">wsparcie</option>";
    struct Przypadek {
        const char* typ;
        std::optional<std::string> oryginalny;
        std::string opcje;
    };
    // The list starts with the five fixed labels, then the one the schedule gave, then the current
    // one if it is not there yet. A label is not repeated: an original "fejk" is already among the
    // five, and a current label equal to the original appears once. Exactly one option is selected
    // in each row.
    const Przypadek przypadki[] = {
        {"fejk", std::nullopt,
         "<option value=\"fejk\" selected>fejk</option><option value=\"burzak\">burzak</option>"
         "<option value=\"OFF\">OFF</option><option value=\"szlachcic\">szlachcic</option>"
         "<option value=\"wsparcie\">wsparcie</option>"},
        // A planner names orders by unit; retyped, its label can be chosen again.
        {"Taran", std::nullopt, piec + "<option value=\"Taran\" selected>Taran</option>"},
        {"OFF", "Taran",
         "<option value=\"fejk\">fejk</option><option value=\"burzak\">burzak</option>"
         "<option value=\"OFF\" selected>OFF</option><option value=\"szlachcic\">szlachcic</option>"
         "<option value=\"wsparcie\">wsparcie</option><option value=\"Taran\">Taran</option>"},
        {"Taran", "Taran", piec + "<option value=\"Taran\" selected>Taran</option>"},
        {"OFF", "fejk",
         "<option value=\"fejk\">fejk</option><option value=\"burzak\">burzak</option>"
         "<option value=\"OFF\" selected>OFF</option><option value=\"szlachcic\">szlachcic</option>"
         "<option value=\"wsparcie\">wsparcie</option>"},
        {"<b>\"", std::nullopt, piec + "<option value=\"&lt;b&gt;&quot;\" selected>&lt;b&gt;&quot;</option>"},
        // A label the list would not offer otherwise stays offered and selected.
        {"Katapulta", "Taran",
         piec + "<option value=\"Taran\">Taran</option><option value=\"Katapulta\" selected>Katapulta</option>"},
    };
    for (const auto& p : przypadki) {
        Rozkaz r = punktZPrzelotem();
        r.typ = p.typ;
        r.typOryginalny = p.oryginalny;
        EXPECT_EQ(opcjeTypu(r), p.opcje) << p.typ;
    }
}

// --- reading the form --------------------------------------------------------------

TEST(SzczegolyCzytajCzas, NaDacieWzorca) {
    // The pattern fills in what the text leaves out. A time without a date falls on the pattern's
    // day, and a date without a year gets its year.
    const Chwila wzorzec = lok("2026-09-07 10:00:00");
    const struct {
        const char* tekst;
        std::optional<Chwila> czas;
    } przypadki[] = {
        {"10:34:22", lok("2026-09-07 10:34:22")},
        {" 8:05 ", lok("2026-09-07 08:05:00")},
        {"05.09 10:34:22:444", lok("2026-09-05 10:34:22.444")},
        {"07.09 23:59:59.5", lok("2026-09-07 23:59:59.500")},
        {"24:00", std::nullopt},
        {"jutro", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& p : przypadki) EXPECT_EQ(czytajCzas(p.tekst, wzorzec), p.czas) << p.tekst;
}

TEST(SzczegolyOdczyt, Punkt) {
    // `wpisane` holds only the fields the user typed over; the rest keep the text of the generated
    // form. A row without a time expects the error for unreadable times.
    struct Przypadek {
        const char* opis;
        std::map<std::string, std::string> wpisane;
        std::optional<Chwila> czas;  // none: BLAD_CZASU
    };
    // An arrival of 13:40 minus 2:30 of travel gives 11:10. If both times were changed, the
    // departure decides and the arrival is ignored. Spaces alone are no change, so in that row the
    // arrival still counts. A cleared departure is a change that cannot be read, not a request to
    // keep the old time.
    const Przypadek przypadki[] = {
        {"nic nie zmienione", {}, lok("2026-09-07 11:00:00")},
        {"wyjście bez daty", {{"wyjscie", "11:05:00"}}, lok("2026-09-07 11:05:00")},
        {"wyjście z datą", {{"wyjscie", "08.09 09:00:00:250"}}, lok("2026-09-08 09:00:00.250")},
        {"wejście przelicza wyjście", {{"wejscie", "13:40:00"}}, lok("2026-09-07 11:10:00")},
        {"oba zmienione: wyjście wygrywa", {{"wejscie", "13:40:00"}, {"wyjscie", "11:01:00"}},
         lok("2026-09-07 11:01:00")},
        {"same spacje to nie zmiana", {{"wejscie", "13:40:00"}, {"wyjscie", "  07.09 11:00:00:000 "}},
         lok("2026-09-07 11:10:00")},
        {"nieczytelne wyjście", {{"wyjscie", "11:5"}}, std::nullopt},
        {"nieczytelne wejście", {{"wejscie", "13:40:00 jutro"}}, std::nullopt},
        {"wyczyszczone wyjście", {{"wyjscie", ""}}, std::nullopt},
    };
    for (const auto& p : przypadki) {
        PolaFormularza pola = wypelnionyFormularz(punktZPrzelotem());
        for (const auto& [nazwa, tekst] : p.wpisane) pola.wartosci[nazwa] = tekst;
        const WynikFormularza w = odczytajFormularz(punktZPrzelotem(), pola);
        // A failed reading must give an error and no changes, so a caller cannot apply half of a
        // form.
        if (!p.czas) {
            EXPECT_EQ(w.blad, std::string(BLAD_CZASU)) << p.opis;
            EXPECT_FALSE(w.zmiany) << p.opis;
            continue;
        }
        ASSERT_TRUE(w.zmiany) << p.opis << ": " << w.blad.value_or("");
        EXPECT_EQ(w.zmiany->rodzaj, Rodzaj::punkt) << p.opis;
        EXPECT_EQ(w.zmiany->czasStrzalu, *p.czas) << p.opis;
        EXPECT_EQ(w.zmiany->trybAlarmu, TrybAlarmu::normalny) << p.opis;
        // The label was not touched, so it is not reported as a change.
        EXPECT_EQ(w.zmiany->typ, std::nullopt) << p.opis;
    }
}

// Without a travel time an arrival cannot be turned into a departure, so the typed 13:40 is
// ignored even when the departure is back at its starting text. The send time then stays at 11:00.
TEST(SzczegolyOdczyt, PunktBezPrzelotuCzytaWyjscie) {
    Rozkaz r = testy::punkt(3, "2026-09-07 11:00:00");
    PolaFormularza pola = wypelnionyFormularz(r);
    pola.wartosci["wejscie"] = "13:40:00";
    pola.wartosci["wyjscie"] = "11:00:30";
    const auto w = odczytajFormularz(r, pola);
    ASSERT_TRUE(w.zmiany);
    EXPECT_EQ(w.zmiany->czasStrzalu, lok("2026-09-07 11:00:30"));
    pola.wartosci["wyjscie"] = pola.poczatkowe["wyjscie"];
    EXPECT_EQ(odczytajFormularz(r, pola).zmiany->czasStrzalu, lok("2026-09-07 11:00:00"));
}

TEST(SzczegolyOdczyt, Okno) {
    struct Przypadek {
        const char* opis;
        std::map<std::string, std::string> wpisane;
        std::optional<Przedzial> okno;
        std::string_view blad;
    };
    // Either pair of fields can move the window. A new arrival start of 12:40 gives a departure of
    // 10:10, while the untouched end of 13:00 goes back to 10:30. One changed departure field is
    // enough to set both arrival fields aside. A start after the end is refused even by a
    // millisecond, also when it comes from an arrival: 13:00:01 means 10:30:01. Equal ends are
    // allowed.
    const Przypadek przypadki[] = {
        {"nic nie zmienione", {}, Przedzial{lok("2026-09-07 10:00:00"), lok("2026-09-07 10:30:00")}, {}},
        // The untouched arrival end reads back to where the end was.
        {"początek wejścia", {{"wejscieOd", "12:40:00"}},
         Przedzial{lok("2026-09-07 10:10:00"), lok("2026-09-07 10:30:00")}, {}},
        {"koniec wejścia", {{"wejscieDo", "07.09 12:50:00:500"}},
         Przedzial{lok("2026-09-07 10:00:00"), lok("2026-09-07 10:20:00.500")}, {}},
        {"wyjście", {{"wyjscieOd", "09:00"}, {"wyjscieDo", "08.09 01:00"}},
         Przedzial{lok("2026-09-07 09:00:00"), lok("2026-09-08 01:00:00")}, {}},
        {"wyjście i wejście: wyjście wygrywa", {{"wyjscieDo", "10:45:00"}, {"wejscieOd", "12:40:00"}},
         Przedzial{lok("2026-09-07 10:00:00"), lok("2026-09-07 10:45:00")}, {}},
        {"początek po końcu", {{"wyjscieOd", "10:30:00:001"}}, std::nullopt, BLAD_OKNA},
        {"początek wejścia po końcu", {{"wejscieOd", "13:00:01"}}, std::nullopt, BLAD_OKNA},
        {"równe końce", {{"wyjscieOd", "10:30"}},
         Przedzial{lok("2026-09-07 10:30:00"), lok("2026-09-07 10:30:00")}, {}},
        {"nieczytelny koniec", {{"wyjscieDo", "10:3O"}}, std::nullopt, BLAD_CZASU},
        {"nieczytelne wejście", {{"wejscieOd", "12.40"}}, std::nullopt, BLAD_CZASU},
    };
    for (const auto& p : przypadki) {
        const Rozkaz r = oknoZPrzelotem();
        PolaFormularza pola = wypelnionyFormularz(r);
        for (const auto& [nazwa, tekst] : p.wpisane) pola.wartosci[nazwa] = tekst;
        const WynikFormularza w = odczytajFormularz(r, pola);
        if (!p.okno) {
            EXPECT_EQ(w.blad, std::string(p.blad)) << p.opis;
            EXPECT_FALSE(w.zmiany) << p.opis;
            continue;
        }
        ASSERT_TRUE(w.zmiany) << p.opis << ": " << w.blad.value_or("");
        EXPECT_EQ(w.zmiany->rodzaj, Rodzaj::okno) << p.opis;
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // argument.
        EXPECT_EQ((Przedzial{w.zmiany->oknoOd, w.zmiany->oknoDo}), *p.okno) << p.opis;
    }
}

TEST(SzczegolyOdczyt, ZmianaRodzajuTrybuITypu) {
    // A point without a window switched to a window: the window is its send time.
    Rozkaz r = punktZPrzelotem();
    // The mode and the label are set away from the usual ones, so the checks can tell values kept
    // from the order from values filled in by default.
    r.trybAlarmu = TrybAlarmu::cichy;
    r.typ = "Taran";
    PolaFormularza pola = wypelnionyFormularz(r);
    EXPECT_EQ(pola.rodzaj, "punkt");
    EXPECT_EQ(pola.tryb, "cichy");
    EXPECT_EQ(pola.typ, "Taran");
    pola.rodzaj = "okno";
    // The order has no window, so both window fields started at its send time, 11:00. Typing a new
    // end is enough to make a window from 11:00 to 11:20.
    pola.wartosci["wyjscieDo"] = "11:20:00";
    auto w = odczytajFormularz(r, pola);
    ASSERT_TRUE(w.zmiany);
    EXPECT_EQ(w.zmiany->rodzaj, Rodzaj::okno);
    EXPECT_EQ(w.zmiany->oknoOd, lok("2026-09-07 11:00:00"));
    EXPECT_EQ(w.zmiany->oknoDo, lok("2026-09-07 11:20:00"));
    EXPECT_EQ(w.zmiany->trybAlarmu, TrybAlarmu::cichy);
    EXPECT_EQ(w.zmiany->typ, std::nullopt);

    pola.tryb = "glosny";
    pola.typ = "OFF";
    w = odczytajFormularz(r, pola);
    ASSERT_TRUE(w.zmiany);
    EXPECT_EQ(w.zmiany->trybAlarmu, TrybAlarmu::glosny);
    EXPECT_EQ(w.zmiany->typ, "OFF");

    // Nothing chosen: the order's mode and kind stay.
    pola.tryb.reset();
    pola.rodzaj.reset();
    pola.typ.reset();
    w = odczytajFormularz(r, pola);
    ASSERT_TRUE(w.zmiany);
    EXPECT_EQ(w.zmiany->rodzaj, Rodzaj::punkt);
    EXPECT_EQ(w.zmiany->trybAlarmu, TrybAlarmu::cichy);
    EXPECT_EQ(w.zmiany->typ, std::nullopt);
}

TEST(SzczegolyOdczyt, PolaZKontrolekFormularza) {
    // A radio counts only when it is checked, whichever of its group comes first. A text field is
    // kept only if it has a starting text, even an empty one; the field "inne" has none and is
    // left out of both maps.
    const PolaFormularza pola = polaFormularza({
        {"typ", "select", "OFF", false, std::nullopt},
        {"rodzaj", "radio", "okno", false, std::nullopt},
        {"rodzaj", "radio", "punkt", true, std::nullopt},
        {"wyjscie", "text", "11:00", false, "07.09 11:00:00:000"},
        {"wejscieOd", "text", "", false, ""},
        {"tryb", "radio", "cichy", false, std::nullopt},
        {"tryb", "radio", "glosny", true, std::nullopt},
        {"inne", "text", "x", false, std::nullopt},
    });
    EXPECT_EQ(pola.typ, "OFF");
    EXPECT_EQ(pola.rodzaj, "punkt");
    EXPECT_EQ(pola.tryb, "glosny");
    // The expected maps need the same transparent comparator as the fields, since maps with
    // different comparators are different types and cannot be compared.
    EXPECT_EQ(pola.wartosci, (std::map<std::string, std::string, std::less<>>{{"wejscieOd", ""}, {"wyjscie", "11:00"}}));
    EXPECT_EQ(pola.poczatkowe,
              (std::map<std::string, std::string, std::less<>>{{"wejscieOd", ""}, {"wyjscie", "07.09 11:00:00:000"}}));
}

// --- what the page state gives ------------------------------------------------------

TEST(SzczegolyOpcje, ZeStanuStrony) {
    const Indeksy indeksy = swiat();
    Rozkaz r = punktZPrzelotem();
    // The other orders differ from the main one in one respect each: the same send time, done
    // already, another source village, another label. That lets the checks below show which rule
    // leaves an order in or out.
    Rozkaz razem = oknoZPrzelotem();
    razem.nr = 8;
    razem.czasStrzalu = r.czasStrzalu;
    Rozkaz zrobiony = oknoZPrzelotem();
    zrobiony.nr = 9;
    zrobiony.status = Status::zrobiony;
    Rozkaz inna = oknoZPrzelotem();
    inna.nr = 10;
    inna.zrodlo = "501|501";
    Rozkaz fejk = oknoZPrzelotem();
    fejk.nr = 11;
    fejk.typ = "fejk";
    const std::vector<Rozkaz> wszystkie = {r, razem, zrobiony, inna, fejk, oknoZPrzelotem()};
    // The shown list is shorter than the full one. The common send time is looked for among the
    // shown orders, while the other orders from the village come from the full list, so number 11
    // counts although it is not shown.
    const std::vector<Rozkaz> lista = {r, razem, inna};

    StanPanelu stan;
    stan.indeksy = &indeksy;
    stan.nick = "Obcy";
    stan.edycjaNr = 7;
    stan.edycjaPole = "wejscie";
    const Chwila t = lok("2026-09-07 10:30:00");
    // At 10:30 the order is half an hour away, so it is not yet time to send it. Grouping is off
    // at first, so no common send time is given although number 8 shares it.
    OpcjeSzczegolow o = opcjeSzczegolow(r, t, lista, wszystkie, stan);
    EXPECT_EQ(o.indeks, &indeksy.at("pl231"));
    // The source village is WojMir's: the order goes from his account.
    EXPECT_EQ(o.link, LINK + "&t=7");
    EXPECT_EQ(o.swiat, "świat 231");
    EXPECT_EQ(o.edycja, "wejscie");
    EXPECT_FALSE(o.teraz);
    EXPECT_FALSE(o.razem);
    ASSERT_TRUE(o.zWioski);
    std::vector<std::optional<NrRozkazu>> numery;
    for (const auto& z : *o.zWioski) numery.push_back(z.nr);
    // Left out are the order itself, number 9 because it is done and number 10 because it starts
    // elsewhere. The rest keep the order of the full list and are not sorted by number.
    EXPECT_EQ(numery, (std::vector<std::optional<NrRozkazu>>{8, 11, 4}));
    EXPECT_TRUE(zawiera(htmlSzczegolow(r, o), "<span class=\"szczegoly__okno\">jeszcze 3: fejk 1, OFF 2</span>"));

    stan.grupowanie = true;
    // The quick edit now belongs to another order, so this panel must not open one, even though
    // the field's name is still set.
    stan.edycjaNr = 8;
    o = opcjeSzczegolow(r, lok("2026-09-07 10:59:30"), lista, wszystkie, stan);
    ASSERT_TRUE(o.razem);
    EXPECT_EQ(o.razem->czas, r.czasStrzalu);
    // Number 8 has the same send time of 11:00 and is in the shown list, so two orders go out
    // together. The count includes the order whose panel it is.
    EXPECT_EQ(o.razem->ile, 2);
    EXPECT_TRUE(o.teraz);
    EXPECT_EQ(o.edycja, std::nullopt);

    // Alone in the shown list: no common send time, whatever the others do.
    o = opcjeSzczegolow(r, t, {r, inna}, wszystkie, stan);
    EXPECT_FALSE(o.razem);

    // The lead time decides when sending is now.
    stan.wyprzedzenieMs = 10 * MS_MINUTA;
    // At 10:51 nine minutes remain, which is within the lead of ten. A second after 11:00 the
    // point has passed and its time to send is over.
    EXPECT_TRUE(opcjeSzczegolow(r, lok("2026-09-07 10:51:00"), lista, wszystkie, stan).teraz);
    EXPECT_FALSE(opcjeSzczegolow(r, lok("2026-09-07 11:00:01"), lista, wszystkie, stan).teraz);

    // An open window is sending time too.
    EXPECT_TRUE(opcjeSzczegolow(razem, lok("2026-09-07 10:10:00"), lista, wszystkie, stan).teraz);

    Rozkaz bezZrodla = r;
    bezZrodla.zrodlo.reset();
    // Without a source village there is nothing to compare with, so the result is no list at all
    // and not an empty one.
    EXPECT_FALSE(opcjeSzczegolow(bezZrodla, t, lista, wszystkie, stan).zWioski);
}

// The state has no indexes here. The villages then stay plain coordinates and no player parameter
// is added to the link, though a nick is set. The world's number still appears, because it is
// taken from the link's host name.
TEST(SzczegolyOpcje, SwiatBezDanychPokazujeKoordynatyINumer) {
    Rozkaz r = punktZPrzelotem();
    StanPanelu stan;
    stan.nick = "Obcy";
    const std::string html = htmlPanelu(r, lok("2026-09-07 10:00:00"), {r}, {r}, stan);
    EXPECT_TRUE(zawiera(html, "<dt>z</dt><dd>500|500</dd>")) << html;
    EXPECT_TRUE(zawiera(html, "<dd class=\"szczegoly__cel\">503|504</dd>"));
    EXPECT_EQ(atrybut(html, "akcja--rozkaz", "href"), "https://pl231.wojowia.pl/game.php?village=1&amp;screen=place&amp;target=2");
    EXPECT_TRUE(zawiera(html, "<p class=\"szczegoly__swiat\">świat 231</p>"));
}

TEST(SzczegolyOpcje, FormularzZamiastSzczegolowGdyOtwarty) {
    const Rozkaz r = punktZPrzelotem();
    StanPanelu stan;
    stan.formularz = 7;
    // The number of the open form decides, not the mere fact that one is open: a form open for
    // order 8 leaves the details of order 7 in place. The time of zero does not matter to the
    // form.
    EXPECT_EQ(htmlPanelu(r, 0, {r}, {r}, stan), htmlFormularza(r));
    stan.formularz = 8;
    EXPECT_EQ(htmlPanelu(r, 0, {r}, {r}, stan).rfind("<div class=\"szczegoly\"", 0), 0u);
}

}  // namespace
}  // namespace tykacz::ui
