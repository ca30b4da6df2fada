/*
 * Decides whether a capture on review may be saved and builds the texts that its row and amount
 * field show. Amounts are judged on two paths: a number read from a source goes through
 * capturedAmountIssue, typed text through the locale reader, and both are held to the limit in
 * reviewAmountRule. The compiled patterns are the only state kept here. Row times are worked out
 * from the clock time, zone and language passed in.
 */
#include "model/capture/CaptureReview.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/currency/ExchangeRateForm.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace pennrook::model::capture {

namespace {

// Optional "merchant" or "customer", "pan" ending a word, blanks and colons, then a digit and only
// digits, blanks, hyphens, full stops and ellipses to the end.
const QRegularExpression& qrisAccountPattern()
{
    // Anchored at both ends, so one foreign letter refuses the whole text: "PAN: 9360 0912"
    // matches, "PAN 9360 shop" does not. The word boundary after "pan" keeps out names that merely
    // begin with it.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:(?:merchant|customer)\\s*)?pan\\b[\\s:]*[0-9][0-9\\s\\-.\u2026]*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

std::optional<QDateTime> readCaptureStamp(const QString& text)
{
    // Only texts that name their zone: a time without one means nothing in particular.
    static const QRegularExpression zoned(QStringLiteral("(Z|[+-]\\d{2}:?\\d{2})$"));
    // "2027-01-02T14:05:00+07:00" passes; the same text without "+07:00" stops here.
    if (!text.contains(u'T') || !zoned.match(text).hasMatch()) return std::nullopt;
    // A text of the right shape but with an impossible time, such as hour 25, fails both readings
    // and gives nothing.
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid()) return std::nullopt;
    return at;
}

}  // namespace

bool isReady(const CapturedTransaction& capture)
{
    // The issue is negated: no issue means a good amount.
    const bool hasAmount = capture.amount && !capturedAmountIssue(*capture.amount);
    return hasAmount && (capture.lineId || capture.category);
}

namespace {

// The review's amount: any number of decimals (the capture's currency decides how it is kept),
// above zero and within the bound of every typed amount.
locale::AmountRule reviewAmountRule()
{
    return locale::AmountRule::positive(locale::kPlainNumberDecimals);
}

}  // namespace

std::optional<locale::AmountIssue> capturedAmountIssue(double amount)
{
    // Must come first: every comparison with NaN is false, and an infinity would otherwise be
    // reported as negative or too large.
    if (!std::isfinite(amount)) return locale::AmountIssue::notANumber;
    if (amount < 0) return locale::AmountIssue::negative;
    if (!(amount > 0)) return locale::AmountIssue::zero;
    if (!(amount <= reviewAmountRule().largest)) return locale::AmountIssue::tooLarge;
    return std::nullopt;
}

std::optional<double> amountFromText(const QString& text)
{
    // The one reading of typed amounts, as every amount field reads: "1,5" is refused, never 15.
    locale::AmountRule rule;
    // The default rule with only the decimals set, apart from reviewAmountRule; whether the text
    // may be saved is for canSave to say.
    rule.decimals = locale::kPlainNumberDecimals;
    return locale::parseTypedNumber(text, rule);
}

std::optional<QString> amountProblem(const QString& amountText)
{
    const locale::AmountRule rule = reviewAmountRule();
    // The same rule reads the text and words the message, so a limit named to the user is the one
    // applied.
    return locale::amountIssueMessage(locale::readTypedAmount(amountText, rule), rule);
}

QString amountInputText(const std::optional<double>& amount)
{
    // NaN and infinities leave the field empty, as a missing amount does.
    if (!amount || !std::isfinite(*amount)) return {};
    return locale::groupAmountInput(currency::decimalInputText(*amount));
}

bool asksForCategory(const CapturedTransaction& capture)
{
    // An income with a card still needs a category, although isReady accepts it with the card
    // alone.
    const bool expenseWithCard = capture.kind == SpendingType::expense && capture.lineId;
    return !capture.category && !expenseWithCard;
}

bool canSave(const CapturedTransaction& capture, const QString& amountText)
{
    if (!locale::readTypedAmount(amountText, reviewAmountRule())) return false;
    return !asksForCategory(capture);
}

bool isQrisAccountText(const QString& description)
{
    // Trimmed because the pattern is anchored at the start, where a leading blank would make it
    // fail.
    return qrisAccountPattern().match(description.trimmed()).hasMatch();
}

QString displayTitle(const CapturedTransaction& capture)
{
    const QString trimmed = capture.description.trimmed();
    if (isQrisAccountText(trimmed)) return locale::localize(u"automation.qrisPayment");
    if (trimmed.isEmpty()) return captureSourceLabel(capture.source);
    return trimmed;
}

CapturedTransaction replacingQrisDescription(CapturedTransaction capture)
{
    // Works on its own copy, and the text stays in the language of this call, while displayTitle
    // looks it up anew.
    if (isQrisAccountText(capture.description)) capture.description = locale::localize(u"automation.qrisPayment");
    return capture;
}

QString timeLabel(const QString& createdAt, const QDateTime& now, const QTimeZone& zone, locale::AppLanguage language)
{
    const auto at = readCaptureStamp(createdAt);
    if (!at) return {};
    // Both moments are moved to `zone` before their days are compared: 2027-01-01T18:30Z is
    // already 2 January, 01:30, at +07:00.
    const QDateTime local = at->toTimeZone(zone);
    const QDate day = local.date();
    const QDate today = now.toTimeZone(zone).date();
    const QString time = QStringLiteral("%1:%2")
                             .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
                             .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    if (day == today) return locale::localize(u"automation.today") + u' ' + time;
    if (day == today.addDays(-1)) return locale::localize(u"automation.yesterday") + u' ' + time;
    if (auto text = locale::localeDate(day, QStringLiteral("MMMd"), language))
        return *text + u' ' + time;
    // Reached only when the locale gives no text for the day and month.
    return QString::number(day.day()) + u' ' + locale::shortMonthSymbol(day.month()) + u' ' + time;
}

QString currencyCode(const CapturedTransaction& capture)
{
    // An empty code counts as a missing one.
    const QString code = capture.currency.value_or(QString()).toUpper();
    return code.isEmpty() ? QStringLiteral("IDR") : code;
}

}  // namespace pennrook::model::capture
