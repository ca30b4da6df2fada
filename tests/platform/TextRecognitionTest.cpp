#include "platform/TextRecognition.h"

#include "platform/ReceiptReader.h"
#include "support/TestPaths.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <optional>

namespace textRecognitionTest {

using namespace pennrook::platform;

// A receipt-like picture: a label on the left and its amount far to the right on the same printed
// line, which the engine's own reading order splits into separate blocks.
QImage receiptPicture(bool dark)
{
    QImage image(1400, 420, QImage::Format_RGB32);
    image.fill(dark ? QColor(24, 24, 28) : Qt::white);
    QPainter p(&image);
    p.setPen(dark ? QColor(235, 235, 235) : Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    p.setFont(font);
    p.drawText(QPoint(40, 90), QStringLiteral("TOKO MAJU JAYA"));
    p.drawText(QPoint(40, 210), QStringLiteral("Grand Total"));
    p.drawText(QPoint(1050, 210), QStringLiteral("150.000"));
    p.drawText(QPoint(40, 330), QStringLiteral("NAV 1.234,56"));
    return image;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

quint32 crc32Of(const char* data, int length)
{
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i) {
        crc ^= quint8(data[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small, valid PNG whose header claims `width` × `height`.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = pngOf(QImage(1, 1, QImage::Format_RGB32));
    auto put = [&bytes](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);  // IHDR data starts after the signature (8), length (4) and type (4)
    put(20, height);
    put(29, crc32Of(bytes.constData() + 12, 17));  // CRC over type and the 13 data bytes
    return bytes;
}

TEST(TextRecognition, ReadsPrintedLinesTopToBottomWithFarApartWordsOnOneLine)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "light text on dark" : "dark text on light");
        const auto lines = recognizeLines(receiptPicture(dark));
        ASSERT_TRUE(lines.has_value());
        ASSERT_EQ(lines->size(), 3u);
        EXPECT_EQ((*lines)[0].text, QStringLiteral("TOKO MAJU JAYA"));
        EXPECT_EQ((*lines)[1].text, QStringLiteral("Grand Total 150.000"));
        EXPECT_EQ((*lines)[2].text, QStringLiteral("NAV 1.234,56"));
        // Boxes are in the given picture's pixels, not the enlarged or prepared one's.
        EXPECT_GT((*lines)[1].box.right(), 1050);
        EXPECT_LT((*lines)[1].box.right(), 1400);
        EXPECT_GT((*lines)[1].confidence, 50.f);
    }
}

TEST(TextRecognition, DecodingRefusesOversizePicturesBeforeDecodingAndNamesOtherFailures)
{
    EXPECT_EQ(decodeImageCapped(pngClaiming(100'000, 100'000)).error(), RecognitionError::tooLarge);
    EXPECT_EQ(decodeImageCapped(pngClaiming(5000, 5000), 20'000'000).error(), RecognitionError::tooLarge);
    EXPECT_EQ(decodeImageCapped(QByteArray("not a picture at all")).error(), RecognitionError::unreadable);
    EXPECT_EQ(decodeImageCapped(QByteArray()).error(), RecognitionError::emptyImage);
    const auto small = decodeImageCapped(pngOf(receiptPicture(false)));
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), QSize(1400, 420));
    EXPECT_EQ(recognizeLines(QImage()).error(), RecognitionError::emptyImage);
}

// A file of 303 bytes holding a texture that the engine reads as hundreds of words, trying each in
// both languages: over a hundred seconds of processor time. The reading stops once its own share
// is spent, and fails.
TEST(TextRecognition, AReadingStopsOnceItHasSpentItsProcessorTime)
{
    QFile file(testsupport::testsDir() + QStringLiteral("/../fuzz/corpus/images/png-noise-read-as-words.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto noise = decodeImageCapped(file.readAll());
    ASSERT_TRUE(noise.has_value());
    RecognitionOptions options;
    options.preprocess = false;
    options.singleBlock = true;
    options.processorTime = std::chrono::seconds(1);
    const auto read = recognizeLines(ReceiptReader::prepareReceiptPicture(*noise), options);
    if (!read && read.error() == RecognitionError::engineMissing) GTEST_SKIP() << "no recognition engine";
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), RecognitionError::failed);
    // The engine reads the next picture as ever.
    const auto receipt = recognizeLines(receiptPicture(false));
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(receipt->size(), 3u);
}

QCoro::Task<> readInBackground(QImage image, std::optional<std::expected<std::vector<RecognizedLine>, RecognitionError>>& out,
                               QThread*& resumedOn)
{
    out = co_await recognizeLinesInBackground(std::move(image));
    resumedOn = QThread::currentThread();
}

TEST(TextRecognition, BackgroundReadingResumesOnTheCallersThread)
{
    std::optional<std::expected<std::vector<RecognizedLine>, RecognitionError>> result;
    QThread* resumedOn = nullptr;
    auto task = readInBackground(receiptPicture(false), result, resumedOn);
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!result && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->size(), 3u);
    EXPECT_EQ(resumedOn, QThread::currentThread());
}

// Reads `image` in the background at `priority` and notes `name` in `done` once answered.
QCoro::Task<> readNoting(QImage image, RecognitionOptions options, const char* name, QStringList& done,
                         std::optional<std::expected<std::vector<RecognizedLine>, RecognitionError>>& out)
{
    out = co_await recognizeLinesInBackground(std::move(image), std::move(options));
    done.append(QString::fromLatin1(name));
}

// A picture of the user's never waits behind those a script handed over: it goes before the ones
// waiting, and the one being read makes way for it, to be read again, whole, right after.
TEST(TextRecognition, AUsersPictureIsReadBeforeEveryPictureForAutomation)
{
    if (recognizeLines(receiptPicture(false)).error() == RecognitionError::engineMissing) GTEST_SKIP() << "no recognition engine";
    QFile file(testsupport::testsDir() + QStringLiteral("/../fuzz/corpus/images/png-noise-read-as-words.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto noise = decodeImageCapped(file.readAll());
    ASSERT_TRUE(noise.has_value());
    RecognitionOptions automation;
    automation.priority = RecognitionPriority::automation;
    RecognitionOptions noiseReading = automation;
    noiseReading.preprocess = false;
    noiseReading.singleBlock = true;
    noiseReading.processorTime = std::chrono::seconds(2);  // read to its end, it would take minutes

    QStringList done;
    std::optional<std::expected<std::vector<RecognizedLine>, RecognitionError>> first, second, users;
    auto reading = readNoting(ReceiptReader::prepareReceiptPicture(*noise), noiseReading, "noise", done, first);
    auto waiting = readNoting(receiptPicture(false), automation, "script's receipt", done, second);
    // While the noise is read.
    QTest::qWait(300);
    auto own = readNoting(receiptPicture(true), RecognitionOptions{}, "user's receipt", done, users);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 3; }, 120'000));
    EXPECT_EQ(done, (QStringList{"user's receipt", "noise", "script's receipt"}));
    ASSERT_TRUE(users->has_value());
    EXPECT_EQ((*users)->size(), 3u);
    // The noise, read again after making way, still ends as any reading past its processor time.
    EXPECT_EQ(*first, std::unexpected(RecognitionError::failed));
    ASSERT_TRUE(second->has_value());
    EXPECT_EQ((*second)->size(), 3u);
}

}  // namespace textRecognitionTest
