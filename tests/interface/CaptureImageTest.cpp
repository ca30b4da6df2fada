// The picture a capture reads from a file's bytes: reduced to 2,400 pixels on its longer side
// whatever the file claims, and nothing for a file past the size capture takes.

#include "interface/CaptureImage.h"

#include "support/CraftedPictures.h"

#include <QtCore/QBuffer>
#include <QtCore/QRect>

#include <gtest/gtest.h>

#include <algorithm>

namespace captureImageTest {

using pennrook::app::kMaxCaptureImageBytes;
using pennrook::app::loadCaptureImage;

TEST(CaptureImage, EveryPictureComesOutWithinTheLongestSide)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    const auto reduced = loadCaptureImage(png);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->size(), QSize(2400, 1800));

    // 67 bytes whose first frame says one pixel, painted on a screen of 4096 × 4096.
    for (const QByteArray& gif : {testsupport::gifOfFrames({4096, 4096}, {QRect(0, 0, 1, 1)}),
                                  testsupport::gifOfFrames({1, 1}, {QRect(0, 0, 1, 1), QRect(0, 0, 4096, 4096)})}) {
        const auto picture = loadCaptureImage(gif);
        ASSERT_TRUE(picture);
        EXPECT_LE(std::max(picture->width(), picture->height()), 2400);
    }
    EXPECT_FALSE(loadCaptureImage(testsupport::pngClaiming(100'000, 100'000)));

    // A file one byte past the limit is not looked at, whatever it holds.
    QByteArray large = png;
    large.append(QByteArray(kMaxCaptureImageBytes + 1 - png.size(), '\0'));
    EXPECT_FALSE(loadCaptureImage(large));
}

}  // namespace captureImageTest
