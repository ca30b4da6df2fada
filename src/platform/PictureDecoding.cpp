#include "platform/PictureDecoding.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include <algorithm>
#include <mutex>

namespace pennrook::platform {

namespace {

constexpr qint64 kBytesPerDecodedPixel = 4;
constexpr qint64 kMiB = 1024 * 1024;

qint64 pixelsOf(QSize size) { return qint64(size.width()) * qint64(size.height()); }

// The largest canvas a GIF can be painted on: its logical screen, which every frame is drawn onto,
// and the extent of every frame's own descriptor, walked block by block without decoding (a
// decoder that grows its canvas for a frame past the screen, or takes the first frame's size for
// a screen of zero, still stays within it). Nothing when the bytes are no GIF.
std::optional<QSize> gifExtent(const QByteArray& bytes)
{
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))) return std::nullopt;
    const qsizetype n = bytes.size();
    const auto byteAt = [&](qsizetype at) { return int(uchar(bytes[at])); };
    const auto word = [&](qsizetype at) { return byteAt(at) | byteAt(at + 1) << 8; };
    int width = word(6), height = word(8);
    const auto colourTable = [](int packed) -> qsizetype { return packed & 0x80 ? 3 * (qsizetype(2) << (packed & 7)) : 0; };
    qsizetype at = 13 + colourTable(byteAt(10));
    // Data sub-blocks end with one of length zero.
    const auto skipSubBlocks = [&](qsizetype from) {
        while (from < n) {
            const int length = byteAt(from);
            from += 1 + length;
            if (length == 0) break;
        }
        return from;
    };
    while (at < n) {
        const int introducer = byteAt(at);
        if (introducer == 0x21 && at + 1 < n) {
            at = skipSubBlocks(at + 2);
        } else if (introducer == 0x2C && at + 10 <= n) {
            width = std::max(width, word(at + 1) + word(at + 5));
            height = std::max(height, word(at + 3) + word(at + 7));
            at += 10 + colourTable(byteAt(at + 9));
            at = skipSubBlocks(at + 1);  // after the code size
        } else {
            break;  // the trailer, or what is no GIF any more
        }
    }
    return QSize(width, height);
}

std::optional<QSize> announcedSize(QImageReader& reader, const QByteArray& bytes)
{
    QSize size = reader.size();
    if (const auto extent = gifExtent(bytes)) {
        if (!size.isValid()) size = QSize(0, 0);
        size = QSize(std::max(size.width(), extent->width()), std::max(size.height(), extent->height()));
    }
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    return size;
}

QSize fittedInto(QSize size, int longestSide)
{
    if (std::max(size.width(), size.height()) <= longestSide) return size;
    const QSize scaled = size.scaled(longestSide, longestSide, Qt::KeepAspectRatio);
    // A sliver of a picture keeps at least one pixel across.
    return QSize(std::max(1, scaled.width()), std::max(1, scaled.height()));
}

}  // namespace

int pictureAllocationLimitMiB()
{
    return int((kMaxPicturePixels * kBytesPerDecodedPixel + kMiB - 1) / kMiB);
}

void installPictureAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(pictureAllocationLimitMiB()); });
}

std::optional<QSize> announcedPictureSize(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    return announcedSize(reader, bytes);
}

std::expected<QImage, PictureRefusal> decodeBoundedPicture(const QByteArray& bytes, const PictureBounds& bounds)
{
    installPictureAllocationLimit();
    if (bytes.isEmpty()) return std::unexpected(PictureRefusal::empty);
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::unexpected(PictureRefusal::unreadable);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A picture that does not say how large it is could be anything: it is not decoded.
    const std::optional<QSize> announced = announcedSize(reader, bytes);
    if (!announced) return std::unexpected(PictureRefusal::unreadable);
    if (pixelsOf(*announced) > bounds.maxPixels) return std::unexpected(PictureRefusal::tooLarge);
    // Decoded straight to the size it is kept at where the decoder can (a JPEG is then read at a
    // fraction of its pixels); others are decoded whole, within the allocation limit, and reduced
    // below. The target is worked out from the decoder's own idea of the size, which is what it
    // scales from.
    if (bounds.longestSide && reader.supportsOption(QImageIOHandler::ScaledSize))
        if (const QSize own = reader.size(); own.isValid() && !own.isEmpty())
            if (const QSize target = fittedInto(own, *bounds.longestSide); target != own) reader.setScaledSize(target);
    QImage image;
    if (!reader.read(&image) || image.isNull()) return std::unexpected(PictureRefusal::unreadable);
    // What was decoded is held to the bounds too: a format may decode another size than it said.
    if (pixelsOf(image.size()) > bounds.maxPixels) return std::unexpected(PictureRefusal::tooLarge);
    if (bounds.longestSide)
        if (const QSize target = fittedInto(image.size(), *bounds.longestSide); target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace pennrook::platform
