#pragma once

#include "model/CreditLine.h"
#include "ui/KitPainter.h"

#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::features {

// How a card's picture is drawn in small places (the inspector's header, the pay-early source).
// The card art fills this in with the catalogue picture or the user's photo; until then, and for a
// card without a picture, a plain face in the card's theme colour with its bank's initial stands in.
using CardFacePainter = std::function<void(QPainter&, const QRectF&, const model::CreditLine&, const ui::PaintContext&)>;
void setCardFacePainter(CardFacePainter painter);
void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx);

// A card's face at a fixed size, clipped to a small rounded rectangle; hidden from accessibility.
class CardFaceView : public QWidget {
    Q_OBJECT
public:
    CardFaceView(const model::CreditLine& line, QSize size, double cornerRadius, QWidget* parent = nullptr);
    void setLine(const model::CreditLine& line);
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    model::CreditLine m_line;
    QSize m_size;
    double m_radius;
};

}  // namespace pennrook::features
