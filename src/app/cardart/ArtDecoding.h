#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

// Decoding card pictures: straight to the size they are drawn at, with the file's orientation
// applied, and never anything whose header announces more pixels than a photo has.
namespace pennrook::app::ArtDecoding {

// Pictures announcing more pixels than this are refused from their header, before any decoding.
inline constexpr qint64 kMaxSourcePixels = 40'000'000;

// The picture's size from its header (the stored orientation), when the format tells it: the
// largest it can decode to (see platform::announcedPictureSize).
std::optional<QSize> headerSize(const QByteArray& bytes);

// The picture decoded with its orientation applied, its longest side at most `maxPixel` (never
// enlarged), and with `maxWidth` at most that wide; with `trim`, a thin transparent margin is cut
// away (catalogue pictures). Nothing for bytes that are no picture, or announce or decode to more
// than kMaxSourcePixels.
std::optional<QImage> downsample(const QByteArray& bytes, int maxPixel, bool trim,
                                 std::optional<int> maxWidth = std::nullopt);

// Cuts the transparent margin around a picture: the opaque run (alpha above 250) of its middle row
// and middle column must span more than nine tenths of each side, else the picture stays as it is.
QImage trimMargins(const QImage& image);

}  // namespace pennrook::app::ArtDecoding
