#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

constexpr BuiltInText kTexts[] = {
    {u"dashboard.annualFee", u"Annual Fee", u"Biaya Tahunan"},
};

}  // namespace

BuiltInFamily dashboard() { return kTexts; }

}  // namespace pennrook::locale::families
