#pragma once

#include "model/document/HistoryOrder.h"
#include "ui/controls/Figures.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

// The titles of the history menus' choices; the pages group and order the rows.
const QList<model::HistoryGrouping>& allHistoryGroupings();
const QList<model::HistorySort>& allHistorySorts();
QString historyGroupingTitle(model::HistoryGrouping grouping);
QString historySortTitle(model::HistorySort sort);
QString historySortShortTitle(model::HistorySort sort);

// The heading of a day group for a "yyyy-MM-dd" day key: "Tue, 5 Mar", with the year when it is
// not the current year; a key that is not three numbers comes back unchanged. `now` is the
// present moment (tests pass their own).
QString historyGroupTitle(const QString& dayKey, const QDateTime& now = QDateTime::currentDateTime());

// The heading above a group: its title and its total (rolling when it changes), both in the
// secondary ink.
class HistoryGroupHeading : public QWidget {
    Q_OBJECT
public:
    HistoryGroupHeading(const QString& title, const QString& total, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setTotal(const QString& total);
    QString title() const { return m_title; }
    AnimatedNumber* total() const { return m_total; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont headingFont() const;
    void place();

    QString m_title;
    AnimatedNumber* m_total;
};

}  // namespace pennrook::ui
