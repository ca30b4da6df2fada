/*
 * Turns a file's bytes into one image, trying the bitmap decoder first and the PDF reader second;
 * each failure ends in an empty result that carries no reason.
 */
#include "interface/CaptureImage.h"

#include "platform/PdfDocument.h"
#include "platform/PictureDecoding.h"


#include <algorithm>
#include <cmath>

namespace pennrook::app {

namespace {

constexpr int kCaptureLongestSide = 2400;
constexpr double kCapturePdfLongestSide = 1600;

}  // namespace

std::optional<QImage> loadCaptureImage(const QByteArray& bytes)
{
    if (bytes.size() > kMaxCaptureImageBytes || bytes.isEmpty()) return std::nullopt;
    platform::PictureBounds bounds;
    bounds.longestSide = kCaptureLongestSide;
    const auto picture = platform::decodeBoundedPicture(bytes, bounds);
    if (picture) return *picture;
    // A picture past the bounds is refused; anything else may still be a PDF.
    if (picture.error() == platform::PictureRefusal::tooLarge) return std::nullopt;
    auto pdf = platform::PdfDocument::fromData(bytes);
    if (!pdf || pdf->pageCount() < 1) return std::nullopt;
    const auto page = pdf->pageSize(0);
    // NaN would pass the <= 0 tests, so finiteness is tested separately.
    if (!page || !std::isfinite(page->width()) || !std::isfinite(page->height()) || page->width() <= 0
        || page->height() <= 0)
        return std::nullopt;
    // A page of 595 by 842 points gives 1600 / 842, about 1.9; the floor of 1.0 keeps the scale at
    // 1600 or less.
    const double scale = kCapturePdfLongestSide / std::max(1.0, std::max(page->width(), page->height()));
    QImage image = pdf->render(0, scale);
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace pennrook::app
