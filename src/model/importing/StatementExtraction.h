#pragma once

#include "platform/Cancellation.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>
#include <optional>

namespace pennrook::platform {
class PdfDocument;
struct PdfLimits;
struct PdfPageText;
}

// Turning a card statement (a PDF, or text the user pasted) into the text lines the row reader
// takes. A PDF page is read from its text layer; a page whose text yields no transaction is drawn
// and read by text recognition instead. Everything stays on this computer.
namespace pennrook::model::importing {

// One word of a page's text layer or one recognised run of text; the box has its origin at the
// top left and y growing downwards (page points, or pixels of the drawn page).
struct TextPiece {
    QString text;
    QRectF box;
};

enum class PDFIssue {
    unreadable,
    tooLarge,
    tooManyPages,
    passwordRequired,
    incorrectPassword,
    textRecognitionFailed,
    cancelled,
};

struct PDFLines {
    QStringList lines;  // every page's lines in page order, each page followed by one empty line
    bool usedTextRecognition = false;
    std::optional<PDFIssue> issue;
};

// Reads the text of a drawn page; nothing when recognition failed. Runs on the reading thread.
using PageRecognizer = std::function<std::optional<QList<TextPiece>>(const QImage& page)>;

// The recognizer that reads English and Indonesian with the platform's text recognition.
PageRecognizer platformPageRecognizer();

// Reads a statement PDF: the size and page limits are checked first, a locked file needs its
// password, and a cancelled read stops between pages with `cancelled` and no lines. Blocking;
// call it off the GUI thread.
PDFLines readPDF(const QString& path, const std::optional<QByteArray>& password, const PageRecognizer& recognize,
                 const platform::CancellationToken& cancel = {});
PDFLines readPDF(const QString& path, const std::optional<QByteArray>& password, const PageRecognizer& recognize,
                 const platform::CancellationToken& cancel, const platform::PdfLimits& limits);
// The same for a document already open.
PDFLines readPDFDocument(const platform::PdfDocument& document, const PageRecognizer& recognize,
                         const platform::CancellationToken& cancel = {});

// The lines of a page's text layer: its words grouped into visual lines, or its plain text when
// that yields strictly more rows.
QStringList pageTextLines(const platform::PdfPageText& text);

// Pixels per point for reading a page by recognition: 2400 pixels on the longer side, at most three
// times the page's size.
double recognitionScale(const QSizeF& pageSize);
// How far apart (in pixels) the centres of two recognised runs on one line may lie.
double recognitionLineTolerance(int imageHeight);

// One string per visual line, top line first. A piece joins a line when its vertical centre lies
// within `tolerance` of the centre of the line's first piece.
QStringList groupIntoLines(const QList<TextPiece>& pieces, double tolerance);
// The text of one line: pieces left to right, a space where the gap is wider than a fifth of the
// piece's height (at most 3 units).
QString joinLine(QList<TextPiece> pieces);
// Pasted text as lines: CR LF and CR end a line, a form feed ends a page (an empty line).
QStringList pastedTextLines(const QString& text);

}  // namespace pennrook::model::importing
