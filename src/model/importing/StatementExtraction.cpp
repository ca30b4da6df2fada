/*
 * Turns a PDF, or text pasted by the user, into plain lines, choosing for each page the reading
 * that yields transaction rows. The text layer's words are grouped by height into lines and
 * weighed against the page's plain text by counting the rows that the statement parser finds in
 * each. When the choice has no rows, the page is drawn and its recognised pieces go through the
 * same grouping. A failed recognition is noted and reading goes on, whereas cancellation discards
 * everything read so far.
 */
#include "model/importing/StatementExtraction.h"

#include "model/importing/StatementParser.h"
#include "platform/PdfDocument.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pennrook::model::importing {

namespace {

// Text-layer words whose centres lie this close (in points) share a line.
constexpr double kTextLayerLineTolerance = 2.5;
constexpr double kRecognitionLongSide = 2400.0;
constexpr double kRecognitionMaxScale = 3.0;

int statementRowCount(const QStringList& lines, int year) { return int(parseRows(lines, year).size()); }

// Dates the lines by themselves, so a page is counted without regard to the year found on other
// pages.
int statementRowCount(const QStringList& lines)
{
    return lines.isEmpty() ? 0 : int(parseRows(lines, readStatementDating(lines)).size());
}

double pieceCentre(const TextPiece& piece) { return piece.box.center().y(); }

PDFIssue pdfIssueOf(platform::PdfOpenError error)
{
    switch (error) {
    case platform::PdfOpenError::unreadable: return PDFIssue::unreadable;
    case platform::PdfOpenError::tooLarge: return PDFIssue::tooLarge;
    case platform::PdfOpenError::tooManyPages: return PDFIssue::tooManyPages;
    case platform::PdfOpenError::passwordRequired: return PDFIssue::passwordRequired;
    case platform::PdfOpenError::incorrectPassword: return PDFIssue::incorrectPassword;
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can point
    // out an error added later.
    return PDFIssue::unreadable;
}

// The lines recognised on a drawn page; nothing when the page cannot be drawn or read.
std::optional<QStringList> recognizedPageLines(const platform::PdfDocument& document, int index, const PageRecognizer& recognize)
{
    // Calling an empty std::function throws, so a missing recognizer is reported as a failed
    // recognition instead.
    if (!recognize) return std::nullopt;
    const std::optional<QSizeF> size = document.pageSize(index);
    if (!size) return std::nullopt;
    const QImage image = document.render(index, recognitionScale(*size));
    if (image.isNull()) return std::nullopt;
    const std::optional<QList<TextPiece>> pieces = recognize(image);
    if (!pieces) return std::nullopt;
    return groupIntoLines(*pieces, recognitionLineTolerance(image.height()));
}

}  // namespace

double recognitionScale(const QSizeF& pageSize)
{
    const double longer = std::max(pageSize.width(), pageSize.height());
    // Negated so that NaN is caught along with zero, which would otherwise divide below.
    if (!(longer > 0)) return kRecognitionMaxScale;
    // A page 842 points long is drawn at 2400 / 842, about 2.85; below 800 points the cap of 3
    // takes over.
    return std::min(kRecognitionLongSide / longer, kRecognitionMaxScale);
}

// An image 2400 pixels high allows 7.2 pixels; up to 1000 pixels high, the floor of 3 holds.
double recognitionLineTolerance(int imageHeight) { return std::max(imageHeight * 0.003, 3.0); }

QStringList groupIntoLines(const QList<TextPiece>& pieces, double tolerance)
{
    QList<TextPiece> sorted = pieces;
    // Boxes grow downwards, so the top line has the smallest centre.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TextPiece& a, const TextPiece& b) { return pieceCentre(a) < pieceCentre(b); });
    QList<QList<TextPiece>> lines;
    // Pieces come in order of height, so only the last line can still take one. With a tolerance
    // of 2.5, centres 10, 12 and 14 make two lines: 12 joins 10, but 14 is 4 away from 10.
    for (const TextPiece& piece : sorted) {
        // Always against the line's first piece, so a slanted scan cannot chain a line downwards.
        if (!lines.isEmpty() && !lines.last().isEmpty() && std::abs(pieceCentre(lines.last().first()) - pieceCentre(piece)) <= tolerance)
            lines.last().append(piece);
        else
            lines.append({piece});
    }
    QStringList out;
    out.reserve(lines.size());
    for (const QList<TextPiece>& line : lines) out.append(joinLine(line));
    return out;
}

QString joinLine(QList<TextPiece> pieces)
{
    if (pieces.isEmpty()) return {};
    std::stable_sort(pieces.begin(), pieces.end(), [](const TextPiece& a, const TextPiece& b) { return a.box.left() < b.box.left(); });
    QString text = pieces.first().text;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const double gap = pieces[i].box.left() - pieces[i - 1].box.right();
        // A piece 10 high needs a gap above 2 and one 20 high a gap above 3, not 4. Overlapping
        // pieces have a negative gap and are joined without a space.
        if (gap > std::min(0.2 * pieces[i].box.height(), 3.0)) text += QLatin1Char(' ');
        text += pieces[i].text;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    // The date patterns accept only the ASCII hyphen, so the Unicode minus sign is replaced.
    text.replace(QChar(0x2212), QLatin1Char('-'));
    text.replace(blanks, QStringLiteral(" "));
    return text.trimmed();
}

QStringList pastedTextLines(const QString& text)
{
    QString unified = text;
    // Must come before the lone CR is replaced, or each CR LF would become two line ends and add
    // an empty line.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    unified.replace(QChar(0x0C), QStringLiteral("\n\n"));
    return unified.split(QLatin1Char('\n'));
}

QStringList pageTextLines(const platform::PdfPageText& text)
{
    if (text.plain.isEmpty() && text.words.isEmpty()) return {};
    QList<TextPiece> pieces;
    pieces.reserve(text.words.size());
    for (const platform::PdfWord& word : text.words) {
        // A box without width or height (or with NaN) gives no usable position; such words can
        // still count through the plain text.
        if (word.text.trimmed().isEmpty() || !(word.box.width() > 0) || !(word.box.height() > 0)) continue;
        pieces.append(TextPiece{word.text, word.box});
    }
    const QStringList grouped = groupIntoLines(pieces, kTextLayerLineTolerance);
    QStringList plain;
    // Every line-break character ends a line of its own, as the page's text gives them.
    for (const QString& part : text.plain.split(QRegularExpression(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}\\x{0B}\\x{0C}\\x{85}]"))))
        plain.append(part);
    // The grouped lines supply the year for both counts, so the plain text is not judged by a year
    // of its own. On a tie the grouped lines stay.
    const StatementDating dating = readStatementDating(grouped);
    return statementRowCount(plain, dating.year) > int(parseRows(grouped, dating).size()) ? plain : grouped;
}

PDFLines readPDFDocument(const platform::PdfDocument& document, const PageRecognizer& recognize, const platform::CancellationToken& cancel)
{
    PDFLines result;
    bool recognitionFailed = false;
    for (int index = 0; index < document.pageCount(); ++index) {
        if (cancel.isCancelled()) return PDFLines{{}, false, PDFIssue::cancelled};
        const std::optional<platform::PdfPageText> text = document.pageText(index);
        if (!text) continue;
        const QStringList textLines = pageTextLines(*text);
        QStringList pageLines = textLines;
        if (statementRowCount(textLines) == 0) {
            const std::optional<QStringList> recognized = recognizedPageLines(document, index, recognize);
            if (!recognized) {
                // The page keeps its text lines, so a result can carry both lines and an issue.
                recognitionFailed = true;
            } else if (statementRowCount(*recognized) > 0 || textLines.isEmpty()) {
                pageLines = *recognized;
                result.usedTextRecognition = true;
            }
        }
        result.lines.append(pageLines);
        result.lines.append(QString());
    }
    // Catches a cancellation that arrived during the last page, after the check at the top of the
    // loop.
    if (cancel.isCancelled()) return PDFLines{{}, false, PDFIssue::cancelled};
    if (recognitionFailed) result.issue = PDFIssue::textRecognitionFailed;
    return result;
}

PDFLines readPDF(const QString& path, const std::optional<QByteArray>& password, const PageRecognizer& recognize,
                 const platform::CancellationToken& cancel, const platform::PdfLimits& limits)
{
    if (cancel.isCancelled()) return PDFLines{{}, false, PDFIssue::cancelled};
    auto document = platform::PdfDocument::open(path, password, limits);
    if (!document) return PDFLines{{}, false, pdfIssueOf(document.error())};
    return readPDFDocument(*document, recognize, cancel);
}

PDFLines readPDF(const QString& path, const std::optional<QByteArray>& password, const PageRecognizer& recognize,
                 const platform::CancellationToken& cancel)
{
    // The header only declares PdfLimits, so the default limits are built here, where the type is
    // complete, and not in a default argument.
    return readPDF(path, password, recognize, cancel, platform::PdfLimits{});
}

}  // namespace pennrook::model::importing
