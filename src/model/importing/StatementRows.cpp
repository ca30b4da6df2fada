/*
 * Turns the text lines of a card statement into dated rows, positive for a charge and negative for
 * a credit. parseRows walks the lines in order, gathers a record from its dated line onwards and
 * remembers the card number last seen above it. After each gathered line it hands the joined text
 * to parseRow, which takes dates off the front and the amount off the end and keeps the middle as
 * the description. Text is normalised first, since the amount, summary and header patterns are
 * anchored to its ends. A record that never parses is dropped without a report.
 */
#include "model/importing/StatementParser.h"

#include "locale/NumberText.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>

namespace pennrook::model::importing {

namespace {

constexpr qsizetype kStatementShortestRow = 8;
// Counts the dated line itself, so three more lines may follow it before parseRows gives the
// record up.
constexpr qsizetype kStatementRecordLines = 4;
constexpr double kStatementLargestAmount = 1e12;

// With Unicode properties \s also matches a no-break space, which statementNormalised needs to
// turn it into a plain one.
constexpr auto kStatementRegexOptions = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kStatementCaselessOptions =
    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

const QRegularExpression& statementAmountPattern()
{
    // Anchored at the end, so the last number wins: "TOKO 24 1.500.000 CR" gives group 3
    // "1.500.000" and group 5 "CR". Group 1 is a CR in front, 2 a sign or opening bracket, 4 a
    // closing bracket or trailing minus. parseRow reads the groups by number, so another capturing
    // group would shift them.
    static const QRegularExpression pattern(
        QStringLiteral("(?:^|\\s)(cr\\s+)?([+-]|\\()?\\s*(?:(?:rp\\.?|idr|usd|sgd|eur|gbp|aud|hkd|jpy|\\p{Sc})\\s*)?"
                       "(\\d{1,3}(?:[.,]\\d{3})+(?:[.,]\\d{1,2})?|\\d+(?:[.,]\\d{1,2})?)\\s*(\\)|-)?\\s*(cr|db|dr|c|d)?\\s*"
                       "(?:idr|rp\\.?|usd|sgd|eur|gbp|aud|hkd|jpy)?\\s*$"),
        kStatementCaselessOptions);
    return pattern;
}

const QRegularExpression& statementCardNumberPattern()
{
    // The last four digits land in group 1 for a sixteen-place number ("XXXX-XXXX-XXXX-1234") and
    // in group 2 for a short masked one ("****1234").
    static const QRegularExpression pattern(
        QStringLiteral("(?<![\\dX*])(?:[\\dX*]{4}[\\s-]?){3}(\\d{4})(?!\\d)|(?<![\\dX*])[X*]{4,12}[\\s-]?(\\d{4})(?!\\d)"),
        kStatementCaselessOptions);
    return pattern;
}

const QRegularExpression& statementTrailingCurrencyPattern()
{
    // Cleans what is left of the amount: "HOTEL USD 20.00 16,000 320,000" loses 320,000 to the
    // amount pattern, then "USD 20.00 16,000" here, which leaves "HOTEL".
    static const QRegularExpression pattern(
        QStringLiteral("\\s*\\b(?:idr|rp)\\.?\\s*(?:0[.,]00\\s*)*$|"
                       "\\s+\\b(?:usd|sgd|eur|gbp|aud|hkd|jpy)\\s+\\d+(?:[.,]\\d+)*\\s+\\d+(?:[.,]\\d+)*\\s*$"),
        kStatementCaselessOptions);
    return pattern;
}

const QRegularExpression& statementSummaryLinePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?i)^(?:saldo\\s+(?:awal|akhir|sebelumnya)|tagihan\\s+(?:sebelumnya|baru)|"
                       "total\\s+(?:tagihan|transaksi|pembayaran|pemakaian|amount|balance|charges|credits)|"
                       "jumlah\\s+(?:tagihan|transaksi)|(?:previous|opening|closing|new|outstanding)\\s+balance|"
                       "balance\\s+(?:brought|carried)\\s+forward|minimum\\s+payment|pembayaran\\s+minimum|"
                       "credit\\s+limit|limit\\s+kredit)\\b"),
        kStatementRegexOptions);
    return pattern;
}

const QRegularExpression& statementHeaderLinePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?i)^(?:page\\s+\\d|halaman\\s+\\d|tanggal\\s+(?:transaksi|pembukuan|cetak)|transaction\\s+date|"
                       "posting\\s+date|date\\s+description|keterangan\\s+transaksi|description\\s+amount|www\\.|https?://)"),
        kStatementRegexOptions);
    return pattern;
}

const QRegularExpression& statementGroupedNumberPattern()
{
    // One grouping mark throughout: "1.500.000" and "1,500,000" match, "1.500,000" does not.
    static const QRegularExpression pattern(QStringLiteral("^(?:\\d+|\\d{1,3}(?:,\\d{3})+|\\d{1,3}(?:\\.\\d{3})+)$"),
                                            kStatementRegexOptions);
    return pattern;
}

QString statementNormalised(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"), kStatementRegexOptions);
    QString out = text;
    out.replace(QChar(0x2212), u'-');
    out.replace(blanks, QStringLiteral(" "));
    return out.trimmed();
}

QString statementWithoutMarks(QString text)
{
    text.remove(u'.');
    text.remove(u',');
    return text;
}

