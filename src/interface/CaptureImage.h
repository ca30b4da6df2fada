#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

namespace pennrook::app {

// The largest picture file capture reads, in bytes.
inline constexpr qint64 kMaxCaptureImageBytes = 20'000'000;

// The picture in a file's bytes, ready for text recognition: a bitmap turned upright by its
// orientation and decoded at most 2,400 pixels on its longer side, or else the first page of a PDF
// drawn 1,600 points on its longer side. Nothing for larger files, other files, or a picture that
// claims an enormous size. Slow on a large photo: not on the GUI thread.
std::optional<QImage> loadCaptureImage(const QByteArray& bytes);

}  // namespace pennrook::app
