#pragma once

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

namespace pennrook::shared {
class WidgetView;
}

namespace pennrook::widgethost {

// One placed widget on the desktop: a frameless window of its own, holding the extension's view
// (or the host's own control), either below every other window or as a normal window. The user
// moves it by dragging anywhere on it; a drag never activates the link under the pointer.
class WidgetWindow : public QWidget {
    Q_OBJECT
public:
    WidgetWindow(QString id, bool keepBelow);

    const QString& id() const { return m_id; }

    // Puts `content` (owned from now on) in place of the current content, sized to `size`.
    void setContent(QWidget* content, QSize size);
    QWidget* content() const { return m_content; }
    // The extension's interface of the content; null for the host's own control.
    shared::WidgetView* view() const;

    // Moves the window to where it was kept, without reporting it as moved.
    void placeAt(QPoint topLeft);

    void setKeepBelow(bool keepBelow);
    bool keepsBelow() const { return m_keepBelow; }

    // How far the pointer travels before a press becomes a drag.
    static int dragThreshold();

Q_SIGNALS:
    // The user's drag brought the window to rest somewhere else (moved by us, or by the desktop at
    // our asking).
    void moved(const QString& id, QPoint topLeft);
    void menuRequested(const QString& id, QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void watch(QObject* object);
    bool handlePointer(QEvent* event);
    // The desktop's move for a drag has come to rest.
    void settle();
    // The window now stands at `topLeft` by the user's drag: reported when that is a new place.
    void keepPlace(QPoint topLeft);

    QString m_id;
    bool m_keepBelow = true;
    QPointer<QWidget> m_content;
    // A drag in progress: where the press was and where the window was then.
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_pressWindow;
    // Where our own drag has moved the window.
    QPoint m_dragTo;
    // The desktop moves the window for the drag (and whether it did yet).
    bool m_desktopMoving = false;
    bool m_desktopMoved = false;
    // Where the window was put or last reported at: the place the placements keep.
    QPoint m_reported;
    // Put back at that place since it was last shown.
    bool m_putBack = false;
    QTimer m_settle;
};

}  // namespace pennrook::widgethost
