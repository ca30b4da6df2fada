/*
 * Turns a picture into receipt rows in two stages: image preparation, then recognition and
 * regrouping. Preparation shrinks the picture, passes it through prepareForRecognition, measures
 * and undoes its slant, and ends with a threshold that leaves pure black and white. The recognised
 * boxes are then scaled to the unit square by piecesOf and banded into rows by groupLines. The
 * blocking readLines and the coroutine pair lines and linesOfPrepared share these steps, and both
 * switch the engine's own preprocessing off because the picture has already been through it.
 */
#include "platform/ReceiptReader.h"

#include "platform/PoolWork.h"

#include <QtCore/QThreadPool>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pennrook::platform::ReceiptReader {

namespace {

constexpr double kReceiptBandShare = 0.6;
constexpr int kReceiptLongestSide = 2400;
// Slant is measured on a copy at most this wide, which bounds the cost of every trial angle.
// Scaling keeps the proportions, so the angle found holds for the full picture too.
constexpr int kSkewSampleWidth = 800;
constexpr double kSkewLargest = 10.0;
// Below this slant rotating costs more sharpness than it gains.
constexpr double kSkewWorthTurning = 0.3;
// A pixel counts as print when it is this much darker than the mean of its neighbourhood.
constexpr double kLocalThresholdShare = 0.15;

double pieceMiddle(const Piece& p) { return p.box.y() + p.box.height() / 2; }

// Rows of dark pixels: a picture turned by `degrees` puts its print on few rows, so the sum of the
// squared row counts peaks at the slant that levels it.
double skewScore(const std::vector<QPoint>& dark, int height, int width, double degrees)
{
    // A row that falls to the right by `degrees` gains x * t in y, so y - x * t is the same for
    // all its pixels and they land in one counter. The square rewards that: 100 pixels on one row
    // score 10,000, but spread evenly over ten rows only 1,000.
    const double t = std::tan(degrees * std::numbers::pi / 180.0);
    // Room above and below for pixels the shear moves out of the picture. At 10 degrees and a
    // width of 800 the shift reaches about 141 rows, so the margin is 143 on each side.
    const int margin = int(std::ceil(std::abs(t) * width)) + 1;
    std::vector<int> rows(size_t(height + 2 * margin), 0);
    for (const QPoint& p : dark) {
        const int row = int(std::lround(p.y() - p.x() * t)) + margin;
        if (row >= 0 && row < int(rows.size())) ++rows[size_t(row)];
    }
    double score = 0;
    for (const int n : rows) score += double(n) * n;
    return score;
}

// Bradley's local threshold over an integral image: a pixel is print when darker than its
// neighbourhood's mean by the share, whatever the lighting across the photo.
QImage levelAgainstLocalLight(const QImage& grey)
{
    // Reads one byte per pixel, so `grey` must be an 8-bit grey image. The result holds just 0 for
    // print and 255 for paper, which the `row[x] == 0` test in estimateSkewDegrees relies on.
    const int w = grey.width(), h = grey.height();
    if (w == 0 || h == 0) return grey;
    // One extra row and column of zeros: at(x, y) is the sum of all pixels left of x and above y,
    // so windows touching the top or left edge need no special case. 64 bits keep the sums of
    // large pictures from overflowing.
    std::vector<qint64> integral(size_t(w + 1) * size_t(h + 1), 0);
    const auto at = [&](int x, int y) -> qint64& { return integral[size_t(y) * size_t(w + 1) + size_t(x)]; };
    for (int y = 0; y < h; ++y) {
        const uchar* row = grey.constScanLine(y);
        qint64 sum = 0;
        for (int x = 0; x < w; ++x) {
            sum += row[x];
            at(x + 1, y + 1) = at(x + 1, y) + sum;
        }
    }
    // The window grows with the picture: 25 pixels to each side at a width of 800, 75 at 2,400,
    // and no fewer than 7 on small ones.
    const int half = std::max(7, w / 32);
    QImage out(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* row = out.scanLine(y);
        const int y0 = std::max(0, y - half), y1 = std::min(h, y + half + 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - half), x1 = std::min(w, x + half + 1);
            // The window is cut off at the edges, so its real pixel count is used instead of a
            // fixed one.
            const qint64 count = qint64(x1 - x0) * (y1 - y0);
            const qint64 sum = at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
            // Multiplying by the count avoids a division per pixel. With a neighbourhood mean of
            // 200, values below 170 become print. The comparison is strict, so an evenly coloured
            // area turns to paper, even a black one.
            row[x] = double(in[x]) * double(count) < double(sum) * (1.0 - kLocalThresholdShare) ? 0 : 255;
        }
    }
    return out;
}

