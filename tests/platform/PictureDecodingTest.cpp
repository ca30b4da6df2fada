// Pictures from outside decoded within bounds that the file itself cannot move: what its header
// claims, what the decoder may allocate, and what actually came out of decoding.

#include "platform/PictureDecoding.h"

#include "support/CraftedPictures.h"
#include "support/TestPaths.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace pictureDecodingTest {

using namespace pennrook::platform;
using testsupport::gifOfFrames;
using testsupport::pngClaiming;

namespace {

QByteArray encoded(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

int longestSide(const QImage& image) { return std::max(image.width(), image.height()); }

QByteArray corpusFile(const char* name)
{
    QFile file(testsupport::testsDir() + QStringLiteral("/../fuzz/corpus/images/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG chunk's whole bytes.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    testsupport::appendPngChunk(chunk, type, data);
    return chunk;
}

// A text chunk ("Comment") of `bytes` bytes of data.
QByteArray textChunk(qsizetype bytes) { return pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(bytes - 8, 'x')); }

// A grey 16 × 16 PNG with `before` and `after` its image data.
QByteArray greyPng(const QByteArray& before, const QByteArray& after) { return testsupport::pngInflatingTo(16, 16, 16 * 17, before, after); }

// The chunk of `png` of `type` (its first) made to announce `length` bytes.
QByteArray announcing(const QByteArray& png, const char* type, quint32 length)
{
    for (const qsizetype start : testsupport::pngChunkStarts(png))
        if (png.mid(start + 4, 4) == type) return testsupport::pngWithChunkAnnouncing(png, start, length);
    return {};
}

}  // namespace

TEST(PictureDecoding, AGifIsSizedByWhatEveryFrameCanPaintNotItsFirstFrameNorItsClaims)
{
    // The first frame says one pixel; a later frame, with the data to paint them, 4096 on a side.
    // A screen of 4096 that no frame draws on, or a frame of 4096 rows whose few bytes paint one,
    // is background only: the picture is what the frames' data can cover.
    const QByteArray screen = gifOfFrames({4096, 4096}, {QRect(0, 0, 1, 1)});
    const QByteArray laterFrame = gifOfFrames({1, 1}, {QRect(0, 0, 1, 1), QRect(0, 0, 4096, 4096)}, 3000);
    const QByteArray placedFrame = gifOfFrames({1, 1}, {QRect(0, 0, 1, 1), QRect(3000, 100, 1096, 20)}, 3000);
    const QByteArray emptyFrame = gifOfFrames({1, 1}, {QRect(0, 0, 1, 1), QRect(0, 0, 4096, 4096)});
    EXPECT_LT(screen.size(), 100);
    EXPECT_LT(emptyFrame.size(), 100);
    EXPECT_EQ(announcedPictureSize(screen), QSize(1, 1));
    EXPECT_EQ(announcedPictureSize(laterFrame), QSize(4096, 4096));
    EXPECT_EQ(announcedPictureSize(placedFrame), QSize(4096, 120));
    EXPECT_EQ(announcedPictureSize(emptyFrame), QSize(4096, 1));
    EXPECT_EQ(announcedPictureSize(gifOfFrames({640, 480}, {QRect(0, 0, 640, 480)}, 1000)), QSize(640, 480));
    EXPECT_EQ(announcedPictureSize(gifOfFrames({640, 480}, {})), std::nullopt);
    const auto cut = decodeBoundedPicture(emptyFrame, PictureBounds{});
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), QSize(4096, 1));

    PictureBounds bounds;
    const auto tiny = decodeBoundedPicture(screen, bounds);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->size(), QSize(1, 1));
    bounds.longestSide = 2400;
    const auto picture = decodeBoundedPicture(laterFrame, bounds);
    ASSERT_TRUE(picture.has_value());
    EXPECT_LE(longestSide(*picture), 2400);
    // Under a smaller pixel cap it is refused from what it can decode to, before decoding.
    PictureBounds small;
    small.maxPixels = 4'000'000;
    EXPECT_EQ(decodeBoundedPicture(laterFrame, small).error(), PictureRefusal::tooLarge);
}

TEST(PictureDecoding, HeadersClaimingMorePixelsOrMemoryThanWeTakeAreRefused)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        PictureRefusal refusal;
    };
    const Case cases[] = {
        {"ten billion pixels", pngClaiming(100'000, 100'000), PictureRefusal::tooLarge},
        {"just past the cap", pngClaiming(8000, 5001), PictureRefusal::tooLarge},
        // Within the cap of pixels, but eight bytes a pixel: more than the decoder may allocate.
        {"25 MP at 16 bits a channel", pngClaiming(5000, 5000, 16, 6), PictureRefusal::unreadable},
        // A picture of 16 × 16 whose data goes on for 16 MB past its rows, which the decoder would
        // inflate to the end.
        {"data far past its rows", testsupport::pngInflatingTo(16, 16, 16 << 20), PictureRefusal::unreadable},
        {"no picture", QByteArray("plain text, no picture"), PictureRefusal::unreadable},
        {"nothing", QByteArray(), PictureRefusal::empty},
    };
    PictureBounds bounds;
    bounds.longestSide = 2400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = decodeBoundedPicture(c.bytes, bounds);
        ASSERT_FALSE(picture.has_value());
        EXPECT_EQ(picture.error(), c.refusal);
    }
    // Data as long as the rows take is decoded.
    const auto exact = decodeBoundedPicture(testsupport::pngInflatingTo(16, 16, 16 * 17), bounds);
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->size(), QSize(16, 16));
    // One limit for every reader of the process, set by the first decode: the largest picture we
    // take at four bytes a pixel.
    EXPECT_EQ(QImageReader::allocationLimit(), pictureAllocationLimitMiB());
    EXPECT_EQ(pictureAllocationLimitMiB(), 153);
}

