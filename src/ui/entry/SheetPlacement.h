#pragma once

#include <QtCore/QMargins>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>

#include <optional>

class QDialog;
class QWidget;

namespace pennrook::ui {

// Where a sheet goes: over its parent window, its frame centred on the parent's frame, and wholly
// within the screen's available area (`available`, the screen less its panels). A sheet taller or
// wider than that area is shrunk to it (its body scrolls). `sheet` is the size the sheet wants
// without its frame, `frame` the window frame the desktop draws around it; the answer is the
// sheet's geometry without the frame, as setGeometry takes it. With `keptTop` (the top of the
// frame where the sheet stands) the sheet keeps that top instead of centring itself again, moving
// up only as far as the available area needs: an open sheet that grows or shrinks leaves its rows
// where the user sees them.
QRect sheetGeometry(const QRect& parentFrame, const QSize& sheet, const QMargins& frame, const QRect& available,
                    std::optional<int> keptTop = std::nullopt);

// Where a card that drops from a control (a calendar under a date, a currency list under its
// button) goes: `gap` pixels below `anchor` (the control's rectangle on the screen), starting across
// at `left`; above the control instead when it does not fit below within `available` and does
// above; where it fits neither way, on the side with more room, moved in so that it stays within
// `available`. Across, it is moved in from either edge. The answer is the card's top left corner on
// the screen.
QPoint dropDownPosition(const QRect& anchor, const QSize& card, int left, int gap, const QRect& available);

// Moves `card` (a popup, at its size) to drop from `anchor` on the anchor's screen, as
// dropDownPosition places it: centred under the control, or from its leading edge (its right one
// right to left).
enum class DropDownAlignment { centred, leading };
void placeDropDown(QWidget* card, const QWidget* anchor, int gap, DropDownAlignment alignment);

// The largest size a sheet of `widget`'s window may take on its screen, frame excluded.
QSize sheetSizeLimit(const QWidget* sheet);

// Keeps `sheet` placed by sheetGeometry over its parent window: as it is shown, where a sheet of its
// reach (setSheetReach; else its size) would be centred, and, while it shows, with its top kept
// where it stands whenever its size changes (a sheet fits its height to its rows as they come and
// go), always within the screen's available area. A sheet that grows thus grows downward and never
// moves its header under the pointer; where it may have to move, it moves as it opens, before the
// user aims at anything. Safe to call more than once.
void keepSheetPlaced(QDialog* sheet);
// The height, frame excluded, that `sheet` may grow to while it shows (its rows' largest height and
// its header), for keepSheetPlaced to leave room for as it opens.
void setSheetReach(QDialog* sheet, int height);

// Keeps a window of its own (the main window, the settings window) wholly within its screen's
// available area, frame included: as it is shown, whenever its size changes and once the desktop
// has drawn its frame. It is moved in and, where larger than the area, shrunk to it (its minimum
// size gives way to the screen); where the user moves it afterwards is theirs. A maximized or full
// screen window is left to the desktop. Safe to call more than once.
void keepWindowOnScreen(QWidget* window);

}  // namespace pennrook::ui
