/*
 * Lays out a chart, paints it, and turns pointer and arrow-key input into selections, with one
 * accessible child per mark. A new spec drops the cached layout, which is computed again on
 * demand; painting then combines layout and animation state into a kept image of the marks, with
 * the pointer's layer drawn above it. Marks are addressed by one flat index, counted series by
 * series, shared by geometry, descriptions and accessibility. User input applies a selection first
 * and reports it afterwards, while a selection set by the page is applied without a report. A
 * change the image's key does not cover must raise m_generation, or the old picture stays.
 */
#include "ui/charts/ChartView.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/charts/ChartLayerStore.h"
#include "ui/charts/SectorGeometry.h"
#include "ui/controls/ItemNavigation.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QAccessibleInterface>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAccessibleWidget>

#include <algorithm>
#include <cmath>

namespace pennrook::ui::charts {

namespace {

namespace C = DesignTokens::chart;

// One mark in the accessibility tree: a graphic named by its description, selected when the
// chart's selection names it.
class MarkAccessible : public QAccessibleInterface {
public:
    MarkAccessible(ChartView* view, int index) : m_view(view), m_index(index) {}

    // The accessibility cache can hold this object after the view is gone or has a shorter chart.
    // The QPointer then reads null, or the index is past the end, and the other queries answer
    // with empty values.
    bool isValid() const override { return m_view && m_index < m_view->markCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation = QAccessible::AllRelations) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name) return {};
        return m_view->markDescription(m_index);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        // markRect answers in the view's own coordinates, while accessibility clients expect
        // screen coordinates. Rounding outward keeps a fractional mark wholly inside the reported
        // rectangle.
        const QRect local = m_view->markRect(m_index).toAlignedRect();
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const ChartSpec& spec = m_view->spec();
        const MarkRef ref = m_view->markRef(m_index);
        if (spec.selection == SelectionKind::mark) {
            s.selectable = true;
            const auto& id = m_view->selection().id;
            // Selection goes by id, not by index, so points in different series that share an id
            // all report selected.
            s.selected = id && spec.series[ref.series].points[ref.point].id == *id;
        }
        return s;
    }

private:
    QPointer<ChartView> m_view;
    int m_index;
};

}  // namespace

