/*
 * Turns a command's JSON arguments into a Powiadomienie, throwing at the first bad one. It only
 * builds the value, so a bad button late in the list leaves no half-made notification behind.
 */
#include "pulpit/powiadomienia.h"

#include "most/polecenia.h"

#include "ui/protokol_mostu.h"

namespace tykacz::host {

Powiadomienie powiadomienieZArgumentow(const nlohmann::json& argumenty) {
    Powiadomienie p;
    p.tytul = Polecenia::tekst(argumenty, protokol::ARG_TYTUL);
    p.tresc = Polecenia::tekst(argumenty, protokol::ARG_TRESC);
    // An absent argument keeps the default from the struct, but an explicit null counts as present
    // and is refused for its type.
    if (argumenty.contains(protokol::ARG_PILNE)) {
        const auto& pilne = argumenty.at(protokol::ARG_PILNE);
        if (!pilne.is_boolean()) throw BladPolecenia("argument pilne nie jest wartoscia logiczna");
        p.pilne = pilne.get<bool>();
    }
    if (argumenty.contains(protokol::ARG_PRZYCISKI)) {
        const auto& lista = argumenty.at(protokol::ARG_PRZYCISKI);
        if (!lista.is_array()) throw BladPolecenia("argument przyciski nie jest lista");
        for (const auto& przycisk : lista) {
            if (!przycisk.is_object()) throw BladPolecenia("przycisk nie jest obiektem");
            // The argument reader works on the button's own object here, so a missing id or label
            // is reported like a missing argument.
            PrzyciskPowiadomienia b{Polecenia::tekst(przycisk, protokol::ARG_ID),
                                    Polecenia::tekst(przycisk, protokol::ARG_ETYKIETA)};
            // An empty id is the notification's own click.
            if (b.id.empty()) throw BladPolecenia("przycisk bez id");
            p.przyciski.push_back(std::move(b));
        }
    }
    return p;
}

}  // namespace tykacz::host
