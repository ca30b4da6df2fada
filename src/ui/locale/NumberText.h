#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <span>

namespace pennrook::locale {

// Regroups the text of an amount field as it is typed: digits before the first "." form the whole
// part, grouped with "," every three digits; digits after it the decimals; everything else is
// dropped ("-0012,345.6.7x" becomes "-12,345.67"). A leading "-" is kept.
QString groupAmountInput(QStringView text);

// ASCII digits with "," before every group of three counted from the right ("1234567" becomes
// "1,234,567").
QString groupDigits(QStringView digits);

// Every match of a pattern over a text, in order; each match lists the whole match and then every
// capture group (empty for a group that took no part). A pattern that does not compile gives no
// matches. Patterns carry their own flags, such as "(?i)".
using RegexMatch = QStringList;
QList<RegexMatch> regexMatches(const QString& pattern, const QString& text);

// A number written with "." or "," as grouping or decimal marks ("1.234,56", "1,234.56", "12,50",
// "1.250.000"). Only a last mark followed by exactly two digits can be the decimal point. Nothing
// for text that is not such a number.
std::optional<double> parseGroupedNumber(QStringView text);

// Amounts that follow a currency word or sign in a message ("Rp 50.000", "USD 12.50"), in order.
QList<double> currencyAmounts(const QString& message);
// Grouped numbers or numbers of at least three digits, of at least 100, in order.
QList<double> plainAmounts(const QString& message);

// A merchant name read from a message, tidied: trimmed of spaces and of ".,;:-" at both ends, runs
// of white space made one space, and a name of five or more characters in capitals only written in
// title case.
QString tidyMerchant(const QString& merchant);

// The card a bank message speaks of, from the facts of the user's cards in their stored order.
enum class MessageCardType { creditCard, debitCard, paylater, kta };
struct MessageCard {
    MessageCardType type = MessageCardType::creditCard;
    QStringView bankName;
    QStringView productName;
    QStringView last4;
    bool cashWallet = false;
};
// The index of the matching card: by exact last four digits first, else by bank (app names such as
// "livin" stand for their bank), preferring a debit card when asked, else a credit card, else the
// first match. Cash wallets never match.
std::optional<qsizetype> matchMessageCard(const std::optional<QString>& bankName, const std::optional<QString>& last4,
                                          bool preferDebit, std::span<const MessageCard> cards);

// A plain decimal number in the C locale, the whole text being the number: an optional sign,
// digits with an optional "." and an optional exponent. No spaces, no grouping marks, no hex, and
// nothing for values too large to be finite; a value too small for a double is zero.
std::optional<double> parseCDecimal(QStringView text);

// A number as typed into a field: every "," (a grouping mark) dropped, then one plain decimal as
// parseCDecimal reads it ("1,500,000.50", "-12"; never "0x10", "inf" or " 5").
std::optional<double> parseTypedNumber(const QString& text);
// A typed amount divided by `divisor` (the rate of the currency it was typed in); nothing for text
// that does not read, or a result that is not a number or beyond 1e15 in magnitude.
std::optional<double> parseTypedAmount(const QString& text, double divisor);

}  // namespace pennrook::locale
