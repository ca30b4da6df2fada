/*
 * Supplies the English and Indonesian wording for the installment pages: payment progress, the
 * schedule and the add and edit form. The rows are compile-time constants, and one function
 * returns them with their placeholders unfilled.
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

constexpr BuiltInText kInstallmentsTexts[] = {
    {u"installments.scheduledTotal", u"Scheduled total", u"Total terjadwal"},
    {u"installments.paidSoFar", u"Paid so far", u"Sudah dibayar"},
    {u"installments.remaining", u"Remaining", u"Sisa"},
    {u"installments.progress", u"Progress", u"Progres"},
    {u"installments.paymentSchedule", u"Payment schedule", u"Jadwal pembayaran"},
    {u"installments.nextPayment", u"Next Payment: Month {month}", u"Pembayaran Berikutnya: Bulan {month}"},
    {u"installments.allPaymentsCompleted", u"All payments completed", u"Semua pembayaran selesai"},
    {u"installments.status", u"Status", u"Status"},
    {u"installments.monthLabel", u"Month {month}", u"Bulan {month}"},
    {u"installments.noPaymentsMatch", u"No payments match", u"Tidak ada pembayaran yang cocok"},
    {u"installments.addInstallment", u"Add Installment", u"Tambah Cicilan"},
    {u"installments.editInstallment", u"Edit installment", u"Ubah cicilan"},
    {u"installments.namePlaceholder", u"What are you paying off?", u"Cicilan untuk apa?"},
    {u"installments.providerLabel", u"Provider", u"Penyedia"},
    {u"installments.sourceCardLabel", u"Paid from", u"Dibayar dari"},
    {u"installments.totalLoanLabel", u"Total loan", u"Total pinjaman"},
    {u"installments.monthlyInstallmentLabel", u"Monthly installment", u"Cicilan per bulan"},
    {u"installments.remainingTermLabel", u"Remaining term", u"Sisa tenor"},
    {u"installments.dueDateLabel", u"Due date", u"Tanggal jatuh tempo"},
    {u"installments.firstPaymentMonthLabel", u"First payment month", u"Bulan pembayaran pertama"},
};

}  // namespace

// Returns the rows in the order they are written. The constant array lasts for the whole run, so
// no caller has to keep anything alive.
BuiltInFamily installments() { return kInstallmentsTexts; }

}  // namespace pennrook::locale::families
