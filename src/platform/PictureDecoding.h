#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

#include <expected>
#include <optional>

namespace pennrook::platform {

// Decoding pictures that come from outside (a file a script hands over, a photo the user picks, card
// art from the server) within bounds a small hostile file cannot move.
//
// A picture's header is only a claim: a GIF's first frame can announce one pixel while its logical
// screen, which the decoder paints every frame onto, is 4096 × 4096; a 300-byte PNG can announce
// forty million pixels. So the size is checked before decoding against the largest the file can
// decode to, the decoder may allocate no more than the largest picture we take, and what was
// decoded is checked again. A GIF is decoded on the extent of its frames, not on a screen larger
// than everything they draw; a PNG whose data goes on far past its rows is refused before the
// decoder inflates all of it. A decoder allocates what a length in the file announces before it
// finds the file too short: a PNG with a chunk past its end, or metadata larger than any picture
// needs, is refused before a decoder sees it. Only the formats photos and screenshots come in
// are taken (PNG, JPEG, GIF, WebP, BMP, TIFF); containers of other pictures (icons, SVG) are not.

// Largest picture we take, in pixels: a 40-megapixel photo.
inline constexpr qint64 kMaxPicturePixels = 40'000'000;

// What the image reader may allocate for one picture, for every reader in the process (Qt keeps one
// limit for all of them): the largest picture we take at four bytes a pixel.
int pictureAllocationLimitMiB();
// Sets that limit; every decode here does it first, and the program may do it at start.
void installPictureAllocationLimit();

struct PictureBounds {
    // Announced and decoded, the picture's own size before any reduction.
    qint64 maxPixels = kMaxPicturePixels;
    // When set, the picture is decoded (or brought) down to at most this many pixels on its longer
    // side, proportions kept, never enlarged.
    std::optional<int> longestSide;
};

enum class PictureRefusal {
    empty,
    unreadable,  // not a picture we can decode
    tooLarge,    // announced or decoded past the bounds
};

// The largest size the picture in `bytes` can decode to, as its header tells (the stored
// orientation; for a GIF, the extent of every frame from the screen's origin); nothing when the
// format does not tell.
std::optional<QSize> announcedPictureSize(const QByteArray& bytes);

// The picture in `bytes`, turned upright by its orientation, within `bounds`. Slow on a large
// picture: never on the GUI thread.
std::expected<QImage, PictureRefusal> decodeBoundedPicture(const QByteArray& bytes, const PictureBounds& bounds);

}  // namespace pennrook::platform
