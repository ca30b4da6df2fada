#include "model/importing/StatementParser.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>

#include <functional>

namespace pennrook::model::importing {

namespace {

constexpr qsizetype kStatementKeywordLines = 60;
constexpr qsizetype kStatementLinesAfterKeyword = 3;
// The text a date is read from where one may start inside a line: a date with its separators is a
// few dozen characters, and a match looks at all of the text it is given, so a long line handed
// whole to every place where a date could start took time growing with the square of its length.
constexpr qsizetype kStatementDateWindow = 64;

QRegularExpression statementPattern(const char* pattern)
{
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::UseUnicodePropertiesOption);
}

const QHash<QString, int>& statementMonthNumbers()
{
    static const QHash<QString, int> months{
        {"jan", 0},       {"january", 0},  {"januari", 0}, {"feb", 1},     {"february", 1},  {"februari", 1},
        {"mar", 2},       {"march", 2},    {"maret", 2},   {"apr", 3},     {"april", 3},     {"may", 4},
        {"mei", 4},       {"jun", 5},      {"june", 5},    {"juni", 5},    {"jul", 6},       {"july", 6},
        {"juli", 6},      {"aug", 7},      {"august", 7},  {"agu", 7},     {"ags", 7},       {"agustus", 7},
        {"sep", 8},       {"sept", 8},     {"september", 8}, {"oct", 9},   {"october", 9},   {"okt", 9},
        {"oktober", 9},   {"nov", 10},     {"november", 10}, {"dec", 11},  {"december", 11}, {"des", 11},
        {"desember", 11},
    };
    return months;
}

// An optional sign and ASCII digits only.
std::optional<int> statementCaptureInt(const QRegularExpressionMatch& match, int group)
{
    if (match.capturedStart(group) < 0) return std::nullopt;
    const QString text = match.captured(group);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return int(negative ? -value : value);
}

std::optional<int> statementMonthIndex(const QRegularExpressionMatch& match, int group)
{
    const auto it = statementMonthNumbers().constFind(match.captured(group).toLower());
    if (it == statementMonthNumbers().constEnd()) return std::nullopt;
    return *it;
}

struct StatementDateShape {
    QRegularExpression regex;
    bool hasYear = false;
    std::function<std::optional<QString>(const QRegularExpressionMatch&, int fallbackYear)> parse;
    bool leadsWithLetter = false;  // a month's name first; else a digit
};

// Every shape begins with a digit (of any script, as `\d` reads them) or with a Latin letter: one
// that cannot begin with the text's first character is not tried, which spares most of the eight
// matches at every number and word of a line.
bool mayLead(const StatementDateShape& shape, QStringView text)
{
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (shape.leadsWithLetter) return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return c.isDigit() || c.isSurrogate();
}

const QList<StatementDateShape>& statementDateShapes()
{
    using M = QRegularExpressionMatch;
    static const QList<StatementDateShape> shapes = [] {
        const auto numeric = [](int y, int m, int d) {
            return [y, m, d](const M& match, int) -> std::optional<QString> {
                const auto year = statementCaptureInt(match, y), month = statementCaptureInt(match, m),
                           day = statementCaptureInt(match, d);
                if (!year || !month || !day) return std::nullopt;
                return isoDate(*year < 100 && y == 3 ? *year + 2000 : *year, *month - 1, *day);
            };
        };
        QList<StatementDateShape> out;
        out.append({statementPattern("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?!\\d)"), true,
                    [](const M& m, int) -> std::optional<QString> {
                        const auto y = statementCaptureInt(m, 1), mo = statementCaptureInt(m, 2), d = statementCaptureInt(m, 3);
                        if (!y || !mo || !d) return std::nullopt;
                        return isoDate(*y, *mo - 1, *d);
                    }});
        out.append({statementPattern("^(\\d{1,2})[\\/\\-.](\\d{1,2})[\\/\\-.](\\d{4}|\\d{2})(?!\\d)"), true,
                    numeric(3, 2, 1)});
        out.append({statementPattern("^(\\d{1,2})[\\s\\-/]*([A-Za-z]{3,9})\\.?[\\s\\-,/]*(\\d{4})\\b"), true,
                    [](const M& m, int) -> std::optional<QString> {
                        const auto d = statementCaptureInt(m, 1), mo = statementMonthIndex(m, 2), y = statementCaptureInt(m, 3);
                        if (!y || !mo || !d) return std::nullopt;
                        return isoDate(*y, *mo, *d);
                    }});
        out.append({statementPattern("^(\\d{1,2})[\\s\\-/]*([A-Za-z]{3,9})[-/](\\d{2})(?!\\d)"), true,
                    [](const M& m, int) -> std::optional<QString> {
                        const auto d = statementCaptureInt(m, 1), mo = statementMonthIndex(m, 2), y = statementCaptureInt(m, 3);
                        if (!y || !mo || !d) return std::nullopt;
                        return isoDate(*y + 2000, *mo, *d);
                    }});
        out.append({statementPattern("^([A-Za-z]{3,9})\\.?[\\s\\-]+(\\d{1,2}),?[\\s\\-]+(\\d{4})\\b"), true,
                    [](const M& m, int) -> std::optional<QString> {
                        const auto mo = statementMonthIndex(m, 1), d = statementCaptureInt(m, 2), y = statementCaptureInt(m, 3);
                        if (!y || !mo || !d) return std::nullopt;
                        return isoDate(*y, *mo, *d);
                    }});
        out.append({statementPattern("^(\\d{1,2})[\\s\\-/]*([A-Za-z]{3,9})\\.?(?![A-Za-z]|[-/]\\d)"), false,
                    [](const M& m, int fallbackYear) -> std::optional<QString> {
                        const auto d = statementCaptureInt(m, 1), mo = statementMonthIndex(m, 2);
                        if (!mo || !d) return std::nullopt;
                        return isoDate(fallbackYear, *mo, *d);
                    }});
        out.append({statementPattern("^(\\d{1,2})[\\/\\-.](\\d{1,2})(?![\\/\\-.\\d])"), false,
                    [](const M& m, int fallbackYear) -> std::optional<QString> {
                        const auto d = statementCaptureInt(m, 1), mo = statementCaptureInt(m, 2);
                        if (!mo || !d) return std::nullopt;
                        return isoDate(fallbackYear, *mo - 1, *d);
                    }});
        out.append({statementPattern("^(\\d{2})(\\d{2})(?!\\d)"), false,
                    [](const M& m, int fallbackYear) -> std::optional<QString> {
                        const auto d = statementCaptureInt(m, 1), mo = statementCaptureInt(m, 2);
                        if (!mo || !d) return std::nullopt;
                        return isoDate(fallbackYear, *mo - 1, *d);
                    }});
        for (StatementDateShape& shape : out) shape.leadsWithLetter = shape.regex.pattern().startsWith(u"^([A-Za-z]");
        return out;
    }();
    return shapes;
}

QString statementTrimmedBlanks(QStringView text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start).toString();
}

}  // namespace

