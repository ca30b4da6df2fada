#pragma once

#include "platform/WidgetExtension.h"
#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace pennrook::widgets {

// One placed (or previewed) widget as the host shows it: it reads the snapshot file when made and
// at every reload, draws from it alone, and reports the link under a click.
class WidgetLiveView : public QWidget, public platform::WidgetView {
    Q_OBJECT
    Q_INTERFACES(pennrook::platform::WidgetView)
public:
    using SnapshotSource = std::function<std::optional<shared::WidgetSnapshot>()>;
    using Clock = std::function<QDateTime()>;

    // `source` and `clock` default to the shared snapshot file and the system clock.
    WidgetLiveView(QString kind, WidgetFamily family, platform::WidgetConfiguration configuration,
                   platform::WidgetPresentation presentation, QWidget* parent = nullptr, SnapshotSource source = {},
                   Clock clock = {});

    void reload() override;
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
    SnapshotSource m_source;
    Clock m_clock;
    std::optional<shared::WidgetSnapshot> m_snapshot;
    QDateTime m_date;
    bool m_redacted = false;
    std::optional<ui::Scheme> m_scheme;
};

}  // namespace pennrook::widgets
