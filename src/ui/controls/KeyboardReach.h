#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include <functional>

class QDialog;
class QScrollArea;

namespace pennrook::ui {

// The kit's focus ring drawn over its parent and the parent's children, where `ring` says (in its
// own coordinates; all of it by default), while `keys` has the focus. It takes no clicks.
class FocusRingOverlay : public QWidget {
public:
    FocusRingOverlay(QWidget* parent, QWidget* keys, double radius, std::function<QRectF()> ring = {});
    // Draws the ring for a card's artwork (paint::drawFocusRingOnArtwork) instead of the page's.
    void setOnArtwork(bool onArtwork);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_keys;
    double m_radius;
    std::function<QRectF()> m_ring;
    bool m_onArtwork = false;
};

// What the kit's buttons have for the keyboard, given to a widget that takes clicks without being
// a button (a row, a card of a stack, a grid of days): it is a stop of the Tab order (a click still
// leaves the keys where they were, as on the desktop's plain buttons), the focus ring stands over it
// while it has the keys, and Return, Enter and Space do what a click does.
class KeyboardReach : public QObject {
    Q_OBJECT
public:
    // `activate` is what a click does (none for a value shown only, which the keys reach to read it);
    // `radius` the corner radius of the widget's shape.
    static KeyboardReach* install(QWidget* widget, std::function<void()> activate, double radius = 0);
    static KeyboardReach* of(const QWidget* widget);

    // Rings part of the widget instead of all of it (a card's visible strip, a day of a grid), in
    // the widget's coordinates; an empty rectangle rings nothing.
    void setRing(std::function<QRectF()> ring);
    // The widget shows a card's artwork (a bill's card of a stack): its ring is the one made for it.
    void setRingOnArtwork(bool onArtwork);
    bool ringOnArtwork() const { return m_onArtwork; }
    // Draws the ring again where `setRing` now says (the part with the keys moved).
    void ringMoved();
    QRectF ringRect() const;
    double radius() const { return m_radius; }
    QWidget* target() const { return m_target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardReach(QWidget* widget, std::function<void()> activate, double radius);

    QPointer<QWidget> m_target;
    std::function<void()> m_activate;
    std::function<QRectF()> m_ring;
    double m_radius;
    bool m_onArtwork = false;
    QPointer<FocusRingOverlay> m_view;
};

// A scroll area that is no stop of the Tab order itself (it takes the focus by default and shows
// nothing for it): the stops inside it are, and it scrolls each into view as it takes the keys.
void scrollToContentStops(QScrollArea* area);

// Where the keys go when a view comes up in place of another (a screen of a window): the stop
// `home` names at that moment, else the view's first stop in the Tab order, so that what the user
// types or presses first lands somewhere they can see.
void setKeysHome(QWidget* view, std::function<QWidget*()> home);
// Gives the keys to the view's home (in a window that is not active, they are there once it is).
void giveKeysTo(QWidget* view);
// The view's first stop in the Tab order that is shown and enabled; none when it has no stop.
QWidget* firstStop(QWidget* view);

// Gives the keys back, as `sheet` closes, to the control of the window under it that had them as
// the sheet opened (the row, the button, the field that opened it), where that control still takes
// them: left to itself, the window gave them to whatever its focus chain met first. Safe to call
// more than once.
void returnKeysOnClose(QDialog* sheet);

}  // namespace pennrook::ui
