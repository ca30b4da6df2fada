#pragma once

#include "shared/WidgetExtension.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTime>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <functional>

namespace widgethosttest {

// A widget view as the extension makes them: counts its reloads, keeps the snapshot it was last
// handed, remembers its mask, and wants its next reload at 00:00:05 after the moment it last drew,
// by the test's clock.
class FakeWidgetView : public QWidget, public pennrook::shared::WidgetView {
    Q_OBJECT
    Q_INTERFACES(pennrook::shared::WidgetView)
public:
    FakeWidgetView(QString kind, pennrook::platform::WidgetFamily family, pennrook::platform::WidgetConfiguration configuration,
                   pennrook::platform::WidgetPresentation presentation, pennrook::shared::WidgetSnapshotReading snapshot,
                   std::function<QDateTime()> clock, QWidget* parent)
        : QWidget(parent), kind(std::move(kind)), family(family), configuration(std::move(configuration)),
          presentation(presentation), snapshot(std::move(snapshot)), m_clock(std::move(clock))
    {
        setObjectName(QStringLiteral("fakeView"));
        readAt = m_clock();
    }

    void reload(const pennrook::shared::WidgetSnapshotReading& reading) override
    {
        ++reloads;
        snapshot = reading;
        readAt = m_clock();
    }
    void setRedacted(bool on) override { redacted = on; }
    QDateTime nextReload() const override
    {
        // The next 00:00:05 strictly after the read, in local time.
        QDateTime next(readAt.date(), QTime(0, 0, 5));
        if (next <= readAt) next = QDateTime(readAt.date().addDays(1), QTime(0, 0, 5));
        return next;
    }

    void activate(const QUrl& url) { Q_EMIT linkActivated(url); }

    QString kind;
    pennrook::platform::WidgetFamily family;
    pennrook::platform::WidgetConfiguration configuration;
    pennrook::platform::WidgetPresentation presentation;
    pennrook::shared::WidgetSnapshotReading snapshot;
    int reloads = 0;
    bool redacted = false;
    QDateTime readAt;

Q_SIGNALS:
    void linkActivated(const QUrl& url);

private:
    std::function<QDateTime()> m_clock;
};

// An extension offering two kinds: a static one in two sizes and a configurable one in three,
// whose card choices come from `cards` as a snapshot would give them.
class FakeWidgetExtension : public QObject, public pennrook::shared::WidgetExtension {
    Q_OBJECT
    Q_INTERFACES(pennrook::shared::WidgetExtension)
public:
    static constexpr const char* kDue = "FakeDueWidget";
    static constexpr const char* kCard = "FakeCardWidget";

    explicit FakeWidgetExtension(std::function<QDateTime()> clock) : m_clock(std::move(clock)) {}

    // The due kind is named in German when the snapshot is, as the real extension names its kinds in
    // the snapshot's language.
    QList<pennrook::platform::WidgetKindInfo> widgetKinds(const pennrook::shared::WidgetSnapshotReading& snapshot = {}) const override
    {
        using pennrook::platform::WidgetFamily;
        const bool german = snapshot && snapshot->lang == u"de";
        return {{QString::fromLatin1(kDue), german ? QStringLiteral("Nächste Fälligkeit") : QStringLiteral("Next Due"),
                 german ? QStringLiteral("Was als Nächstes fällig ist.") : QStringLiteral("Dues next."),
                 {WidgetFamily::small, WidgetFamily::medium}},
                {QString::fromLatin1(kCard), QStringLiteral("Remaining Limit"), QStringLiteral("Limit left."),
                 {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}}};
    }

    QList<pennrook::platform::WidgetOption> configurationOptions(const QString& kind,
                                                               const pennrook::shared::WidgetSnapshotReading&) const override
    {
        if (kind != QLatin1String(kCard)) return {};
        pennrook::platform::WidgetOption card{QStringLiteral("card"), QStringLiteral("Card"), {}, {}, true};
        for (const auto& [id, name] : cards) card.choices.append({id, name});
        pennrook::platform::WidgetOption style{QStringLiteral("style"), QStringLiteral("Style"),
                                               {{QStringLiteral("accent"), QStringLiteral("Accent Tile")},
                                                {QStringLiteral("ring"), QStringLiteral("Budget Ring")}},
                                               QStringLiteral("accent"), false};
        return {card, style};
    }

    QWidget* createView(const QString& kind, pennrook::platform::WidgetFamily family,
                        const pennrook::platform::WidgetConfiguration& configuration,
                        pennrook::platform::WidgetPresentation presentation,
                        const pennrook::shared::WidgetSnapshotReading& snapshot, QWidget* parent) override
    {
        bool offered = false;
        for (const auto& info : widgetKinds())
            if (info.kind == kind && info.families.contains(family)) offered = true;
        if (!offered) return nullptr;
        auto* view = new FakeWidgetView(kind, family, configuration, presentation, snapshot, m_clock, parent);
        views.append(view);
        return view;
    }

    // The live views made so far (deleted ones drop out).
    QList<FakeWidgetView*> liveViews(pennrook::platform::WidgetPresentation presentation) const
    {
        QList<FakeWidgetView*> live;
        for (const QPointer<FakeWidgetView>& v : views)
            if (v && v->presentation == presentation) live.append(v.data());
        return live;
    }

    QList<std::pair<QString, QString>> cards{{QStringLiteral("c1"), QStringLiteral("Bank One Gold")},
                                             {QStringLiteral("c2"), QStringLiteral("Bank Two Blue")}};
    QList<QPointer<FakeWidgetView>> views;

private:
    std::function<QDateTime()> m_clock;
};

}  // namespace widgethosttest
