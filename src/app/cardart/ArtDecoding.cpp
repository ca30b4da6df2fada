#include "app/cardart/ArtDecoding.h"

#include "platform/PictureDecoding.h"

#include <algorithm>
#include <cmath>

namespace pennrook::app::ArtDecoding {

std::optional<QSize> headerSize(const QByteArray& bytes) { return platform::announcedPictureSize(bytes); }

namespace {

// The size a picture of `size` is decoded to: its longest side at most `maxPixel` and its width at
// most `maxWidth`, proportions kept, never enlarged.
QSize fitted(QSize size, int maxPixel, std::optional<int> maxWidth)
{
    if (std::max(size.width(), size.height()) > maxPixel) size = size.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio);
    if (maxWidth && size.width() > *maxWidth)
        size = QSize(*maxWidth, std::max(1, int(std::lround(double(size.height()) * *maxWidth / size.width()))));
    return size;
}

}  // namespace

std::optional<QImage> downsample(const QByteArray& bytes, int maxPixel, bool trim, std::optional<int> maxWidth)
{
    if (bytes.isEmpty() || maxPixel <= 0 || (maxWidth && *maxWidth <= 0)) return std::nullopt;
    // Decoded straight to the size it is kept at: a JPEG reader then decodes only a fraction of the
    // pixels, and no full-size buffer is ever allocated. The width is brought down afterwards.
    platform::PictureBounds bounds;
    bounds.maxPixels = kMaxSourcePixels;
    bounds.longestSide = maxPixel;
    auto decoded = platform::decodeBoundedPicture(bytes, bounds);
    if (!decoded) return std::nullopt;
    QImage image = std::move(*decoded);
    if (const QSize target = fitted(image.size(), maxPixel, maxWidth); target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
