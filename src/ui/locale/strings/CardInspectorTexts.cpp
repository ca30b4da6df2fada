#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The texts the card inspector borrows from other areas (the history's menus, the rewards rows, the
// card details button), which no translation resource carries in the built-in languages.
constexpr BuiltInText kTexts[] = {
    {u"rewards.milesProgramsEmptyHint", u"Add a programme", u"Tambah program"},
    {u"rewards.milesProgramsTitle", u"Miles & Hotel Programmes", u"Program Miles & Hotel"},
    {u"spending.deleteTransactionConfirm", u"Delete this transaction?", u"Hapus transaksi ini?"},
    {u"spending.groupByLabel", u"Group by", u"Kelompokkan"},
    {u"spending.history", u"History", u"Riwayat"},
    {u"spending.sortByLabel", u"Sort by", u"Urutkan"},
    {u"transactions.adminFee", u"Admin fee", u"Biaya admin"},
    {u"spending.viewOptions", u"View options", u"Opsi tampilan"},
};

}  // namespace

BuiltInFamily cardInspector() { return kTexts; }

}  // namespace pennrook::locale::families
