/*
 * Gives widgets keyboard access and moves the keys between views. A KeyboardReach filters its
 * widget's events: focus shows and hides an overlay that draws the ring, and an activating key
 * runs the stored action. Separately, giveKeysTo focuses the home set by setKeysHome or else the
 * view's first tab stop, and returnKeysOnClose gives focus back to the control that had it before
 * a sheet showed. The helpers are named child objects of the widget they serve, which is how later
 * calls find them.
 */
#include "ui/controls/KeyboardReach.h"

#include "ui/KitPainter.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

namespace {

bool activates(const QKeyEvent* key)
{
    // The keypad's Enter carries KeypadModifier, so that one is ignored; with Ctrl, Shift or the
    // like the key is left to the widget. Auto-repeat is refused so that a held key acts once.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier || key->isAutoRepeat()) return false;
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
}

}  // namespace

FocusRingOverlay::FocusRingOverlay(QWidget* parent, QWidget* keys, double radius, std::function<QRectF()> ring)
    : QWidget(parent), m_keys(keys), m_radius(radius), m_ring(std::move(ring))
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRingOverlay::paintEvent(QPaintEvent*)
{
    // Only while the widget has the keys, whoever shows the overlay (a row showing its parts).
    const QRectF ring = m_ring ? m_ring() : QRectF(rect());
    if (ring.isEmpty() || !m_keys || !m_keys->hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_onArtwork) paint::drawFocusRingOnArtwork(painter, ring, m_radius, PaintContext::current(parentWidget()));
    else paint::drawFocusRing(painter, ring, m_radius, PaintContext::current(parentWidget()));
}

void FocusRingOverlay::setOnArtwork(bool onArtwork)
{
    if (m_onArtwork == onArtwork) return;
    m_onArtwork = onArtwork;
    update();
}

KeyboardReach::KeyboardReach(QWidget* widget, std::function<void()> activate, double radius)
    : QObject(widget), m_target(widget), m_activate(std::move(activate)), m_radius(radius)
{
    setObjectName(QStringLiteral("keyboardReach"));
    widget->setFocusPolicy(Qt::TabFocus);
    widget->installEventFilter(this);
}

KeyboardReach* KeyboardReach::install(QWidget* widget, std::function<void()> activate, double radius)
{
    // A second call changes the action and radius of the reach already there instead of adding
    // another filter.
    if (KeyboardReach* reach = of(widget)) {
        reach->m_activate = std::move(activate);
        reach->m_radius = radius;
        return reach;
    }
    return new KeyboardReach(widget, std::move(activate), radius);
}

KeyboardReach* KeyboardReach::of(const QWidget* widget)
{
    return widget ? widget->findChild<KeyboardReach*>(QStringLiteral("keyboardReach"), Qt::FindDirectChildrenOnly) : nullptr;
}

void KeyboardReach::setRing(std::function<QRectF()> ring)
{
    m_ring = std::move(ring);
    ringMoved();
}

void KeyboardReach::setRingOnArtwork(bool onArtwork)
{
    // Kept here as well because the overlay may not exist until the first focus, which then passes
    // it on.
    m_onArtwork = onArtwork;
    if (m_view) m_view->setOnArtwork(onArtwork);
}

void KeyboardReach::ringMoved()
{
    if (m_view && m_view->isVisible()) m_view->update();
}

QRectF KeyboardReach::ringRect() const
{
    if (!m_target) return {};
    return m_ring ? m_ring() : QRectF(m_target->rect());
}

bool KeyboardReach::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // Made the first time the widget takes the keys: a widget that never does (a row out of
        // sight, made later) carries no child for it.
        if (!m_view) {
            // The ring is asked for at each paint, so a later setRing takes effect on an overlay
            // already made.
            m_view = new FocusRingOverlay(m_target, m_target, m_radius, [this] { return ringRect(); });
            m_view->setOnArtwork(m_onArtwork);
        }
        m_view->setGeometry(m_target->rect());
        m_view->raise();
        m_view->show();
        break;
    case QEvent::FocusOut:
        if (m_view) m_view->hide();
        break;
    case QEvent::Resize:
        if (m_view) m_view->setGeometry(m_target->rect());
        break;
    case QEvent::KeyPress:
        // Returning true keeps the key from the widget's own handler; while the widget is disabled
        // or has no action, the key passes through.
        if (activates(static_cast<QKeyEvent*>(event)) && m_activate && m_target->isEnabled()) {
            m_activate();
            return true;
        }
        break;
    default: break;
    }
    return false;
}