std::optional<QString> isoDate(int year, int monthIndex, int day)
{
    if (year < 1 || year > 9999 || monthIndex < 0 || monthIndex > 11 || day < 1 || day > 31) return std::nullopt;
    // QDate refuses a day its month does not have, so 31 April never rolls into May.
    if (!QDate(year, monthIndex + 1, day).isValid()) return std::nullopt;
    return QString::asprintf("%04d-%02d-%02d", year, monthIndex + 1, day);
}

std::optional<LeadingDate> leadingDate(const QString& text, int year, std::optional<int> statementMonth)
{
    for (const StatementDateShape& shape : statementDateShapes()) {
        if (!mayLead(shape, text)) continue;
        const QRegularExpressionMatch match = shape.regex.match(text);
        if (!match.hasMatch()) continue;
        // The first shape that matches decides, even when its numbers make no date.
        std::optional<QString> iso = shape.parse(match, year);
        if (!iso) return std::nullopt;
        if (!shape.hasYear && statementMonth && iso->mid(5, 2).toInt() > *statementMonth) {
            iso = shape.parse(match, year - 1);
            if (!iso) return std::nullopt;
        }
        return LeadingDate{*iso, statementTrimmedBlanks(QStringView(text).mid(match.capturedEnd())), shape.hasYear};
    }
    return std::nullopt;
}

