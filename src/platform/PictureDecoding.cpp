#include "platform/PictureDecoding.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtGui/QImageReader>

#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace pennrook::platform {

namespace {

constexpr qint64 kBytesPerDecodedPixel = 4;
constexpr qint64 kMiB = 1024 * 1024;

qint64 pixelsOf(QSize size) { return qint64(size.width()) * qint64(size.height()); }

// A GIF's frames are painted on its logical screen, which its header may claim at 65,535 pixels on
// a side whatever the frames hold (and a decoder grows that canvas for a frame past it, or takes the
// first frame's size for a screen of zero); a frame, too, may claim thousands of rows that its few
// bytes of data could never paint. Only what the frames' data paints is drawn: the rest is
// background. So a GIF is decoded on the extent its frames' data can paint, each frame's descriptor
// and data walked block by block without decoding: the size it can decode to. Nothing when the
// bytes are no GIF.
// How many rows of a frame `width` wide its image data can paint at most: `bytes` of codes at least
// `codeBits` wide, each code giving at most one pixel more than the one before it (its table entry
// is at most one longer than the longest before), and never more than 4,096. An interlaced frame
// paints every eighth row first.
int gifRowsPainted(qsizetype bytes, int codeBits, int width, bool interlaced)
{
    if (width <= 0) return 0;
    const qint64 codes = qint64(bytes) * 8 / codeBits;
    constexpr qint64 kLongest = 4096;
    const qint64 pixels = codes <= kLongest ? codes * (codes + 3) / 2
                                            : kLongest * (kLongest + 3) / 2 + (codes - kLongest) * kLongest;
    const qint64 rows = (pixels + width - 1) / width;
    return int(std::min<qint64>(interlaced ? rows * 8 : rows, 0xFFFF));
}

struct GifFrames {
    QSize extent;      // from the screen's origin to the farthest frame's far corner
    QByteArray bytes;  // the GIF with its screen set to that extent
};

std::optional<GifFrames> gifFrames(const QByteArray& bytes)
{
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))) return std::nullopt;
    const qsizetype n = bytes.size();
    const auto byteAt = [&](qsizetype at) { return int(uchar(bytes[at])); };
    const auto word = [&](qsizetype at) { return byteAt(at) | byteAt(at + 1) << 8; };
    int width = 0, height = 0;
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
    // A frame's rows past those its data can paint are cut off (in the copy decoded).
    QList<std::pair<qsizetype, int>> cutHeights;
    while (at < n) {
        const int introducer = byteAt(at);
        if (introducer == 0x21 && at + 1 < n) {
            at = skipSubBlocks(at + 2);
        } else if (introducer == 0x2C && at + 10 <= n) {
            const qsizetype descriptor = at;
            const int frameWidth = word(at + 5), frameHeight = word(at + 7);
            const bool interlaced = byteAt(at + 9) & 0x40;
            at += 10 + colourTable(byteAt(at + 9));
            const int codeBits = at < n ? std::clamp(byteAt(at), 2, 11) + 1 : 3;
            const qsizetype dataStart = at + 1;
            at = skipSubBlocks(dataStart);
            const qsizetype data = std::max<qsizetype>(0, std::min(at, n) - dataStart);
            const int painted = std::min(frameHeight, gifRowsPainted(data, codeBits, frameWidth, interlaced));
            if (painted < frameHeight) cutHeights.append({descriptor, painted});
            if (frameWidth > 0 && painted > 0) {
                width = std::max(width, word(descriptor + 1) + frameWidth);
                height = std::max(height, word(descriptor + 3) + painted);
            }
        } else {
            break;  // the trailer, or what is no GIF any more
        }
    }
    // Within the header's 16-bit fields: a frame past 65,535 is cut there, as the decoder does.
    width = std::min(width, 0xFFFF);
    height = std::min(height, 0xFFFF);
    GifFrames frames{QSize(width, height), bytes};
    for (const auto& [descriptor, rows] : cutHeights) {
        frames.bytes[descriptor + 7] = char(rows & 0xFF);
        frames.bytes[descriptor + 8] = char(rows >> 8);
    }
    frames.bytes[6] = char(width & 0xFF);
    frames.bytes[7] = char(width >> 8);
    frames.bytes[8] = char(height & 0xFF);
    frames.bytes[9] = char(height >> 8);
    return frames;
}

