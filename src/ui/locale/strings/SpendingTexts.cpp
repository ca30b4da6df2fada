#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The spending texts the shared kit shows (the date token, the history's grouping and order); the
// spending pages add theirs here.
constexpr BuiltInText kTexts[] = {
    {u"spending.today", u"Today", u"Hari ini"},
    {u"spending.dateLabel", u"Date", u"Tanggal"},
    {u"spending.sortDateDesc", u"Newest first", u"Terbaru dulu"},
    {u"spending.sortDateAsc", u"Oldest first", u"Terlama dulu"},
    {u"spending.sortAmountDesc", u"Amount: high to low", u"Jumlah: tertinggi ke terendah"},
    {u"spending.sortAmountAsc", u"Amount: low to high", u"Jumlah: terendah ke tertinggi"},
    {u"spending.groupCategory", u"Category", u"Kategori"},
    {u"spending.groupDate", u"Date", u"Tanggal"},
    {u"spending.addEntry", u"Add Transaction", u"Tambah Transaksi"},
    {u"spending.statistics", u"Statistics", u"Statistik"},
};

}  // namespace

BuiltInFamily spending() { return kTexts; }

}  // namespace pennrook::locale::families
