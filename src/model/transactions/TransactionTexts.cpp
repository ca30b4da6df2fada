/*
 * Turns stored values into short display texts, each function standing alone and keeping no state.
 * Input that can't be read or is missing leads to a plainer result instead of an error: the key
 * itself, the bare currency code, "?" or no text. Amounts go through the currency formatters and
 * most wording through the localized strings.
 */
#include "model/transactions/TransactionTexts.h"

#include "currency/CardCurrency.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/AppData.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "platform/Graphemes.h"

#include <QtCore/QDateTime>

namespace pennrook::model::transactions {

QString longDayLabel(const QString& key, locale::AppLanguage language)
{
    const auto date = dateFromDayKey(key);
    if (!date) return key;
    if (auto text = locale::localeDate(*date, QStringLiteral("yMMMEEEEd"), language)) return *text;
    // Used when localeDate gives no text: the names are still in the language, but the order is
    // fixed as weekday, day, month, year.
    return locale::weekdaySymbol(date->dayOfWeek(), language) + QStringLiteral(", ") + QString::number(date->day()) +
           u' ' + locale::shortMonthSymbol(date->month(), language) + u' ' + QString::number(date->year());
}

QString shortDayLabel(const QString& key, locale::AppLanguage language)
{
    const auto date = dateFromDayKey(key);
    if (!date) return key;
    if (auto text = locale::localeDate(*date, QStringLiteral("MMMd"), language)) return *text;
    return QString::number(date->day()) + u' ' + locale::shortMonthSymbol(date->month(), language);
}

std::optional<std::pair<QString, QString>> timestampDayAndTime(const QString& stamp, const QTimeZone& zone)
{
    // Both forms, with and without fractional seconds, need a zone designator: a stamp without one
    // names no instant.
    QDateTime instant = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    if (!instant.isValid() || instant.timeSpec() == Qt::LocalTime) return std::nullopt;
    // The shift can change the day as well as the hour: "2026-01-05T23:30:00Z" in a zone seven
    // hours ahead becomes "2026-01-06" and "06:30".
    instant = instant.toTimeZone(zone);
    const QDate d = instant.date();
    const QTime t = instant.time();
    return std::pair{QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()),
                     QString::asprintf("%02d:%02d", t.hour(), t.minute())};
}

QString foreignAmountHint(const QString& code, const QString& typedText, const pennrook::currency::FxRates& rates)
{
    const QString upper = code.toUpper();
    const QString main = rates.main.toUpper();
    if (upper == main) return upper;
    // The text is read by the rule of the currency being typed, not by that of the main one.
    const auto number = locale::parseTypedNumber(typedText, pennrook::currency::moneyRule(upper));
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!number || !(*number > 0)) return upper;
    const auto own = rates.currentRate(upper);
    const auto mainRate = rates.currentRate(main);
    // The main rate is the divisor below, so it has to be above zero.
    if (!own || !mainRate || !(*mainRate > 0)) return upper;
    // The quotient of the two rates converts between the currencies: 10 typed at a rate of 16,000
    // shows 160,000 with a main rate of 1, and 80,000 with a main rate of 2.
    return upper + QStringLiteral(" \u00B7 \u2248 ") + pennrook::currency::formatNativeMoney(main, *number * *own / *mainRate);
}

std::optional<QString> cardPickerDetail(const CreditLine& line, const std::optional<AppData>& document,
                                        const pennrook::currency::FxRates& rates)
{
    if (!document) return std::nullopt;
    const pennrook::currency::CardCurrency card{line.currency};
    // The room left the card's page and the widget show: the limit at today's rate less what is in
    // use (a debit line: its balance), in the card's currency.
    const CreditLineFigures::Figure figure = CreditLineFigures::of(line, document->creditLines, document->sharedLimitGroups,
                                                                   document->installments, QDate::currentDate(), rates);
    // Only the debit card type gets the balance wording; all other line types read as room left.
    return locale::localize(line.type == CreditLineType::debitCard ? u"cards.pickerBalance" : u"cards.pickerLeft",
                            {{u"amount", card.formatAmount(figure.remaining)}});
}

QString accountInitial(const std::optional<QString>& email, const std::optional<QString>& username)
{
    // An empty e-mail counts as a missing one, so the user name gets its turn.
    if (email && !email->isEmpty()) return platform::firstCharacter(*email).toUpper();
    if (username && !username->isEmpty()) return platform::firstCharacter(*username).toUpper();
    return QStringLiteral("?");
}

QString partnerInitial(const QString& username)
{
    if (username.isEmpty()) return QStringLiteral("?");
    return platform::firstCharacter(username).toUpper();
}

std::optional<QString> entryAmountNote(const spending::SpendingDisplayEntry& e)
{
    // A payback of zero counts as none, so it can't produce a note, even when marked pending.
    const bool reimbursed = e.reimbursedAmount() && *e.reimbursedAmount() > 0;
    // The order of the tests is the priority, since a row has room for one note. With a payback of
    // 50 and a fee of 2, the row shows the payback while it is pending and the fee once it has
    // been received.
    if (e.reimbursedPending && reimbursed)
        return locale::localize(u"spending.reimbursedPendingNote",
                                {{u"amount", pennrook::currency::formatMoney(*e.reimbursedAmount())}});
    if (e.adminFee() && *e.adminFee() > 0)
        return locale::localize(u"spending.adminFeeNote", {{u"amount", pennrook::currency::formatMoney(*e.adminFee())}});
    if (reimbursed)
        return locale::localize(u"spending.reimbursedNote", {{u"amount", pennrook::currency::formatMoney(*e.reimbursedAmount())}});
    return std::nullopt;
}

}  // namespace pennrook::model::transactions
