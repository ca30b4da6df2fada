#pragma once

#include "ui/KitPainter.h"
#include "ui/controls/KitButton.h"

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
class CurrencyRow : public ui::KitButton {
    Q_OBJECT
public:
    CurrencyRow(CurrencyRowContent content, bool clickable, QWidget* parent = nullptr);
    const CurrencyRowContent& content() const { return m_content; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return 0; }

private:
    CurrencyRowContent m_content;
};

// A one-line plain text in a kit font and ink (titles, captions and figures of the currency sheets).
class CurrencyLabel : public QWidget {
    Q_OBJECT
public:
    CurrencyLabel(const QString& text, double size, ui::FontWeight weight, const ui::AdaptiveColor& color,
                  QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setAlignment(Qt::Alignment alignment);
    void setMinimumScale(double scale) { m_minimumScale = scale; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_size;
    ui::FontWeight m_weight;
    ui::AdaptiveColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignVCenter;
    double m_minimumScale = 1.0;
};

}  // namespace pennrook::features
