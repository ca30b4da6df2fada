#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

// The catalogue's pictures as our own generic designs: a gradient card with a chip and a few shapes,
// its colours taken from the file name, so the same file always looks the same. Nothing is drawn
// as text (the server has no fonts to rely on).
namespace cardart {

inline constexpr int kWidth = 1000;
inline constexpr int kHeight = 630;
inline constexpr int kThumbWidth = 640;

// The catalogue's picture file names, in table order, without repeats.
QList<QString> catalogueFiles();
// The thumbnail name of a picture file ("x-<hash>.png" gives "x-<hash>.webp").
QString thumbnailName(const QString& file);

// The full-size picture: 1000 × 630 with a thin transparent margin.
QImage renderPicture(const QString& file);
// How hard a PNG is packed: quickly for what is handed on at once (the development server's
// answers, the gallery's seeded caches), where packing costs more than the bytes it saves, and at
// zlib's usual level for the files written to keep. The pixels are the same.
enum class Packing { quick, usual };
// Encoded files: the PNG of the picture, and its 640-wide WebP thumbnail (nothing when this Qt has
// no WebP writer).
QByteArray pictureBytes(const QString& file, Packing packing = Packing::quick);
std::optional<QByteArray> thumbnailBytes(const QString& file);

}  // namespace cardart
