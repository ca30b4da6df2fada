#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <optional>
#include <span>

namespace pennrook::locale {

// Regroups the text of an amount field as it is typed, without ever changing what it reads as:
// digits with at most one "." get their whole part grouped with "," every three digits and its
// leading zeros dropped ("0012345.6" becomes "12,345.6"); a leading "-" is kept. The commas the
// field put in move with the digits ("1,2345" after a typed 5 becomes "12,345", "1,34" after a
// deleted digit "134"); a "," the user typed (the part of `text` not shared with `previous`, the
// text the field showed before) stays where it is unless the text reads with it. Any other text
// ("1.250.000", "1e5", "12,5") is left as typed, for readTypedAmount to read or to refuse.
QString groupAmountInput(QStringView text, QStringView previous = {});

// The text of a typed number kept in its one normal form, as the rewards' fields keep it on every
// keystroke: read in order, a digit of any script (written as its ASCII digit) joins the whole part
// while that has fewer than 15 digits, or, after a ".", the fraction while it has fewer than
// `maxDecimals`; the first "." starts the fraction when a decimal is allowed; everything else, ","
// too, is dropped. Without a digit or a "." kept the text is empty; otherwise the whole part loses
// its leading zeros ("0" when none remain) and is grouped with ",", then "." and the fraction follow
// when a "." was kept ("0012345.678" with 2 decimals becomes "12,345.67").
QString sanitizeAmountInput(QStringView text, int maxDecimals);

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

// What a word after a number multiplies it by ("rb", "ribu", "k", "thousand": a thousand; "jt",
// "juta", "m", "million": a million), in any case; nothing for another word.
std::optional<double> amountMultiplier(QStringView word);
// A number written before a multiplier word ("1,5" of "1,5jt"): its one mark, "." or ",", is the
// decimal point. Nothing when either is not one.
std::optional<double> multipliedAmount(QStringView number, QStringView word);

// Amounts that follow a currency word or sign in a message ("Rp 50.000", "USD 12.50", "Rp10rb"),
// in order; a number that runs on into letters or digits it cannot be read with ("IDR 1e400") is
// none.
QList<double> currencyAmounts(const QString& message);
// Grouped numbers or numbers of at least three digits, of at least 100, in order; each standing
// whole, not part of a longer word or number.
QList<double> plainAmounts(const QString& message);

// A merchant name read from a message, tidied: without direction and control characters (as
// every outside text), trimmed of spaces and of ".,;:-" at both ends, runs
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

// Why typed text is no amount. Each but `empty` has a message (amountIssueText).
enum class AmountIssue {
    empty,       // nothing typed yet: the form waits without a message
    notANumber,  // letters, signs, exponents or hexadecimal ("1e309", "0x10", "12abc")
    grouping,    // marks that group nothing ("1.2.3", "1,5", "1,250.000,5")
    decimals,    // more decimals than the field takes ("1.5" in rupiah, "1.005" in dollars)
    negative,    // a minus where the value cannot be below zero
    tooLarge,    // beyond what the account can keep, or beyond the field's own bound
    zero,        // nothing where the value has to be above zero
};

// What a field's number stands for, so that its refusals are said in the words of the field: money
// ("Type the amount…"), a plain number such as a rate or a count of points, or a whole count such
// as a term in months.
enum class AmountKind { money, number, count };

// What one amount field takes besides the way numbers are written.
struct AmountRule {
    int decimals = 2;  // digits after the decimal mark; 0 for a currency without minor units
    bool allowsNegative = true;
    double largest = 1e15;  // in magnitude, of the value read (after the divisor)
    bool allowsZero = true;
    AmountKind kind = AmountKind::money;

    static AmountRule nonNegative(int decimals = 2)
    {
        AmountRule rule;
        rule.decimals = decimals;
        rule.allowsNegative = false;
        return rule;
    }
    // Money that has to be above zero (an instalment, a target, a bill).
    static AmountRule positive(int decimals = 2)
    {
        AmountRule rule = nonNegative(decimals);
        rule.allowsZero = false;
        return rule;
    }
    // A plain number never below zero (a rate, points), at most `largest`.
    static AmountRule number(double largest = 1e15, bool allowsZero = true);
    // A whole count never below zero (months, periods), at most `largest`.
    static AmountRule count(double largest, bool allowsZero = true);
};

// The one reading of a typed amount, for every amount field. Blanks at either end aside, the text
// is an optional "-" and a number written
//   - as the app writes numbers: "," between groups of three digits, "." before the decimals
//     ("1,250,000.50", "1250000.5", ".5", "12.");
//   - or with "." between groups of three and "," before the decimals, as Indonesian writes them,
//     where the marks cannot mean anything else: two or more "." ("1.250.000"), a "," after a "."
//     group ("1.250,50"), or, in a field without decimals, one "." before three digits ("50.000").
// A group mark needs a group of exactly three digits after it and a first group of one to three
// digits that does not start with 0. Anything else is refused, never read in part: a second ".",
// an exponent or a hexadecimal prefix is no number.
std::expected<double, AmountIssue> readTypedAmount(QStringView text, const AmountRule& rule = {});
// The same divided by `divisor` (the rate of the currency it was typed in); the rule's largest
// magnitude applies to the quotient.
std::expected<double, AmountIssue> readTypedAmount(QStringView text, double divisor, const AmountRule& rule);
// The message for an issue in the current language; empty for `empty`.
QString amountIssueText(AmountIssue issue, const AmountRule& rule = {});
// The message of a reading that failed; none for a value or for text not typed yet.
std::optional<QString> amountIssueMessage(const std::expected<double, AmountIssue>& reading,
                                          const AmountRule& rule = {});
// The same with the field's name in front ("Remaining: This can't be below zero"), for an issue line
// that serves several fields; `fieldKey` is the text key of the field's label.
std::optional<QString> fieldIssueMessage(QStringView fieldKey, const std::optional<QString>& issue);
// The same for a field whose label is already a text ("Shares", "Amount (USD)").
std::optional<QString> labelledIssue(const QString& label, const std::optional<QString>& issue);

// Digits a plain number (a rate, a count of points) may have after its point: as many as the
// forms write into such a field.
inline constexpr int kPlainNumberDecimals = 10;

// readTypedAmount without the reason.
std::optional<double> parseTypedNumber(QStringView text, const AmountRule& rule = {});
std::optional<double> parseTypedAmount(QStringView text, double divisor, const AmountRule& rule = {});

}  // namespace pennrook::locale
