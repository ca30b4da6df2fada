#pragma once

#include "platform/TextRecognition.h"

#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

#include <expected>
#include <vector>

// Text lines out of a receipt photo, a payment screenshot or a pasted picture, in reading order: the
// one way capture reads images. Phone photos are evened out first (grey, straightened, light and
// shade levelled), and fragments the engine reads as separate blocks on one printed row (an item's
// name on the left, its price on the right) are joined into that row.
namespace pennrook::platform::ReceiptReader {

// One recognised fragment; `box` in the picture's unit square with the origin at the lower left, so
// a larger y is higher up.
struct Piece {
    QString text;
    QRectF box;
};

// Pieces banded into rows top to bottom: a piece joins the current row while its middle is less than
// 0.6 of the taller height from the row's first piece; each row left to right, joined by one space.
QStringList groupLines(std::vector<Piece> pieces);

// Recognised lines as pieces of a picture of `size`.
std::vector<Piece> piecesOf(const std::vector<RecognizedLine>& lines, QSize size);

// The slant of the printed rows of a grey picture, in degrees (positive: rows fall to the right),
// within ±10; 0 when nothing shows a slant.
double estimateSkewDegrees(const QImage& grey);

// What the engine reads a phone photo best from: at most 2,400 pixels on its longer side, grey,
// dark text on light, rotated level, and thresholded against the local brightness so shadows and a
// lamp's glare do not hide print. Slow on a large photo: never on the GUI thread.
QImage prepareReceiptPicture(const QImage& image);

// Blocking: prepares the picture and reads its lines, within `processorTime`. Never on the GUI
// thread.
std::expected<QStringList, RecognitionError> readLines(const QImage& image,
                                                       std::chrono::milliseconds processorTime = kRecognitionProcessorTime);

// Prepares and reads on the recognition worker, resuming on the GUI thread: a picture of the user's,
// read before any a script handed over.
QCoro::Task<std::expected<QStringList, RecognitionError>> lines(QImage image);
// Reads a picture already made ready by prepareReceiptPicture (on a worker of the caller's) on the
// recognition worker at `priority`, resuming on the GUI thread.
QCoro::Task<std::expected<QStringList, RecognitionError>> linesOfPrepared(QImage prepared, RecognitionPriority priority);

}  // namespace pennrook::platform::ReceiptReader
