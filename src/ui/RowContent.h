#pragma once

#include "ui/KitPainter.h"

#include <QtCore/QList>
#include <QtCore/QSizeF>

#include <functional>

namespace pennrook::ui {

// One piece of a chip's or token's single row: a symbol or a text at a design size and weight, or
// a small picture the caller paints (a card's face) in a box of a fixed size.
struct RowPiece {
    enum class Kind { symbol, text, picture };
    Kind kind = Kind::text;
    QString content;
    double size = 14.5;
    FontWeight weight = FontWeight::regular;
    QColor color;
    // The one text that gives up room (shrinks, then is elided) when the row is too narrow.
    bool yields = false;
    double minimumScale = 1.0;
    QSizeF pictureSize = {};
    std::function<void(QPainter&, const QRectF&)> paintPicture = {};

    double naturalWidth() const;
};

// The pieces side by side with `spacing` between them, their natural width in total.
double rowContentWidth(const QList<RowPiece>& pieces, double spacing);
// Paints the pieces centred vertically in `rect`, starting at its leading edge (mirrored for a
// right-to-left context); the yielding text takes what room is left.
void paintRowContent(QPainter& painter, const QRectF& rect, const QList<RowPiece>& pieces, double spacing,
                     const PaintContext& ctx);

}  // namespace pennrook::ui