// The chart in the accessibility tree: its title as its name and one child per mark.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(ChartView* view) : QAccessibleWidget(view, QAccessible::Chart) {}

    int childCount() const override { return view()->markCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        return view()->accessibleMark(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A reverse lookup among the marks already handed out by accessibleMark. One that was
        // never requested has no entry, hence -1.
        for (auto it = view()->m_accessibleMarks.cbegin(); it != view()->m_accessibleMarks.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = view()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (view()->markRect(i).contains(local)) return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins over the chart's title; other texts come from
        // QAccessibleWidget.
        if (t == QAccessible::Name && !view()->spec().title.isEmpty() && view()->accessibleName().isEmpty())
            return view()->spec().title;
        return QAccessibleWidget::text(t);
    }

private:
    ChartView* view() const { return static_cast<ChartView*>(widget()); }
};

namespace {

QAccessibleInterface* chartAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks the factory once per class name up the inheritance chain, so a subclass of ChartView
    // still gets here under its base name. Null lets Qt go on to other factories.
    if (className == QLatin1String(ChartView::staticMetaObject.className()))
        if (auto* view = qobject_cast<ChartView*>(object)) return new ChartAccessible(view);
    return nullptr;
}

void installAccessibleFactory()
{
    // The initialiser of a local static runs once per process: the first view registers the
    // factory, and later constructors pass straight through.
    static const bool installed = [] {
        QAccessible::installFactory(&chartAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

ChartView::ChartView(QWidget* parent)
    : QWidget(parent), m_fade(new QVariantAnimation(this)), m_move(new QVariantAnimation(this))
{
    installAccessibleFactory();
    // Without tracking, Qt delivers move events only while a button is held, and neither the rule
    // nor the hovered mark would follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (QVariantAnimation* animation : {m_fade, m_move}) {
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        // The ticks carry no value into the view; they just ask for a repaint, and paintState
        // reads the progress from the animation.
        connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    const MotionToken& fade = DesignTokens::chartSelection();
    m_fade->setDuration(fade.durationMs);
    m_fade->setEasingCurve(fade.curve);
    const MotionToken& move = DesignTokens::chartData();
    m_move->setDuration(move.durationMs);
    m_move->setEasingCurve(move.curve);
    // The old spec is needed only while the marks blend away from it. Stopping the animation
    // partway does not emit finished, which is why setSpec assigns or resets m_from itself.
    connect(m_move, &QVariantAnimation::finished, this, [this] { m_from.reset(); });

    // Tick texts follow the language, the text size and the money settings; the colours the scheme
    // and the accent.
    connect(&Theme::shared(), &Theme::changed, this, [this] {
        invalidateLayout();
        update();
    });
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::widgetSnapshotDue, this, [this] {
        invalidateLayout();
        update();
    });
}

// The mark interfaces live in Qt's accessibility cache, not among the widget's children, so
// deleting the view would not remove them.
ChartView::~ChartView() { forgetAccessibleMarks(); }

void ChartView::setSpec(ChartSpec spec)
{
    // Series are matched by position, kind and point count. Ids are not compared, so a chart with
    // renamed points still blends.
    const auto sameShape = [](const ChartSpec& a, const ChartSpec& b) {
        if (a.series.size() != b.series.size()) return false;
        for (qsizetype i = 0; i < a.series.size(); ++i)
            if (a.series[i].kind != b.series[i].kind || a.series[i].points.size() != b.series[i].points.size())
                return false;
        return true;
    };
    // Stopped before m_from changes, as the running blend reads it. A blend cut short is followed
    // by one that starts from the last spec set, not from the values then on screen.
    m_move->stop();
    const bool animate = isVisible() && !Theme::shared().reduceMotion() && sameShape(m_spec, spec) &&
                         !m_spec.series.isEmpty();
    if (animate) m_from = std::exchange(m_spec, std::move(spec));
    else {
        m_from.reset();
        m_spec = std::move(spec);
    }
    // Must follow the replacement of m_spec, so that the search runs over the new points. Going
    // through setHoveredMark tells listeners too. The selection is kept, even if its id is not in
    // the new chart.
    if (m_hoveredMark) {  // a mark that is gone is no longer pointed at
        bool present = false;
        for (const ChartSeries& s : m_spec.series)
            for (const ChartPoint& p : s.points) present = present || p.id == *m_hoveredMark;
        if (!present) setHoveredMark(std::nullopt);
    }
    // The interfaces are cached by index, and the same index may now mean a different mark.
    forgetAccessibleMarks();
    // Also raises the generation, which is what makes the next paint discard the image of the
    // former spec.
    invalidateLayout();
    // A chart whose marks can be picked is a stop of the Tab order: the arrows pick as clicks do.
    // One its owner made a stop already (a cursor over it, a page that picks months) stays one.
    if (m_spec.selection != SelectionKind::none && focusPolicy() == Qt::NoFocus) setFocusPolicy(Qt::TabFocus);
    if (animate) m_move->start();
    update();
}

void ChartView::setSelection(const ChartSelection& selection)
{
    // Setting the same selection again must not restart a running fade.
    if (selection == m_selection) return;
    // What is shown now is read before the call, while m_selection still holds the old value.
    applySelection(selection, shownSelection());
}

std::optional<QRectF> ChartView::selectionBand(const std::optional<QString>& id) const
{
    if (m_spec.selectionLook != SelectionLook::band) return std::nullopt;
    // The qualifier is required: the member of the same name hides the free function.
    return charts::selectionBand(m_spec, chartLayout(), id);
}

void ChartView::setHoveredMark(const std::optional<QString>& id)
{
    // Pointer moves inside one mark arrive here with the same id, and cause neither a repaint nor
    // a signal.
    if (id == m_hoveredMark) return;
    m_hoveredMark = id;
    update();
    Q_EMIT hoveredMarkChanged(m_hoveredMark);
}

ChartSelection ChartView::shownSelection() const
{
    // A selected id wins over the hovered one. With no id selected and "b" hovered, the result
    // carries id "b" and keeps the selection's x.
    if (m_selection.id || !m_hoveredMark) return m_selection;
    ChartSelection shown = m_selection;
    shown.id = m_hoveredMark;
    return shown;
}

void ChartView::applySelection(const ChartSelection& selection, const ChartSelection& shownBefore)
{
    // The fade starts from what the marks showed, a hovered mark included.
    m_previousSelection = shownBefore;
    m_selection = selection;
    m_fade->stop();
    if (m_spec.selectionLook == SelectionLook::band) {
        // The band moves at once, and only the places it leaves and reaches are drawn again.
        QRegion dirty;
        // shownSelection() is read after m_selection was replaced, so the pair is the old look and
        // the new one. The extra pixel and the outward rounding keep fractional edges inside the
        // repainted region.
        for (const auto& id : {shownBefore.id, shownSelection().id})
            if (const auto band = selectionBand(id)) dirty += band->adjusted(-1, -1, 1, 1).toAlignedRect();
        update(dirty);
    } else {
        // If the fade is not started, paintState reports a progress of 1 and the new selection
        // shows at once.
        if (isVisible() && !Theme::shared().reduceMotion()) m_fade->start();
        update();
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
}

const ChartLayout& ChartView::chartLayout() const
{
    // Depends on the spec, the widget's size and the layout direction, so whoever changes one of
    // them has to call invalidateLayout. The returned reference points into m_layout: do not hold
    // it across such a call.
    if (!m_layout) m_layout = layoutChart(m_spec, QRectF(rect()), layoutDirection());
    return *m_layout;
}

void ChartView::refreshPlotContent()
{
    // Both steps are needed. The generation makes paintEvent reject the image it holds, and the
    // flag keeps it from taking a stored one instead. The layout stays valid.
    ++m_generation;
    m_drawAfresh = true;
    update();
}

void ChartView::invalidateLayout()
{
    // The reset comes first so that chartLayout() computes afresh right here instead of at the
    // next paint. That lets a changed plot area be reported straight away, and a listener that
    // asks for the layout gets the new one.
    m_layout.reset();
    ++m_generation;
    const QRectF plot = chartLayout().plot;
    if (plot != m_lastPlot) {
        m_lastPlot = plot;
        Q_EMIT plotAreaChanged(plot);
    }
}

bool ChartView::isAnimating() const
{
    return m_fade->state() == QAbstractAnimation::Running || m_move->state() == QAbstractAnimation::Running;
}

ChartPaintState ChartView::paintState() const
{
    ChartPaintState state;
    state.selection = shownSelection();
    state.previousSelection = m_previousSelection;
    // A fade that was stopped keeps its last value, perhaps 0.4, so the value counts only while
    // the fade runs; otherwise the selection is fully shown.
    state.selectionProgress = m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toDouble() : 1.0;
    state.hoverX = m_hoverX;
    if (m_from && m_move->state() == QAbstractAnimation::Running) {
        // A plain pointer into m_from: the state must not outlive the next setSpec or the end of
        // the move.
        state.from = &*m_from;
        state.dataProgress = m_move->currentValue().toDouble();
    }
    return state;
}

// ---- Marks

int ChartView::markCount() const
{
    int count = 0;
    for (const ChartSeries& s : m_spec.series) count += int(s.points.size());
    return count;
}

MarkRef ChartView::markRef(int index) const
{
    // Walks the series, taking off the points passed. With series of 3 and 2 points, index 4
    // becomes 1 after the first series and gives {1, 1}; index 5 runs past the end and gives a
    // default MarkRef. Expects an index of at least 0.
    for (int si = 0; si < m_spec.series.size(); ++si) {
        const int n = int(m_spec.series[si].points.size());
        if (index < n) return {si, index};
        index -= n;
    }
    return {};
}

QString ChartView::markDescription(int index) const
{
    const MarkRef ref = markRef(index);
    return charts::markDescription(m_spec, ref.series, ref.point);
}

QStringList ChartView::markDescriptions() const
{
    QStringList all;
    for (int i = 0; i < markCount(); ++i) all.append(markDescription(i));
    return all;
}

QRectF ChartView::markRect(int index) const
{
    const MarkRef ref = markRef(index);
    // The index was out of range.
    if (ref.series < 0) return {};
    const ChartLayout& layout = chartLayout();
    const ChartSeries& s = m_spec.series[ref.series];
    const ChartPoint& p = s.points[ref.point];
    switch (s.kind) {
    case MarkKind::sector: {
        QList<double> values;
        // A sector's angles depend on the total and on the sectors before it, so the whole series
        // is needed. For values 1 and 3 the second sector has fraction 0.75 and runs from a
        // quarter turn to the full turn.
        for (const ChartPoint& q : s.points) values.append(q.y);
        const SectorAngle a = sectorAngles(values).value(ref.point);
        return sectorPath(layout.centre, layout.outerRadius, layout.outerRadius * s.innerRadiusRatio, a.start, a.end,
                          s.angularInset, s.cornerRadius)
            .boundingRect();
    }
    case MarkKind::bar: return barRect(m_spec, layout, ref.series, ref.point, p.y);
    case MarkKind::line:
    case MarkKind::area: {
        // A point has no extent of its own, so its rectangle is the square around its dot.
        const QPointF at(layout.x.map(p.x), layout.y.map(p.y));
        const double r = C::pointRadius;
        return QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r);
    }
    }
    return {};
}

QAccessibleInterface* ChartView::accessibleMark(int index) const
{
    // Repeated requests return the interface registered earlier, so a client sees one stable
    // object per mark.
    if (const auto it = m_accessibleMarks.constFind(index); it != m_accessibleMarks.cend())
        return QAccessible::accessibleInterface(*it);
    auto* mark = new MarkAccessible(const_cast<ChartView*>(this), index);
    // Registering hands the object to Qt's cache. The id kept here serves to find it again and, in
    // forgetAccessibleMarks, to delete it.
    m_accessibleMarks.insert(index, QAccessible::registerAccessibleInterface(mark));
    return mark;
}

void ChartView::forgetAccessibleMarks()
{
    for (const QAccessible::Id id : std::as_const(m_accessibleMarks)) QAccessible::deleteAccessibleInterface(id);
    m_accessibleMarks.clear();
}

// ---- Events

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ChartLayout& layout = chartLayout();
    const ChartPaintState state = paintState();
    const PaintContext ctx = PaintContext::current(this);
    if (width() <= 0 || height() <= 0) return;

    // The marks are drawn once per chart, selection step and size, and kept: a long series costs
    // milliseconds to rasterise, while the pointer's rule needs only the layer above them.
    const double scale = devicePixelScale(painter);
    // With a selection band the marks do not change with the selection: the band goes under them.
    const bool band = m_spec.selectionLook == SelectionLook::band;
    // Whatever the image of the marks depends on. Progress changes with each animation step, so
    // the image is redrawn during a blend. The pointer takes part only if the base itself follows
    // it, and with a band the neutral values keep a selection change from causing a redraw.
    const BaseKey key{size(),
                      scale,
                      ctx.scheme,
                      m_generation,
                      band ? ChartSelection() : state.selection,
                      band ? ChartSelection() : state.previousSelection,
                      band ? 1.0 : state.selectionProgress,
                      state.from ? state.dataProgress : 1.0,
                      baseFollowsHover(m_spec) ? m_hoverX : std::nullopt};
    if (key != m_baseKey) {
        // Rounded up so the last partial pixel is covered: a width of 101 at scale 1.25 is 126.25
        // pixels and becomes 127.
        const QSize pixels(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)));
        // On an opaque backdrop the layer is opaque too, and copying it is a plain copy of rows.
        const bool opaque = m_spec.backdrop.has_value() && !band;
        // A chart drawn before from the same inputs (by this view or another) is taken as it was.
        ChartLayerStore& store = ChartLayerStore::shared();
        // Without a fingerprint the picture is neither looked up in the store nor kept there.
        const std::optional<QByteArray> fingerprint =
            baseFingerprint(m_spec, layout, state, ctx, {pixels, scale, opaque, layoutDirection()});
        std::optional<QImage> kept = fingerprint && !m_drawAfresh ? store.find(*fingerprint) : std::nullopt;
        if (kept) {
            m_base = std::move(*kept);
        } else {
            // The last layer is drawn over in place: the store lets go of it first. One another
            // view still shows is never drawn over; this view gets pixels of its own.
            if (!m_base.isDetached()) store.release(m_base);
            // An alpha channel that equals `opaque` means the wrong format: an opaque layer must
            // have none, a transparent one needs it. The last test catches pixels still shared
            // after the store let go. A first paint gets here with a null image, whose size does
            // not match.
            if (m_base.size() != pixels || m_base.hasAlphaChannel() == opaque || !m_base.isDetached())
                m_base = QImage(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            m_base.setDevicePixelRatio(scale);
            // Needed even for a transparent layer: reused pixels hold the last drawing, and a new
            // QImage starts uninitialised.
            m_base.fill(opaque ? ctx.color(*m_spec.backdrop) : QColor(Qt::transparent));
            QPainter base(&m_base);
            base.setLayoutDirection(layoutDirection());
            paintChartBase(base, m_spec, layout, state, ctx);
            // The painter has to finish before the image is shared, because copying a QImage that
            // is being painted on makes a deep copy.
            base.end();
            ++m_baseRenders;
            if (fingerprint) store.keep(*fingerprint, m_base);
        }
        m_drawAfresh = false;
        // Recorded only once m_base matches it, whether it was drawn or taken from the store.
        m_baseKey = key;
    }
    // Order matters: backdrop, band, marks, then the top layer. The backdrop is filled here
    // because the marks' image leaves it out when there is a band.
    if (band) {
        if (m_spec.backdrop) painter.fillRect(rect(), ctx.color(*m_spec.backdrop));
        paintSelectionBand(painter, m_spec, layout, state.selection, ctx);
    }
    painter.drawImage(QPointF(0, 0), m_base);
    paintChartTop(painter, m_spec, layout, state, ctx);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        paint::drawFocusRing(painter, QRectF(rect()), DesignTokens::focusRing::rowRadius, ctx);
    }
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    const int step = horizontalArrowStep(event->key(), layoutDirection());
    const bool ends = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    // Keys the chart has no use for go to the base class, which leaves them to the parent widget.
    if (m_spec.selection == SelectionKind::none || (step == 0 && !ends)) return QWidget::keyPressEvent(event);
    ChartSelection next = m_selection;
    if (m_spec.selection == SelectionKind::mark) {
        // The marks in the order a reader meets them, series by series.
        QStringList ids;
        for (const ChartSeries& s : m_spec.series)
            for (const ChartPoint& p : s.points)
                if (!p.id.isEmpty() && !ids.contains(p.id)) ids.append(p.id);
        // Points without an id cannot be picked, and a chart made up of such points leaves the key
        // to others.
        if (ids.isEmpty()) return QWidget::keyPressEvent(event);
        const qsizetype at = m_selection.id ? ids.indexOf(*m_selection.id) : -1;
        // With four ids and nothing selected, a forward step picks index 0 and a backward one
        // index 3. Going forward from 3 is clamped to 3, so the ends do not wrap. A selected id
        // that is not in the chart counts as nothing selected.
        const qsizetype to = ends ? (event->key() == Qt::Key_Home ? 0 : ids.size() - 1)
                                  : (at < 0 ? (step > 0 ? 0 : ids.size() - 1) : std::clamp<qsizetype>(at + step, 0, ids.size() - 1));
        next.id = ids[to];
        setHoveredMark(std::nullopt);
    } else {
        QList<double> xs;
        for (const ChartSeries& s : m_spec.series)
            for (const ChartPoint& p : s.points) xs.append(p.x);
        // Series often share x values; sorting and dropping duplicates makes one stop per value,
        // in ascending order whatever the order of the series.
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        if (xs.isEmpty()) return QWidget::keyPressEvent(event);
        const qsizetype at = m_selection.x ? xs.indexOf(*m_selection.x) : -1;
        const qsizetype to = ends ? (event->key() == Qt::Key_Home ? 0 : xs.size() - 1)
                                  : (at < 0 ? (step > 0 ? 0 : xs.size() - 1) : std::clamp<qsizetype>(at + step, 0, xs.size() - 1));
        next.x = xs[to];
    }
    // Accepted even if the selection is already at an end, so the key does not travel on to a
    // parent widget.
    event->accept();
    if (next == m_selection) return;
    // Applied before the signal, so a page that answers with setSelection of the same value
    // returns early there and the fade goes on.
    applySelection(next, shownSelection());
    Q_EMIT selectionChanged(next);
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No update() is needed: Qt repaints a resized widget by itself.
    invalidateLayout();
}

