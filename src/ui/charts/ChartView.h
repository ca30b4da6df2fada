#pragma once

#include "ui/charts/ChartLayout.h"
#include "ui/charts/ChartModel.h"
#include "ui/charts/ChartPainter.h"

#include <QtCore/QHash>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <optional>

class QVariantAnimation;

namespace pennrook::ui::charts {

// A chart on screen. The page gives it a `ChartSpec`; the view lays it out, draws it from the
// design tokens, follows the pointer with the rule, and turns clicks into selections. Selections
// are the page's state: a click reports the new selection in `selectionChanged` (and shows it),
// and the page may also set one. New values and selection changes blend on the kit's animation
// clock; with reduced motion they show at once. Every mark has an accessible description,
// readable as the chart's children in the accessibility tree.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // A chart of the same shape as the previous one (the same series with as many points each)
    // moves its marks to the new values; any other chart replaces it at once.
    void setSpec(ChartSpec spec);
    const ChartSpec& spec() const { return m_spec; }

    ChartSelection selection() const { return m_selection; }
    // Shows a selection made by the page (fading the marks as a click would); reports nothing.
    void setSelection(const ChartSelection& selection);
    std::optional<double> hoverX() const { return m_hoverX; }

    // The mark pointed at (by the pointer in a chart with `hoverMarks`, or by the page, from a
    // legend row): it shows as the selection does while nothing is selected. While a mark is
    // selected the pointer leaves it as it is; a click on a mark clears it, and so does leaving.
    const std::optional<QString>& hoveredMark() const { return m_hoveredMark; }
    void setHoveredMark(const std::optional<QString>& id);
    // What the marks show: the selection, else the hovered mark.
    ChartSelection shownSelection() const;
    // A chart with a selection band: where the band of the bar `id` names is drawn. A change of
    // what is shown repaints only the band it leaves and the one it reaches.
    std::optional<QRectF> selectionBand(const std::optional<QString>& id) const;

    // The layout for the current size and settings.
    const ChartLayout& chartLayout() const;
    QRectF plotArea() const { return chartLayout().plot; }

    // Every mark, series by series in point order: its description and where it is drawn.
    int markCount() const;
    MarkRef markRef(int index) const;
    QString markDescription(int index) const;
    QRectF markRect(int index) const;
    QStringList markDescriptions() const;

    bool isAnimating() const;
    // The state the next paint uses (tests and the gallery read it).
    ChartPaintState paintState() const;

    // The content behind the marks (`ChartSpec::background`) changed on its own: draw it again
    // (never taken from the layers other views drew).
    void refreshPlotContent();
    // How many times the marks were drawn anew (the pointer's moves reuse them, and so does a view
    // whose chart another view drew the same, from the shared layers).
    int baseRenderCount() const { return m_baseRenders; }

    QSize sizeHint() const override { return {360, 220}; }
    QSize minimumSizeHint() const override { return {120, 80}; }

Q_SIGNALS:
    // A click changed the selection.
    void selectionChanged(const pennrook::ui::charts::ChartSelection& selection);
    void hoveredMarkChanged(const std::optional<QString>& id);
    void plotAreaChanged(const QRectF& plot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class ChartAccessible;
    void invalidateLayout();
    void applySelection(const ChartSelection& selection, const ChartSelection& shownBefore);
    void forgetAccessibleMarks();
    QAccessibleInterface* accessibleMark(int index) const;

    ChartSpec m_spec;
    std::optional<ChartSpec> m_from;
    mutable std::optional<ChartLayout> m_layout;
    QRectF m_lastPlot;
    ChartSelection m_selection;
    ChartSelection m_previousSelection;
    std::optional<double> m_hoverX;
    std::optional<QString> m_hoveredMark;
    QVariantAnimation* m_fade;
    QVariantAnimation* m_move;
    std::optional<QPointF> m_pressedAt;
    mutable QHash<int, QAccessible::Id> m_accessibleMarks;

    // The base layer as last drawn, and what it was drawn for.
    struct BaseKey {
        QSize size;
        double scale = 0;
        Scheme scheme = Scheme::light;
        quint64 generation = 0;
        ChartSelection selection;
        ChartSelection previousSelection;
        double selectionProgress = 1;
        double dataProgress = 1;
        std::optional<double> hoverX;
        bool operator==(const BaseKey&) const = default;
    };
    QImage m_base;
    std::optional<BaseKey> m_baseKey;
    quint64 m_generation = 0;
    bool m_drawAfresh = false;
    int m_baseRenders = 0;
};

}  // namespace pennrook::ui::charts
