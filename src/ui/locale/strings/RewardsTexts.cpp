#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// Stored as the description of a reward payment's settling entry, so it must never be a bare key.
constexpr BuiltInText kTexts[] = {
    {u"rewards.payWithRewardDescription", u"Paid with Points/Cashback", u"Dibayar dengan Poin/Cashback"},
};

}  // namespace

BuiltInFamily rewards() { return kTexts; }

}  // namespace pennrook::locale::families
