#pragma once

#include "model/document/CreditLine.h"

#include <QtWidgets/QWidget>

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::transactions {

// A line's card face at a width, width ÷ 1.586 high, corners rounded at 0.13 of the width.
class TxCardThumb : public QWidget {
    Q_OBJECT
public:
    // `cards` draws the face (see paintCardFace).
    TxCardThumb(const CardServices* cards, const model::CreditLine& line, double width = 38, QWidget* parent = nullptr);
    void setLine(const model::CreditLine& line);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CardServices* m_cards;
    model::CreditLine m_line;
    double m_width;
};

}  // namespace pennrook::features::transactions
