/*
 * Sets up a row as a working button or as a disabled one outside the Tab order, depending on
 * `clickable`; drawing is left to subclasses.
 */
#include "ui/controls/PaintedRow.h"

#include "ui/Theme.h"

namespace pennrook::ui {

PaintedRow::PaintedRow(const QString& title, const QString& value, bool clickable, QWidget* parent) : KitButton(parent)
{
    followTheme(this);
    setEnabled(clickable);
    // Replaces the TabFocus that the KitButton constructor has already set.
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(title);
    setAccessibleDescription(value);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PaintedRow::minimumSizeHint() const { return QSize(200, sizeHint().height()); }

}  // namespace pennrook::ui

#include "moc_PaintedRow.cpp"
