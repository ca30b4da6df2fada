#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The texts the card inspector borrows from other areas (the rewards rows, the card details button),
// which no translation resource carries in the built-in languages; the history's menu texts are in
// the spending table.
constexpr BuiltInText kCardInspectorTexts[] = {
    {u"rewards.milesProgramsEmptyHint", u"Add a programme", u"Tambah program"},
    {u"rewards.milesProgramsTitle", u"Miles & Hotel Programmes", u"Program Miles & Hotel"},
    {u"transactions.adminFee", u"Admin fee", u"Biaya admin"},
};

}  // namespace

BuiltInFamily cardInspector() { return kCardInspectorTexts; }

}  // namespace pennrook::locale::families
