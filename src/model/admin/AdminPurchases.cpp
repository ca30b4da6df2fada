/*
 * Turns revenue reports, purchase events and daily points into the labels, chart points, CSV rows
 * and day groups that the console's pages show. No function here keeps state of its own, so they
 * can be called in any order. Rupiah amounts pass through the AdminCurrencyDisplay the caller
 * hands in, while an event whose priceKnown is false is shown in its own currency and stays out of
 * day totals. The key "all" switches a filter off. Chart labels take their days in UTC; the
 * purchase list groups by the zone it is given.
 */
#include "model/admin/AdminPurchases.h"

#include "model/admin/AdminCsv.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"

#include <QtCore/QLocale>
#include <QtCore/QMap>

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace pennrook::model::admin {

namespace {
// An amount in its own currency, written as US English writes that currency ("$4.99", "¥480").
std::optional<QString> currencyText(double amount, const QString& code)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString unicodeCode(reinterpret_cast<const char16_t*>(code.utf16()), int32_t(code.size()));
    const icu::CurrencyUnit unit(unicodeCode.getTerminatedBuffer(), status);
    // ICU refuses a code that is not three characters long; nullopt then makes adminPriceText
    // write the number and the code itself.
    if (U_FAILURE(status)) return std::nullopt;
    // The currency unit also sets the number of decimals, which is why yen come out without any.
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("en_US")).unit(unit);
    const icu::UnicodeString text = formatter.formatDouble(amount, status).toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

// Whether `text` holds `code` as a word of its own (not inside a longer run of letters).
bool writesCode(const QString& text, const QString& code)
{
    // A hit inside a longer run of letters does not end the search: it resumes one character
    // further on, so a later free-standing code still counts. The tests for the start and the end
    // of the text come first and keep both index reads in range.
    for (qsizetype at = text.indexOf(code); at >= 0; at = text.indexOf(code, at + 1)) {
        const qsizetype end = at + code.size();
        if ((at == 0 || !text[at - 1].isLetter()) && (end == text.size() || !text[end].isLetter())) return true;
    }
    return false;
}
}  // namespace

QString adminSourceLabel(const QString& source)
{
    return source == QLatin1String("apple") ? QStringLiteral("Apple IAP") : adminWebCheckoutName();
}

QString adminPlanLabel(const AdminActivityEvent& event)
{
    if (event.plan == QLatin1String("lifetime")) return QStringLiteral("Lifetime");
    const QString tier = event.appName.contains(QLatin1String("tamsel"), Qt::CaseInsensitive) ? QStringLiteral("Pro")
                                                                                               : QStringLiteral("Premium");
    // Any plan key other than "lifetime" and "yearly" reads as Monthly, an unknown or empty one
    // included.
    return tier + (event.plan == QLatin1String("yearly") ? QStringLiteral(" Yearly") : QStringLiteral(" Monthly"));
}

