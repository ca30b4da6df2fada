#include "platform/ReceiptReader.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace receiptReaderTest {

using namespace pennrook::platform;
using ReceiptReader::Piece;

namespace {

// A piece whose middle is at `middle` (higher is further up) and `height` tall.
Piece bandPiece(const char* text, double x, double middle, double height = 0.02)
{
    return {QString::fromUtf8(text), QRectF(x, middle - height / 2, 0.1, height)};
}

}  // namespace

TEST(ReceiptReader, GroupLinesBandsFromEachRowsFirstPiece)
{
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        QStringList lines;
    };
    const Case cases[] = {
        {"rightPieceJoinsItsRow",
         {bandPiece("150.000", 0.8, 0.501), bandPiece("Grand Total", 0.1, 0.5), bandPiece("TOKO", 0.1, 0.9)},
         {"TOKO", "Grand Total 150.000"}},
        // 0.6 of the taller height apart is already the next row.
        {"exactlyAtTheBandIsANewRow", {bandPiece("a", 0.1, 0.5, 0.1), bandPiece("b", 0.5, 0.44, 0.1)}, {"a", "b"}},
        {"justInsideTheBand", {bandPiece("a", 0.1, 0.5, 0.1), bandPiece("b", 0.5, 0.4401, 0.1)}, {"a b"}},
        // A slanted row grows only while each piece stays within the band of its first piece.
        {"slantFollowsTheAnchorNotTheLastPiece",
         {bandPiece("one", 0.1, 0.5, 0.1), bandPiece("two", 0.4, 0.46, 0.1), bandPiece("three", 0.7, 0.42, 0.1)},
         {"one two", "three"}},
        {"emptyTextStillTakesItsPlace", {bandPiece("a", 0.1, 0.5), bandPiece("", 0.5, 0.5)}, {"a "}},
        {"nothingRead", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReceiptReader::groupLines(c.pieces), c.lines) << c.name;
}

TEST(ReceiptReader, PiecesAreNormalisedFromTheLowerLeft)
{
    const auto pieces = ReceiptReader::piecesOf({{QStringLiteral("top"), QRect(0, 0, 50, 10), 90.f}}, QSize(100, 200));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(pieces[0].box.x(), 0);
    EXPECT_NEAR(pieces[0].box.y() + pieces[0].box.height(), 1.0, 0.01);
    EXPECT_GT(pieces[0].box.y(), 0.9);
    EXPECT_DOUBLE_EQ(pieces[0].box.width(), 0.5);
}

TEST(ReceiptReader, SlantOfPrintedRowsIsFound)
{
    for (const double slant : {-4.0, 0.0, 3.0}) {
        QImage image(900, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(450, 550);
        p.rotate(slant);
        p.translate(-450, -550);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(30);
        p.setFont(font);
        for (int row = 0; row < 20; ++row)
            p.drawText(QPoint(80, 120 + row * 45), QStringLiteral("ITEM %1 ....... 12.500").arg(row));
        p.end();
        EXPECT_NEAR(ReceiptReader::estimateSkewDegrees(image), slant, 0.35) << slant;
    }
}

}  // namespace receiptReaderTest
