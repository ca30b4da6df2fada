#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The spending texts: those the shared kit shows (the date token, the history's grouping and
// order), then those the document's operations store or the spending pages show.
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
    {u"spending.incomeDepositDescription", u"Income deposit", u"Setoran pemasukan"},
    {u"spending.reimbursementDescription", u"Payback: {description}", u"Penggantian: {description}"},
    {u"spending.adminFeeLabel", u"Admin Fee", u"Biaya Admin"},
    {u"spending.reimbursedLabel", u"Reimbursed", u"Diganti"},
    {u"spending.receivedIn", u"Received in", u"Diterima di"},
    {u"spending.reimbursedChoose", u"Choose", u"Pilih"},
    {u"spending.reimbursedNotYet", u"Not received yet", u"Belum diterima"},
    {u"spending.reimbursedThisCard", u"This card", u"Kartu ini"},
    {u"spending.reimbursedCash", u"Cash", u"Tunai"},
    {u"spending.onCardAmount", u"{amount} on the card", u"{amount} di kartu"},
    {u"spending.yourShare", u"Your share", u"Bagianmu"},
    {u"spending.awaitingPayback", u"Awaiting payback", u"Menunggu penggantian"},
    {u"spending.billOf", u"{name} bill", u"Tagihan {name}"},
    {u"spending.balanceOf", u"{name} balance", u"Saldo {name}"},
    {u"spending.reimbursementNotIncome", u"A friend's payback isn't counted as income.", u"Penggantian dari teman tidak dihitung sebagai pemasukan."},
    {u"spending.chargeToCardLabel", u"Card", u"Kartu"},
    {u"spending.deleteTransaction", u"Delete Transaction", u"Hapus Transaksi"},
    {u"spending.countAgain", u"Count again", u"Hitung lagi"},
    {u"spending.categoryFilterReset", u"Count All", u"Hitung Semua"},
    {u"spending.expenseType", u"Expense", u"Pengeluaran"},
    {u"spending.incomeType", u"Income", u"Pemasukan"},
    {u"spending.categoryFilterTitle", u"Categories in Totals", u"Kategori dalam Total"},
    {u"spending.categoryFilterCounted", u"Counted", u"Dihitung"},
    {u"spending.categoryFilterOf", u"of {amount}", u"dari {amount}"},
    {u"spending.categoryFilterEmpty", u"No categories in use yet.", u"Belum ada kategori yang dipakai."},
    {u"spending.categoryFilterHint",
     u"Switched-off categories stay in your records but are left out of totals and budgets.",
     u"Kategori yang dimatikan tetap ada di catatanmu, tetapi tidak dihitung dalam total dan anggaran."},
};

}  // namespace

BuiltInFamily spending() { return kTexts; }

}  // namespace pennrook::locale::families
