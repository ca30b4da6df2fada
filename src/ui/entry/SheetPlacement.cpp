#include "ui/entry/SheetPlacement.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>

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

// Puts a shown window's client area at `geometry` in one request to the desktop. Moving and
// resizing apart, each request carries the other half as the desktop last confirmed it, so a move
// right after a resize (or the other way round) would undo the one before it while it is on its way.
void setWindowGeometry(QWidget* window, const QRect& geometry)
{
    // Before the desktop shows the window, the widget's own geometry is what it maps with.
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible() && handle->isExposed()) {
        if (handle->geometry() != geometry || window->geometry() != geometry) handle->setGeometry(geometry);
        return;
    }
    window->setGeometry(geometry);
}

QScreen* screenOf(const QWidget* sheet)
{
    const QWidget* parent = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    if (parent && parent->screen()) return parent->screen();
    return sheet->screen() ? sheet->screen() : QGuiApplication::primaryScreen();
}

// The height a sheet may grow to while it shows, as its frame gave it (none: its size as it opens).
constexpr const char* kSheetReachProperty = "pennrookSheetReach";

// Places the sheet and answers the top of its frame as placed. Opening (no kept top), it stands
// where a sheet of its reach would be centred, so that rows coming later grow it downward without
// moving it; only its size counts across.
int place(QDialog* sheet, std::optional<int> keptTop)
{
    const QScreen* screen = screenOf(sheet);
    if (!screen) return sheet->frameGeometry().top();
    const QWidget* parent = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    const QRect available = screen->availableGeometry();
    // Without a parent window the sheet is centred on its screen's available area.
    const QRect over = parent && parent->isVisible() ? parent->frameGeometry() : available;
    const QMargins frame = frameOf(sheet);
    const int reach = sheet->property(kSheetReachProperty).toInt();
    if (!keptTop && reach > sheet->height())
        keptTop = sheetGeometry(over, QSize(sheet->width(), reach), frame, available).top() - frame.top();
    const QRect placed = sheetGeometry(over, sheet->size(), frame, available, keptTop);
    if (placed.size() != sheet->size()) {
        // Fixed sizes are the sheets' own fitting; the screen's limit comes first.
        sheet->setMaximumSize(placed.size().expandedTo(QSize(1, 1)).boundedTo(sheet->maximumSize()));
        sheet->setMinimumSize(sheet->minimumSize().boundedTo(placed.size()));
        sheet->resize(placed.size());
    }
    setWindowGeometry(sheet, placed);
    return placed.top() - frame.top();
}

// Places the sheet as it is shown (and as it settles on its size before it is first drawn); from
// then on, while it shows, keeps its top where it stands as its size changes: rows that come and
// go grow or shrink it downward, so its header's buttons and every row above the change stay under
// the pointer; only the screen's edges move it further. The top is the placer's own record, not the
// window's position, which the desktop may report late.
class SheetPlacer : public QObject {
public:
    explicit SheetPlacer(QDialog* sheet) : QObject(sheet), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("sheetPlacer"));
        sheet->installEventFilter(this);
        // The window under the sheet, watched too: a desktop that places a window as it maps it
        // (a plain window manager) may move it after the sheet opened over where it stood a moment
        // before (shown and brought up for the sheet from another window), and a window the user
        // moves takes its sheet along.
        if (QWidget* under = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr) {
            m_under = under;
            under->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_placing) return false;
        if (watched == m_under && watched != m_sheet) {
            if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_sheet && m_sheet->isVisible())
                placeNow(std::nullopt);
            return false;
        }
        if (watched != m_sheet) return false;
        switch (event->type()) {
        case QEvent::Show:
            m_seen = false;
            placeNow(std::nullopt);
            break;
        case QEvent::Resize:
            // Until the sheet was first drawn nobody saw where it stood: it is still opening and is
            // placed for the size it settles on.
            if (m_sheet->isVisible()) placeNow(m_seen ? m_top : std::nullopt);
            break;
        case QEvent::Move:
            // The desktop drew its frame (or another one): placed again with it.
            if (m_sheet->isVisible() && marginsOf(m_sheet) != m_frame) placeNow(m_seen ? m_top : std::nullopt);
            break;
        case QEvent::Paint: m_seen = true; break;
        case QEvent::Hide: m_top.reset(); break;
        default: break;
        }
        return false;
    }

private:
    void placeNow(std::optional<int> keptTop)
    {
        m_placing = true;
        m_top = place(m_sheet, keptTop);
        m_frame = marginsOf(m_sheet);
        m_placing = false;
    }

    QPointer<QDialog> m_sheet;
    QPointer<QWidget> m_under;
    std::optional<int> m_top;
    QMargins m_frame;
    bool m_seen = false;
    bool m_placing = false;
};

