/*
 * Builds statement PDFs in memory and hands back their bytes. The text and scanned builders share
 * one page-drawing routine, which scales its layout to the width of the device, so columns fall at
 * the same places at any resolution. The locked builder works without Qt's writer: it derives a
 * key from the passwords, encrypts the page's text with it and joins the numbered objects, the
 * offset table and the trailer itself. The two drawing builders need a running QGuiApplication for
 * their fonts.
 */
#pragma once

// Statement PDFs made on the spot for tests and benchmarks: a text-layer statement drawn with Qt's
// PDF writer, the same pages as scanned pictures without a text layer, and a password-locked one
// written by hand with the standard (RC4) security handler. Lines are columns separated by tabs:
// the first column at the left margin, the last one right-aligned, the rest in between.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <array>
#include <utility>

namespace pennrook::testing::statementPdfs {

using Page = QStringList;

// Draws one page of columns into `painter`, whose device is `width` by `height` units.
inline void drawStatementPage(QPainter& painter, const Page& lines, double width, double height, double pointSize)
{
    // A PDF page at 72 dots per inch is 612 wide, so the unit is 1; a 200 dpi scan is 1700 wide,
    // so it is about 2.78.
    const double unit = width / 612.0;  // one point of a Letter page
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size is cut to whole pixels (11 points at 2.78 give 30), and Qt refuses a pixel size of
    // zero, hence the floor of 1.
    font.setPixelSize(std::max(1, int(pointSize * unit)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    double y = 60 * unit;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // An empty cell draws nothing but still counts, so the cells after it keep their
            // columns.
            if (cells[i].isEmpty()) continue;
            if (i == 0) {
                painter.drawText(QPointF(50 * unit, y), cells[i]);
            } else if (i == cells.size() - 1 && cells.size() > 1) {
                // The right edge is 562, which leaves the same 50 points of margin as the left;
                // the text starts its own width before it.
                const double advance = painter.fontMetrics().horizontalAdvance(cells[i]);
                painter.drawText(QPointF(562 * unit - advance, y), cells[i]);
            } else {
                painter.drawText(QPointF((50 + 90 * i) * unit, y), cells[i]);
            }
        }
        // Lines are 19 points apart at size 10. Pages are not split here: from 60, the 39th
        // baseline is at 782 of 792 points, so longer statements need more entries.
        y += pointSize * 1.9 * unit;
    }
    (void)height;
}

// A statement with a text layer, one page per entry; Letter pages (612 by 792 points).
inline QByteArray textStatementPdf(const QList<Page>& pages, double pointSize = 10)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The writer opens with its first page, so a new one is asked for only between entries. An
        // empty list still gives one blank page.
        if (i > 0) writer.newPage();
        drawStatementPage(painter, pages[i], writer.width(), writer.height(), pointSize);
    }
    // Ending the painter writes the closing parts of the PDF, so it must come before the bytes are
    // returned.
    painter.end();
    return bytes;
}

// The same pages drawn as pictures (`dpi` dots per inch) and put in a PDF without any text.
inline QByteArray scannedStatementPdf(const QList<Page>& pages, int dpi = 200, double pointSize = 11)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        QImage scan(int(8.5 * dpi), int(11 * dpi), QImage::Format_Grayscale8);
        // A new QImage holds undefined pixels, so the paper has to be painted first.
        scan.fill(Qt::white);
        QPainter scanPainter(&scan);
        scanPainter.setRenderHint(QPainter::TextAntialiasing);
        drawStatementPage(scanPainter, pages[i], scan.width(), scan.height(), pointSize);
        scanPainter.end();
        // The picture is stretched over the whole page, so the dpi changes its sharpness and not
        // the size of the text on paper.
        painter.drawImage(QRectF(0, 0, writer.width(), writer.height()), scan);
    }
    painter.end();
    return bytes;
}

// --- A locked PDF, written by hand: one Letter page of Helvetica text, RC4 with a 40-bit key.

inline QByteArray rc4(const QByteArray& key, const QByteArray& data)
{
    std::array<unsigned char, 256> s{};
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        // The key repeats over the 256 steps. It must not be empty, since its size is the divisor.
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        // The data is XORed with the key stream, so the length stays the same and a second run
        // with the same key decrypts.
        out[n] = char(static_cast<unsigned char>(data[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
    return out;
}

// Gives exactly 32 bytes: a longer password is cut, a shorter one is filled from the start of the
// padding. Three characters take 29 padding bytes, and an empty password becomes the padding
// itself.
inline QByteArray paddedPassword(const QByteArray& password)
{
    static const unsigned char padding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                              0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                              0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
    QByteArray out = password.left(32);
    out.append(reinterpret_cast<const char*>(padding), 32 - out.size());
    return out;
}

inline QByteArray md5(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Md5); }

inline QByteArray lockedStatementPdf(const QStringList& lines, const QByteArray& userPassword, const QByteArray& ownerPassword = "owner")
{
    const QByteArray fileId = md5("pennrook statement test");
    const qint32 permissions = -4;  // every permission
    // The owner entry is the user password encrypted under the owner's key. It comes first because
    // the file key is hashed over it.
    const QByteArray owner = rc4(md5(paddedPassword(ownerPassword)).left(5), paddedPassword(userPassword));
    QByteArray keySeed = paddedPassword(userPassword) + owner;
    // The permissions go in lowest byte first: -4 adds FC FF FF FF. They must equal the /P value
    // below, or a reader derives another key.
    for (int b = 0; b < 4; ++b) keySeed.append(char((quint32(permissions) >> (8 * b)) & 0xff));
    keySeed += fileId;
    const QByteArray fileKey = md5(keySeed).left(5);
    // A reader checks the password by deriving the file key and repeating this encryption of the
    // bare padding.
    const QByteArray user = rc4(fileKey, paddedPassword(QByteArray()));
    // Each object has its own key: the file key, three bytes of object number and two of
    // generation (0) are hashed, and 5 + 5 = 10 bytes are kept.
    const auto objectKey = [&](int number) {
        QByteArray seed = fileKey;
        seed.append(char(number & 0xff)).append(char((number >> 8) & 0xff)).append(char((number >> 16) & 0xff));
        seed.append(char(0)).append(char(0));
        return md5(seed).left(10);
    };

    QByteArray content = "BT /F1 10 Tf 12 TL 50 740 Td\n";
    for (const QString& line : lines) {
        QByteArray text = line.toLatin1();
        // Backslashes are doubled first; done last, this would also double those put before the
        // brackets.
        text.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += "(" + text + ") Tj T*\n";
    }
    content += "ET\n";
    // The key is tied to object number 4, so the stream must stay fourth in the list below.
    const QByteArray stream = rc4(objectKey(4), content);

    // An entry's position gives its object number, starting at 1, and references such as "5 0 R"
    // rely on that order.
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Filter /Standard /V 1 /R 2 /Length 40 /O <" + owner.toHex() + "> /U <" + user.toHex() + "> /P " +
            QByteArray::number(permissions) + " >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, hence the space before the line end. The first object
    // follows the 9-byte header, so its entry starts 0000000009.
    for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Encrypt 6 0 R /ID [<" + fileId.toHex() +
           "> <" + fileId.toHex() + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace pennrook::testing::statementPdfs
