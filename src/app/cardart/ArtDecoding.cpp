#include "app/cardart/ArtDecoding.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include <algorithm>

namespace pennrook::app::ArtDecoding {

std::optional<QSize> headerSize(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    return size;
}

std::optional<QImage> downsample(const QByteArray& bytes, int maxPixel, bool trim)
{
    if (bytes.isEmpty() || maxPixel <= 0) return std::nullopt;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMiB);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (qint64(size.width()) * qint64(size.height()) > kMaxSourcePixels) return std::nullopt;
        if (std::max(size.width(), size.height()) > maxPixel)
            reader.setScaledSize(size.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A format that did not report its size decodes at full size; bring it down now.
    if (std::max(image.width(), image.height()) > maxPixel)
        image = image.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    if (trim) image = trimMargins(image);
    return image;
}

QImage trimMargins(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    if (w == 0 || h == 0) return source;
    auto alpha = [&](int x, int y) { return image.constScanLine(y)[x * 4 + 3]; };

    int left = -1, right = -1, top = -1, bottom = -1;
    for (int x = 0; x < w; ++x)
        if (alpha(x, h / 2) > 250) {
            if (left < 0) left = x;
            right = x;
        }
    for (int y = 0; y < h; ++y)
        if (alpha(w / 2, y) > 250) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (left < 0 || top < 0) return source;
    if (right - left > (w * 9) / 10 && bottom - top > (h * 9) / 10)
        return source.copy(left, top, right - left + 1, bottom - top + 1);
    return source;
}

}  // namespace pennrook::app::ArtDecoding
