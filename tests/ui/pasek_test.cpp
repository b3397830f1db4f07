// The top bar: what it offers in which situation, and its return button.

#include "ui/pasek.h"

#include <gtest/gtest.h>

#include "tests/pomocnik.h"

using namespace tykacz::ui;
using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz {
namespace {

using testy::lok;

// The markup is compared whole, so any change to a class, a space or the order of attributes shows
// up here.
TEST(Pasek, PrzyciskiWedlugSytuacji) {
    Rozkaz p = testy::punkt(4, "2026-09-07 10:00:00.250");
    p.typ = "OFF";
    p.priorytet = true;
    Rozkaz o = testy::okno(7, "2026-09-07 10:00:00", "2026-09-07 10:05:00");
    // A type with angle brackets proves the escaping in both places it is printed, the title
    // attribute and the visible text.
    o.typ = "<fejk>";
    const std::string wycisz = "<button type=\"button\" class=\"pasek-gorny__wycisz\">🔇 Wycisz (spacja)</button>";
    // The first flag in opcje offers the mute button, the second allows the return button, and the
    // state decides how that one looks.
    struct P {
        const char* opis;
        const Rozkaz* aktualny;
        OpcjePaska opcje;
        std::string html;
    };
    // The return button needs an order as well as its flag. Both mozna and alarm add the "--teraz"
    // class, but only the alarm row has a countdown, whose data-do is the end of the window,
    // 10:05:00, in milliseconds. When both buttons are shown, mute comes first.
    const std::vector<P> przypadki = {
        {"nic do powiedzenia", &p, {false, false, Stan::oczekuje}, ""},
        {"bez aktualnego", nullptr, {false, true, std::nullopt}, ""},
        {"dźwięk", nullptr, {true, false, std::nullopt}, wycisz},
        {"powrót do czekającego punktu", &p, {false, true, Stan::oczekuje},
         "<button type=\"button\" class=\"pasek-gorny__aktualny\" data-nr=\"4\"><span>↑ Aktualny:</span> "
         "<span class=\"pasek-gorny__typ\" title=\"OFF\">★ OFF</span> <span>10:00:00<span class=\"ms\">:250</span></span>"
         "</button>"},
        {"okno w trakcie: zielony, bez licznika", &o, {false, true, Stan::mozna},
         "<button type=\"button\" class=\"pasek-gorny__aktualny pasek-gorny__aktualny--teraz\" data-nr=\"7\">"
         "<span>↑ Aktualny:</span> <span class=\"pasek-gorny__typ\" title=\"&lt;fejk&gt;\">&lt;fejk&gt;</span> "
         "<span>10:00:00 - 10:05:00</span></button>"},
        {"dźwięk i alarm: wycisz, potem powrót z licznikiem", &o, {true, true, Stan::alarm},
         wycisz + "<button type=\"button\" class=\"pasek-gorny__aktualny pasek-gorny__aktualny--teraz\" data-nr=\"7\">"
                  "<span>↑ Aktualny:</span> <span class=\"pasek-gorny__typ\" title=\"&lt;fejk&gt;\">&lt;fejk&gt;</span> "
                  "<span>10:00:00 - 10:05:00</span> <span>· <span class=\"pasek-gorny__licznik\" data-do=\"" +
             std::to_string(lok("2026-09-07 10:05:00")) + "\"></span></span></button>"},
    };
    for (const auto& c : przypadki) EXPECT_EQ(htmlPaska(c.aktualny, c.opcje), c.html) << c.opis;
}

// Order 1 is earlier but already done, so the current order at 11:30 is number 2, and the return
// button is recognised by that number.
TEST(Pasek, NaStronieAktualnyTylkoGdyNieRozwiniety) {
    StanStrony stan;
    Rozkaz zrobiony = testy::punkt(1, "2026-09-07 11:00:00");
    zrobiony.status = Status::zrobiony;
    stan.rozkazy = {zrobiony, testy::punkt(2, "2026-09-07 12:00:00")};
    const Chwila t = lok("2026-09-07 11:30:00");
    const auto maPowrot = [&](std::optional<int> rozwiniety) {
        return pasekStrony(stan, rozwiniety, false, t).find("data-nr=\"2\"") != std::string::npos;
    };
    EXPECT_FALSE(maPowrot(2)) << "rozwinięty aktualny";
    EXPECT_TRUE(maPowrot(std::nullopt)) << "wszystko zwinięte";
    EXPECT_TRUE(maPowrot(1)) << "rozwinięty inny";
    // Nothing is expanded here, which on the plan would bring the return button; the settings
    // panel alone suppresses it. The mute button must still be there when sound is playing.
    stan.panel = Panel::ustawienia;
    EXPECT_EQ(pasekStrony(stan, std::nullopt, false, t), "") << "w ustawieniach tylko dźwięk";
    EXPECT_NE(pasekStrony(stan, std::nullopt, true, t).find("pasek-gorny__wycisz"), std::string::npos);
}

// A filter on another type would hide the order being returned to, so it is dropped; one that
// matches the order's type is kept.
TEST(Pasek, PowrotZdejmujeCudzyFiltr) {
    StanStrony stan;
    Rozkaz r = testy::punkt(3, "2026-09-07 12:00:00");
    r.typ = "OFF";
    stan.rozkazy = {r};
    struct P {
        const char* opis;
        std::optional<std::string> filtr;
        std::optional<std::string> zostaje;
    };
    for (const P& p : {P{"inny typ: zdjęty", "fejk", std::nullopt}, P{"ten sam typ: zostaje", "OFF", "OFF"},
                       P{"bez filtra", std::nullopt, std::nullopt}}) {
        // All rows share one state and the call changes it, so every field is set again to
        // something other than its expected value. Otherwise later rows would pass even if the
        // call did nothing.
        stan.filtrTypu = p.filtr;
        stan.zakladka = Zakladka::zrealizowane;
        stan.panel = Panel::ustawienia;
        stan.rozwiniety = ZwinieteRecznie{};
        // The open edit belongs to the very order being returned to, and it is closed all the
        // same.
        stan.edycja = EdycjaCzasu{3, "wejscie"};
        wrocDoAktualnego(stan, 3);
        EXPECT_EQ(stan.filtrTypu, p.zostaje) << p.opis;
        EXPECT_EQ(stan.zakladka, Zakladka::plan) << p.opis;
        EXPECT_EQ(stan.panel, Panel::plan) << p.opis;
        // The expansion goes back to following the current order rather than being fixed to number
        // 3.
        EXPECT_EQ(stan.rozwiniety, Rozwiniecie(RozwinietyAktualny{})) << p.opis;
        EXPECT_FALSE(stan.edycja) << p.opis;
    }
}

}  // namespace
}  // namespace tykacz
