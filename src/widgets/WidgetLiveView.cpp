/*
 * Shows one widget in a QWidget, keeping the snapshot, date and settings from which each drawing
 * is made. reload() fixes the date and figures, paintEvent() paints them, and record() runs the
 * same drawing without a painter to learn its texts and links. Since both use the same stored
 * state, the accessible name and the click targets follow what is on screen. A change to that
 * state therefore has to request a repaint, and one that alters the texts has to renew the
 * accessible name too.
 */
#include "widgets/WidgetLiveView.h"

#include "ui/Theme.h"
#include "widgets/SnapshotTimeline.h"
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetSample.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace pennrook::widgets {

WidgetLiveView::WidgetLiveView(QString kind, WidgetFamily family, platform::WidgetConfiguration configuration,
                               platform::WidgetPresentation presentation,
                               const shared::WidgetSnapshotReading& snapshot, QWidget* parent, Clock clock)
    : QWidget(parent),
      m_kind(std::move(kind)),
      m_family(family),
      m_configuration(std::move(configuration)),
      m_presentation(presentation),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    setObjectName(QStringLiteral("widgetLiveView"));
    // Lets whatever lies behind show through at the corners that paintWidget clips away.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(platform::widgetFamilySize(family));
    setCursor(Qt::PointingHandCursor);
    connect(&ui::Theme::shared(), &ui::Theme::changed, this, qOverload<>(&QWidget::update));
    // Runs last, as it needs the kind, presentation and clock already set; it gives the view its
    // date and texts before the first paint.
    reload(snapshot);
}

void WidgetLiveView::reload(const shared::WidgetSnapshotReading& snapshot)
{
    // Read once per reload, so that painting, hit testing and nextReload() all refer to the same
    // moment.
    m_date = m_clock();
    m_snapshot = snapshot ? std::optional(*snapshot) : std::nullopt;
    // The host's gallery shows the sample until the application has written figures.
    if (!m_snapshot && m_presentation == platform::WidgetPresentation::preview) m_snapshot = sampleSnapshot();
    setAccessibleName(shownTexts().join(u' '));
    update();
}

void WidgetLiveView::setRedacted(bool redacted)
{
    if (m_redacted == redacted) return;
    m_redacted = redacted;
    setAccessibleName(shownTexts().join(u' '));
    update();
}

QDateTime WidgetLiveView::nextReload() const { return nextWidgetReloadDate(m_date); }

void WidgetLiveView::setScheme(ui::Scheme scheme)
{
    m_scheme = scheme;
    update();
}

QSize WidgetLiveView::sizeHint() const { return platform::widgetFamilySize(m_family); }

WidgetEnvironment WidgetLiveView::environment() const
{
    WidgetEnvironment env;
    env.family = m_family;
    // A scheme given through setScheme() wins over the theme's from then on.
    env.scheme = m_scheme.value_or(ui::Theme::shared().scheme());
    env.privacyRedacted = m_redacted;
    return env;
}

// Repeats the whole drawing on each call and keeps no result, so there is no record that could go
// stale.
WidgetCanvas WidgetLiveView::record() const
{
    WidgetCanvas canvas(nullptr, environment().scheme);
    drawWidget(canvas, m_kind, m_date, m_snapshot, m_configuration, environment());
    return canvas;
}

QStringList WidgetLiveView::shownTexts() const { return record().texts(); }

std::optional<QString> WidgetLiveView::linkAt(QPointF point) const { return record().linkAt(point); }

void WidgetLiveView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintWidget(painter, m_kind, m_date, m_snapshot, m_configuration, environment());
}

void WidgetLiveView::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons go to the base class. A left release is accepted below even where there is no
    // link.
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (const auto link = linkAt(event->position())) {
        // Strict parsing rejects a malformed link, and then no signal is sent.
        const QUrl url(*link, QUrl::StrictMode);
        if (url.isValid()) Q_EMIT linkActivated(url);
    }
    event->accept();
}

bool WidgetLiveView::event(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
    return QWidget::event(event);
}

}  // namespace pennrook::widgets

#include "moc_WidgetLiveView.cpp"
