#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The texts the card inspector borrows from other areas (the card details button), which no
// translation resource carries in the built-in languages; the history's menu texts are in the
// spending table and the miles programmes' in the rewards table.
constexpr BuiltInText kCardInspectorTexts[] = {
    {u"transactions.adminFee", u"Admin fee", u"Biaya admin"},
};

}  // namespace

BuiltInFamily cardInspector() { return kCardInspectorTexts; }

}  // namespace pennrook::locale::families