qint64 bigEndianWord(const QByteArray& bytes, qsizetype at)
{
    return qint64(uchar(bytes[at])) << 24 | qint64(uchar(bytes[at + 1])) << 16 | qint64(uchar(bytes[at + 2])) << 8
         | qint64(uchar(bytes[at + 3]));
}

// The most an ancillary chunk of a PNG (text, a colour profile, Exif, a suggested palette) may
// hold. The colour profiles and XMP packets of real photos stay within a few megabytes, whatever the
// picture's size; a chunk past this is no metadata of a picture we take.
constexpr qint64 kMaxPngAncillaryChunkBytes = 8 * kMiB;

struct PngChunk {
    QByteArrayView type;
    qsizetype data = 0;    // where its data starts in the file
    qsizetype length = 0;  // of its data
};

// A PNG's chunks from its header to its end chunk, each as it lies in the file; nothing when one
// runs past the end of the file (or the file ends inside one), or an ancillary chunk announces more
// than any picture we take needs. The decoder allocates what a chunk announces before it finds the
// file too short for it, whatever the chunk: 303 bytes whose last text chunk announced 1.9 GB cost
// that much and a second, after the picture itself was read.
std::optional<QList<PngChunk>> pngChunks(const QByteArray& bytes)
{
    QList<PngChunk> chunks;
    const qsizetype n = bytes.size();
    for (qsizetype at = 8; at < n;) {
        if (n - at < 12) return std::nullopt;
        const qint64 length = bigEndianWord(bytes, at);
        if (length > n - at - 12) return std::nullopt;
        const QByteArrayView type(bytes.constData() + at + 4, 4);
        // A lower-case first letter marks a chunk the picture can do without; an animation's frames
        // ("fdAT") are pictures, not metadata, and the decoder skips them unread.
        const bool ancillary = (uchar(type[0]) & 0x20) != 0;
        if (ancillary && type != "fdAT" && length > kMaxPngAncillaryChunkBytes) return std::nullopt;
        chunks.append({type, at + 8, qsizetype(length)});
        at += 12 + qsizetype(length);
        if (type == "IEND") break;
    }
    return chunks;
}

// What a PNG's rows take of its image data, in bytes: a filter byte and the row's pixels, for each
// of the seven passes of an interlaced picture. Nothing when the header is not one.
std::optional<qint64> pngRowBytes(const QByteArray& bytes)
{
    if (bytes.size() < 8 + 8 + 13 || bytes.mid(12, 4) != "IHDR") return std::nullopt;
    const qint64 width = bigEndianWord(bytes, 16), height = bigEndianWord(bytes, 20);
    const int depth = uchar(bytes[24]), colour = uchar(bytes[25]);
    const bool interlaced = uchar(bytes[28]) != 0;
    const int channels = colour == 0 || colour == 3 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
    if (channels == 0 || depth == 0) return std::nullopt;
    const auto rows = [&](qint64 w, qint64 h) { return w > 0 && h > 0 ? h * (1 + (w * channels * depth + 7) / 8) : 0; };
    if (!interlaced) return rows(width, height);
    // Each pass takes every dx-th pixel from x0 of every dy-th row from y0.
    constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const auto& [x0, y0, dx, dy] : kPasses) total += rows((width - x0 + dx - 1) / dx, (height - y0 + dy - 1) / dy);
    return total;
}

// Whether a PNG's image data, one stream spread over its IDAT chunks, ends about where its rows
// do. The decoder inflates the stream to its end whatever follows the last row: a megabyte of it
// can inflate to a gigabyte past a picture of 16 × 16, seconds of work for nothing. So the stream
// is inflated here first, never further than the rows take and a little more (what an encoder
// may leave after the last row). A stream that is damaged or ends early is left to the decoder,
// which refuses it.
bool pngDataEndsWithItsRows(const QByteArray& bytes, const QList<PngChunk>& chunks, qint64 rowBytes)
{
    const qint64 allowed = rowBytes + rowBytes / 16 + 64 * 1024;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    std::vector<Bytef> scratch(64 * 1024);
    qint64 inflated = 0;
    int status = Z_OK;
    for (const PngChunk& chunk : chunks) {
        if (status != Z_OK || inflated > allowed) break;
        if (chunk.type != "IDAT") continue;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + chunk.data));
        stream.avail_in = uInt(chunk.length);
        // Inflating stops when this chunk's data is used up or the scratch is full.
        do {
            stream.next_out = scratch.data();
            stream.avail_out = uInt(scratch.size());
            status = inflate(&stream, Z_NO_FLUSH);
            inflated += qint64(scratch.size() - stream.avail_out);
            if (status == Z_BUF_ERROR) status = Z_OK;  // nothing more until the next chunk
        } while (status == Z_OK && inflated <= allowed && stream.avail_out == 0);
    }
    inflateEnd(&stream);
    return inflated <= allowed;
}

