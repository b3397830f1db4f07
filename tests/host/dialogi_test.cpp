// The page's dialogs in neutral code: where a save dialog starts, and the
// test switches that answer the dialogs in place of the platform's.
#include "atrapy.h"
#include "pulpit/dialogi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tykacz::host {
namespace {

namespace fs = std::filesystem;

TEST(FolderZapisu, DokumentyPotemPobranePotemDom) {
    const fs::path tmp = fs::path(::testing::TempDir()) / "tykacz-folder-zapisu";
    // Clears what an interrupted run may have left; an existing documents folder would spoil the
    // first check.
    fs::remove_all(tmp);
    const fs::path dokumenty = tmp / "Dokumenty", pobrane = tmp / "Pobrane", dom = tmp / "dom";
    fs::create_directories(pobrane);
    fs::create_directories(dom);
    // The documents folder named but not made (a fresh account) does not count.
    EXPECT_EQ(folderZapisu(dokumenty, pobrane, dom), pobrane);
    fs::create_directories(dokumenty);
    EXPECT_EQ(folderZapisu(dokumenty, pobrane, dom), dokumenty);
    EXPECT_EQ(folderZapisu(std::nullopt, pobrane, dom), pobrane);
    // An empty path counts as no folder, just like std::nullopt, so the choice falls through to
    // the home folder.
    EXPECT_EQ(folderZapisu(fs::path(), std::nullopt, dom), dom);
    fs::remove_all(tmp);
}

// The split is at the first empty line, which is itself dropped; later ones stay in the rest. A
// single newline does not split, and a text without an empty line is all question.
TEST(AkapityPotwierdzenia, PierwszyAkapitToPytanie) {
    for (const auto& [tekst, pytanie, reszta] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Zacząć od zera?", "Zacząć od zera?", ""},
             {"Usunąć 3 rozkazy?\n\nTego nie da się cofnąć.", "Usunąć 3 rozkazy?", "Tego nie da się cofnąć."},
             {"Jedna\nlinia dalej", "Jedna\nlinia dalej", ""},
             {"A\n\nB\n\nC", "A", "B\n\nC"},
             {"", "", ""}}) {
        const auto [p, r] = akapityPotwierdzenia(tekst);
        EXPECT_EQ(p, pytanie) << tekst;
        EXPECT_EQ(r, reszta) << tekst;
    }
}

// The platform's dialogs, writing down what they were asked.
class AtrapaDialogow final : public Dialogi {
public:
    explicit AtrapaDialogow(std::vector<std::string>& zapytania) : zapytania_(zapytania) {}
    // Says yes, so that a no in the tests can only have come from elsewhere.
    void potwierdz(Okno&, std::string tekst, std::function<void(bool)> odpowiedz) override {
        zapytania_.push_back("potwierdz " + tekst);
        odpowiedz(true);
    }
    void gdzieZapisac(Okno&, std::string nazwa, fs::path folder, WybranyPlik odpowiedz) override {
        zapytania_.push_back("zapisz " + nazwa);
        // Joins the folder it was given with the name, which lets the test see which starting
        // folder was chosen.
        odpowiedz(folder / nazwa);
    }
    void coOtworzyc(Okno&, std::vector<std::string>, WybranyPlik odpowiedz) override {
        zapytania_.push_back("otworz");
        odpowiedz(fs::path("/z/dialogu.json"));
    }

private:
    // A reference, so that the list survives the object, which DialogiStrony owns.
    std::vector<std::string>& zapytania_;
};

// An empty confirmation means that no answer came. For the two paths an empty value can also be a
// cancelled dialog.
struct Odpowiedzi {
    std::optional<bool> potwierdzenie;
    std::optional<fs::path> zapis;
    std::optional<fs::path> otwarcie;
};

// The callbacks write into a local that is returned at the end, so this works only with dialogs
// that answer before the call returns.
Odpowiedzi zapytaj(DialogiStrony& d, std::string nazwa) {
    AtrapaOkna okno;
    Odpowiedzi o;
    d.potwierdz(okno, "Zacząć od zera?", [&](bool tak) { o.potwierdzenie = tak; });
    d.gdzieZapisac(okno, std::move(nazwa), [&](std::optional<fs::path> p) { o.zapis = p; });
    d.coOtworzyc(okno, {"application/json"}, [&](std::optional<fs::path> p) { o.otwarcie = p; });
    return o;
}

TEST(DialogiStrony, OdpowiedziTestoweZamiastSystemowychTylkoTamGdzieUstawione) {
    std::vector<std::string> zapytania;
    // Without a switch the system's dialogs answer, a save starting in the user's folder.
    const fs::path dom = fs::path(::testing::TempDir()) / "tykacz-dialogi-dom";
    fs::create_directories(dom);
    // The documents folder is named but does not exist and no downloads folder is given, so a save
    // has to start in `dom`.
    DialogiStrony bez({}, std::make_unique<AtrapaDialogow>(zapytania),
                      {.dane = dom, .podreczne = dom, .dokumenty = dom / "nie-ma", .dom = dom});
    Odpowiedzi o = zapytaj(bez, "a.json");
    EXPECT_EQ(o.potwierdzenie, true);
    EXPECT_EQ(o.zapis, dom / "a.json");
    EXPECT_EQ(zapytania, (std::vector<std::string>{"potwierdz Zacząć od zera?", "zapisz a.json", "otworz"}));
    // Emptied so that the next check sees only what the second object asks.
    zapytania.clear();

    UstawieniaUruchomienia u;
    u.potwierdzenieTestowe = false;
    // Only the path is put together from this folder; nothing is written, so it need not exist.
    u.folderZapisuTestowy = "/tmp/zapisy";
    DialogiStrony d(u, std::make_unique<AtrapaDialogow>(zapytania), {});
    o = zapytaj(d, "rozpiska-20261215-2238.json");
    EXPECT_EQ(o.potwierdzenie, false);
    EXPECT_EQ(o.zapis, fs::path("/tmp/zapisy/rozpiska-20261215-2238.json"));
    EXPECT_EQ(o.otwarcie, fs::path("/z/dialogu.json"));
    // The confirmation and the save were answered by the switches and never reached the system's
    // dialogs; opening has no switch here and did.
    EXPECT_EQ(zapytania, std::vector<std::string>{"otworz"});

    // A name the page suggests never leads out of the test folder.
    EXPECT_EQ(zapytaj(d, "../../.bashrc").zapis, fs::path("/tmp/zapisy/.bashrc"));

    // Without the system's dialogs what is not switched is cancelled.
    UstawieniaUruchomienia tylkoOtwarcie;
    tylkoOtwarcie.plikDoOtwarciaTestowy = "/tmp/wczytaj.json";
    DialogiStrony samo(tylkoOtwarcie, nullptr, {});
    o = zapytaj(samo, "a.json");
    // A plain false rather than an empty value: the callback is still called, so the page is not
    // left waiting.
    EXPECT_EQ(o.potwierdzenie, false);
    EXPECT_EQ(o.zapis, std::optional<fs::path>(std::nullopt));
    EXPECT_EQ(o.otwarcie, fs::path("/tmp/wczytaj.json"));
    fs::remove_all(dom);
}

}  // namespace
}  // namespace tykacz::host
