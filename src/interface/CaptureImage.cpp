#include "interface/CaptureImage.h"

#include "platform/PdfDocument.h"
#include "platform/TextRecognition.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>

namespace pennrook::app {

namespace {

constexpr int kCaptureLongestSide = 2400;
constexpr double kCapturePdfLongestSide = 1600;

}  // namespace

std::optional<QImage> loadCaptureImage(const QByteArray& bytes)
{
    if (bytes.size() > kMaxCaptureImageBytes || bytes.isEmpty()) return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        // A small file can claim an enormous size: refused before any pixel is decoded.
        if (qint64(size.width()) * size.height() > platform::kMaxRecognitionPixels) return std::nullopt;
        const int longest = std::max(size.width(), size.height());
        if (longest > kCaptureLongestSide)
            reader.setScaledSize(size.scaled(kCaptureLongestSide, kCaptureLongestSide, Qt::KeepAspectRatio));
        QImage image = reader.read();
        if (!image.isNull()) return image;
    }
    auto pdf = platform::PdfDocument::fromData(bytes);
    if (!pdf || pdf->pageCount() < 1) return std::nullopt;
    const auto page = pdf->pageSize(0);
    if (!page || !std::isfinite(page->width()) || !std::isfinite(page->height()) || page->width() <= 0
        || page->height() <= 0)
        return std::nullopt;
    const double scale = kCapturePdfLongestSide / std::max(1.0, std::max(page->width(), page->height()));
    QImage image = pdf->render(0, scale);
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace pennrook::app
