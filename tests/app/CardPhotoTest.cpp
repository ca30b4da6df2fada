/*
 * Checks how CardPhoto turns picture bytes into a cropped card image, an upload JPEG and an inline
 * data URL, using JPEGs generated in memory. photo() writes the input with a chosen size and
 * orientation tag, and decodedSize() reads an output back to measure it. Expected sizes follow
 * from a width to height ratio of 1.586. Other cases cover input that is no picture, oversized
 * headers and the JSON reply to an upload.
 */
#include "interface/CardPhoto.h"

#include "platform/JsonReader.h"
#include "support/CraftedPictures.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace cardPhotoTest {

using namespace pennrook::app;

namespace {

// A photo-like picture (gradient and noise, so JPEG has work to do), written with an orientation.
QByteArray photo(QSize stored, QImageIOHandler::Transformation transformation = QImageIOHandler::TransformationNone)
{
    // Each pixel takes 32 bits in this format, which is what lets a scan line be written as QRgb
    // values below.
    QImage image(stored, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run, so size limits don't pass or fail by
    // chance.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255 / image.width()) ^ int(random.bounded(40)), (y * 255 / image.height()),
                           int(random.bounded(256)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    // Records the orientation as a tag and leaves the pixels as stored, so the reader has to do
    // the turning.
    writer.setTransformation(transformation);
    writer.write(image);
    return bytes;
}

// A picture that can't be decoded gives an empty size, which fails the comparisons with an exact
// size.
QSize decodedSize(const QByteArray& jpeg)
{
    QImage image = QImage::fromData(jpeg, "JPEG");
    return image.size();
}

}  // namespace

TEST(CardPhoto, CropsToTheCardProportionAroundTheCentre)
{
    // The crop's edges are rounded outward to whole pixels. For 600 × 400 the height is 600 /
    // 1.586 = 378.3, centred from 10.8 to 389.2, which becomes rows 10 to 390, or 380.
    struct Case {
        QSize stored;
        QImageIOHandler::Transformation transformation;
        QSize cropped;
    };
    const Case cases[] = {
        // A portrait photo turned by its orientation tag: 1800 × 2400, then the band y 632..1768.
        {{4000, 3000}, QImageIOHandler::TransformationRotate90, {1800, 1136}},
        {{1586, 1000}, QImageIOHandler::TransformationNone, {1586, 1000}},
        {{600, 400}, QImageIOHandler::TransformationNone, {600, 380}},
        {{2000, 500}, QImageIOHandler::TransformationNone, {794, 500}},  // 793 wide at x 603.5, rounded outward
    };
    for (const auto& c : cases) {
        const auto cropped = CardPhoto::decodeAndCrop(photo(c.stored, c.transformation));
        ASSERT_TRUE(cropped);
        EXPECT_EQ(cropped->size(), c.cropped) << c.stored.width() << "x" << c.stored.height();
    }
    EXPECT_FALSE(CardPhoto::decodeAndCrop(QByteArray("plain text, no picture")));
    // A GIF whose first frame says one pixel on a 4096-pixel screen: held to the limit.
    const auto gif = CardPhoto::decodeAndCrop(testsupport::gifOfFrames({4096, 4096}, {QRect(0, 0, 1, 1)}));
    ASSERT_TRUE(gif);
    EXPECT_LE(std::max(gif->width(), gif->height()), CardPhoto::kLargestDecodedSide);
}

TEST(CardPhoto, UploadAndInlineEncodingsKeepTheirLimits)
{
    const QByteArray big = photo({4000, 3000}, QImageIOHandler::TransformationRotate90);
    const auto prepared = CardPhoto::prepare(big, 80'000);
    ASSERT_TRUE(prepared);
    EXPECT_LE(prepared->jpeg.size(), CardPhoto::kUploadLimit);
    // 1200 / 1.586 = 756.6, rounded to 757.
    EXPECT_EQ(decodedSize(prepared->jpeg), QSize(1200, 757));
    ASSERT_TRUE(prepared->dataURL.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    // The prefix is 23 characters long. The limit counts base64 characters, four for three bytes,
    // so 80,000 leave room for about 60,000 bytes of JPEG.
    EXPECT_LE(prepared->dataURL.size() - 23, 80'000);
    const QByteArray inlineJpeg = QByteArray::fromBase64(prepared->dataURL.mid(23).toLatin1());
    EXPECT_LE(decodedSize(inlineJpeg).width(), 1200);
    // Nothing of the file's own tags survives: the bitmap is drawn afresh.
    QBuffer buffer;
    buffer.setData(prepared->jpeg);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone);

    // A small picture is never enlarged.
    const auto small = CardPhoto::prepare(photo({600, 400}), 300'000);
    ASSERT_TRUE(small);
    // The crop alone would be 380 high; the encoded picture has the exact proportion instead,
    // 378.3 rounded to 378.
    EXPECT_EQ(decodedSize(small->jpeg), QSize(600, 378));
}

TEST(CardPhoto, AFiftyMegapixelHeaderIsRefusedBeforeDecoding)
{
    QByteArray bytes = photo({16, 16});
    // Finds the baseline frame header. After the two marker bytes come two of length and one of
    // precision, then height and width with the high byte first, hence the offsets 5 to 8.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // 8660 × 5774: just over 50 million pixels announced by a file of a few hundred bytes.
    bytes[sof + 5] = char(5774 >> 8);
    // 5774 is 0x168E, stored as 0x16 and 0x8E.
    bytes[sof + 6] = char(5774 & 0xFF);
    bytes[sof + 7] = char(8660 >> 8);
    // 8660 is 0x21D4, stored as 0x21 and 0xD4. The product is 50,002,840 pixels.
    bytes[sof + 8] = char(8660 & 0xFF);
    EXPECT_FALSE(CardPhoto::prepare(bytes, 300'000));
}

TEST(CardPhoto, UploadReplyIsAnAddressOrNull)
{
    const auto address = pennrook::platform::decodeJson<CardPhoto::UploadResponse>(QByteArray(R"({"url":"/api/card-art/a.jpg"})"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->url, QStringLiteral("/api/card-art/a.jpg"));
    // A JSON null decodes successfully into a reply without an address, whereas an object lacking
    // the url key fails to decode. The outer and inner optionals keep the two apart.
    const auto none = pennrook::platform::decodeJson<CardPhoto::UploadResponse>(QByteArray("null"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->url);
    EXPECT_FALSE(pennrook::platform::decodeJson<CardPhoto::UploadResponse>(QByteArray(R"({"other":1})")));
}

}  // namespace cardPhotoTest
