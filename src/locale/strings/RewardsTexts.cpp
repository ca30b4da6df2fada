#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// Stored as the description of a reward payment's settling entry, so it must never be a bare key.
constexpr BuiltInText kRewardsTexts[] = {
    {u"rewards.payWithRewardDescription", u"Paid with Points/Cashback", u"Dibayar dengan Poin/Cashback"},
    {u"rewards.payWithReward", u"Pay with Points/Cashback", u"Bayar dengan Poin/Cashback"},
    {u"rewards.sourceLabel", u"Source", u"Sumber"},
    {u"rewards.payWithRewardHint", u"Available {available} · Covers {covers}", u"Tersedia {available} · Menutup {covers}"},
};

}  // namespace

BuiltInFamily rewards() { return kRewardsTexts; }

}  // namespace pennrook::locale::families
