/*
 * Builds the shared inputs of the widget tests: a fixed moment, a bare snapshot, cards and dues to
 * put in it, an environment and a link. A test takes fixtureSnapshot, fills in the parts its
 * widget needs and draws with fixtureEnv. The functions are inline so that several test sources
 * can include the header.
 */
#pragma once

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

#include <optional>

// Small snapshots for the widgets' behaviour tests: dollars without decimals, English.
namespace widgetFixtures {

using Snapshot = pennrook::shared::WidgetSnapshot;

// The moment every test draws at: 10 March 2025, 14:00 local time.
inline QDateTime fixtureNow() { return QDateTime(QDate(2025, 3, 10), QTime(14, 0)); }

// The limit and the remaining amount are independent, and the snapshot's totals are not touched: a
// test that needs them sets them itself.
inline Snapshot::Card fixtureCard(const QString& id, const QString& product, double limit, double remaining)
{
    Snapshot::Card c;
    c.id = id;
    c.bankName = QStringLiteral("Bank");
    c.productName = product;
    c.last4 = QStringLiteral("1234");
    c.limit = limit;
    c.remaining = remaining;
    c.gradient = {QStringLiteral("#315792"), QStringLiteral("#20375D")};
    c.hasImage = false;
    return c;
}

// day is stored as text, such as "2025-03-12", and is not checked here.
inline Snapshot::Due fixtureDue(const QString& id, const QString& name, double amount, const QString& day)
{
    Snapshot::Due d;
    d.id = id;
    d.name = name;
    d.amount = amount;
    d.dueDate = day;
    d.kind = QStringLiteral("bill");
    return d;
}

inline Snapshot fixtureSnapshot(const QString& lang = QStringLiteral("en"))
{
    Snapshot s;
    s.generatedAt = fixtureNow();
    s.isHidden = false;
    s.lang = lang;
    s.money.symbol = QStringLiteral("$");
    s.money.showDecimals = false;
    return s;
}

inline pennrook::widgets::WidgetEnvironment fixtureEnv(pennrook::widgets::WidgetFamily family,
                                                        bool redacted = false)
{
    pennrook::widgets::WidgetEnvironment env;
    env.family = family;
    env.privacyRedacted = redacted;
    return env;
}

// page may hold more than one part: "card/B" ends up as "open/card/B".
inline QString fixtureLink(const QString& page) { return QStringLiteral("pennrook-widget://open/") + page; }

}  // namespace widgetFixtures