void scrollToContentStops(QScrollArea* area) { area->setFocusPolicy(Qt::NoFocus); }

namespace {

// The view's home, kept on the view as a child of its own.
class KeysHome : public QObject {
public:
    // The class has no Q_OBJECT, so findChild cannot tell it by type from other QObject children;
    // the name alone does, and no other direct child of the view may use it.
    static constexpr const char* kName = "keysHome";
    KeysHome(QWidget* view, std::function<QWidget*()> home) : QObject(view), m_home(std::move(home))
    {
        setObjectName(QLatin1String(kName));
    }
    QWidget* home() const { return m_home ? m_home() : nullptr; }
    void setHome(std::function<QWidget*()> home) { m_home = std::move(home); }

private:
    std::function<QWidget*()> m_home;
};

bool takesKeysIn(const QWidget* view, const QWidget* widget)
{
    // isVisibleTo asks whether the widget would show once the window does, so a home can be chosen
    // before the window is on screen.
    return widget && (widget == view || view->isAncestorOf(widget)) && widget->isEnabled() && widget->isVisibleTo(view->window());
}

}  // namespace

void setKeysHome(QWidget* view, std::function<QWidget*()> home)
{
    if (auto* kept = view->findChild<KeysHome*>(QLatin1String(KeysHome::kName), Qt::FindDirectChildrenOnly)) kept->setHome(std::move(home));
    else new KeysHome(view, std::move(home));
}

QWidget* firstStop(QWidget* view)
{
    // The focus chain runs through the whole window; the view's stops are those inside it.
    QWidget* w = view->nextInFocusChain();
    // StrongFocus contains the TabFocus bit and passes, ClickFocus does not. A widget with a focus
    // proxy is skipped, as focus would go elsewhere. The chain is a ring, so meeting the view
    // again ends the search; the guard caps it at 10,000 steps.
    for (int guard = 0; w && w != view && guard < 10'000; w = w->nextInFocusChain(), ++guard)
        if (view->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && takesKeysIn(view, w)) return w;
    return nullptr;
}

void giveKeysTo(QWidget* view)
{
    if (!view) return;
    const auto* kept = view->findChild<KeysHome*>(QLatin1String(KeysHome::kName), Qt::FindDirectChildrenOnly);
    QWidget* home = kept ? kept->home() : nullptr;
    // A home that is unset, null, disabled, hidden or outside the view gives way to the first
    // stop; with neither, focus stays where it is.
    if (!takesKeysIn(view, home)) home = firstStop(view);
    if (home) home->setFocus(Qt::OtherFocusReason);
}

namespace {

// Notes, as its sheet shows, which control of the window under it has the keys, and hands them
// back to it as the sheet hides.
class KeysReturn : public QObject {
public:
    static constexpr const char* kName = "keysReturn";
    explicit KeysReturn(QDialog* sheet) : QObject(sheet), m_sheet(sheet)
    {
        setObjectName(QLatin1String(kName));
        sheet->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_sheet) return false;
        if (event->type() == QEvent::Show) {
            QWidget* under = m_sheet->parentWidget() ? m_sheet->parentWidget()->window() : nullptr;
            // The window's own record of its focused control: the sheet may already have the keys.
            m_opener = under ? under->focusWidget() : nullptr;
        } else if (event->type() == QEvent::Hide && m_opener) {
            // After the hide is done with, when the window under the sheet is the one to get the keys.
            QTimer::singleShot(0, m_opener, [opener = m_opener] {
                if (!opener || !opener->isVisible() || !opener->isEnabled()) return;
                // Another modal window keeps the keys, such as a second sheet opened as this one
                // closed. If the opener sits in the modal window itself, as with a sheet over a
                // sheet, it gets them back.
                if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != opener->window()) return;
                opener->setFocus(Qt::OtherFocusReason);
            });
            // The timer holds its own copy; clearing this one keeps a further hide without a show
            // from handing the keys back again.
            m_opener = nullptr;
        }
        return false;
    }

private:
    QPointer<QDialog> m_sheet;
    QPointer<QWidget> m_opener;
};

}  // namespace

void returnKeysOnClose(QDialog* sheet)
{
    // Has to be called before the sheet shows, since the opener is noted on the show event; a null
    // sheet or a repeated call does nothing.
    if (!sheet || sheet->findChild<KeysReturn*>(QLatin1String(KeysReturn::kName), Qt::FindDirectChildrenOnly)) return;
    new KeysReturn(sheet);
}

}  // namespace pennrook::ui

#include "moc_KeyboardReach.cpp"
