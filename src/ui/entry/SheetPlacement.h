#pragma once

#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtCore/QSize>

class QDialog;
class QWidget;

namespace pennrook::ui {

// Where a sheet goes: over its parent window, its frame centred on the parent's frame, and wholly
// within the screen's available area (`available`, the screen less its panels). A sheet taller or
// wider than that area is shrunk to it (its body scrolls). `sheet` is the size the sheet wants
// without its frame, `frame` the window frame the desktop draws around it; the answer is the
// sheet's geometry without the frame, as setGeometry takes it.
QRect sheetGeometry(const QRect& parentFrame, const QSize& sheet, const QMargins& frame, const QRect& available);

// The largest size a sheet of `widget`'s window may take on its screen, frame excluded.
QSize sheetSizeLimit(const QWidget* sheet);

// Keeps `sheet` placed by sheetGeometry over its parent window whenever it is shown and whenever
// its size changes while it shows (a sheet fits its height to its rows after it opened). Safe to
// call more than once.
void keepSheetPlaced(QDialog* sheet);

}  // namespace pennrook::ui