QThreadPool& receiptPreparePool()
{
    static AppLifetimePool pool(1, AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

}  // namespace

QStringList groupLines(std::vector<Piece> pieces)
{
    // Highest middle first, since y grows upwards. The loop below compares with the last row alone
    // and depends on this order.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return pieceMiddle(a) > pieceMiddle(b); });
    std::vector<std::vector<Piece>> rows;
    for (Piece& piece : pieces) {
        if (!rows.empty() && !rows.back().empty()) {
            // Measuring from the row's first piece stops a row from creeping downwards. With
            // heights of 0.02 the limit is 0.012: after a first middle at 0.500, one at 0.492
            // joins, but one at 0.485 starts a new row although it is just 0.007 below its
            // neighbour.
            const Piece& anchor = rows.back().front();
            const double d = std::abs(pieceMiddle(anchor) - pieceMiddle(piece));
            const double h = std::max(anchor.box.height(), piece.box.height());
            if (d < kReceiptBandShare * h) {
                rows.back().push_back(std::move(piece));
                continue;
            }
        }
        rows.push_back({std::move(piece)});
    }
    QStringList out;
    for (std::vector<Piece>& row : rows) {
        // Left to right can be sorted only once the bands are complete, because until then the
        // front piece has to stay the anchor.
        std::stable_sort(row.begin(), row.end(), [](const Piece& a, const Piece& b) { return a.box.x() < b.box.x(); });
        QStringList texts;
        for (const Piece& p : row) texts << p.text;
        out << texts.join(u' ');
    }
    return out;
}

std::vector<Piece> piecesOf(const std::vector<RecognizedLine>& lines, QSize size)
{
    std::vector<Piece> pieces;
    // An empty size would make the divisions below divide by zero.
    if (size.isEmpty()) return pieces;
    const double w = size.width(), h = size.height();
    for (const RecognizedLine& line : lines) {
        const QRectF r(line.box);
        pieces.push_back({line.text, QRectF(r.x() / w, (h - r.bottom() - 1) / h, r.width() / w, r.height() / h)});
    }
    return pieces;
}

double estimateSkewDegrees(const QImage& image)
{
    if (image.isNull()) return 0;
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.width() > kSkewSampleWidth) grey = grey.scaledToWidth(kSkewSampleWidth, Qt::SmoothTransformation);
    const QImage levelled = levelAgainstLocalLight(grey);
    std::vector<QPoint> dark;
    for (int y = 0; y < levelled.height(); ++y) {
        const uchar* row = levelled.constScanLine(y);
        for (int x = 0; x < levelled.width(); ++x)
            if (row[x] == 0) dark.emplace_back(x, y);
    }
    // Too few dark pixels to tell rows from specks, so the picture counts as level.
    if (dark.size() < 50) return 0;
    // The starting angle is scored first and another must beat it by more than rounding noise, so
    // a tie keeps the start: 0 in the coarse pass. The 1e-9 on `to` keeps the last step from being
    // lost to accumulated rounding.
    const auto best = [&](double from, double to, double step, double start) {
        double bestAngle = start, bestScore = skewScore(dark, levelled.height(), levelled.width(), start);
        for (double a = from; a <= to + 1e-9; a += step) {
            const double s = skewScore(dark, levelled.height(), levelled.width(), a);
            if (s > bestScore * (1 + 1e-9)) {
                bestScore = s;
                bestAngle = a;
            }
        }
        return bestAngle;
    };
    // Coarse steps of 0.5 degrees find the peak, then steps of 0.1 refine it around that angle: 41
    // and 11 trials instead of some 200 fine ones.
    const double coarse = best(-kSkewLargest, kSkewLargest, 0.5, 0.0);
    return best(coarse - 0.5, coarse + 0.5, 0.1, coarse);
}

