#include "support/KeyWalk.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <algorithm>

#include <dlfcn.h>

namespace testsupport {

namespace {

void settle()
{
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window's pixels around the widget, a few points out, where a focus ring or a caret shows.
QImage pictureAround(QWidget* window, const QWidget* widget)
{
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QRect around = inWindow.adjusted(-4, -4, 4, 4) & window->rect();
    if (around.isEmpty()) return {};
    return window->grab(around).toImage();
}

QWidget* deepestProxy(QWidget* widget)
{
    while (widget && widget->focusProxy()) widget = widget->focusProxy();
    return widget;
}

// Whether the stop `reached` is where the keys go for `control`: the control itself, a part of it
// (a row's field), or the widget it hands its focus to.
bool reachedFor(const QWidget* control, const QWidget* reached)
{
    if (!reached) return false;
    return reached == control || control->isAncestorOf(reached) || deepestProxy(const_cast<QWidget*>(control)) == reached;
}

// Whether anything else in the window would take the focus from Tab.
bool otherStopIn(QWidget* window, QWidget* besides)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w == besides || w->window() != window || !w->isVisible() || !w->isEnabled()) continue;
        QWidget* target = deepestProxy(w);
        if (target != besides && (target->focusPolicy() & Qt::TabFocus)) return true;
    }
    return false;
}

QList<QWidget*> walkOneWay(QWidget* window, bool forward, int maxStops, QStringList* stuck, QStringList* unseen)
{
    QList<QWidget*> stops;
    QWidget* first = nullptr;
    for (int i = 0; i < maxStops; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (at && at->window() != window) at = nullptr;
        if (at) {
            if (at == first) break;
            if (!first) first = at;
            if (!stops.contains(at)) stops.append(at);
        }
        const QImage focused = at && unseen ? pictureAround(window, at) : QImage();
        QTest::keyClick(at ? at : window, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        settle();
        QWidget* next = QApplication::focusWidget();
        if (at && next == at) {
            // Tab stayed: the window's one stop, or a stop that took the key for itself.
            if (stuck && otherStopIn(window, at)) stuck->append(widgetName(at));
            break;
        }
        if (at && unseen) {
            // The same pixels with the focus gone: nothing showed where the keys were.
            const QImage left = pictureAround(window, at);
            if (!focused.isNull() && focused == left) unseen->append(widgetName(at));
        }
    }
    return stops;
}

// Whether the widget's class answers a released button with code of the program's own, not Qt's
// (a label's, a scroll area's): the program's controls that take clicks without being buttons (a
// row, a grid of days) do.
class ReleaseProbe : public QWidget {
public:
    static bool handlesRelease(const QWidget* widget)
    {
        using Handler = void (QWidget::*)(QMouseEvent*);
        const Handler handler = &ReleaseProbe::mouseReleaseEvent;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
        // The overrider a call would reach (GCC resolves the virtual call of a bound member pointer).
        const auto resolved = reinterpret_cast<void*>(const_cast<QWidget*>(widget)->*handler);
#pragma GCC diagnostic pop
        Dl_info where{};
        if (!dladdr(resolved, &where) || !where.dli_fname) return false;
        return !QByteArray(where.dli_fname).contains("libQt6");
    }
};

}  // namespace

QString widgetName(const QWidget* widget)
{
    if (!widget) return QStringLiteral("(none)");
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += u" \"" + widget->objectName() + u'"';
    if (const QString accessible = widget->accessibleName(); !accessible.isEmpty()) name += u" [" + accessible + u']';
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
            name += u" in \"" + up->objectName() + u'"';
            break;
        }
    return name;
}

bool takesClicks(const QWidget* widget)
{
    if (!widget->isVisible() || !widget->isEnabled() || widget->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
    if (qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QMenu*>(widget)) return false;
    if (widget->width() <= 0 || widget->height() <= 0) return false;
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractItemView*>(widget)) return true;
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) return !field->isReadOnly();
    if (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor) return true;
    return QLatin1StringView(widget->metaObject()->className()).startsWith(QLatin1StringView("pennrook::")) &&
           ReleaseProbe::handlesRelease(widget);
}

std::string KeyWalkReport::describe() const
{
    QString text;
    const auto section = [&](const char* title, const QStringList& names) {
        if (names.isEmpty()) return;
        text += u'\n' + QString::fromLatin1(title) + u':';
        for (const QString& n : names) text += QStringLiteral("\n  ") + n;
    };
    section("a click reaches, Tab does not", unreached);
    section("Tab reaches, Shift+Tab does not", unreachedBackwards);
    section("no visible focus", unseenFocus);
    section("keeps Tab to itself", stuck);
    text += QStringLiteral("\nstops:");
    for (const auto& stop : stops) text += QStringLiteral("\n  ") + widgetName(stop);
    return text.toStdString();
}

KeyWalkReport walkByKeys(QWidget* window, int maxStops)
{
    KeyWalkReport report;
    // The platform's own file chooser is not the program's to walk.
    if (window->inherits("QFileDialog")) return report;
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 2000);
    settle();

    const QList<QWidget*> forward = walkOneWay(window, true, maxStops, &report.stuck, &report.unseenFocus);
    for (QWidget* stop : forward) report.stops.append(stop);
    if (report.stuck.isEmpty()) {
        const QList<QWidget*> backward = walkOneWay(window, false, maxStops, nullptr, nullptr);
        for (QWidget* stop : forward)
            if (!backward.contains(stop)) report.unreachedBackwards.append(widgetName(stop));
    }
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !takesClicks(widget)) continue;
        const bool reached = std::any_of(forward.begin(), forward.end(), [&](QWidget* stop) { return reachedFor(widget, stop); });
        if (!reached) report.unreached.append(widgetName(widget));
    }
    QApplication::setCursorFlashTime(flash);
    return report;
}

}  // namespace testsupport
