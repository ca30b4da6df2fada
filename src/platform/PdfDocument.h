#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <expected>
#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

namespace pennrook::platform {

// Why a PDF could not be opened.
enum class PdfOpenError {
    unreadable,         // missing, not a PDF, or damaged beyond reading
    tooLarge,           // the file is over the size limit; nothing of it was parsed
    tooManyPages,       // more pages than the limit
    passwordRequired,   // locked, and no password was given
    incorrectPassword,  // locked, and the password given does not open it
};

// Limits on what is handed to the PDF parser: statements come from outside, so a file is checked
// before the parser sees it. Generous: a scanned statement of a busy business card runs to
// hundreds of pages, and pages are read one at a time.
struct PdfLimits {
    qint64 maxBytes = 200LL * 1024 * 1024;
    int maxPages = 2000;
};

// One word of a page's text layer, in page points with the origin at the top left (y grows
// downwards, as Qt draws).
struct PdfWord {
    QString text;
    QRectF box;
};

// What a page's text layer holds.
struct PdfPageText {
    QString plain;  // the page's text with its own line breaks
    QList<PdfWord> words;
};

// A PDF opened for reading its text and drawing its pages. Not safe to share between threads:
// one thread reads a document at a time (a worker, never the GUI thread, for anything large).
class PdfDocument {
public:
    // Opens a local file. The size limit is checked before anything is read; a locked document
    // opens only with the password that unlocks it (the password is neither kept nor logged).
    static std::expected<PdfDocument, PdfOpenError> open(const QString& path, const std::optional<QByteArray>& password = std::nullopt,
                                                         const PdfLimits& limits = {});
    static std::expected<PdfDocument, PdfOpenError> fromData(const QByteArray& bytes, const std::optional<QByteArray>& password = std::nullopt,
                                                             const PdfLimits& limits = {});

    PdfDocument(PdfDocument&&) noexcept;
    PdfDocument& operator=(PdfDocument&&) noexcept;
    ~PdfDocument();

    int pageCount() const;
    // Empty when the page cannot be read.
    std::optional<PdfPageText> pageText(int index) const;
    // The page's size in points as it is shown (width and height swapped on a quarter turn).
    std::optional<QSizeF> pageSize(int index) const;
    // The page drawn on white at `scale` pixels per point, turned as it is shown; a null image when
    // it cannot be drawn.
    QImage render(int index, double scale) const;

private:
    explicit PdfDocument(std::unique_ptr<Poppler::Document> document);
    std::unique_ptr<Poppler::Document> m_document;
};

}  // namespace pennrook::platform
