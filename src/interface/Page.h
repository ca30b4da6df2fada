#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace pennrook::app {

// The personal pages of the main window. The raw value is the case name; "mac.startPage" holds one.
enum class Page {
    creditCards,
    debitCards,
    otherCards,
    rewards,
    transactions,
    budget,
    statistics,
    bills,
    loans,
    installments,
    assets,
    portfolio,
    netWorth,
    goals,
    captureInbox,
};

namespace Pages {

inline constexpr int kCount = 15;

// Declaration order (the start-page picker lists them so).
const std::array<Page, kCount>& allCases();
// The four sidebar groups; flattened they give the sidebar's and the Go menu's order, in which the
// capture inbox stands after statistics.
const std::array<QList<Page>, 4>& groups();
// The title key of each group.
const std::array<QString, 4>& groupTitleKeys();
// The fifteen pages in sidebar order.
QList<Page> sidebarOrder();

QString rawValue(Page page);
// Exactly one of the fifteen raw values (case-sensitive); anything else gives none.
std::optional<Page> fromRawValue(const QString& raw);

QString titleKey(Page page);
// The page's title in the current language.
QString title(Page page);
// The page's symbol.
QString icon(Page page);

}  // namespace Pages

}  // namespace pennrook::app
