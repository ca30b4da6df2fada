/*
 * Supplies the dashboard's annual fee label in English and Indonesian, through one function that
 * returns the table.
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

constexpr BuiltInText kDashboardTexts[] = {
    {u"dashboard.annualFee", u"Annual Fee", u"Biaya Tahunan"},
};

}  // namespace

BuiltInFamily dashboard() { return kDashboardTexts; }

}  // namespace pennrook::locale::families
