/*
 * Turns picture bytes into a card-shaped JPEG for upload and a base64 data URL of such a JPEG, and
 * reads the server's answer to an upload. prepare() crops once through decodeAndCrop(), then
 * encodes at falling qualities for each width until both size limits are met. Bytes that cannot be
 * decoded or cropped end in nullopt.
 */
#include "interface/CardPhoto.h"

#include "app/cardart/ArtDecoding.h"
#include "platform/JsonReader.h"
#include "platform/PictureDecoding.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::app::CardPhoto {

std::expected<UploadResponse, platform::DecodeError> UploadResponse::decode(const platform::JsonReader& reader)
{
    // A null answer counts as an empty response, not as a decoding error.
    if (reader.isNull()) return UploadResponse{};
    platform::JsonObjectReader o(reader);
    UploadResponse r;
    r.url = o.required<QString>("url");
    return o.finish(r);
}

std::optional<QImage> decodeAndCrop(const QByteArray& bytes)
{
    // A 50-megapixel picture is no card photo; a header's claim and the decoded picture both count.
    platform::PictureBounds bounds;
    bounds.maxPixels = ArtDecoding::kMaxSourcePixels;
    bounds.longestSide = kLargestDecodedSide;
    const auto decoded = platform::decodeBoundedPicture(bytes, bounds);
    if (!decoded) return std::nullopt;
    const QImage& image = *decoded;

    const double w = image.width();
    const double h = image.height();
    double x0 = 0, y0 = 0, cw = w, ch = h;
    // A picture wider than the card keeps its full height and loses equal strips left and right;
    // any other keeps its width and loses them at top and bottom.
    if (w / h > kCardProportion) {
        cw = kCardProportion * h;
        x0 = (w - cw) / 2;
    } else {
        ch = w / kCardProportion;
        y0 = (h - ch) / 2;
    }
    // The smallest whole-pixel rectangle that holds the band.
    const int left = int(std::floor(x0));
    const int top = int(std::floor(y0));
    const int right = int(std::ceil(x0 + cw));
    const int bottom = int(std::ceil(y0 + ch));
    const QImage cropped = image.copy(left, top, right - left, bottom - top);
    if (cropped.isNull()) return std::nullopt;
    return cropped;
}

std::optional<Prepared> prepare(const QByteArray& bytes, qsizetype budget)
{
    const auto cropped = decodeAndCrop(bytes);
    if (!cropped) return std::nullopt;

    // The two results are filled separately, each by the first encoding that fits it, so they may
    // hold different JPEGs.
    std::optional<QByteArray> upload;
    std::optional<QString> dataURL;
    std::optional<QByteArray> last;
    const int qualities[] = {90, 80, 65, 50, 35};
    // A crop narrower than kFirstWidth is not enlarged.
    double width = std::min<double>(cropped->width(), kFirstWidth);
    for (int pass = 0; pass < kPasses; ++pass) {
        const int w = int(std::round(width));
        const int h = int(std::round(width / kCardProportion));
        if (w < 1 || h < 1) break;
        // A fresh bitmap: nothing of the file's metadata (camera, place, orientation) goes along.
        QImage bitmap(w, h, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        {
            // The scope ends the painter before the writer reads the bitmap.
            QPainter painter(&bitmap);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(0, 0, w, h), *cropped);
        }
        for (int quality : qualities) {
            QByteArray encoded;
            QBuffer out(&encoded);
            out.open(QIODevice::WriteOnly);
            QImageWriter writer(&out, "jpeg");
            writer.setQuality(quality);
            if (!writer.write(bitmap) || encoded.isEmpty()) continue;
            if (!upload && encoded.size() <= kUploadLimit) upload = encoded;
            if (!dataURL) {
                const QByteArray base64 = encoded.toBase64();
                // The budget is compared with the base64 text without its prefix. Base64 takes 4
                // characters for 3 bytes, so a budget of 4000 admits a JPEG of 3000 bytes.
                if (base64.size() <= budget) dataURL = QString::fromLatin1(kDataPrefix) + QString::fromLatin1(base64);
            }
            last = encoded;
            if (upload && dataURL) return Prepared{*upload, *dataURL};
        }
        width = std::round(width / kWidthStep);
    }
    // When no encoding fitted, the last successful one stands in, so the limits are targets and
    // the result can exceed them.
    const std::optional<QByteArray> jpeg = upload ? upload : last;
    if (!jpeg) return std::nullopt;
    return Prepared{*jpeg, dataURL ? *dataURL : QString::fromLatin1(kDataPrefix) + QString::fromLatin1(jpeg->toBase64())};
}

}  // namespace pennrook::app::CardPhoto
