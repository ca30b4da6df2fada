#pragma once

#include <QtCore/QDate>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

// The kit's month calendar, drawn with the kit's type and colours: the month and year with steps
// to the months before and after, the weekdays from Monday, and six weeks of days. The chosen day
// sits on an accent disc, today is written in the accent, the days of the months around are faint
// and days outside the range cannot be picked. A click on a day chooses it and reports it in
// `clicked`; from the keyboard the arrows move over the days, Page Up and Page Down step months,
// and Return or Space choose the day in focus (`activated`).
class EntryCalendar : public QWidget {
    Q_OBJECT
public:
    explicit EntryCalendar(const QDate& selected = QDate::currentDate(), QWidget* parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    // Chooses the day (within the range) and shows its month, without reporting it.
    void setSelectedDate(const QDate& date);
    // Days before `first` or after `last` (where valid) cannot be picked.
    void setDateRange(const QDate& first, const QDate& last);
    bool isAvailable(const QDate& date) const;

    // The first day of the month shown.
    QDate shownMonth() const { return m_month; }
    void showPreviousMonth();
    void showNextMonth();
    // The day the keyboard is on; it is ringed only while the keyboard steers (the calendar was
    // reached with Tab, or a key moved over it since the last click).
    QDate focusedDate() const { return m_focus; }
    bool showsKeyboardRing() const;

    // Where a day of the six weeks shown is drawn; an empty rectangle for a day not shown.
    QRectF dayRect(const QDate& date) const;
    QRectF previousRect() const;
    QRectF nextRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void clicked(const QDate& date);
    void activated(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Part { none, previous, next, day };
    struct Hit {
        Part part = Part::none;
        QDate date;
    };
    Hit hitAt(const QPointF& pos) const;
    QDate firstShownDay() const;
    QRectF cellRect(int row, int column) const;
    void showMonthOf(const QDate& date);
    void moveFocus(const QDate& date);

    QDate m_selected;
    QDate m_month;
    QDate m_focus;
    QDate m_first;
    QDate m_last;
    QDate m_hovered;
    Hit m_pressed;
    bool m_keyboardSteers = false;
};

}  // namespace pennrook::ui
