#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The card texts the document's own operations write or recognise, and the amount field's name;
// the card pages add theirs here.
constexpr BuiltInText kTexts[] = {
    {u"cards.amountRp", u"Amount", u"Jumlah"},
    {u"cards.cash", u"Cash", u"Tunai"},
    {u"cards.balanceAdjustmentDesc", u"Balance adjustment", u"Penyesuaian saldo"},
    {u"cards.paymentToDescription", u"Payment to {name}", u"Pembayaran ke {name}"},
    {u"cards.fullPaymentDescription", u"Full Payment", u"Pelunasan Penuh"},
    {u"cards.transferToDescription", u"Transfer to {name}", u"Transfer ke {name}"},
    {u"cards.credit", u"Credit", u"Kredit"},
    {u"cards.debit", u"Debit", u"Debit"},
    {u"cards.other", u"Other", u"Lainnya"},
    {u"cards.addCard", u"Add Card", u"Tambah Kartu"},
    {u"cards.exchangeToDescription", u"Exchange to {name}", u"Tukar ke {name}"},
    {u"cards.exchangeFromDescription", u"Exchange from {name}", u"Tukar dari {name}"},
    {u"cards.topUpFromDescription", u"Top Up from {name}", u"Top Up dari {name}"},
    // The transaction forms and the transaction detail sheet.
    {u"cards.chargedToCard", u"Charged to card", u"Ditagihkan ke kartu"},
    {u"cards.rate", u"Rate", u"Kurs"},
    {u"cards.chargedHint", u"Change it when your bill shows the real amount. Saved as a foreign transaction.",
     u"Ubah jika tagihanmu menunjukkan jumlah sebenarnya. Disimpan sebagai transaksi valas."},
    {u"cards.enterDescription", u"Enter a description.", u"Isi keterangan."},
    {u"cards.unbilled", u"Unbilled", u"Belum ditagih"},
    {u"cards.billed", u"Billed", u"Sudah ditagih"},
    {u"cards.ptsSuffix", u"+{points} pts", u"+{points} poin"},
    {u"cards.uncategorized", u"Uncategorized", u"Tanpa kategori"},
    {u"cards.payment", u"Payment", u"Pembayaran"},
    {u"cards.pickerLeft", u"Left {amount}", u"Sisa {amount}"},
    {u"cards.pickerBalance", u"Balance {amount}", u"Saldo {amount}"},
    {u"cards.currency", u"Currency", u"Mata uang"},
};

}  // namespace

BuiltInFamily cards() { return kTexts; }

}  // namespace pennrook::locale::families
