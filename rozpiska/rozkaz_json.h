#pragma once
// The order record as JSON: every field by its record name, instants as whole
// milliseconds, a null field as null, an absent field absent.

#include "rozpiska/rozkaz.h"
#include "wspolne/json.h"

namespace tykacz::rozpiska {

// A number as the page's scripts would write it: a whole number without a
// fraction, not-a-number and the infinities as null.
Json liczbaJson(double x);

// An order's number as JSON and as text, none as not-a-number was: null and "NaN".
Json nrJson(std::optional<NrRozkazu> nr);
std::string nrTekst(std::optional<NrRozkazu> nr);

Json rozkazDoJson(const Rozkaz& r);

// Reads an order member by member: a member of the wrong type takes its
// default (absent, or zero for the times), so damaged input never throws.
Rozkaz rozkazZJson(const Json& j);

}  // namespace tykacz::rozpiska
