#pragma once

#include "ui/KitPainter.h"

#include <QtWidgets/QWidget>

namespace pennrook::features {

// The closed state of a currency field: the symbol on a tint of the currency's colour, its name and
// its code, and as a menu button up-and-down chevrons on a filled capsule. The caller wraps it in
// its menu or button.
class CurrencyMenuLabel : public QWidget {
    Q_OBJECT
public:
    CurrencyMenuLabel(const QString& code, const ui::AdaptiveColor& color, bool showsChevron, QWidget* parent = nullptr);
    QString code() const { return m_code; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
    ui::AdaptiveColor m_color;
    bool m_showsChevron;
};

}  // namespace pennrook::features
