/*
 * Supplies the budget area's texts as constant rows of key, English text and Indonesian text,
 * handed out through a single function. Names in braces are filled in later and are the same in
 * both languages of a row, so a placeholder must be renamed in both texts and wherever it is
 * filled. The "budget.cycle." and "budget.unit." groups share five endings, daily to yearly, and a
 * new period needs a row in each. With the weekly unit, "budget.recurringHint" reads "This budget
 * applies to every week."
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The budget area.
constexpr BuiltInText kBudgetTexts[] = {
    {u"budget.title", u"Budget", u"Budget"},
    {u"budget.spent", u"Spent", u"Terpakai"},
    {u"budget.leftToSpend", u"Left to spend", u"Sisa"},
    {u"budget.ofTotal", u"of {total}", u"dari {total}"},
    {u"budget.daysLeft", u"Days left", u"Hari tersisa"},
    {u"budget.perDayUnit", u"/ day", u"/ hari"},
    {u"budget.spentLabel", u"Spent {spent}", u"Terpakai {spent}"},
    {u"budget.fromCurrencies", u"From {currencies} at each day's rate", u"Dari {currencies} dengan kurs tiap hari"},
    {u"budget.safeToSpend", u"Safe to spend", u"Aman dibelanjakan"},
    {u"budget.ofBudget", u"{spent} of {budget}", u"{spent} dari {budget}"},
    {u"budget.overBy", u"Over by {amount}", u"Lebih {amount}"},
    {u"budget.paceGood", u"On pace", u"Sesuai laju"},
    {u"budget.paceWarning", u"A bit fast", u"Agak cepat"},
    {u"budget.paceCritical", u"Too fast", u"Terlalu cepat"},
    {u"budget.setBudget", u"Set Budget", u"Atur Budget"},
    {u"budget.emptyTitle", u"No {cycle} budget yet", u"Belum ada budget {cycle}"},
    {u"budget.cycle.daily", u"Daily", u"Harian"},
    {u"budget.cycle.weekly", u"Weekly", u"Mingguan"},
    {u"budget.cycle.monthly", u"Monthly", u"Bulanan"},
    {u"budget.cycle.quarterly", u"Quarterly", u"Kuartal"},
    {u"budget.cycle.yearly", u"Yearly", u"Tahunan"},
    {u"budget.unit.daily", u"day", u"hari"},
    {u"budget.unit.weekly", u"week", u"minggu"},
    {u"budget.unit.monthly", u"month", u"bulan"},
    {u"budget.unit.quarterly", u"quarter", u"kuartal"},
    {u"budget.unit.yearly", u"year", u"tahun"},
    {u"budget.recurringHint", u"This budget applies to every {unit}.", u"Budget ini berlaku untuk setiap {unit}."},
    {u"budget.overBudgetBodyPeriod", u"You're over budget for this {unit}. Try to spend less here until it ends.",
     u"Budget {unit} ini sudah terlampaui. Coba hemat di sini sampai periodenya selesai."},
    {u"budget.emptyBody", u"Set a budget per category to start tracking your spending.",
     u"Atur budget per kategori untuk mulai memantau pengeluaranmu."},
    {u"budget.copyLastMonth", u"Copy {month}", u"Salin {month}"},
    {u"budget.derivedHint", u"Grey amounts come from your other budgets. Type to set your own.",
     u"Nominal abu-abu dihitung dari budget lain. Ketik untuk isi sendiri."},
    {u"budget.totalBudget", u"Total Budget", u"Total Budget"},
    {u"budget.totalHint", u"Leave empty to use the sum of your categories.", u"Kosongkan untuk pakai jumlah semua kategori."},
    {u"budget.allocatedToCategories", u"Allocated to categories: {amount}", u"Dialokasikan ke kategori: {amount}"},
    {u"budget.suggestedHint", u"Suggested (3-month avg): {amount}", u"Saran (rata-rata 3 bln): {amount}"},
    {u"budget.transactionCount", u"{n} transactions", u"{n} transaksi"},
    {u"budget.transactionCountOne", u"1 transaction", u"1 transaksi"},
    {u"budget.noTransactionsShort", u"No transactions", u"Tidak ada transaksi"},
    {u"budget.budgetLine", u"Budget {amount}", u"Budget {amount}"},
    {u"budget.overBudgetBody", u"You're over budget with {days} days left this month. Try to spend less here.",
     u"Budget sudah terlampaui, masih {days} hari lagi bulan ini. Coba hemat di sini."},
    {u"budget.overBudgetBodyOneDay", u"You're over budget with 1 day left this month. Try to spend less here.",
     u"Budget sudah terlampaui, masih 1 hari lagi bulan ini. Coba hemat di sini."},
    {u"budget.overBudgetBodyLastDay", u"You're over budget on the last day of this month. Try to spend less here next month.",
     u"Budget sudah terlampaui di hari terakhir bulan ini. Coba hemat di sini bulan depan."},
    {u"budget.quarterLabel", u"Q{quarter} {year}", u"Kuartal {quarter} {year}"},
};

}  // namespace

// The array has static storage and its length is deduced, so a new row needs no other edit here.
// Some rows belong together by count: "budget.overBudgetBody" takes {days}, while its "OneDay" and
// "LastDay" companions write out the cases of one day and none left. These three say "this month"
// and fit a monthly budget; "budget.overBudgetBodyPeriod" names its {unit} instead.
// "budget.overBudgetBody" and "budget.transactionCount" also have "#one" forms among the English
// count forms, so renaming either key means renaming its form too.
BuiltInFamily budget() { return kBudgetTexts; }

}  // namespace pennrook::locale::families
