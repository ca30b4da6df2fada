#pragma once

#include "shared/WidgetExtension.h"
#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace pennrook::widgets {

// One placed (or previewed) widget as the host shows it: it draws from the snapshot the host read
// (never reading the file itself), and reports the link under a click.
class WidgetLiveView : public QWidget, public shared::WidgetView {
    Q_OBJECT
    Q_INTERFACES(pennrook::shared::WidgetView)
public:
    using Clock = std::function<QDateTime()>;

    // Draws from `snapshot` until the next reload; `clock` defaults to the system clock.
    WidgetLiveView(QString kind, WidgetFamily family, platform::WidgetConfiguration configuration,
                   platform::WidgetPresentation presentation, const shared::WidgetSnapshotReading& snapshot,
                   QWidget* parent = nullptr, Clock clock = {});

    void reload(const shared::WidgetSnapshotReading& snapshot) override;
    void setRedacted(bool redacted) override;
    QDateTime nextReload() const override;

    // What the last drawing showed (texts, links), for the host's accessibility and for tests.
    const std::optional<shared::WidgetSnapshot>& snapshot() const { return m_snapshot; }
    QDateTime entryDate() const { return m_date; }
    QStringList shownTexts() const;
    std::optional<QString> linkAt(QPointF point) const;
    void setScheme(ui::Scheme scheme);
    QSize sizeHint() const override;

Q_SIGNALS:
    void linkActivated(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    WidgetEnvironment environment() const;
    WidgetCanvas record() const;

    QString m_kind;
    WidgetFamily m_family;
    platform::WidgetConfiguration m_configuration;
    platform::WidgetPresentation m_presentation;
    Clock m_clock;
    // The host's reading, copied shallowly: its lists and texts stay shared with every other view.
    std::optional<shared::WidgetSnapshot> m_snapshot;
    QDateTime m_date;
    bool m_redacted = false;
    std::optional<ui::Scheme> m_scheme;
};

}  // namespace pennrook::widgets
