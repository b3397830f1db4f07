/*
 * Declares the browser's side of the Dokument interface, which reads and changes page elements
 * named by string id. Control runs both ways: the overrides are called from C++, while zdarzenie
 * is entered from JavaScript through the exported tykacz_zdarzenie, which hands its int result
 * back. Between calls the object keeps the event handler and an optional list of counters.
 */
#pragma once
// The document in the browser: elements by id, the focus, the live counters,
// events and dialogs.

#include <optional>
#include <vector>

#include "ui/srodowisko.h"

namespace tykacz::ui::wasm {

// The base is virtual so that the class joining all the roles has one shared Dokument; with a
// separate copy here, these overrides would not fill in the interface it inherits elsewhere.
class DokumentWasm : public virtual Dokument {
public:
    bool maElement(std::string_view id) override;
    void ustawHtml(std::string_view id, std::string_view html) override;
    void ustawTekst(std::string_view id, std::string_view tekst) override;
    void ustawAtrybut(std::string_view id, std::string_view nazwa, std::string_view wartosc) override;
    void usunAtrybut(std::string_view id, std::string_view nazwa) override;
    void ustawAtrybutKorzenia(std::string_view nazwa, std::string_view wartosc) override;
    std::string wartoscPola(std::string_view id) override;
    void ustawWartoscPola(std::string_view id, std::string_view wartosc) override;
    void ustawZaznaczenie(std::string_view id, bool zaznaczony) override;
    void skupNa(std::string_view id) override;
    std::string idSkupionego() override;
    bool zawieraSkupiony(std::string_view id, std::string_view klasa) override;
    void skupIZaznaczTekst(std::string_view id, std::string_view klasa) override;
    bool kliknij(std::string_view id, std::string_view klasa) override;
    void przewinDo(std::string_view id, std::string_view klasa, int nr) override;
    // No value differs from number 0, so a caller must test the optional and not the number.
    std::optional<int> nrPodWskaznikiem(std::string_view id) override;
    std::optional<double> goraElementu(std::string_view id) override;
    void przewinOkno(double dy) override;
    bool otwarty(std::string_view id, std::string_view klasa) override;
    void otworz(std::string_view id, std::string_view klasa) override;
    std::vector<LicznikStrony> liczniki() override;
    void ustawLicznik(std::size_t i, std::string_view tekst, bool miga) override;
    bool widoczny() override;
    void nasluchujZdarzen(const std::vector<std::string>& rodzaje, ObslugaZdarzen obsluga) override;
    void wyslijZdarzenie(std::string_view nazwa, const Json& szczegoly) override;
    bool potwierdz(std::string_view tekst) override;
    void malujPlotno(std::string_view id, int bok, const std::vector<std::pair<int, int>>& kwadraty) override;
    void zaznaczTekstPola(std::string_view id) override;
    void przeladuj() override;

    // From the glue: a document event as JSON; 1 asks to prevent the default.
    int zdarzenie(const char* json);

private:
    ObslugaZdarzen obslugaZdarzen_;
    // A present but empty list is a valid remembered answer and is not the same as none.
    std::optional<std::vector<LicznikStrony>> liczniki_;  // none: read the document again
};

}  // namespace tykacz::ui::wasm
