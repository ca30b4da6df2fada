#pragma once

// Small picture files that lie about their size, as a hostile script or a damaged download hands
// them over: a GIF whose first frame announces one pixel while its logical screen (or a later
// frame) is thousands wide, a PNG of a few hundred bytes whose header claims millions of pixels, or
// one of whose chunks announces more than the file holds.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>

namespace testsupport {

// A GIF of `screen` with one frame per rectangle, each an empty image (a clear code and the end
// code), about 15 bytes a frame; or, with `dataBytes`, each with that many bytes of image data (all
// zero bits: the first colour, over and over).
inline QByteArray gifOfFrames(QSize screen, const QList<QRect>& frames, int dataBytes = 0)
{
    QByteArray bytes("GIF89a");
    const auto word = [&bytes](int v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    };
    word(screen.width());
    word(screen.height());
    bytes.append("\x80\x00\x00", 3);              // a global table of two colours
    bytes.append("\x00\x00\x00\xFF\xFF\xFF", 6);  // black, white
    for (const QRect& frame : frames) {
        bytes.append(char(0x2C));
        word(frame.x());
        word(frame.y());
        word(frame.width());
        word(frame.height());
        bytes.append(char(0));
        if (dataBytes == 0) {
            bytes.append("\x02\x01\x2C\x00", 4);  // code size 2; one sub-block: clear, end
            continue;
        }
        bytes.append(char(2));  // code size 2
        for (int left = dataBytes; left > 0; left -= 255) {
            const int block = std::min(left, 255);
            bytes.append(char(block));
            bytes.append(QByteArray(block, '\0'));
        }
        bytes.append(char(0));
    }
    bytes.append(char(0x3B));
    return bytes;
}

inline quint32 pngCrc32(const char* data, int length)
{
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i) {
        crc ^= quint8(data[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of one pixel's data whose header claims `width` × `height` at `bitDepth` bits of colour
// type `colourType` (2 RGB, 6 RGBA): a few dozen bytes.
inline QByteArray pngClaiming(quint32 width, quint32 height, int bitDepth = 8, int colourType = 2)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    const auto put = [&bytes](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);  // IHDR data starts after the signature (8), length (4) and type (4)
    put(20, height);
    bytes[24] = char(bitDepth);
    bytes[25] = char(colourType);
    put(29, pngCrc32(bytes.constData() + 12, 17));  // CRC over type and the 13 data bytes
    return bytes;
}

// A receipt of two printed lines, as a phone's photo of one is after it is made ready: a shop's name
// and its total, which the recognition engine reads in a fraction of a second.
inline QImage printedReceipt()
{
    QImage receipt(1200, 500, QImage::Format_RGB32);
    receipt.fill(Qt::white);
    QPainter painter(&receipt);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(QPoint(60, 150), QStringLiteral("KOPI SENJA"));
    painter.drawText(QPoint(60, 300), QStringLiteral("Grand Total   107.670"));
    painter.end();
    return receipt;
}

// The PNG file of `image`.
inline QByteArray pngFileOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Appends a PNG chunk of `type` holding `data`, with its length and checksum.
inline void appendPngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    const auto put = [&png](quint32 v) {
        for (int i = 0; i < 4; ++i) png.append(char((v >> (24 - 8 * i)) & 0xFF));
    };
    put(quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    put(pngCrc32(typed.constData(), int(typed.size())));
}

// A grey PNG of `width` × `height` whose image data inflates to `dataBytes` zero bytes: as many as
// its rows take (a filter byte and the row's black pixels each), or far more. `before` and `after`
// are chunks (their whole bytes) put before and after the image data.
inline QByteArray pngInflatingTo(quint32 width, quint32 height, qsizetype dataBytes, const QByteArray& before = {},
                                 const QByteArray& after = {})
{
    QByteArray header;
    for (const quint32 v : {width, height})
        for (int i = 0; i < 4; ++i) header.append(char((v >> (24 - 8 * i)) & 0xFF));
    header.append("\x08\x00\x00\x00\x00", 5);  // 8 bits of grey, not interlaced
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendPngChunk(png, "IHDR", header);
    png.append(before);
    appendPngChunk(png, "IDAT", qCompress(QByteArray(dataBytes, '\0'), 9).mid(4));  // the zlib stream, without Qt's length
    png.append(after);
    appendPngChunk(png, "IEND", QByteArray());
    return png;
}

// Where each chunk of a PNG starts (its length field), up to its end chunk.
inline QList<qsizetype> pngChunkStarts(const QByteArray& png)
{
    QList<qsizetype> starts;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        starts.append(at);
        const quint32 length = quint32(quint8(png[at])) << 24 | quint32(quint8(png[at + 1])) << 16
                             | quint32(quint8(png[at + 2])) << 8 | quint32(quint8(png[at + 3]));
        if (png.mid(at + 4, 4) == "IEND" || length > png.size()) break;
        at += 12 + qsizetype(length);
    }
    return starts;
}

// `png` with the chunk starting at `start` announcing `length` bytes of data, whatever it holds.
inline QByteArray pngWithChunkAnnouncing(QByteArray png, qsizetype start, quint32 length)
{
    for (int i = 0; i < 4; ++i) png[start + i] = char((length >> (24 - 8 * i)) & 0xFF);
    return png;
}

}  // namespace testsupport