// Fits a window of its own into its screen's available area, frame included.
void fitOnScreen(QWidget* window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = marginsOf(window);
    const QSize room(std::max(1, available.width() - frame.left() - frame.right()),
                     std::max(1, available.height() - frame.top() - frame.bottom()));
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    const QSize size = window->size().boundedTo(room);
    const QSize outer = size.grownBy(frame);
    const QPoint at = window->frameGeometry().topLeft();
    const QPoint inside(std::max(available.left(), std::min(at.x(), available.left() + available.width() - outer.width())),
                        std::max(available.top(), std::min(at.y(), available.top() + available.height() - outer.height())));
    if (inside != at || size != window->size())
        setWindowGeometry(window, QRect(inside + QPoint(frame.left(), frame.top()), size));
}

void centre(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QSize outer = window->size().grownBy(marginsOf(window));
    window->move(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                 available.top() + std::max(0, (available.height() - outer.height()) / 2));
}

class WindowPlacer : public QObject {
public:
    explicit WindowPlacer(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("windowPlacer"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || m_fitting) return false;
        const QEvent::Type type = event->type();
        const bool visible = m_window->isVisible();
        if (type == QEvent::Show) {
            m_drawn = false;
            // A window that was never placed opens centred on its screen rather than wherever the
            // desktop puts it, which may be partly below the screen's edge.
            if (!m_window->testAttribute(Qt::WA_Moved)) centre(m_window);
        }
        // A move is the user's own, unless it came with a new frame: the desktop framed the window.
        const bool framed = type == QEvent::Move && visible && marginsOf(m_window) != m_frame;
        // The desktop places a new window where it likes as it maps it; by the time it is first
        // drawn, that place is known.
        const bool firstDrawn = type == QEvent::Paint && !m_drawn;
        if (firstDrawn) m_drawn = true;
        if (type == QEvent::Show || (type == QEvent::Resize && visible) || framed || firstDrawn) {
            m_fitting = true;
            fitOnScreen(m_window);
            m_frame = marginsOf(m_window);
            m_fitting = false;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QMargins m_frame;
    bool m_drawn = false;
    bool m_fitting = false;
};

}  // namespace

QRect sheetGeometry(const QRect& parentFrame, const QSize& sheet, const QMargins& frame, const QRect& available,
                    std::optional<int> keptTop)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const QSize size(std::max(1, std::min(sheet.width(), available.width() - frameWidth)),
                     std::max(1, std::min(sheet.height(), available.height() - frameHeight)));
    const int outerWidth = size.width() + frameWidth;
    const int outerHeight = size.height() + frameHeight;
    const int left = placedStart(parentFrame.left(), parentFrame.width(), outerWidth, available.left(), available.width());
    const int top = keptTop ? std::max(available.top(), std::min(*keptTop, available.bottom() + 1 - outerHeight))
                            : placedStart(parentFrame.top(), parentFrame.height(), outerHeight, available.top(), available.height());
    return {QPoint(left + frame.left(), top + frame.top()), size};
}

QPoint dropDownPosition(const QRect& anchor, const QSize& card, int left, int gap, const QRect& available)
{
    const auto within = [](int start, int length, int low, int high) {
        // Longer than the area: from its start.
        return std::max(low, std::min(start, high + 1 - length));
    };
    const int below = anchor.bottom() + 1 + gap;
    const int above = anchor.top() - gap - card.height();
    int top = below;
    if (below + card.height() > available.bottom() + 1) {
        const int roomBelow = available.bottom() + 1 - below;
        const int roomAbove = anchor.top() - gap - available.top();
        top = above >= available.top() || roomAbove > roomBelow ? above : below;
        top = within(top, card.height(), available.top(), available.bottom());
    }
    return {within(left, card.width(), available.left(), available.right()), top};
}

void placeDropDown(QWidget* card, const QWidget* anchor, int gap, DropDownAlignment alignment)
{
    if (!card || !anchor) return;
    const QRect onScreen(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    int left = onScreen.left();
    if (alignment == DropDownAlignment::centred) left += (onScreen.width() - card->width()) / 2;
    else if (anchor->layoutDirection() == Qt::RightToLeft) left = onScreen.right() + 1 - card->width();
    const QScreen* screen = QGuiApplication::screenAt(onScreen.center());
    if (!screen) screen = anchor->screen();
    if (!screen) {
        card->move(left, onScreen.bottom() + 1 + gap);
        return;
    }
    card->move(dropDownPosition(onScreen, card->size(), left, gap, screen->availableGeometry()));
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

void setSheetReach(QDialog* sheet, int height)
{
    if (sheet) sheet->setProperty(kSheetReachProperty, std::max(0, height));
}

void keepSheetPlaced(QDialog* sheet)
{
    if (!sheet || sheet->findChild<SheetPlacer*>(QStringLiteral("sheetPlacer"), Qt::FindDirectChildrenOnly)) return;
    new SheetPlacer(sheet);
}

void keepWindowOnScreen(QWidget* window)
{
    if (!window || window->findChild<WindowPlacer*>(QStringLiteral("windowPlacer"), Qt::FindDirectChildrenOnly)) return;
    new WindowPlacer(window);
}

}  // namespace pennrook::ui
