#pragma once

#include "ui/controls/KitButton.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtCore/QString>

namespace pennrook::features {

// The date of a form row on a capsule, after a calendar symbol. A click opens a calendar under it;
// a picked day is written at once and the calendar stays open until it is dismissed (a click
// outside, Escape, or the button again). Days after `upTo`, when set, cannot be picked.
class AssetDateButton : public ui::KitButton {
    Q_OBJECT
public:
    explicit AssetDateButton(const QDate& date, QWidget* parent = nullptr);
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    void setUpTo(const QDate& last);
    // The text the button shows for its date.
    QString dateText() const;
    bool isOpen() const;
    QWidget* popup() const { return m_popup; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void dateChanged(const QDate& date);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    void toggle();
    void refresh();

    QDate m_date;
    QDate m_upTo;
    QPointer<QWidget> m_popup;
};

}  // namespace pennrook::features
