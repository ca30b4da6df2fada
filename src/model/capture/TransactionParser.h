#pragma once

#include "model/capture/CapturedTransaction.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
struct CreditLine;
namespace calendar { class Clock; }
}

// Reading bank SMS, bank e-mails, bank app notifications and the text of payment screenshots, in
// Indonesian or English, into captures. Pure functions of their text (and of today, for dates).
namespace pennrook::model::capture {

// What one bank message reports.
struct BankMessage {
    std::optional<double> amount;  // always present in a parsed message
    std::optional<QString> merchant;
    std::optional<QString> last4;
    std::optional<QString> bankName;  // spelled as in the list of known banks
    bool isIncome = false;
    std::optional<QString> date;  // "yyyy-MM-dd", a real calendar day

    bool operator==(const BankMessage&) const = default;
};

// The banks and wallets a message may name, in the order they are tried.
const QStringList& knownBanks();

// Whether the text names a bank or speaks of an account, card or transfer, and carries an amount
// with a currency or a multiplier word ("50rb", "1,5jt"). A bare number is not enough.
bool isBankMessage(const QString& text);

// The transaction a message reports; nothing without a positive amount. A date without a year is
// in the current year on `clock`.
std::optional<BankMessage> parseBankMessage(const QString& text, const calendar::Clock& clock);
std::optional<BankMessage> parseBankMessage(const QString& text);

// Amounts written with a multiplier word, in text order: "50rb" 50,000, "1,5jt" 1,500,000,
// "1.500 rb" 1,500 (the point is a decimal point before a multiplier).
QList<double> suffixAmounts(const QString& text);

// The first category key of `categories` that the description names outright, else the first
// keyword group (of those whose key is among `categories`) one of whose keywords it contains.
std::optional<QString> guessCategory(const QString& description, const QList<QString>& categories);

// A capture of a bank message, for review or the inbox: the card it speaks of among `lines`, a
// tidied merchant as description, a guessed expense category from `categories`, the currency and a
// fingerprint of its booking facts. Nothing when the text reports no amount.
std::optional<CapturedTransaction> draft(const QString& text, CaptureSource source, const QList<CreditLine>& lines,
                                         const QList<QString>& categories, const calendar::Clock& clock);
std::optional<CapturedTransaction> draft(const QString& text, CaptureSource source, const QList<CreditLine>& lines,
                                         const QList<QString>& categories);

// The ISO code of the first currency token before an amount ("US$ 12.50" USD, "RM 25" MYR, "Rp"
// IDR); nothing for none, or for a bare "$".
std::optional<QString> detectCurrencyCode(const QString& text);

// A digest of a bank capture's booking facts (card line, amount, currency, direction, day), the same
// for two messages about one booking whatever their wording; nothing without a card line or a
// positive amount.
std::optional<QString> makeBankFingerprint(const CapturedTransaction& capture);

// SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(const QString& text);

// The shortest text that reads back as the same double, a whole number with ".0" ("150000.0").
QString shortestRoundTripText(double value);

}  // namespace pennrook::model::capture