void ChartView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) {
        invalidateLayout();
        update();
    }
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_pressedAt = event->position();
    QWidget::mousePressEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared whatever happens next, so one press serves one release. A release without
    // a left press on this view does nothing.
    const auto pressedAt = std::exchange(m_pressedAt, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressedAt || m_spec.selection == SelectionKind::none) return;
    const ChartLayout& layout = chartLayout();
    ChartSelection next = m_selection;
    if (m_spec.selection == SelectionKind::mark) {
        const auto hit = markAt(m_spec, layout, event->position());
        if (!hit) return;
        // A second click on the selected mark clears it: with "b" selected, hitting "b" gives no
        // id and hitting "c" gives "c".
        next.id = toggledSelection(m_selection.id, m_spec.series[hit->series].points[hit->point].id);
        if (m_spec.hoverMarks) {
            // Read before the hover is cleared, so that the fade starts from the highlighted mark
            // on screen. Clearing the hover also means that a click which deselects does not leave
            // the mark lit as hovered.
            const ChartSelection shown = shownSelection();
            setHoveredMark(std::nullopt);
            if (next == m_selection) return;
            applySelection(next, shown);
            Q_EMIT selectionChanged(next);
            return;
        }
    } else {
        const auto x = nearestX(m_spec, layout, event->position());
        if (!x) return;
        // The same toggle for x values, with a tolerance because they are doubles; a click nearest
        // to the selected x clears it.
        next.x = m_selection.x && std::abs(*m_selection.x - *x) < 1e-9 ? std::nullopt : x;
    }
    if (next == m_selection) return;
    applySelection(next, shownSelection());
    Q_EMIT selectionChanged(next);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // While a mark is selected the hovered one is left alone, as shownSelection would not show it.
    if (m_spec.hoverMarks && !m_selection.id) {
        const auto hit = markAt(m_spec, chartLayout(), event->position());
        setHoveredMark(hit ? std::optional<QString>(m_spec.series[hit->series].points[hit->point].id) : std::nullopt);
    }
    // Sectors have no x axis for the rule to stand on.
    if (!m_spec.hoverRule || m_spec.isSector()) return;
    const auto x = nearestX(m_spec, chartLayout(), event->position());
    // x snaps to a data value, so moves that stay nearest to the same value cost no repaint.
    if (x != m_hoverX) {
        m_hoverX = x;
        update();
    }
}

void ChartView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // In a chart without hoverMarks, a mark the page set as hovered survives the pointer's
    // leaving.
    if (m_spec.hoverMarks) setHoveredMark(std::nullopt);
    if (m_hoverX) {
        m_hoverX.reset();
        update();
    }
}

}  // namespace pennrook::ui::charts

#include "moc_ChartView.cpp"
