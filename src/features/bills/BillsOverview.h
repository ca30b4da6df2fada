#pragma once

#include "locale/AppLanguage.h"
#include "model/bills/BillsCalendar.h"
#include "model/bills/BillsHistory.h"
#include "model/bills/BillsOrdering.h"
#include "ui/page/ViewInputs.h"
#include "ui/tokens/Bills.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

class QMenu;

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::ui {
class CapsuleIconButton;
class ChipMenu;
class Figure;
class Motion;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::bills {

// One cell of the month grid: the number shown, and whether it is a day of the month itself or
// one of the neighbouring months' days that fill the first and last week.
struct BillCalendarCell {
    int day = 0;
    bool inMonth = false;
    bool operator==(const BillCalendarCell&) const = default;
};

// The grid of one month in weeks that always start on Sunday, whatever the locale says.
struct BillCalendarMonth {
    int year = 2026;
    int month = 1;
    int daysInMonth = 30;
    QList<BillCalendarCell> cells;  // a multiple of seven
    bool operator==(const BillCalendarMonth&) const = default;

    int rows() const { return int(cells.size() / 7); }
    // A month key ("yyyy-MM") as the calendar reads it: the numeric pieces give year and month,
    // January 2026 when there are none.
    static BillCalendarMonth of(const QString& monthKey);
};

// Columns narrower than this show the overflow count on the badge's corner instead of the cell's.
inline constexpr double kBillCalendarCompactColumn = ui::DesignTokens::bills::calendarCompactColumn;
inline constexpr double kBillCalendarGap = ui::DesignTokens::bills::calendarGap;
// Whether a grid of this width draws its day columns compact.
bool billCalendarIsCompact(double gridWidth);

// The lines of a day's tooltip: name, amount and status of each entry.
QString billCalendarDayTooltip(const QList<model::bills::BillsCalendarEntry>& entries);

// The colour that, filled at full opacity, blends as `color` filled with the painter at `opacity`
// (the raster engine keeps the opacity in 256ths and scales the colour's 16-bit alpha by it).
QColor billCalendarFadedFill(const QColor& color, double opacity);

class BillCalendarGrid;

// The month calendar of the bills page: a title with the earlier and later month buttons, the
// weekday initials and the grid with each day's first payment as a badge. It holds no data of its
// own; the page hands it the month, the entries and the selection and is told of taps.
class BillCalendar : public QWidget {
    Q_OBJECT
public:
    explicit BillCalendar(QWidget* parent = nullptr);

    void setMonth(const QString& monthKey, const QString& currentMonthKey, int todayDay,
                  const model::bills::BillsCalendarEntry::Days& entries, std::optional<int> selectedDay, bool canGoBack,
                  bool canGoForward);
    BillCalendarGrid* grid() const { return m_grid; }
    ui::CapsuleIconButton* earlierButton() const { return m_earlier; }
    ui::CapsuleIconButton* laterButton() const { return m_later; }
    QString title() const;

Q_SIGNALS:
    void previousRequested();
    void nextRequested();
    void daySelected(int day);

private:
    ui::ThemedLabel* m_title;
    ui::CapsuleIconButton* m_earlier;
    ui::CapsuleIconButton* m_later;
    BillCalendarGrid* m_grid;
};

// The painted grid: weekday row and day cells.
class BillCalendarGrid : public QWidget {
    Q_OBJECT
public:
    explicit BillCalendarGrid(QWidget* parent = nullptr);

    struct State {
        BillCalendarMonth month;
        bool isCurrentMonth = false;
        std::optional<int> todayDay;
        model::bills::BillsCalendarEntry::Days entries;
        std::optional<int> selectedDay;
        bool operator==(const State&) const = default;
    };
    void setState(State state);
    const State& state() const { return m_state; }
    bool isCompact() const { return m_compact; }
    bool isTappable(int day) const;
    // Where day `day` of the month is drawn, in the grid's coordinates.
    QRectF dayRect(int day) const;
    // The choice of a day moving from the day chosen before.
    ui::Motion* selectionMotion() const { return m_selection; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void daySelected(int day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeState(State state);
    QList<int> tappableDays() const;
    // The day the keys are at follows the state: kept while it can be picked, else the chosen day
    // or the first that can be.
    void keepKeyDay();
    double cellHeight() const;
    double weekdayRowHeight() const;
    QRectF cellRect(int index) const;
    // The same with the weekday row's height at hand (a paint works it out once for every cell).
    QRectF cellRect(int index, double weekdayRow) const;
    std::optional<int> dayAt(const QPointF& point) const;

    // How much of the chosen look day `day` shows now: 1 on the chosen day at rest, 0 elsewhere.
    double selectedShare(int day) const;

    State m_state;
    bool m_compact = false;
    ui::Motion* m_selection;
    std::optional<int> m_leftDay;
    std::optional<int> m_keyDay;
};

// The tile under the calendar: what was paid in the calendar's month, or in its whole year.
class BillsSummaryTile : public QWidget {
    Q_OBJECT
public:
    // `store`: the account's document view the records come from; it outlives the tile.
    explicit BillsSummaryTile(app::DocumentView& store, QWidget* parent = nullptr);

    void setSummary(const QList<model::bills::BillsHistoryRecord>& records, const QString& monthKey,
                    model::bills::BillsDonutPeriod period);
    const model::bills::BillsPeriodSummary& summary() const { return m_summary; }

Q_SIGNALS:
    void periodChosen(model::bills::BillsDonutPeriod period);

private:
    void rebuildBody();

    app::DocumentView& m_store;
    // What the tile was last built from.
    std::optional<ViewInputs> m_madeFrom;
    model::bills::BillsPeriodSummary m_summary;
    model::bills::BillsDonutPeriod m_period = model::bills::BillsDonutPeriod::monthly;
    ui::ThemedLabel* m_title;
    QMenu* m_periodMenu;
    ui::ChipMenu* m_periodChip;
    ui::Figure* m_total;
    QWidget* m_body;
};

}  // namespace pennrook::features::bills