QString adminCapitalized(const QString& key)
{
    QString out = key.toLower();
    bool start = true;
    for (QChar& c : out) {
        // Only white space starts a new word, so "two-step plan" becomes "Two-step Plan".
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QString adminSourceFilterTitle(const QString& key)
{
    return key == QLatin1String("all") ? QStringLiteral("All sources") : adminSourceLabel(key);
}

QString adminPlanFilterTitle(const QString& key, const QString& allTitle)
{
    return key == QLatin1String("all") ? allTitle : adminCapitalized(key);
}

std::optional<QString> adminPriceText(const AdminActivityEvent& event)
{
    if (!event.originalAmount || !std::isfinite(*event.originalAmount)) return std::nullopt;
    if (!event.originalCurrency || event.originalCurrency->trimmed().isEmpty()) return std::nullopt;
    // Upper case matters twice: the currency lookup gets the usual form of the code, and
    // writesCode, which is case-sensitive, can find it in the formatted text.
    const QString code = event.originalCurrency->trimmed().toUpper();
    const auto text = currencyText(*event.originalAmount, code);
    if (!text) return adminUSEnglish().toString(*event.originalAmount, 'f', 2) + u' ' + code;
    // A currency without a symbol of its own in US English is written with its code already
    // ("SGD 3.98"): the code follows only a symbol ("$4.99 USD", "CA$4.99 CAD").
    if (writesCode(*text, code)) return *text;
    return *text + u' ' + code;
}

QString adminAmountText(const AdminActivityEvent& event, const AdminCurrencyDisplay& display, bool showsCode)
{
    QString text;
    // Without a rupiah price there is nothing to convert, so this branch bypasses the display
    // currency and shows the price as it was paid.
    if (event.priceKnown == false) {
        text = adminPriceText(event).value_or(QStringLiteral("Unavailable"));
    } else {
        text = display.format(event.grandTotal.value_or(event.amount), showsCode, event.originalAmount, event.originalCurrency);
    }
    if (event.priceBasis == QLatin1String("estimated")) text.prepend(QStringLiteral("\u2248 "));
    return text;
}

std::optional<QString> adminPurchaseCountryCode(const AdminActivityEvent& event)
{
    // An empty storefront counts as none, so a "lynk" purchase still falls through to "IDN"; other
    // sources then have no country.
    if (event.storefront && !event.storefront->isEmpty()) return event.storefront;
    if (event.source == QLatin1String("lynk")) return QStringLiteral("IDN");
    return std::nullopt;
}

QString adminShareText(double part, double total)
{
    // Written as a negation so that a NaN total is caught too; `total <= 0` would let it through.
    // With 1 of 8 the share is 12.5, which rounds to "13%".
    if (!(total > 0)) return adminMissingFigure();
    const double percent = std::round(part / total * 100.0);  // half away from zero
    // A NaN or infinite part gets this far, and converting such a value to qint64 is undefined.
    if (!std::isfinite(percent)) return adminMissingFigure();
    return QString::number(qint64(percent)) + u'%';
}

QString adminSubscribersText(qint64 count)
{
    return QLocale().toString(count) + (count == 1 ? QStringLiteral(" subscriber") : QStringLiteral(" subscribers"));
}

// ---- the revenue chart --------------------------------------------------------------------------

QList<AdminChartAmount> adminRevenueChartPoints(const QList<AdminRevenue::SeriesPoint>& series, const QString& plan,
                                                const QString& source)
{
    QList<AdminChartAmount> kept;
    kept.reserve(series.size());
    // Only the exact key "all" opens a filter; an empty filter keeps just the points whose own key
    // is empty.
    const bool anyPlan = plan == QLatin1String("all");
    const bool anySource = source == QLatin1String("all");
    for (const auto& p : series)
        if ((anyPlan || p.plan == plan) && (anySource || p.source == source)) kept.append({p.date, p.amount});
    return kept;
}

QString adminRevenueBucketLabel(const AdminRevenueBucket& bucket, AdminRevenueRange range)
{
    // The month must come from the UTC day: a bucket starting on March 1 at 00:00 UTC would be
    // captioned February in a zone west of Greenwich.
    const QDate day = adminUTCDayOf(bucket.date);
    const QLocale locale;
    switch (range) {
    case AdminRevenueRange::quarter: return QStringLiteral("Week of ") + formatAdminDayMonth(bucket.date);
    case AdminRevenueRange::year: return locale.standaloneMonthName(day.month(), QLocale::LongFormat) + u' ' + QString::number(day.year());
    default: return formatAdminDayMonthYear(bucket.date);
    }
}

QString adminRevenueChartCsv(const QList<AdminRevenueBucket>& buckets, const AdminCurrencyDisplay& display,
                             const QString& scopeTitle, const QString& plan, const QString& source, bool historyComplete)
{
    // The order here has to match the cells appended per bucket below, since the two are tied by
    // position alone.
    const QStringList header{"start_utc",         "end_exclusive_utc", "revenue_idr_estimate", "revenue_display_estimate",
                             "display_currency",  "fx_idr_per_usd",    "fx_as_of",             "app_scope",
                             "tier",              "source",            "history_complete"};
    const QStringList currency = display.csvColumns();
    QList<QStringList> rows;
    rows.reserve(buckets.size());
    for (const auto& b : buckets) {
        const auto shown = display.convert(b.amount);
        // A non-finite amount, or one the display currency cannot convert, leaves its cell empty,
        // while the row itself stays so that no bucket is missing from the export.
        rows.append({formatAdminCSVDate(b.date), formatAdminCSVDate(b.endDate),
                     std::isfinite(b.amount) ? adminShortestDecimal(b.amount) : QString(),
                     shown ? adminShortestDecimal(*shown) : QString(), currency.value(0), currency.value(1), currency.value(2),
                     scopeTitle, plan, source, historyComplete ? QStringLiteral("true") : QStringLiteral("false")});
    }
    // 2, 3 and 5 are the zero-based positions of revenue_idr_estimate, revenue_display_estimate
    // and fx_idr_per_usd; moving a column means changing them.
    return csvDocument(header, rows, {2, 3, 5});
}

// ---- headline tiles -----------------------------------------------------------------------------

QList<AdminDailyPoint> adminLastDaily(const QList<AdminDailyPoint>& daily, qsizetype count)
{
    // "Last" goes by position, not by date, so the list must arrive oldest first: of 45 points
    // with a count of 30, the first 15 are dropped.
    return daily.size() <= count ? daily : daily.mid(daily.size() - count);
}

QList<AdminDailyPoint> adminPeriodDaily(const QList<AdminDailyPoint>& daily, const AdminPeriod& period)
{
    if (period.isAllTime()) return adminLastDaily(daily, 30);
    // The zero padding makes the prefix match the dates: March 2025 gives "2025-03", whereas
    // "2025-3" would match no day of that month.
    const QString key = QStringLiteral("%1-%2").arg(*period.year, 4, 10, QLatin1Char('0')).arg(*period.month, 2, 10, QLatin1Char('0'));
    QList<AdminDailyPoint> kept;
    for (const auto& p : daily)
        if (p.date.startsWith(key)) kept.append(p);
    return kept;
}

AdminTileSeries adminDailySeries(const QList<AdminDailyPoint>& points, AdminDailyField field, bool money)
{
    AdminTileSeries s;
    for (const auto& p : points) {
        const auto value = field(p);
        if (!value) continue;
        // The trend takes each present value before the checks below, so it can be longer than the
        // history, and an index into one does not fit the other.
        s.trend.append(*value);
        if (money && !std::isfinite(*value)) continue;
        if (const auto day = adminUTCDay(p.date)) s.history.append({adminUTCStart(*day), *value});
    }
    // Only the history is sorted; the trend stays in list order. Two values of the same day keep
    // the order they arrived in.
    std::stable_sort(s.history.begin(), s.history.end(),
                     [](const AdminDailyObservation& a, const AdminDailyObservation& b) { return a.date < b.date; });
    return s;
}

QString adminRevenueNotes(const AdminRevenue& report, const AdminCurrencyDisplay& display)
{
    QString text = QStringLiteral("Gross sales and MRR are estimates, not App Store proceeds.");
    if (report.revenueSummary)
        text += QStringLiteral(" Refunds: ") + display.format(report.revenueSummary->refundsEstimate) +
                QStringLiteral(" \u00b7 Net sales: ") + display.format(report.revenueSummary->netSalesEstimate) + u'.';
    text += QStringLiteral(" Recorded foreign purchase prices use reference exchange rates. Legacy purchases without a "
                           "recorded price use a list-price estimate. Trend history is available for the last 60 days.");
    return text;
}

AdminSourceAmounts adminSourceAmounts(const AdminRevenue& report)
{
    // The period's own split wins as a whole; the two origins are never mixed within one result.
    if (report.periodRevenue) return {report.periodRevenue->apple, report.periodRevenue->lynk};
    return {report.bySource.apple.revenueEstimate, report.bySource.lynk.revenueEstimate};
}

QString adminCohortMonthLabel(const QString& monthKey)
{
    // "2025-03" yields 2025 and 3. Pieces that are not numbers are skipped, and anything but two
    // numbers returns the key unchanged, as "2025-03-10" does with its three. "2025-13" passes the
    // count but fails the date check.
    QList<int> numbers;
    for (const QString& piece : monthKey.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok);
        if (ok) numbers.append(n);
    }
    if (numbers.size() != 2) return monthKey;
    const QDate date(numbers[0], numbers[1], 1);  // Gregorian, whatever the user's calendar
    if (!date.isValid()) return monthKey;
    return QLocale().monthName(date.month(), QLocale::ShortFormat) + u' ' + QString::number(date.year());
}

// ---- the purchase list --------------------------------------------------------------------------

bool adminMatchesFilters(const AdminActivityEvent& event, const QString& source, const QString& plan)
{
    return (source == QLatin1String("all") || event.source == source) && (plan == QLatin1String("all") || event.plan == plan);
}

QList<AdminPurchaseDay> adminPurchasesByDay(const QList<AdminActivityEvent>& events, const QString& source,
                                            const QString& plan, const QTimeZone& zone)
{
    // Maps a day key to its position in `days`. Positions stay right while the list grows and
    // reallocates, but not after the sort below, so the map is not used past the loop.
    QMap<QString, qsizetype> index;
    QList<AdminPurchaseDay> days;
    for (const auto& e : events) {
        if (!adminMatchesFilters(e, source, plan)) continue;
        const auto at = cachedAdminDate(e.date);
        // The zone decides the day: 18:00 UTC on March 3 belongs to "2025-03-04" at UTC+7.
        const QString key = at ? at->toTimeZone(zone).date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
        auto it = index.constFind(key);
        if (it == index.cend()) {
            it = index.insert(key, days.size());
            days.append({key, {}});
        }
        days[*it].events.append(e);
    }
    // Keys in year-month-day form sort as text in date order, and the empty key is smaller than
    // any other, which puts it last. Each key occurs once, so this sort need not be stable.
    std::sort(days.begin(), days.end(), [](const AdminPurchaseDay& a, const AdminPurchaseDay& b) { return a.key > b.key; });
    for (auto& d : days)
        std::stable_sort(d.events.begin(), d.events.end(),
                         [](const AdminActivityEvent& a, const AdminActivityEvent& b) { return a.date > b.date; });
    return days;
}

QString adminDayTotalText(const QList<AdminActivityEvent>& events, const AdminCurrencyDisplay& display)
{
    // Tells a day whose priced purchases add up to zero from a day with none priced; an empty list
    // counts as the latter.
    bool any = false;
    double sum = 0;
    for (const auto& e : events) {
        if (e.priceKnown == false) continue;
        any = true;
        sum += e.grandTotal.value_or(e.amount);
    }
    return any ? display.format(sum) : QStringLiteral("Conversion unavailable");
}

QString adminDayHeaderText(const QString& key)
{
    const auto at = cachedAdminDate(key);
    if (!at) return key;
    return formatAdminWeekdayDate(at->toLocalTime().date());
}

std::optional<QString> adminActivityCaption(qsizetype loaded, qint64 total)
{
    // Equal counts, or more loaded than the report counts, give no caption.
    if (qint64(loaded) >= total) return std::nullopt;
    const QLocale locale;
    return QStringLiteral("Showing the latest ") + locale.toString(qint64(loaded)) + QStringLiteral(" of ") +
           locale.toString(total) + QStringLiteral(" purchases. Summary counts and revenue totals include all purchases.");
}

QList<AdminRevenue::Pending> adminVisiblePending(const std::optional<AdminRevenue>& report, const QSet<QString>& dismissed)
{
    QList<AdminRevenue::Pending> out;
    if (!report || !report->pendingLynkPurchases) return out;
    for (const auto& p : *report->pendingLynkPurchases)
        if (!dismissed.contains(p.id)) out.append(p);
    return out;
}

}  // namespace pennrook::model::admin