QImage prepareReceiptPicture(const QImage& image)
{
    if (image.isNull()) return image;
    QImage picture = image;
    if (std::max(picture.width(), picture.height()) > kReceiptLongestSide)
        picture = picture.scaled(kReceiptLongestSide, kReceiptLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage grey = prepareForRecognition(picture);
    if (const double skew = estimateSkewDegrees(grey); std::abs(skew) >= kSkewWorthTurning) {
        // Rows falling to the right are turned back up; the corners the turn opens are paper.
        const QTransform turn = QTransform().rotate(-skew);
        // The turned picture needs a larger canvas, or its corners would be cut off.
        const QRect bounds = turn.mapRect(grey.rect());
        QImage level(bounds.size(), QImage::Format_Grayscale8);
        level.fill(255);
        QPainter painter(&level);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Turns about the centre: the origin moves to the middle of the new canvas and the picture
        // is drawn from minus half its own size.
        painter.translate(level.width() / 2.0, level.height() / 2.0);
        painter.rotate(-skew);
        painter.drawImage(QPointF(-grey.width() / 2.0, -grey.height() / 2.0), grey);
        // The painter has to let go of `level` before the image is moved away.
        painter.end();
        grey = std::move(level);
    }
    // Thresholding comes last because the smooth scaling and turning above blend edges into greys.
    return levelAgainstLocalLight(grey);
}

std::expected<QStringList, RecognitionError> readLines(const QImage& image, std::chrono::milliseconds processorTime)
{
    const QImage prepared = prepareReceiptPicture(image);
    RecognitionOptions options;
    options.preprocess = false;
    options.singleBlock = true;
    options.processorTime = processorTime;
    const auto lines = recognizeLines(prepared, options);
    if (!lines) return std::unexpected(lines.error());
    // The boxes are in pixels of the prepared picture, which may be smaller or turned, so its size
    // is the one to divide by.
    return groupLines(piecesOf(*lines, prepared.size()));
}

QCoro::Task<std::expected<QStringList, RecognitionError>> lines(QImage image)
{
    if (image.isNull()) co_return std::unexpected(RecognitionError::emptyImage);
    // Widened before multiplying: 50,000 by 50,000 pixels would overflow an int. The limit applies
    // to the picture as handed in, before preparation shrinks it.
    if (qint64(image.width()) * image.height() > kMaxRecognitionPixels)
        co_return std::unexpected(RecognitionError::tooLarge);
    auto prepare = [image = std::move(image)] { return prepareReceiptPicture(image); };
    QImage prepared = co_await runInPool(receiptPreparePool(), std::move(prepare));
    auto reading = linesOfPrepared(std::move(prepared), RecognitionPriority::user);
    co_return co_await reading;
}

QCoro::Task<std::expected<QStringList, RecognitionError>> linesOfPrepared(QImage prepared, RecognitionPriority priority)
{
    if (prepared.isNull()) co_return std::unexpected(RecognitionError::emptyImage);
    // Taken before the picture is moved into the recognition call; piecesOf needs it after the
    // wait.
    const QSize size = prepared.size();
    RecognitionOptions options;
    options.preprocess = false;
    options.singleBlock = true;
    options.priority = priority;
    const auto read = co_await recognizeLinesInBackground(std::move(prepared), std::move(options));
    if (!read) co_return std::unexpected(read.error());
    co_return groupLines(piecesOf(*read, size));
}

}  // namespace pennrook::platform::ReceiptReader
