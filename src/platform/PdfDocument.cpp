#include "platform/PdfDocument.h"

#include "platform/OutsideText.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <QtGui/QPainter>

#include <poppler-qt6.h>

#include <cmath>

namespace pennrook::platform {

namespace {

// Pixels per point at most when a page is drawn: a tiny page must not turn into a huge picture.
constexpr double kPdfMaxRenderScale = 8.0;
// Pixels on the longer side at most, whatever the page claims its size is.
constexpr double kPdfMaxRenderSide = 6000.0;

// The parser reports every oddity of a damaged or locked file on the error output; a statement
// from outside may be either, and the reading reports what matters as a value.
void quietPdfParser(const QString&, const QVariant&) {}

std::expected<std::unique_ptr<Poppler::Document>, PdfOpenError> unlockedPdf(std::unique_ptr<Poppler::Document> document,
                                                                            const std::optional<QByteArray>& password,
                                                                            const PdfLimits& limits)
{
    if (!document) return std::unexpected(PdfOpenError::unreadable);
    if (document->isLocked()) {
        if (!password) return std::unexpected(PdfOpenError::passwordRequired);
        // One try with the password as the opening password; nothing is remembered.
        document->unlock(QByteArray(), *password);
        if (document->isLocked()) return std::unexpected(PdfOpenError::incorrectPassword);
    }
    if (document->numPages() > limits.maxPages) return std::unexpected(PdfOpenError::tooManyPages);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    return document;
}

}  // namespace

std::expected<PdfDocument, PdfOpenError> PdfDocument::open(const QString& path, const std::optional<QByteArray>& password,
                                                           const PdfLimits& limits)
{
    const QFileInfo info(path);
    if (!info.isFile()) return std::unexpected(PdfOpenError::unreadable);
    if (info.size() > limits.maxBytes) return std::unexpected(PdfOpenError::tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::unexpected(PdfOpenError::unreadable);
    // Read at most one byte past the limit, so a file that grew since it was measured is still
    // refused without reading all of it.
    const QByteArray bytes = file.read(limits.maxBytes + 1);
    return fromData(bytes, password, limits);
}

std::expected<PdfDocument, PdfOpenError> PdfDocument::fromData(const QByteArray& bytes, const std::optional<QByteArray>& password,
                                                               const PdfLimits& limits)
{
    if (bytes.size() > limits.maxBytes) return std::unexpected(PdfOpenError::tooLarge);
    if (bytes.isEmpty()) return std::unexpected(PdfOpenError::unreadable);
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(quietPdfParser, QVariant());
        return true;
    }();
    (void)quiet;
    auto unlocked = unlockedPdf(Poppler::Document::loadFromData(bytes), password, limits);
    if (!unlocked) return std::unexpected(unlocked.error());
    return PdfDocument(std::move(*unlocked));
}

PdfDocument::PdfDocument(std::unique_ptr<Poppler::Document> document) : m_document(std::move(document)) {}
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;
PdfDocument::~PdfDocument() = default;

int PdfDocument::pageCount() const { return m_document ? m_document->numPages() : 0; }

std::optional<PdfPageText> PdfDocument::pageText(int index) const
{
    if (!m_document || index < 0 || index >= m_document->numPages()) return std::nullopt;
    const std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return std::nullopt;
    PdfPageText text;
    // A statement's text is outside text: its control and direction characters are taken out here,
    // before any reader sees it.
    text.plain = plainOutsideLines(page->text(QRectF()));
    for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
        if (!box) continue;
        const QRectF bounds = box->boundingBox();
        if (!bounds.isValid() || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) continue;
        QString word = plainOutsideLine(box->text());
        if (!word.isEmpty()) text.words.append(PdfWord{std::move(word), bounds});
    }
    return text;
}

std::optional<QSizeF> PdfDocument::pageSize(int index) const
{
    if (!m_document || index < 0 || index >= m_document->numPages()) return std::nullopt;
    const std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return std::nullopt;
    const QSizeF size = page->pageSizeF();
    if (!(size.width() > 0) || !(size.height() > 0)) return std::nullopt;
    return size;
}

QImage PdfDocument::render(int index, double scale) const
{
    const std::optional<QSizeF> size = pageSize(index);
    if (!size || !(scale > 0)) return {};
    scale = std::min({scale, kPdfMaxRenderScale, kPdfMaxRenderSide / std::max(size->width(), size->height())});
    const std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return {};
    QImage image = page->renderToImage(72.0 * scale, 72.0 * scale);
    if (image.isNull()) return {};
    // Drawn onto white: recognition reads dark text on a light ground, never on transparency.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        return flat;
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace pennrook::platform
