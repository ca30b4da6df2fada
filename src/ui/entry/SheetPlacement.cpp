#include "ui/entry/SheetPlacement.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>

#include <algorithm>

namespace pennrook::ui {

namespace {

// Places `along` (the frame's start and length on one axis) centred on the parent's span, then
// moves it into the available span; a frame longer than that span starts where the span does.
int placedStart(int parentStart, int parentLength, int length, int availableStart, int availableLength)
{
    const int centred = parentStart + (parentLength - length) / 2;
    const int last = availableStart + availableLength - length;
    return std::max(availableStart, std::min(centred, last));
}

QMargins marginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The frame the desktop draws around the sheet: its own once the window manager has drawn it, else
// (before that, and on a desktop without frames) the one around its parent window.
QMargins frameOf(const QWidget* sheet)
{
    const QMargins own = marginsOf(sheet);
    if (!own.isNull()) return own;
    const QWidget* parent = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    return parent ? marginsOf(parent) : QMargins();
}

QScreen* screenOf(const QWidget* sheet)
{
    const QWidget* parent = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    if (parent && parent->screen()) return parent->screen();
    return sheet->screen() ? sheet->screen() : QGuiApplication::primaryScreen();
}

void place(QDialog* sheet)
{
    const QScreen* screen = screenOf(sheet);
    if (!screen) return;
    const QWidget* parent = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    const QRect available = screen->availableGeometry();
    // Without a parent window the sheet is centred on its screen's available area.
    const QRect over = parent && parent->isVisible() ? parent->frameGeometry() : available;
    const QMargins frame = frameOf(sheet);
    const QRect placed = sheetGeometry(over, sheet->size(), frame, available);
    if (placed.size() != sheet->size()) {
        // Fixed sizes are the sheets' own fitting; the screen's limit comes first.
        sheet->setMaximumSize(placed.size().expandedTo(QSize(1, 1)).boundedTo(sheet->maximumSize()));
        sheet->setMinimumSize(sheet->minimumSize().boundedTo(placed.size()));
        sheet->resize(placed.size());
    }
    // A window's position is that of its frame.
    sheet->move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

// Places the sheet as it is shown and when its size changes while it shows.
class SheetPlacer : public QObject {
public:
    explicit SheetPlacer(QDialog* sheet) : QObject(sheet), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("sheetPlacer"));
        sheet->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_sheet || m_placing) return false;
        const QEvent::Type type = event->type();
        const bool placeNow = type == QEvent::Show || (type == QEvent::Resize && m_sheet->isVisible());
        if (placeNow) {
            m_placing = true;
            place(m_sheet);
            m_placing = false;
        }
        return false;
    }

private:
    QPointer<QDialog> m_sheet;
    bool m_placing = false;
};

}  // namespace

QRect sheetGeometry(const QRect& parentFrame, const QSize& sheet, const QMargins& frame, const QRect& available)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const QSize size(std::max(1, std::min(sheet.width(), available.width() - frameWidth)),
                     std::max(1, std::min(sheet.height(), available.height() - frameHeight)));
    const int outerWidth = size.width() + frameWidth;
    const int outerHeight = size.height() + frameHeight;
    const int left = placedStart(parentFrame.left(), parentFrame.width(), outerWidth, available.left(), available.width());
    const int top = placedStart(parentFrame.top(), parentFrame.height(), outerHeight, available.top(), available.height());
    return {QPoint(left + frame.left(), top + frame.top()), size};
}

QSize sheetSizeLimit(const QWidget* sheet)
{
    const QScreen* screen = screenOf(sheet);
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = frameOf(sheet);
    const QRect available = screen->availableGeometry();
    return {std::max(1, available.width() - frame.left() - frame.right()),
            std::max(1, available.height() - frame.top() - frame.bottom())};
}

void keepSheetPlaced(QDialog* sheet)
{
    if (!sheet || sheet->findChild<SheetPlacer*>(QStringLiteral("sheetPlacer"), Qt::FindDirectChildrenOnly)) return;
    new SheetPlacer(sheet);
}

}  // namespace pennrook::ui
