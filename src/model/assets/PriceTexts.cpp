/*
 * Builds the short texts shown with asset prices and reads the day keys and date-times they start
 * from. A price time is first resolved to a moment, and its distance from the given current time
 * then picks the wording, from minutes up to a long date. Units amounts go through one formatter,
 * which the one-argument form calls after finding the number of decimals. The words and the
 * current time come from the caller.
 */
#include "model/assets/PriceTexts.h"

#include "locale/Localize.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace pennrook::model::assets {

namespace {

// A whole number as the positions of a day key hold it: an optional sign, then digits only.
std::optional<int> wholePriceNumber(QStringView text)
{
    if (text.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit, so a long run of digits ends here before the sum can overflow.
        if (value > 1'000'000) return std::nullopt;
    }
    return int(negative ? -value : value);
}

double roundAway(double x) { return std::round(x); }  // std::round takes halves away from zero

std::optional<QDateTime> dateTimeText(const QString& text)
{
    // An internet date-time: a zone is required, fractional seconds are optional.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern fixes only the shape; a month of 13 passes it and is turned away here.
    if (!t.isValid()) return std::nullopt;
    return t;
}

QString replaced(QString text, const QString& name, const QString& value)
{
    return text.replace(name, value);
}

}  // namespace

std::optional<QDate> priceDay(QStringView key)
{
    if (key.size() < 10) return std::nullopt;
    const auto year = wholePriceNumber(key.mid(0, 4));
    const auto month = wholePriceNumber(key.mid(5, 2));
    const auto day = wholePriceNumber(key.mid(8, 2));
    if (!year || !month || !day) return std::nullopt;
    // Nearly every key names a real day, which needs no counting on.
    if (const QDate plain(*year, *month, *day); plain.isValid() && *month >= 1 && *day >= 1) return plain;
    // Counting on from 1 January lets parts out of range roll over: "2023-13-05" goes 12 months on
    // to 1 January 2024, then 4 days to 5 January 2024. A month of 00 goes back to December of the
    // year before.
    const QDate date = QDate(*year, 1, 1).addMonths(*month - 1).addDays(*day - 1);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDateTime> priceDayDate(QStringView key)
{
    const auto date = priceDay(key);
    if (!date) return std::nullopt;
    static const QTimeZone utc = QTimeZone::utc();
    return QDateTime(*date, QTime(0, 0), utc);
}

QString priceUpdatedText(const std::optional<QString>& text, const PricingWords& words, const QDateTime& now, const QTimeZone& zone)
{
    if (!text || text->isEmpty()) return words.never;
    std::optional<QDateTime> point;
    if (text->size() == 10) {
        // Midnight in the given zone, not in UTC as in priceDayDate, so that the date compared
        // with today below is the one written in the key.
        if (const auto day = priceDay(*text)) point = QDateTime(*day, QTime(0, 0), zone);
    } else {
        point = dateTimeText(*text);
    }
    if (!point) return *text;

    const double seconds = double(point->msecsTo(now)) / 1000.0;
    const double minutes = roundAway(seconds / 60.0);
    // A time ahead of now gives a count of zero or less and reads as just now too, as does
    // anything under 30 seconds old.
    if (minutes <= 0) return words.justNow;
    if (minutes < 60) {
        const QString form = words.minutesAgoForms.value(locale::pluralCategory(qint64(minutes), words.language), words.minutesAgo);
        return replaced(form, QStringLiteral("{n}"), QString::number(qint64(minutes)));
    }

    const QDateTime local = point->toTimeZone(zone);
    if (local.date() == now.toTimeZone(zone).date()) {
        const QString time = QString::asprintf("%02d", local.time().hour()) + words.timeSeparator
                             + QString::asprintf("%02d", local.time().minute());
        return replaced(words.todayAt, QStringLiteral("{time}"), time);
    }
    const double days = roundAway(seconds / 86400.0);
    // The calendar day already differs here, so a rounded 0 means yesterday as well: 23:00 seen at
    // 01:00 is 2 hours, or 0.08 days.
    if (days <= 1) return words.yesterday;
    if (days < 30) {
        const QString form = words.daysAgoForms.isEmpty()
                                 ? words.daysAgo
                                 : words.daysAgoForms.value(locale::pluralCategory(qint64(days), words.language), words.daysAgo);
        return replaced(form, QStringLiteral("{n}"), QString::number(qint64(days)));
    }
    const QDate d = local.date();
    return words.longDate ? words.longDate(d.day(), d.month(), d.year()) : d.toString(Qt::ISODate);
}

QString instrumentUnitLabel(const std::optional<AssetInstrument>& instrument, const PricingWords& words, double units)
{
    if (!instrument) return {};
    if (instrument->unit && !instrument->unit->isEmpty()) return *instrument->unit;
    switch (instrument->kind) {
    case InstrumentKind::stockId:
    case InstrumentKind::stockUs: return locale::unitWord(words, u"price.unit.shares", units);
    case InstrumentKind::crypto: return locale::unitWord(words, u"price.unit.coins", units);
    case InstrumentKind::gold: return QStringLiteral("g");
    case InstrumentKind::fund: return locale::unitWord(words, u"price.unit.fund", units);
    // Drops the three characters of the "fx:" prefix, so "fx:usd" gives "USD".
    case InstrumentKind::fx: return instrument->symbol.mid(3).toUpper();
    case InstrumentKind::bond:
    case InstrumentKind::deposit: return {};
    }
    return {};
}

int unitFractionDigits(double value)
{
    double a = std::fabs(value);
    if (a == std::round(a)) return 0;
    // Shifts the decimal point one place at a time until nothing is left behind it: 0.25 becomes
    // 2.5, then 25, so 2. An amount still not whole after seven shifts is given 8.
    for (int k = 1; k <= 7; ++k) {
        a *= 10;
        if (a == std::round(a)) return k;
    }
    return 8;
}

QString formatUnits(int digits, double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e18 || digits < 0 || digits > 8) return QStringLiteral("-");
    const double s = std::pow(10.0, digits);
    // Rounding the scaled amount before splitting it lets a carry reach the whole part: 0.999 with
    // 2 digits gives n = 100, which splits into 1 and 0 and reads "1.00".
    const double n = roundAway(std::fabs(value) * s);
    const quint64 whole = quint64(n / s);
    QString grouped = QString::number(whole);
    for (qsizetype i = grouped.size() - 3; i > 0; i -= 3) grouped.insert(i, u',');
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (digits == 0) return sign + grouped;
    const quint64 fraction = quint64(std::fmod(n, s));
    return sign + grouped + u'.' + QString::number(fraction).rightJustified(digits, u'0');
}

QString formatUnits(double value)
{
    const int digits = std::isfinite(value) && value != std::round(value) ? std::min(8, unitFractionDigits(value)) : 0;
    return formatUnits(digits, value);
}

QString pricePercentText(double percent)
{
    // Below 0.1 a single decimal would hide most of the change: 0.04 would read as 0.0%, so two
    // are kept.
    const QString body = std::fabs(percent) < 0.1 ? QString::asprintf("%.2f%%", percent) : QString::asprintf("%.1f%%", percent);
    return percent > 0 ? u'+' + body : body;
}

}  // namespace pennrook::model::assets