// The formats a picture from outside is taken in: what photos, screenshots and card pictures come
// in, each decoded by a library that holds what it allocates to the file (a JPEG's segments and a
// GIF's blocks are short by their format, a WebP is parsed in memory against its own length, a TIFF
// is read against the file's size), or checked here first (a PNG's chunks, a GIF's frames). The
// reader's others are refused: an icon file or an SVG can carry a PNG the check never sees (an SVG
// may also draw other files of the computer), and the rest are no photos.
bool isTakenFormat(const QByteArray& format)
{
    static const QByteArray kTaken[] = {"png", "jpeg", "gif", "webp", "bmp", "tiff"};
    return std::find(std::begin(kTaken), std::end(kTaken), format) != std::end(kTaken);
}

// A reader of a picture from outside: the bytes (a GIF on the extent its frames paint) with the
// format they are in, when it is one we take and its structure holds (every chunk of a PNG within
// the file); closed otherwise, before any decoder has looked past the format's signature.
class OutsideReader {
public:
    explicit OutsideReader(const QByteArray& bytes) : m_bytes(bytes), m_gif(gifFrames(bytes))
    {
        m_buffer.setData(m_gif ? m_gif->bytes : bytes);
        if (!m_buffer.open(QIODevice::ReadOnly)) return;
        const QByteArray format = QImageReader::imageFormat(&m_buffer);
        if (!isTakenFormat(format)) return;
        if (format == "png" && !(m_pngChunks = pngChunks(m_bytes))) return;
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(format);
        // Never another decoder than the one for the format checked.
        m_reader.setAutoDetectImageFormat(false);
        m_open = true;
    }

    bool isOpen() const { return m_open; }
    QImageReader& reader() { return m_reader; }
    const std::optional<GifFrames>& gif() const { return m_gif; }
    // Whether the image data of a PNG ends about where its rows do (anything else: true). Inflates
    // up to as much as the rows take: only once the size the header claims was found acceptable.
    bool dataEndsWithItsRows() const
    {
        if (!m_pngChunks) return true;
        const std::optional<qint64> rows = pngRowBytes(m_bytes);
        return !rows || pngDataEndsWithItsRows(m_bytes, *m_pngChunks, *rows);
    }

private:
    QByteArray m_bytes;
    std::optional<GifFrames> m_gif;
    std::optional<QList<PngChunk>> m_pngChunks;
    QBuffer m_buffer;
    QImageReader m_reader;
    bool m_open = false;
};

std::optional<QSize> announcedSize(QImageReader& reader, const std::optional<GifFrames>& gif)
{
    const QSize size = gif ? gif->extent : reader.size();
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
    OutsideReader outside(bytes);
    if (!outside.isOpen()) return std::nullopt;
    return announcedSize(outside.reader(), outside.gif());
}

std::expected<QImage, PictureRefusal> decodeBoundedPicture(const QByteArray& bytes, const PictureBounds& bounds)
{
    installPictureAllocationLimit();
    if (bytes.isEmpty()) return std::unexpected(PictureRefusal::empty);
    OutsideReader outside(bytes);
    if (!outside.isOpen()) return std::unexpected(PictureRefusal::unreadable);
    QImageReader& reader = outside.reader();
    reader.setAutoTransform(true);
    // A picture that does not say how large it is could be anything: it is not decoded.
    const std::optional<QSize> announced = announcedSize(reader, outside.gif());
    if (!announced) return std::unexpected(PictureRefusal::unreadable);
    if (pixelsOf(*announced) > bounds.maxPixels) return std::unexpected(PictureRefusal::tooLarge);
    if (!outside.dataEndsWithItsRows()) return std::unexpected(PictureRefusal::unreadable);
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
