#pragma once

#include "model/loans/LoanRowPill.h"
#include "model/loans/MortgageScheduleRows.h"
#include "ui/KitPainter.h"
#include "ui/tokens/Loans.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {
class Motion;
}  // namespace pennrook::ui

namespace pennrook::features::loans {

// The payment schedule's rows, painted in one widget so that a schedule shown in full stays cheap:
// a date badge, principal and interest, the amount and the row's pill. A click on a row asks for
// its paid state to flip; a row whose change is running takes no click.
class MortgageScheduleList : public QWidget {
    Q_OBJECT
public:
    using Row = model::loans::MortgageMonthlyRow;
    explicit MortgageScheduleList(QWidget* parent = nullptr);

    // The rows to show, the id of the mortgage's next row and the rows whose change is running.
    void setRows(const QList<Row>& rows, const std::optional<QString>& nextId, const QSet<QString>& updating,
                 const model::calendar::Clock& clock);
    const QList<Row>& rows() const { return m_rows; }
    // The text of a row's pill, empty for none (tests read it).
    QString pillText(qsizetype index) const;
    QRect rowRect(qsizetype index) const;
    bool isRowEnabled(qsizetype index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int kRowHeight = ui::DesignTokens::loans::rowHeight;

Q_SIGNALS:
    void rowClicked(const pennrook::model::loans::MortgageMonthlyRow& row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Shown {
        QString month;
        QString day;
        QString principal;
        QString interest;
        QString amount;
        bool next = false;
        bool enabled = true;
        std::optional<model::loans::LoanRowPillLook> pill;
    };
    qsizetype rowAt(const QPoint& pos) const;

    QList<Row> m_rows;
    QList<Shown> m_shown;
    qsizetype m_hover = -1;
};

// The interest periods: one row per rate period (dot, type and months, paid progress, an estimate
// note for a floating rate still ahead, the rate) and a last row to record a rate change.
class MortgagePeriodList : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString title;
        QString progress;
        QString note;  // empty unless the rate is an estimate
        QString rate;
        bool active = false;
        bool projection = false;
    };
    explicit MortgagePeriodList(QWidget* parent = nullptr);
    void setLines(const QList<Line>& lines);
    const QList<Line>& lines() const { return m_lines; }
    QRect lineRect(qsizetype index) const;
    QRect addRect() const;
    // The active period has just moved here from `left` (none: no period was active): the dots
    // spring across once the list is on screen.
    void springFrom(std::optional<qsizetype> left);
    ui::Motion* selectionMotion() const { return m_selection; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void periodClicked(qint64 index);
    void addClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int lineHeight(qsizetype index) const;
    // How much of the active look line `index` shows now: 1 on the active line at rest, 0 elsewhere.
    double activeShare(qsizetype index) const;
    QList<Line> m_lines;
    ui::Motion* m_selection;
    std::optional<qsizetype> m_leftLine;
};

}  // namespace pennrook::features::loans
