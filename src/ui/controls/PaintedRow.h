#pragma once

#include "ui/controls/KitButton.h"

#include <QtCore/QString>

namespace pennrook::ui {

// A list row that paints its pieces in one widget (data-derived texts drawn as plain text): a
// button when it is given an action, else a row that takes no focus. Its title and value are what
// an assistive client reads; it is as high as its content asks and at least 200 wide.
class PaintedRow : public KitButton {
    Q_OBJECT
public:
    PaintedRow(const QString& title, const QString& value, bool clickable, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    double shapeRadius() const override { return 0; }
};

}  // namespace pennrook::ui
