/*
 * Picks a fund price out of recognised text lines in two passes, first on and just after labelled
 * lines, then anywhere within a plausible range. In both passes a line takes the same path:
 * calendar dates are blanked, a pattern finds price-shaped tokens in what remains, and each token
 * becomes a number once its separators are worked out. The patterns are built on first use and
 * then shared; no other state outlives a call.
 */
#include "model/assets/NavText.h"

#include "model/assets/AmountText.h"

#include <QtCore/QRegularExpression>

namespace pennrook::model::assets {

namespace {

const QRegularExpression& navNumberPattern()
{
    // The first form allows grouped thousands, the second an ungrouped whole part such as
    // "1500,25". The digit checks at both ends stop a match from starting or ending inside a run
    // of digits.
    static const QRegularExpression pattern(QStringLiteral(
        "(?<![0-9])([0-9]{1,3}(?:[.,][0-9]{3})*[.,][0-9]{1,4}|[0-9]{3,6}[.,][0-9]{1,4})(?![0-9])"));
    return pattern;
}

const QRegularExpression& navLabelPattern()
{
    // Case-sensitive, and without word boundaries, so a label run together with its number
    // ("NAV1.234,56") still counts.
    static const QRegularExpression pattern(QStringLiteral("NAB|NAV"));
    return pattern;
}

// Day-month-year and year-month-day dates with ".", "/" or "-" between their parts. A price page
// shows the day its price is for next to the price, and without this "16.12.2025" would offer
// 16.12 as the price.
const QRegularExpression& navDatePattern()
{
    // The back-references demand the same separator twice. Groups 1 and 3 hold day and month of
    // the day-first form, groups 6 and 7 month and day of the year-first form.
    static const QRegularExpression pattern(QStringLiteral(
        "(?<![0-9.,])(?:([0-9]{1,2})([./-])([0-9]{1,2})\\2(?:[0-9]{4}|[0-9]{2})"
        "|([0-9]{4})([./-])([0-9]{1,2})\\5([0-9]{1,2}))(?![0-9]|[.,][0-9])"));
    return pattern;
}

// Checks ranges only, not month lengths: 31 and 2 pass, while 45 and 10 do not, and such digits
// stay in the line as possible prices.
bool isCalendarDay(int day, int month) { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

// The line with its dates blanked out.
QString withoutNavDates(const QString& line)
{
    QString out = line;
    auto it = navDatePattern().globalMatch(line);
    QList<std::pair<qsizetype, qsizetype>> spans;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const bool dayFirst = m.capturedLength(1) > 0;
        const int day = dayFirst ? m.captured(1).toInt() : m.captured(7).toInt();
        const int month = dayFirst ? m.captured(3).toInt() : m.captured(6).toInt();
        if (isCalendarDay(day, month)) spans.append({m.capturedStart(0), m.capturedLength(0)});
    }
    // Replaced from the last span to the first, because each replacement shortens the text and
    // would shift the offsets of spans behind it. The space keeps the neighbours of a date from
    // joining into one number.
    for (auto span = spans.crbegin(); span != spans.crend(); ++span) out.replace(span->first, span->second, u' ');
    return out;
}

std::optional<double> firstAbove(const QList<double>& numbers, double floor)
{
    for (const double n : numbers)
        if (n > floor) return n;
    return std::nullopt;
}

}  // namespace

std::optional<double> parseNavNumber(const QString& token)
{
    QString t = token;
    const qsizetype comma = t.lastIndexOf(u',');
    const qsizetype point = t.lastIndexOf(u'.');
    // With both kinds present, the one that stands last is the decimal mark and the other kind is
    // grouping.
    if (comma >= 0 && point >= 0) {
        if (point > comma) {
            t.remove(u',');
        } else {
            t.remove(u'.');
            t.replace(u',', u'.');
        }
    } else if (comma >= 0) {
        const QStringList pieces = t.split(u',', Qt::SkipEmptyParts);
        // One comma is grouping only with exactly three digits after it and at most three before:
        // "1,234" gives 1234, but "1234,567" gives 1234.567.
        if (pieces.size() == 2 && pieces[1].size() == 3 && pieces[0].size() <= 3) t.remove(u',');
        else if (pieces.size() >= 3) t.remove(u',');  // commas grouping a million or more, as points do
        else t.replace(u',', u'.');
    } else if (point >= 0) {
        const QStringList pieces = t.split(u'.', Qt::SkipEmptyParts);
        if (pieces.size() == 2 && pieces[1].size() == 3 && pieces[0].size() <= 3) t.remove(u'.');
        else if (pieces.size() >= 3) t.remove(u'.');
    }
    // Emptiness is tested first, since front() needs a character to look at.
    if (t.isEmpty() || t.front().isSpace()) return std::nullopt;
    return readDecimalText(t);
}

QList<double> navNumberCandidates(const QString& line)
{
    QList<double> out;
    auto it = navNumberPattern().globalMatch(withoutNavDates(line));
    while (it.hasNext()) {
        if (const auto n = parseNavNumber(it.next().captured(1))) out.append(*n);
    }
    return out;
}

std::optional<double> extractNav(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!navLabelPattern().match(lines[i]).hasMatch()) continue;
        // The strict floor passes over small figures beside the label, such as a change of 1,25.
        // If neither this line nor the next has a larger number, the search goes on to the next
        // labelled line.
        if (const auto n = firstAbove(navNumberCandidates(lines[i]), 10)) return n;
        if (i + 1 < lines.size()) {
            if (const auto n = firstAbove(navNumberCandidates(lines[i + 1]), 10)) return n;
        }
    }
    // Reached when no label led to a number. Without a label to vouch for it, a number must fit
    // the narrower range.
    for (const QString& line : lines) {
        for (const double n : navNumberCandidates(line))
            if (n >= 100 && n < 100000) return n;
    }
    return std::nullopt;
}

}  // namespace pennrook::model::assets
