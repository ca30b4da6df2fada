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
    // The card details sheet.
    {u"cards.cardNumberLabel", u"Card Number", u"Nomor Kartu"},
    {u"cards.expiryLabel", u"Expiry Date", u"Tanggal Kedaluwarsa"},
    {u"cards.copyCardNumber", u"Copy card number", u"Salin nomor kartu"},
    {u"cards.copyExpiry", u"Copy expiry", u"Salin tanggal kedaluwarsa"},
    {u"cards.copyCVV", u"Copy CVV", u"Salin CVV"},
};

}  // namespace

BuiltInFamily cards() { return kTexts; }

}  // namespace pennrook::locale::families