// A decoder allocates what a length in the file announces before it finds the file too short for
// it: 303 bytes whose last chunk announced 1.9 GB cost that much and a second. Such a file is
// refused before any decoder reads it, as are metadata past what any picture needs and the formats
// that carry a PNG inside them.
TEST(PictureDecoding, LengthsThatRunPastTheFileOrPastWhatAPictureNeedsAreRefusedBeforeDecoding)
{
    constexpr qint64 kAncillaryMost = 8 * 1024 * 1024;
    const QByteArray plain = greyPng({}, {});
    const QByteArray icon = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(16, 16, QImage::Format_ARGB32).save(&buffer, "ICO");
        return bytes;
    }();
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case refused[] = {
        {"a text chunk after the picture announcing 1.9 GB", corpusFile("png-chunk-longer-than-file.png")},
        {"the same, made here", announcing(greyPng({}, textChunk(40)), "tEXt", 1'946'157'093)},
        {"a text chunk before the image data announcing 1.9 GB", announcing(greyPng(textChunk(40), {}), "tEXt", 1'900'000'000)},
        {"image data one byte longer than the file", announcing(plain, "IDAT", quint32(plain.size()))},
        {"a file that ends inside its last chunk", plain.chopped(3)},
        {"a text chunk past what any picture needs", greyPng(textChunk(kAncillaryMost + 1), {})},
        {"a private chunk past it", greyPng(pngChunk("prVt", QByteArray(kAncillaryMost + 1, '\0')), {})},
        {"an icon file", icon},
        {"an icon holding such a PNG", corpusFile("ico-holding-png-chunk-longer-than-file.ico")},
        {"an SVG drawing such a PNG", corpusFile("svg-embedding-png-chunk-longer-than-file.svg")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_EQ(announcedPictureSize(c.bytes), std::nullopt);
        const auto picture = decodeBoundedPicture(c.bytes, PictureBounds{});
        ASSERT_FALSE(picture.has_value());
        EXPECT_EQ(picture.error(), PictureRefusal::unreadable);
    }
    const Case taken[] = {
        {"as long a text chunk as a picture may have", greyPng(textChunk(kAncillaryMost), {})},
        {"bytes after the end chunk", plain + QByteArray(64, '\x7f')},
        {"an animation frame larger than metadata may be", greyPng({}, pngChunk("fdAT", QByteArray(kAncillaryMost + 1, '\0')))},
    };
    for (const Case& c : taken) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(announcedPictureSize(c.bytes), QSize(16, 16));
        const auto picture = decodeBoundedPicture(c.bytes, PictureBounds{});
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->size(), QSize(16, 16));
    }
}

// Photos, screenshots and card pictures come as PNG, JPEG, GIF, WebP, BMP or TIFF; the reader's
// other formats are no photo, and some carry pictures the checks above never see.
TEST(PictureDecoding, OnlyTheFormatsPhotosComeInAreDecoded)
{
    for (const char* format : {"PNG", "JPEG", "WEBP", "BMP", "TIFF"}) {
        SCOPED_TRACE(format);
        const auto picture = decodeBoundedPicture(encoded({40, 30}, format), PictureBounds{});
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->size(), QSize(40, 30));
    }
    EXPECT_TRUE(decodeBoundedPicture(gifOfFrames({40, 30}, {QRect(0, 0, 40, 30)}, 400), PictureBounds{}).has_value());
    for (const char* format : {"ICO", "PPM", "XPM", "XBM"}) {
        SCOPED_TRACE(format);
        const QByteArray bytes = encoded({40, 30}, format);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(decodeBoundedPicture(bytes, PictureBounds{}).error(), PictureRefusal::unreadable);
    }
    EXPECT_EQ(decodeBoundedPicture(corpusFile("svg-claims-huge-size.svg"), PictureBounds{}).error(), PictureRefusal::unreadable);
}

TEST(PictureDecoding, PicturesAreReducedToTheLongestSideWhileDecodingAndNeverEnlarged)
{
    struct Case {
        QByteArray bytes;
        std::optional<int> longestSide;
        QSize decoded;
    };
    const Case cases[] = {
        {encoded({4000, 3000}, "JPEG"), 2400, {2400, 1800}},
        {encoded({3000, 4000}, "PNG"), 2400, {1800, 2400}},
        {encoded({1200, 900}, "PNG"), 2400, {1200, 900}},
        {encoded({4000, 3000}, "BMP"), std::nullopt, {4000, 3000}},
        {encoded({5000, 2}, "BMP"), 2400, {2400, 1}},
    };
    for (const Case& c : cases) {
        PictureBounds bounds;
        bounds.longestSide = c.longestSide;
        const auto picture = decodeBoundedPicture(c.bytes, bounds);
        ASSERT_TRUE(picture.has_value()) << c.decoded.width();
        EXPECT_EQ(picture->size(), c.decoded);
    }
}

}  // namespace pictureDecodingTest
