// Pictures from outside decoded within bounds that the file itself cannot move: what its header
// claims, what the decoder may allocate, and what actually came out of decoding.

#include "platform/PictureDecoding.h"

#include "support/CraftedPictures.h"

#include <QtCore/QBuffer>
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