double statementDecimal(const QString& text)
{
    return locale::parseCDecimal(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

bool statementHasLetter(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetter()) return true;
    return false;
}

}  // namespace

double parseStatementAmount(const QString& text)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    const QString trimmed = text.mid(start, end - start);
    const qsizetype last = std::max(trimmed.lastIndexOf(u'.'), trimmed.lastIndexOf(u','));
    const qsizetype decimals = last < 0 ? 0 : trimmed.size() - last - 1;
    // One or two digits after the last mark are decimals, three are a group: "1.234,56" is 1234.56
    // while "1.234" is 1234.
    if (last >= 0 && (decimals == 1 || decimals == 2)) {
        const QString whole = trimmed.left(last);
        // The decimal mark may not also group the whole part, so "1.500.00" is refused.
        if (!statementGroupedNumberPattern().match(whole).hasMatch() || whole.contains(trimmed[last])) return nan;
        return statementDecimal(statementWithoutMarks(whole) + u'.' + trimmed.mid(last + 1));
    }
    if (!statementGroupedNumberPattern().match(trimmed).hasMatch()) return nan;
    return statementDecimal(statementWithoutMarks(trimmed));
}

bool isNoiseLine(const QString& normalisedText)
{
    return normalisedText.isEmpty() || statementSummaryLinePattern().match(normalisedText).hasMatch()
           || statementHeaderLinePattern().match(normalisedText).hasMatch();
}

std::optional<ParsedStatementRow> parseRow(const QString& text, int year, std::optional<int> statementMonth)
{
    const QString normalised = statementNormalised(text);
    if (normalised.size() < kStatementShortestRow) return std::nullopt;
    const auto first = leadingDate(normalised, year, statementMonth);
    if (!first) return std::nullopt;
    QString body = first->rest;
    // A posting date after the transaction date is skipped.
    if (const auto second = leadingDate(body, year, statementMonth)) body = second->rest;

    const QRegularExpressionMatch amount = statementAmountPattern().match(body);
    if (!amount.hasMatch() || amount.capturedStart(3) < 0) return std::nullopt;
    QString description = body.left(amount.capturedStart());
    description.remove(statementTrailingCurrencyPattern());
    qsizetype start = 0, end = description.size();
    while (start < end && (description[start] == u' ' || description[start] == u'\t')) ++start;
    while (end > start && (description[end - 1] == u' ' || description[end - 1] == u'\t')) --end;
    description = description.mid(start, end - start);
    // The summary check is repeated here because a date in front hides the words from isNoiseLine,
    // whose patterns look only at the start of the line.
    if (description.isEmpty() || !statementHasLetter(description)
        || statementSummaryLinePattern().match(description).hasMatch())
        return std::nullopt;

    double value = parseStatementAmount(amount.captured(3));
    if (!std::isfinite(value) || value <= 0 || value > kStatementLargestAmount) return std::nullopt;
    const QString lead = amount.captured(2);
    const QString close = amount.captured(4);
    // Brackets mean a credit only as a pair: "(500)" becomes -500, "(500" is refused.
    if ((lead == u"(") != (close == u")")) return std::nullopt;
    const QString suffix = amount.captured(5).toLower();
    // A minus on either side or a CR on either side makes a credit; "+", DB, DR and no mark at all
    // leave a charge.
    if (suffix == u"cr" || suffix == u"c" || lead == u"-" || lead == u"(" || close == u"-" || amount.capturedStart(1) >= 0)
        value = -value;
    return ParsedStatementRow{first->iso, description, value, normalised, std::nullopt};
}

QList<ParsedStatementRow> parseRows(const QStringList& lines, int year)
{
    return parseRows(lines, StatementDating{readStatementDate(lines), year});
}

QList<ParsedStatementRow> parseRows(const QStringList& lines, const StatementDating& dating)
{
    const int year = dating.year;
    std::optional<int> statementMonth;
    // Characters 5 and 6 of the ISO date: "2025-08-14" gives 8.
    if (dating.date) statementMonth = dating.date->mid(5, 2).toInt();

    std::optional<QString> card;
    QStringList pending;
    QList<ParsedStatementRow> rows;
    for (const QString& line : lines) {
        const QString text = statementNormalised(line);
        const auto dated = leadingDate(text, year, statementMonth);
        // Only a line without a date can name the card, so a masked number inside a transaction's
        // description does not move the rows after it to another card.
        if (!dated) {
            const QRegularExpressionMatch header = statementCardNumberPattern().match(text);
            if (header.hasMatch()) {
                card = header.capturedStart(1) >= 0 ? header.captured(1) : header.captured(2);
                pending.clear();
                continue;
            }
        }
        if (isNoiseLine(text)) {
            pending.clear();
            continue;
        }
        if (dated) {
            // A new date abandons an unfinished record, so two transactions are never joined into
            // one.
            pending = {text};
        } else if (!pending.isEmpty() && pending.size() < kStatementRecordLines) {
            pending << text;
        } else {
            pending.clear();
            continue;
        }
        // Tried after every line, so a record ends at the first line that completes it: a dated
        // line, "TOKO ABC" and "150.000" become one row at the third. Undated lines after that
        // find nothing pending and are skipped.
        if (auto row = parseRow(pending.join(u' '), year, statementMonth)) {
            row->cardLast4 = card;
            rows << std::move(*row);
            pending.clear();
        }
    }
    return rows;
}

}  // namespace pennrook::model::importing