namespace {

// The dates with a year in `text`, or only the first of them.
QStringList datesWithYearIn(const QString& text, bool firstOnly)
{
    static const QRegularExpression dateStart =
        statementPattern("(?<![\\p{L}\\d])(?=\\d{1,4}[-/.\\s]|\\d{1,2}[A-Za-z]|[A-Za-z]{3,9}[\\s-]\\d)");
    // Every shape with a year needs a letter (a month's name) or a date's separator ("-", "/", ".")
    // in its window: a window without either, as in a long run of amounts, is passed over without
    // trying the shapes one by one (a match of each at every number of the line), and a line
    // without either ends the search. `mark` is the first such character at or after the start.
    const auto isMark = [](QChar c) {
        return c == u'-' || c == u'/' || c == u'.' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    qsizetype mark = 0;
    const auto nextMark = [&](qsizetype from) {
        mark = std::max(mark, from);
        while (mark < text.size() && !isMark(text[mark])) ++mark;
    };
    nextMark(0);
    QStringList dates;
    if (mark == text.size()) return dates;
    QRegularExpressionMatchIterator it = dateStart.globalMatch(text);
    while (it.hasNext()) {
        const qsizetype start = it.next().capturedStart();
        if (mark < start) nextMark(start);
        if (mark == text.size()) break;
        if (mark >= start + kStatementDateWindow) continue;
        const QString tail = text.mid(start, kStatementDateWindow);
        for (const StatementDateShape& shape : statementDateShapes()) {
            if (!mayLead(shape, tail)) continue;
            const QRegularExpressionMatch match = shape.regex.match(tail);
            if (!match.hasMatch()) continue;
            if (shape.hasYear)
                if (const auto iso = shape.parse(match, 2000)) dates << *iso;
            break;
        }
        if (firstOnly && !dates.isEmpty()) break;
    }
    return dates;
}

}  // namespace

QStringList datesWithYear(const QString& text) { return datesWithYearIn(text, false); }

std::optional<QString> readStatementDate(const QStringList& lines)
{
    static const QRegularExpression keyword = statementPattern(
        "(?i)tanggal\\s*(?:cetak|tagihan|penagihan|laporan)|statement\\s*(?:date|period)|billing\\s*(?:date|period)|"
        "periode|period\\s*(?:ending|end)|closing\\s*date|as\\s*of");
    static const QRegularExpression periodWord = statementPattern("(?i)period|periode");
    static const QRegularExpression monthAndYear = statementPattern("\\b([A-Za-z]{3,9})\\s+(20\\d{2})\\b");

    // A line below a keyword line is looked at again for every keyword line just above it (a
    // statement's head often has several): each is read once, for its dates when it is no row.
    QHash<qsizetype, std::optional<QStringList>> below;
    const auto datesBelow = [&](qsizetype j) -> const std::optional<QStringList>& {
        auto found = below.find(j);
        if (found == below.end()) {
            QStringList dates = datesWithYear(lines[j]);
            found = below.insert(j, !dates.isEmpty() && !parseRow(lines[j], 2000) ? std::optional(std::move(dates)) : std::nullopt);
        }
        return *found;
    };

    const qsizetype scanned = std::min(lines.size(), kStatementKeywordLines);
    for (qsizetype i = 0; i < scanned; ++i) {
        const QString& line = lines[i];
        const QRegularExpressionMatch found = keyword.match(line);
        if (!found.hasMatch()) continue;
        const bool period = periodWord.match(found.captured()).hasMatch();
        const auto pick = [period](const QStringList& dates) { return period ? dates.last() : dates.first(); };

        if (const QStringList dates = datesWithYear(line.mid(found.capturedStart())); !dates.isEmpty()) return pick(dates);
        for (qsizetype j = i + 1; j < lines.size() && j <= i + kStatementLinesAfterKeyword; ++j)
            if (const auto& dates = datesBelow(j)) return pick(*dates);
        const QRegularExpressionMatch named = monthAndYear.match(line);
        if (named.hasMatch()) {
            const auto month = statementMonthIndex(named, 1);
            const auto year = statementCaptureInt(named, 2);
            if (month && year)
                if (const auto iso = isoDate(*year, *month, 1)) return iso;
        }
    }
    return std::nullopt;
}

StatementDating readStatementDating(const QStringList& lines)
{
    StatementDating dating;
    dating.date = readStatementDate(lines);
    if (dating.date) {
        dating.year = dating.date->left(4).toInt();
        return dating;
    }
    static const QRegularExpression keyword = statementPattern(
        "(?i)tanggal\\s*(?:cetak|tagihan|penagihan|laporan)|statement\\s*(?:date|period)|billing\\s*(?:date|period)|"
        "periode|period\\s*(?:ending|end)|closing\\s*date|as\\s*of");
    static const QRegularExpression centuryYear = statementPattern("\\b20\\d{2}\\b");
    const qsizetype scanned = std::min(lines.size(), kStatementKeywordLines);
    for (qsizetype i = 0; i < scanned; ++i) {
        if (!keyword.match(lines[i]).hasMatch()) continue;
        const QRegularExpressionMatch year = centuryYear.match(lines[i]);
        if (year.hasMatch()) {
            dating.year = year.captured().toInt();
            return dating;
        }
    }
    for (const QString& line : lines)
        if (const QStringList dates = datesWithYearIn(line, true); !dates.isEmpty()) {
            dating.year = dates.first().left(4).toInt();
            return dating;
        }
    dating.year = QDate::currentDate().year();
    return dating;
}

int inferYear(const QStringList& lines) { return readStatementDating(lines).year; }

}  // namespace pennrook::model::importing
