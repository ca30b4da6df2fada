/*
 * Turns the bytes of a CSV file into a checked table of text cells. `read` limits the size,
 * decodes, honours a "sep=" line, then splits the whole text once per candidate delimiter and
 * keeps the split whose rows agree best with their header. Only that winner has its headers
 * cleaned and its rows checked for width. The splitter walks the text once, carrying a pending
 * field, a pending row and two quote flags from character to character. The first problem found in
 * the winning split ends the read with a `CSVFailure`, so no partial table is returned.
 */
#include "model/importing/CSVReading.h"

#include "platform/OutsideText.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringDecoder>

#include <array>

namespace pennrook::model::importing {

namespace {

// Covers two cases in `read`: no delimiter gives a header of two or more cells, or no data row
// follows the header.
const QString kCsvHeaderRowMessage =
    QStringLiteral("CSV: choose a header row and at least one transaction. Check delimiters and quotes.");

// The order settles ties: a later delimiter must score strictly higher to replace an earlier one,
// so a comma wins over an equally good semicolon.
constexpr std::array<QChar, 3> kCsvCandidateDelimiters{u',', u';', u'\t'};
constexpr qsizetype kCsvScoredRows = 20;
// One more matching row outweighs up to 99 more columns. Two columns with five matching rows score
// 502 and beat eight columns with four matching rows, 408.
constexpr qsizetype kCsvMatchingRowWeight = 100;

bool csvIsBlank(QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}

// A combining mark or joiner right after a character makes the two one character as the reader
// sees it, so a quote or delimiter carrying one is ordinary text. Line ends never join.
bool csvJoinsPrevious(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return c == QChar(0x200D);
    }
}

// Good for one `split` call: the rows are moved out at the end, and an error leaves the flags and
// the pending text as they were.
class CsvSplitter {
public:
    explicit CsvSplitter(QChar delimiter) : delimiter_(delimiter) {}

    std::expected<QList<QStringList>, CSVFailure> split(QStringView text)
    {
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            // Runs of ordinary text are taken whole; only quotes, delimiters and line ends need a
            // look at the characters around them.
            if (inQuotes_ || !closedQuote_) {
                // Inside quotes only a quote stops the run, so delimiters and line ends there
                // become cell text. After a closing quote this shortcut is skipped, because each
                // character must then be checked.
                qsizetype j = i;
                while (j < n && !isSpecial(text[j])) ++j;
                if (j > i) {
                    field_.append(text.mid(i, j - i));
                    i = j;
                    continue;
                }
            }
            const QChar c = text[i];
            const bool joined = i + 1 < n && csvJoinsPrevious(text[i + 1]);
            if (inQuotes_) {
                if (c == u'"' && !joined) {
                    // A doubled quote stands for one: "a""b" reads as a"b. If the second quote
                    // carries a mark it is no quote, so the first one closes the field and what
                    // follows is refused.
                    if (i + 1 < n && text[i + 1] == u'"' && !(i + 2 < n && csvJoinsPrevious(text[i + 2]))) {
                        field_ += u'"';
                        i += 2;
                        continue;
                    }
                    inQuotes_ = false;
                    closedQuote_ = true;
                    ++i;
                    continue;
                }
                field_ += c;
                ++i;
                continue;
            }
            // A tab splits even before a combining mark, since it is a control character and marks
            // do not join those.
            if (c == delimiter_ && (!joined || c == u'\t')) {
                row_ << field_;
                field_.clear();
                closedQuote_ = false;
                ++i;
                continue;
            }
            if (c == u'\n' || c == u'\r') {
                // CR LF counts as one line end, and a lone CR or LF as one too.
                i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
                if (!finishRow()) return std::unexpected(CSVFailure{QStringLiteral("CSV: maximum 50,000 transactions.")});
                continue;
            }
            if (c == u'"' && !joined) {
                // `closedQuote_` is tested beside the text because an empty quoted field leaves
                // `field_` empty, and a second quoted part after it must still fail.
                if (!field_.isEmpty() || closedQuote_) return std::unexpected(CSVFailure{QStringLiteral("CSV: invalid quotes.")});
                inQuotes_ = true;
                ++i;
                continue;
            }
            if (closedQuote_) {
                if ((c == u' ' || c == u'\t') && !joined) {
                    ++i;
                    continue;
                }
                return std::unexpected(CSVFailure{QStringLiteral("CSV: invalid quotes.")});
            }
            // The character and whatever joins it.
            field_ += c;
            ++i;
            while (i < n && csvJoinsPrevious(text[i])) field_ += text[i++];
        }
        if (inQuotes_) return std::unexpected(CSVFailure{QStringLiteral("CSV: unclosed quoted field.")});
        // A last line without a line end still makes a row. After a final line end nothing is
        // pending, so no extra row appears.
        if (!field_.isEmpty() || !row_.isEmpty() || closedQuote_)
            if (!finishRow()) return std::unexpected(CSVFailure{QStringLiteral("CSV: maximum 50,000 transactions.")});
        return std::move(rows_);
    }

private:
    bool isSpecial(QChar c) const
    {
        return c == u'"' || (!inQuotes_ && (c == delimiter_ || c == u'\n' || c == u'\r'));
    }

