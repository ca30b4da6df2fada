#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <string>

class QWidget;

namespace testsupport {

// A window walked with the keyboard alone, as a user without a mouse meets it: Tab from the first
// stop around to it again, then Shift+Tab the other way. Every control a click reaches there (a
// button, a field, a list, a row or a day that shows the pointing hand) must be a stop of the
// walk, or hand its focus to one, and every stop must look different while it has the focus.
struct KeyWalkReport {
    QList<QPointer<QWidget>> stops;  // in Tab order
    QStringList unreached;           // what a click reaches and Tab does not
    QStringList unreachedBackwards;  // stops Tab reaches and Shift+Tab does not
    QStringList unseenFocus;         // stops that look the same with and without the focus
    QStringList stuck;               // a stop that keeps Tab to itself

    bool holds() const
    {
        return unreached.isEmpty() && unreachedBackwards.isEmpty() && unseenFocus.isEmpty() && stuck.isEmpty();
    }
    std::string describe() const;
};

// Whether a click on the widget does something: a button, an editable field, a list, or a widget
// that shows the pointing hand; shown and enabled.
bool takesClicks(const QWidget* widget);

// The widget's class and object name, with its nearest named ancestor's.
QString widgetName(const QWidget* widget);

// Walks `window`, which must be shown; the window is made active first. The caret of a focused
// field is held steady for the walk, so that it shows in every picture of the field.
KeyWalkReport walkByKeys(QWidget* window, int maxStops = 250);

}  // namespace testsupport
