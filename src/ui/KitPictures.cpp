#include "ui/KitPictures.h"

#include "ui/KitPainter.h"

#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>

namespace pennrook::ui::paint {

std::optional<QPoint> wholePixelCorner(const QPainter& painter, QPointF at, double pictureRatio)
{
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(at);
    const bool whole = device.type() <= QTransform::TxScale && qFuzzyCompare(device.m11(), pictureRatio)
                       && qFuzzyCompare(device.m22(), pictureRatio) && std::abs(corner.x() - std::round(corner.x())) < 1e-6
                       && std::abs(corner.y() - std::round(corner.y())) < 1e-6;
    if (!whole) return std::nullopt;
    return QPoint(int(std::round(corner.x())), int(std::round(corner.y())));
}

namespace {

void drawWhole(QPainter& painter, QPointF at, const QPixmap& picture) { painter.drawPixmap(at, picture); }
void drawWhole(QPainter& painter, QPointF at, const QImage& picture) { painter.drawImage(at, picture); }
void drawPart(QPainter& painter, const QRect& part, const QPixmap& picture) { painter.drawPixmap(QRectF(part), picture, QRectF(part)); }
void drawPart(QPainter& painter, const QRect& part, const QImage& picture) { painter.drawImage(QRectF(part), picture, QRectF(part)); }

template<typename Picture>
void drawInBands(QPainter& painter, QPointF at, const Picture& picture)
{
    if (picture.isNull()) return;
    // Qt splits an operation across its threads from 96 spans on (a span is a row's run inside the
    // clip); bands of 24 rows stay under that even where the clip cuts each row into three runs.
    constexpr int kBandRows = 24;
    // Only a picture that lands on whole device pixels at its own pixel ratio is copied by bands;
    // anything scaled, turned or off the pixel grid is drawn whole, as before.
    const auto corner = wholePixelCorner(painter, at, picture.devicePixelRatio());
    if (!corner || painter.paintEngine()->type() != QPaintEngine::Raster || picture.height() <= kBandRows) {
        drawWhole(painter, at, picture);
        return;
    }
    painter.save();
    painter.setWorldTransform(devicePixelTransform(painter, *corner));
    for (int y = 0; y < picture.height(); y += kBandRows)
        drawPart(painter, QRect(0, y, picture.width(), std::min(kBandRows, picture.height() - y)), picture);
    painter.restore();
}

}  // namespace

void drawPictureInBands(QPainter& painter, QPointF at, const QPixmap& picture) { drawInBands(painter, at, picture); }
void drawPictureInBands(QPainter& painter, QPointF at, const QImage& picture) { drawInBands(painter, at, picture); }

int crossFadeLevel(double progress) { return int(std::clamp(progress, 0.0, 1.0) * 256); }

bool everyPixelOpaque(const QImage& picture)
{
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

}  // namespace pennrook::ui::paint
