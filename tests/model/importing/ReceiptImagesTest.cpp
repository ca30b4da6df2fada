/*
 * Draws a receipt as a photo, lets the platform's text recognition read it and checks that the
 * parser recovers the printed figures. Each parameter sets slant, shadow and size; the picture
 * goes through readLines() to parseReceipt(), and the summary with the joined lines goes on to
 * makeCapture(). The expected values are fixed in the test body, so a change to the printed rows
 * must be matched there. Where no recognition engine is installed the test is skipped, while other
 * recognition errors fail it.
 */
#include "model/importing/ReceiptParser.h"

#include "model/calendar/Clock.h"
#include "platform/ReceiptReader.h"

#include <QtGui/QFont>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace receiptImagesTest {

using namespace pennrook;
using Summary = model::importing::ReceiptSummary;

namespace {

struct ReceiptPhoto {
    // Also becomes the test's name suffix, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    double slant = 0;     // degrees the paper is turned in the photo
    bool shaded = false;  // a shadow falling across the paper
    int width = 1000;     // pixels of the paper's width in the photo
};

// The figures agree with each other: the items add up to 97.000, tax makes 107.670, and 110.000 in
// cash leaves 2.330. The cash line is larger than the total, so simply taking the largest amount
// would fail.
const char* const kReceiptRows[] = {
    "KOPI SENJA", "Jl. Kemang Raya 12", "Tgl 04/03/2026 19:42", "", "Es Kopi Susu   2   56.000", "Croissant      1   32.000",
    "Air Mineral    1    9.000", "", "Subtotal           97.000", "PPN 11%            10.670", "Grand Total       107.670",
    "Tunai             110.000", "Kembali             2.330",
};

// A receipt printed in a monospace face, photographed: turned by the slant, and darkened across
// by a shadow where asked.
QImage photographReceipt(const ReceiptPhoto& photo)
{
    const int w = photo.width;
    const int rowHeight = w / 18;
    // At a width of 1000 a row is 55 pixels high, and 13 rows plus 4 spare ones give 935. The last
    // baseline lies at 14 * 55 = 770, inside the paper.
    const int h = rowHeight * (int(std::size(kReceiptRows)) + 4);
    QImage paper(w, h, QImage::Format_RGB32);
    paper.fill(QColor(250, 248, 242));
    QPainter p(&paper);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(rowHeight * 6 / 10);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    for (int i = 0; i < int(std::size(kReceiptRows)); ++i)
        p.drawText(QPoint(w / 14, rowHeight * (i + 2)), QString::fromUtf8(kReceiptRows[i]));
    // Painted after the text, so it darkens ink and paper alike, from nothing at the top left to
    // its strongest at the bottom right.
    if (photo.shaded) {
        QLinearGradient shadow(0, 0, w, h);
        shadow.setColorAt(0, QColor(0, 0, 0, 0));
        shadow.setColorAt(1, QColor(0, 0, 0, 120));
        p.fillRect(paper.rect(), shadow);
    }
    p.end();
    // The extra fifth of the width leaves room for the turned corners: 1000 by 935 at 4 degrees
    // needs about 1063 by 1003, and the photo is 1200 by 1135.
    QImage photoImage(w + w / 5, h + w / 5, QImage::Format_RGB32);
    photoImage.fill(QColor(90, 80, 70));  // the table under the receipt
    QPainter q(&photoImage);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the centre before rotating, then drawing from minus half the size,
    // turns the paper about its own middle. Rotating first would swing it off centre.
    q.translate(photoImage.width() / 2.0, photoImage.height() / 2.0);
    q.rotate(photo.slant);
    q.drawImage(QPointF(-w / 2.0, -h / 2.0), paper);
    return photoImage;
}

class ReceiptPhotos : public ::testing::TestWithParam<ReceiptPhoto> {};

}  // namespace

TEST_P(ReceiptPhotos, ReadIntoTotalMerchantDateAndItems)
{
    const auto lines = platform::ReceiptReader::readLines(photographReceipt(GetParam()));
    if (!lines && lines.error() == platform::RecognitionError::engineMissing) GTEST_SKIP() << "no recognition engine";
    ASSERT_TRUE(lines);
    const Summary summary = model::importing::parseReceipt(*lines);
    SCOPED_TRACE(lines->join(u'\n').toStdString());
    EXPECT_EQ(summary.total, 107'670);
    EXPECT_TRUE(summary.totalFromKeyword);
    EXPECT_EQ(summary.merchant, QStringLiteral("Kopi Senja"));
    // Printed as 04/03/2026, which is read day first.
    EXPECT_EQ(summary.date, QStringLiteral("2026-03-04"));
    QList<double> amounts;
    for (const model::capture::ReceiptItem& item : summary.items) amounts << item.amount;
    EXPECT_EQ(amounts, (QList<double>{56'000, 32'000, 9'000}));

    const model::capture::CapturedTransaction capture = model::importing::makeCapture(
        summary, lines->join(u'\n'), {QStringLiteral("foods_groceries")}, model::capture::CaptureSource::receipt,
        model::calendar::Clock::atDay(QDate(2026, 3, 5)));
    EXPECT_EQ(capture.amount, 107'670);
    EXPECT_EQ(capture.date, QStringLiteral("2026-03-04"));
    EXPECT_EQ(capture.category, QStringLiteral("foods_groceries"));
    EXPECT_EQ(capture.items.value_or(QList<model::capture::ReceiptItem>{}).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Photos, ReceiptPhotos,
                         ::testing::Values(ReceiptPhoto{"flat"}, ReceiptPhoto{"turned", 4.0},
                                           ReceiptPhoto{"turnedTheOtherWay", -3.0},
                                           ReceiptPhoto{"shadowed", 0, true}, ReceiptPhoto{"turnedAndShadowed", 2.5, true},
                                           ReceiptPhoto{"large", 1.5, false, 2600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace receiptImagesTest
