/*
 * Turns the file names listed in a built-in table into PNG pictures and WebP thumbnails. Both
 * encoders start from the same rendering, which depends on nothing but the SHA-256 digest of the
 * name, so no state is kept between calls.
 */
#include "CardArtRender.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtGui/QImageWriter>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace cardart {

QList<QString> catalogueFiles()
{
    QList<QString> files;
    QFile table(QStringLiteral(":/cardart/card-art.tsv"));
    if (!table.open(QIODevice::ReadOnly)) return files;
    const QString text = QString::fromUtf8(table.readAll());
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = line.split(u'\t');
        // Trimming also drops the carriage return a CRLF table would leave on the last field.
        // Lines without exactly five fields are skipped.
        if (fields.size() == 5 && !files.contains(fields[4].trimmed())) files.append(fields[4].trimmed());
    }
    return files;
}

QString thumbnailName(const QString& file)
{
    // Only the last dot counts: "a.b.png" gives "a.b.webp", and a name without a dot just gains
    // the ending.
    const qsizetype dot = file.lastIndexOf(u'.');
    return (dot < 0 ? file : file.left(dot)) + QStringLiteral(".webp");
}

QImage renderPicture(const QString& file)
{
    const QByteArray digest = QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha256);
    // The cast matters where char is signed: a byte above 127 would otherwise turn negative and
    // push colours and positions out of range.
    auto byte = [&](int i) { return int(quint8(digest[i])); };
    const QColor first = QColor::fromHsv(byte(0) * 359 / 255, 120 + byte(1) / 3, 110 + byte(2) / 3);
    // The second hue lies 40 to 103 degrees further on. The remainder keeps it a valid hue: 359 +
    // 40 + 63 = 462 becomes 102.
    const QColor last = QColor::fromHsv((byte(0) * 359 / 255 + 40 + byte(3) / 4) % 360, 160, 40 + byte(4) / 6);

    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(3, 2, kWidth - 6, kHeight - 4);
    QPainterPath shape;
    shape.addRoundedRect(card, 42, 42);
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, first);
    fill.setColorAt(1, last);
    p.fillPath(shape, fill);
    // From here on painting is cut to the rounded card; without the clip, circles and band would
    // spill into the transparent margin and corners.
    p.setClipPath(shape);

    // A few soft circles and a band, placed by the digest.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        QColor glow = Qt::white;
        glow.setAlpha(18 + byte(5 + i) / 12);
        p.setBrush(glow);
        const double r = 160 + byte(8 + i);
        p.drawEllipse(QPointF(200 + byte(11 + i) * 3, 80 + byte(14 + i) * 2), r, r);
    }
    QColor band = Qt::black;
    band.setAlpha(40);
    // The top edge lies between 430 and 461, so the band stays below the chip, which ends at 320.
    p.fillRect(QRectF(0, 430 + byte(17) / 8, kWidth, 46), band);
    // The chip.
    QLinearGradient gold(QPointF(90, 230), QPointF(210, 320));
    gold.setColorAt(0, QColor(0xE8, 0xCF, 0x8A));
    gold.setColorAt(1, QColor(0xB8, 0x93, 0x45));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(90, 230, 120, 90), 14, 14);
    p.end();
    return image;
}

QByteArray pictureBytes(const QString& file, Packing packing)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt's PNG quality runs against zlib's level: 80 is level 1, -1 its default.
    renderPicture(file).save(&buffer, "PNG", packing == Packing::quick ? 80 : -1);
    return bytes;
}

std::optional<QByteArray> thumbnailBytes(const QString& file)
{
    if (!QImageWriter::supportedImageFormats().contains("webp")) return std::nullopt;
    const QImage thumb = renderPicture(file).scaledToWidth(kThumbWidth, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(80);
    if (!writer.write(thumb)) return std::nullopt;
    return bytes;
}

}  // namespace cardart
