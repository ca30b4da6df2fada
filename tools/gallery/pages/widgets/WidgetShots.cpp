// The desktop widgets: every kind in every size it comes in, from the placeholder sample, with the
// amounts shown and hidden; the messages without figures; the safe-to-spend widget's ring look; a
// net worth with one month of history (a new account's first month); each kind in Arabic, drawn
// right to left.
// They draw at a fixed moment, so the pictures come out the same on every run.

#include "gallery/Gallery.h"

#include "widgets/WidgetKinds.h"
#include "widgets/WidgetLiveView.h"
#include "widgets/WidgetSample.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

namespace pennrook::gallery::widgetShots {

namespace {

using namespace pennrook::widgets;

QDateTime widgetShotMoment() { return QDateTime(QDate(2025, 3, 10), QTime(14, 0)); }

const shared::WidgetSnapshot& widgetShotSample()
{
    static const shared::WidgetSnapshot sample = makeSampleSnapshot(widgetShotMoment(), QStringLiteral("en"));
    return sample;
}

QString kindSlug(const QString& kind)
{
    if (kind == u"PennrookDueWidget") return QStringLiteral("next-due");
    if (kind == u"PennrookSafeToSpendWidget") return QStringLiteral("safe-to-spend");
    if (kind == u"PennrookCardLimitWidget") return QStringLiteral("card-limit");
    if (kind == u"PennrookSpendingWidget") return QStringLiteral("spending");
    return QStringLiteral("net-worth");
}

QSize widgetShotSize(WidgetFamily family) { return platform::widgetFamilySize(family) + QSize(32, 32); }

void addWidgetShot(Registry& registry, const QString& kind, WidgetFamily family, const QString& state,
                   std::optional<shared::WidgetSnapshot> snapshot, platform::WidgetConfiguration configuration = {})
{
    registry.addScreen(QStringLiteral("widgets"), kindSlug(kind) + u'-' + platform::widgetFamilyName(family), state,
                       widgetShotSize(family), [=] {
                           const shared::WidgetSnapshotReading reading =
                               snapshot ? std::make_shared<const shared::WidgetSnapshot>(*snapshot) : nullptr;
                           return new WidgetLiveView(kind, family, configuration, platform::WidgetPresentation::placed,
                                                     reading, nullptr, [] { return widgetShotMoment(); });
                       });
}

void addWidgetShots(Registry& registry)
{
    shared::WidgetSnapshot hidden = widgetShotSample();
    hidden.isHidden = true;
    for (const platform::WidgetKindInfo& info : widgetKindInfos()) {
        for (WidgetFamily family : info.families) {
            addWidgetShot(registry, info.kind, family, QStringLiteral("sample"), widgetShotSample());
            addWidgetShot(registry, info.kind, family, QStringLiteral("hidden"), hidden);
        }
        addWidgetShot(registry, info.kind, WidgetFamily::small, QStringLiteral("signed-out"), std::nullopt);
    }
    const QString safeToSpend = QStringLiteral("PennrookSafeToSpendWidget");
    const platform::WidgetConfiguration ring{{QStringLiteral("style"), QStringLiteral("ring")}};
    addWidgetShot(registry, safeToSpend, WidgetFamily::small, QStringLiteral("ring"), widgetShotSample(), ring);
    addWidgetShot(registry, safeToSpend, WidgetFamily::small, QStringLiteral("ring-hidden"), hidden, ring);
    const QString cardLimit = QStringLiteral("PennrookCardLimitWidget");
    addWidgetShot(registry, cardLimit, WidgetFamily::medium, QStringLiteral("chosen-card"), widgetShotSample(),
                  {{QStringLiteral("card"), QStringLiteral("b")}});
    shared::WidgetSnapshot empty = widgetShotSample();
    empty.cards.clear();
    empty.dues.clear();
    empty.budget.reset();
    empty.netWorth.reset();
    empty.spending.reset();
    for (const platform::WidgetKindInfo& info : widgetKindInfos())
        addWidgetShot(registry, info.kind, WidgetFamily::medium, QStringLiteral("no-data"), empty);
    // A new account's first month: one point of history, no change to compare with yet.
    shared::WidgetSnapshot firstMonth = widgetShotSample();
    if (firstMonth.netWorth && !firstMonth.netWorth->history.isEmpty()) {
        firstMonth.netWorth->history = {firstMonth.netWorth->history.last()};
        firstMonth.netWorth->changePercent.reset();
    }
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large})
        addWidgetShot(registry, QStringLiteral("PennrookNetWorthWidget"), family, QStringLiteral("one-month"), firstMonth);
    const shared::WidgetSnapshot arabic = makeSampleSnapshot(widgetShotMoment(), QStringLiteral("ar"));
    for (const platform::WidgetKindInfo& info : widgetKindInfos())
        addWidgetShot(registry, info.kind, WidgetFamily::medium, QStringLiteral("arabic"), arabic);
}

const Registration registration(addWidgetShots);

}  // namespace

}  // namespace pennrook::gallery::widgetShots
