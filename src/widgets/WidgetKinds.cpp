/*
 * Holds the table of widget kinds and routes each kind to the function that draws it. The table
 * answers what is offered, under which names and in which sizes, while drawWidget picks the
 * drawing by comparing the kind's identifier. paintWidget wraps drawWidget with a rounded clip on
 * a real painter; drawWidget alone also serves a canvas that has no painter. A new kind therefore
 * needs an identifier, a table row and a branch in drawWidget, plus an entry in widgetOptions if
 * it can be configured.
 */
#include "widgets/WidgetKinds.h"

#include "ui/KitPainter.h"
#include "widgets/CardChoice.h"
#include "widgets/CardLimitView.h"
#include "widgets/DueWidgetView.h"
#include "widgets/NetWorthWidgetView.h"
#include "widgets/SafeToSpendView.h"
#include "widgets/SpendingWidgetView.h"
#include "widgets/WidgetTexts.h"

#include <QtGui/QPainter>

namespace pennrook::widgets {

namespace {

constexpr double kWidgetCornerRadius = 22;

// This and the next four functions keep one shared string per kind. The table refers to these
// strings and the comparisons below use them, so an identifier is spelled in one place.
const QString& dueKind()
{
    static const QString k = QStringLiteral("PennrookDueWidget");
    return k;
}
const QString& safeToSpendKind()
{
    static const QString k = QStringLiteral("PennrookSafeToSpendWidget");
    return k;
}
const QString& cardLimitKind()
{
    static const QString k = QStringLiteral("PennrookCardLimitWidget");
    return k;
}
const QString& spendingKind()
{
    static const QString k = QStringLiteral("PennrookSpendingWidget");
    return k;
}
const QString& netWorthKind()
{
    static const QString k = QStringLiteral("PennrookNetWorthWidget");
    return k;
}

}  // namespace

namespace {

// A kind with the widget texts of its name and its line in the gallery.
struct KindEntry {
    // A reference, not a copy: it must be bound to a string that outlives the table, as the static
    // ones above do.
    const QString& kind;
    // A key for widgetText, looked up when the infos are asked for, so that one table serves all
    // languages.
    const char16_t* nameKey;
    const char16_t* descriptionKey;
    QList<WidgetFamily> families;
};

// The order of the rows is the order widgetKindInfos reports.
const QList<KindEntry>& kindEntries()
{
    using F = WidgetFamily;
    static const QList<KindEntry> entries{
        {dueKind(), u"dueWidgetName", u"dueWidgetDescription", {F::small, F::medium}},
        {safeToSpendKind(), u"safeToSpendWidgetName", u"safeToSpendWidgetDescription", {F::small, F::medium}},
        {cardLimitKind(), u"cardLimitWidgetName", u"cardLimitWidgetDescription", {F::small, F::medium, F::large}},
        {spendingKind(), u"spendingWidgetName", u"spendingWidgetDescription", {F::small, F::medium, F::large}},
        {netWorthKind(), u"netWorthWidgetName", u"netWorthWidgetDescription", {F::small, F::medium, F::large}},
    };
    return entries;
}

}  // namespace

QList<platform::WidgetKindInfo> widgetKindInfos(QStringView lang)
{
    QList<platform::WidgetKindInfo> kinds;
    for (const KindEntry& entry : kindEntries())
        kinds.append({entry.kind, widgetText(entry.nameKey, lang), widgetText(entry.descriptionKey, lang), entry.families});
    return kinds;
}

bool isWidgetKind(const QString& kind)
{
    for (const KindEntry& entry : kindEntries())
        if (entry.kind == kind) return true;
    return false;
}

// False for an unknown kind as well as for a size the kind lacks.
bool offersFamily(const QString& kind, WidgetFamily family)
{
    for (const KindEntry& entry : kindEntries())
        if (entry.kind == kind) return entry.families.contains(family);
    return false;
}

QList<platform::WidgetOption> widgetOptions(const QString& kind, const std::optional<shared::WidgetSnapshot>& snapshot)
{
    if (kind == cardLimitKind()) {
        // The key "card" is the one drawWidget looks up in the configuration, and the chosen value
        // is a card id; both places have to change together.
        platform::WidgetOption option{QStringLiteral("card"), QStringLiteral("Card"), {}, {}, true};
        for (const CardEntity& card : cardEntities(snapshot)) option.choices.append({card.id, card.name});
        return {option};
    }
    if (kind == safeToSpendKind()) {
        // Stores raw style values, which drawWidget turns back into a style. Accent is the preset
        // here and also the fallback there.
        platform::WidgetOption option{QStringLiteral("style"), QStringLiteral("Style"), {},
                                      safeToSpendStyleRawValue(SafeToSpendStyle::accent), false};
        for (SafeToSpendStyle style : {SafeToSpendStyle::accent, SafeToSpendStyle::ring})
            option.choices.append({safeToSpendStyleRawValue(style), safeToSpendStyleDisplayName(style)});
        return {option};
    }
    return {};
}

void drawWidget(WidgetCanvas& canvas, const QString& kind, const QDateTime& date,
                const std::optional<shared::WidgetSnapshot>& snapshot, const platform::WidgetConfiguration& configuration,
                const WidgetEnvironment& env)
{
    // Without a snapshot the widget speaks English, left to right.
    if (snapshot && isRightToLeftWidgetLanguage(snapshot->lang))
        canvas.setRightToLeft(familySize(env.shownFamily()).width());
    if (kind == dueKind()) {
        drawDueWidget(canvas, date, snapshot, env);
    } else if (kind == safeToSpendKind()) {
        // A missing or unknown style value falls back to accent, so an old or damaged setting
        // still draws.
        const auto style = safeToSpendStyleFromRawValue(configuration.value(QStringLiteral("style")));
        drawSafeToSpendWidget(canvas, date, snapshot, style.value_or(SafeToSpendStyle::accent), env);
    } else if (kind == cardLimitKind()) {
        // The card id starts out unset and is filled from a non-empty setting. An empty value thus
        // means "none chosen" rather than a card whose id is empty.
        CardEntry entry{date, snapshot, std::nullopt};
        const QString card = configuration.value(QStringLiteral("card"));
        if (!card.isEmpty()) entry.cardId = card;
        drawCardLimitWidget(canvas, entry, env);
    } else if (kind == spendingKind()) {
        drawSpendingWidget(canvas, date, snapshot, env);
    } else if (kind == netWorthKind()) {
        drawNetWorthWidget(canvas, date, snapshot, env);
    }
}

WidgetCanvas paintWidget(QPainter& painter, const QString& kind, const QDateTime& date,
                         const std::optional<shared::WidgetSnapshot>& snapshot, const platform::WidgetConfiguration& configuration,
                         const WidgetEnvironment& env)
{
    WidgetCanvas canvas(&painter, env.scheme);
    // Paired with restore() below, so that the clip and the render hint do not leak into what the
    // caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shape starts at the painter's own origin, so a caller that wants the widget elsewhere
    // translates first. Intersecting keeps a clip the caller has already set in force.
    painter.setClipPath(ui::paint::continuousRect(QRectF(QPointF(0, 0), familySize(env.shownFamily())),
                                                  kWidgetCornerRadius),
                        Qt::IntersectClip);
    drawWidget(canvas, kind, date, snapshot, configuration, env);
    painter.restore();
    return canvas;
}

}  // namespace pennrook::widgets
