#pragma once

#include "model/cards/CardShape.h"
#include "platform/JsonCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <expected>
#include <optional>

// A card's own photo: any picture turned into a small JPEG in the proportions of a payment card,
// sent to the server, with an inline fallback kept within the document's budget.
namespace pennrook::app::CardPhoto {

inline constexpr int kLargestDecodedSide = 2400;
inline constexpr double kCardProportion = model::cards::kPaymentCardAspect;
inline constexpr int kFirstWidth = 1200;
inline constexpr double kWidthStep = 1.4;
inline constexpr int kPasses = 4;
inline constexpr qsizetype kUploadLimit = 500'000;
inline constexpr auto kUploadPath = "/api/card-art";
inline constexpr auto kDataPrefix = "data:image/jpeg;base64,";

struct Prepared {
    QByteArray jpeg;  // the upload body
    QString dataURL;  // the inline fallback, often a smaller encoding of the same picture
};

// The server's reply: {"url": text}, or JSON null (no record).
struct UploadResponse {
    std::optional<QString> url;
    static std::expected<UploadResponse, platform::DecodeError> decode(const platform::JsonReader& reader);
};

// The picture decoded (at most 2400 pixels on its longest side, oriented), cropped to the card's
// proportion around its centre; nothing when the bytes are no picture or announce a huge one.
std::optional<QImage> decodeAndCrop(const QByteArray& bytes);
// Up to 4 widths × 5 qualities: the best JPEG of at most 500,000 bytes becomes the upload, the first
// whose Base64 text fits `budget` characters the inline address. Pure; runs on any thread.
std::optional<Prepared> prepare(const QByteArray& bytes, qsizetype budget);

}  // namespace pennrook::app::CardPhoto
