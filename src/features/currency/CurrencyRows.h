#pragma once

#include "ui/KitPainter.h"
#include "ui/controls/PaintedRow.h"
#include "ui/controls/KitLabel.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::features {

// What one row of a currency list shows: a leading picture, two lines on the left and two amounts
// on the right (the second of each optional). Data-derived texts are drawn as plain text.
struct CurrencyRowContent {
    std::function<void(QPainter&, const QRectF&, const ui::PaintContext&)> picture;
    QSizeF pictureSize;
    QString title;
    QString subtitle;
    QString amount;
    QString secondAmount;
};

// A row of the currency detail sheet; clickable when it is given an action (asset rows).
class CurrencyRow : public ui::PaintedRow {
    Q_OBJECT
public:
    CurrencyRow(CurrencyRowContent content, bool clickable, QWidget* parent = nullptr);
    const CurrencyRowContent& content() const { return m_content; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    CurrencyRowContent m_content;
};

}  // namespace pennrook::features
