#include "wspolne/json_czytanie.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tykacz {

namespace {

// Builds the value with one hash index per open object, so that a member
// is found among the earlier ones at once.
class Budowa final : public nlohmann::json_sax<Json> {
public:
    Json wynik;

    bool null() override { return wstaw(Json(nullptr)) != nullptr; }
    bool boolean(bool v) override { return wstaw(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) override { return wstaw(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return wstaw(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override { return wstaw(Json(v)) != nullptr; }
    bool string(string_t& v) override { return wstaw(Json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) override { return wstaw(Json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) override {
        stos_.push_back({wstaw(Json::object()), {}});
        return true;
    }
    bool key(string_t& klucz) override {
        Poziom& p = stos_.back();
        auto& obiekt = p.wartosc->get_ref<Json::object_t&>();
        const auto [it, nowy] = p.indeks.try_emplace(klucz, obiekt.size());
        if (nowy) obiekt.Container::emplace_back(std::move(klucz), nullptr);
        czlonek_ = &(obiekt.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
        return true;
    }
    bool end_object() override {
        stos_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        stos_.push_back({wstaw(Json::array()), {}});
        return true;
    }
    bool end_array() override {
        stos_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Poziom {
        Json* wartosc;
        std::unordered_map<std::string, std::size_t> indeks;  // an object's members by name
    };

    // The value put where the reader stands: the root, the next element of
    // an array, or the member whose name came last. Pointers into an open
    // container stay valid: only the innermost one grows.
    Json* wstaw(Json v) {
        if (stos_.empty()) {
            wynik = std::move(v);
            return &wynik;
        }
        Json& g = *stos_.back().wartosc;
        if (g.is_array()) {
            g.push_back(std::move(v));
            return &g.back();
        }
        *czlonek_ = std::move(v);
        return czlonek_;
    }

    std::vector<Poziom> stos_;
    Json* czlonek_ = nullptr;
};

}  // namespace

Json parsujJson(std::string_view tekst) {
    Budowa b;
    if (!Json::sax_parse(tekst.begin(), tekst.end(), &b, nlohmann::detail::input_format_t::json, true, false))
        return Json(Json::value_t::discarded);
    return std::move(b.wynik);
}

const Json& pole(const Json& obiekt, std::string_view nazwa) {
    static const Json BRAK;
    if (!obiekt.is_object()) return BRAK;
    const auto it = obiekt.find(nazwa);
    return it == obiekt.end() ? BRAK : *it;
}

std::optional<std::string> tekstJson(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    return std::nullopt;
}

std::optional<double> skonczonaJson(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double x = j.get<double>();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

bool prawdaJson(const Json& j) { return j.is_boolean() && j.get<bool>(); }

}  // namespace tykacz
