#pragma once

#include "model/assets/NetWorth.h"
#include "model/assets/NetWorthOverview.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QSet>

#include <optional>

class QVBoxLayout;

namespace pennrook::app {
class AppEvents;
class DocumentView;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::ui {
class AnimatedNumber;
class Figure;
class HistoryPeriodControls;
class KitLabel;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {
class AssetPill;
}

namespace pennrook::features::networth {

class NetWorthSectionCard;
class NetWorthTrendChart;

// The net worth page: the figure of the chosen month or year with its change against the period
// before, the trend of all periods, and the present composition in liquid assets, other assets and
// liabilities. It only reads: the period, the chosen month and year and the opened sections are
// the page's own state and start afresh every time the page is made.
class NetWorthPage : public PageScaffold {
    Q_OBJECT
public:
    using Classification = model::assets::NetWorthOverview::Classification;

    NetWorthPage(app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
                 QWidget* parent = nullptr);

    model::assets::HistoryPeriod period() const { return m_period; }
    QString activeKey() const;
    // The month or the year shown (the one of the current period), remembered per period.
    void select(const QString& key);
    void setPeriod(model::assets::HistoryPeriod period);
    void toggle(Classification section);
    bool isExpanded(Classification section) const { return m_expanded.contains(section); }

    ui::HistoryPeriodControls* controls() const { return m_controls; }
    const QList<model::assets::NetWorthOverview::Point>& points() const { return m_points; }
    const model::assets::NetWorthOverview::HeaderFigure& header() const { return m_header; }
    QWidget* body() const { return m_body; }
    QString figureText() const;
    // The pill's text, or empty when there is no change to show.
    QString changeText() const;
    // The line under the figure, or empty when there is no period before.
    QString sinceText() const;
    NetWorthTrendChart* chart() const { return m_chart; }
    NetWorthSectionCard* section(Classification section) const;

private:
    void buildBody();
    void refresh();

    app::DocumentView& m_store;
    model::assets::HistoryPeriod m_period = model::assets::HistoryPeriod::monthly;
    std::optional<QString> m_selectedMonth;
    std::optional<QString> m_selectedYear;
    QSet<Classification> m_expanded;

    QList<model::assets::NetWorthOverview::Point> m_points;
    model::assets::NetWorthOverview::HeaderFigure m_header;

    ui::HistoryPeriodControls* m_controls;
    QWidget* m_body = nullptr;
    ui::Figure* m_figure = nullptr;
    AssetPill* m_pill = nullptr;
    ui::AnimatedNumber* m_since = nullptr;
    NetWorthTrendChart* m_chart = nullptr;
    ui::ThemedLabel* m_notEnoughHistory = nullptr;
    QList<NetWorthSectionCard*> m_sections;
};

}  // namespace pennrook::features::networth