    // False once the file holds more rows than are ever imported; splitting stops there.
    bool finishRow()
    {
        // The last cell has no delimiter behind it and is added here, so "a," gives two cells, the
        // second empty.
        row_ << field_;
        field_.clear();
        closedQuote_ = false;
        bool blank = true;
        for (const QString& cell : std::as_const(row_))
            if (!csvIsBlank(cell)) {
                blank = false;
                break;
            }
        // Blank rows are dropped before the count, so they do not use up the limit. The header
        // does count: 50,000 transactions pass and one more fails.
        if (!blank) rows_ << row_;
        row_.clear();
        return rows_.size() <= kLargestCSVRowCount;
    }

    QChar delimiter_;
    QString field_;
    QStringList row_;
    QList<QStringList> rows_;
    bool inQuotes_ = false;
    bool closedQuote_ = false;
};

std::optional<QString> csvDecoded(const QByteArray& data)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (data.startsWith("\xFF\xFE"))
        encoding = QStringConverter::Utf16LE;
    else if (data.startsWith("\xFE\xFF"))
        encoding = QStringConverter::Utf16BE;
    // The mark is decoded with the rest and dropped once below, whatever the encoding.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(data);
    if (decoder.hasError()) return std::nullopt;
    // A UTF-16 file of odd length ends in half a code unit, which makes it unreadable even if the
    // decoder reports no error.
    if (encoding != QStringConverter::Utf8 && data.size() % 2 != 0) return std::nullopt;
    return text;
}

}  // namespace

std::expected<QList<QStringList>, CSVFailure> splitRows(QStringView text, QChar delimiter)
{
    return CsvSplitter(delimiter).split(text);
}

std::expected<CSVTable, CSVFailure> read(const QByteArray& data)
{
    if (data.size() > kLargestCSVFileBytes)
        return std::unexpected(CSVFailure{QStringLiteral("CSV: maximum file size is 10 MB.")});
    const std::optional<QString> decoded = csvDecoded(data);
    if (!decoded) return std::unexpected(CSVFailure{QStringLiteral("CSV: save the file as UTF-8 or UTF-16.")});
    // A view into `decoded`, which therefore has to live as long as `text` is used.
    QStringView text = *decoded;
    if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);

    QList<QChar> candidates(kCsvCandidateDelimiters.begin(), kCsvCandidateDelimiters.end());
    if (text.startsWith(u"sep=", Qt::CaseInsensitive)) {
        const qsizetype lineFeed = text.indexOf(u'\n');
        if (lineFeed >= 0) {
            const qsizetype lineEnd = lineFeed > 0 && text[lineFeed - 1] == u'\r' ? lineFeed - 1 : lineFeed;
            const QStringView hint = text.left(lineEnd).trimmed();
            // "sep=" plus one character makes five. When the hint fits, only its delimiter is
            // tried and the line is removed; otherwise the line stays in the text as an ordinary
            // row.
            if (hint.size() == 5 && kCsvCandidateDelimiters.end() != std::find(kCsvCandidateDelimiters.begin(),
                                                                                kCsvCandidateDelimiters.end(), hint.back())) {
                candidates = {hint.back()};
                text = text.mid(lineFeed + 1);
            }
        }
    }

    std::optional<QList<QStringList>> best;
    qsizetype bestScore = 0;
    for (const QChar delimiter : std::as_const(candidates)) {
        auto split = splitRows(text, delimiter);
        // A failed split, such as one with misplaced quotes, only rules out this delimiter. So
        // does a one-cell header, the usual result of splitting at the wrong character.
        if (!split || split->isEmpty() || split->first().size() < 2) continue;
        const qsizetype width = split->first().size();
        // The width is the base score: three columns with twenty matching rows make 2003.
        qsizetype score = width;
        for (qsizetype r = 1; r < split->size() && r <= kCsvScoredRows; ++r)
            if ((*split)[r].size() == width) score += kCsvMatchingRowWeight;
        if (!best || score > bestScore) {
            best = std::move(*split);
            bestScore = score;
        }
    }
    if (!best || best->size() < 2) return std::unexpected(CSVFailure{kCsvHeaderRowMessage});

    CSVTable table;
    table.headers.reserve(best->first().size());
    for (const QString& header : best->first()) {
        const QString trimmed = platform::plainOutsideLine(header).trimmed();
        if (trimmed.isEmpty()) return std::unexpected(CSVFailure{QStringLiteral("CSV: every column needs a header.")});
        table.headers << trimmed;
    }
    // Scoring looked at twenty rows at most and tolerated mismatches, so every row is checked
    // here. Index 1 is reported as row 2, the header being row 1.
    for (qsizetype r = 1; r < best->size(); ++r)
        if ((*best)[r].size() != table.headers.size())
            return std::unexpected(CSVFailure{QStringLiteral("CSV row %1: column count does not match the header.").arg(r + 1)});
    best->removeFirst();
    // Every cell is outside text: read without control and direction characters, once the rows are
    // split (a separator inside a cell stays in its cell).
    for (QStringList& row : *best)
        for (QString& cell : row) cell = platform::plainOutsideLines(cell);
    table.rows = std::move(*best);
    table.id = QUuid::createUuid();
    return table;
}

}  // namespace pennrook::model::importing
