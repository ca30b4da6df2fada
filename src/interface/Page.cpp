/*
 * Answers every question about a page from one constant table, indexed by the enum value in one
 * direction and searched by raw text in the other. The sidebar layout is kept apart from that
 * table as four lists, which are joined to give the flat order. A new page therefore needs an enum
 * case, a table row, a higher count and a place in one of the groups.
 */
#include "interface/Page.h"

#include "locale/Localize.h"

namespace pennrook::app::Pages {

namespace {

struct PageInfo {
    Page page;
    const char* raw;
    const char* titleKey;
    const char* icon;
};

// Rows must stand in the enum's declaration order, because lookup goes by position: Page::budget
// has value 5 and reads the sixth row. Swapping two rows would silently give both pages the
// other's texts and icon.
constexpr std::array<PageInfo, kCount> kPages{{
    {Page::creditCards, "creditCards", "cards.credit", "creditcard"},
    {Page::debitCards, "debitCards", "cards.debit", "wallet.bifold"},
    {Page::otherCards, "otherCards", "cards.other", "rectangle.stack"},
    {Page::rewards, "rewards", "mac.rewardsFees", "trophy"},
    {Page::transactions, "transactions", "nav.spending", "arrow.up.arrow.down"},
    {Page::budget, "budget", "budget.title", "gauge.with.dots.needle.33percent"},
    {Page::statistics, "statistics", "spending.statistics", "chart.bar"},
    {Page::bills, "bills", "nav.bills", "calendar.badge.clock"},
    {Page::loans, "loans", "loans.mortgage", "house"},
    {Page::installments, "installments", "loans.installment", "repeat"},
    {Page::assets, "assets", "nav.assets", "briefcase"},
    {Page::portfolio, "portfolio", "price.portfolio", "chart.line.uptrend.xyaxis"},
    {Page::netWorth, "netWorth", "assets.netWorth", "chart.xyaxis.line"},
    {Page::goals, "goals", "assets.goals", "target"},
    {Page::captureInbox, "captureInbox", "automation.inboxTitle", "tray"},
}};

// No bounds check: a Page cast from an unchecked integer would read outside the table.
const PageInfo& info(Page page) { return kPages[size_t(page)]; }

}  // namespace

const std::array<Page, kCount>& allCases()
{
    static const std::array<Page, kCount> pages = [] {
        std::array<Page, kCount> out{};
        for (size_t i = 0; i < kPages.size(); ++i) out[i] = kPages[i].page;
        return out;
    }();
    return pages;
}

// The inbox is the last enum case (value 14) yet comes eighth in the flattened order, so neither
// order can stand in for the other.
const std::array<QList<Page>, 4>& groups()
{
    static const std::array<QList<Page>, 4> lists{{
        {Page::creditCards, Page::debitCards, Page::otherCards, Page::rewards},
        {Page::transactions, Page::budget, Page::statistics, Page::captureInbox},
        {Page::bills, Page::loans, Page::installments},
        {Page::assets, Page::portfolio, Page::netWorth, Page::goals},
    }};
    return lists;
}

// Matched to the groups by index, so reordering one list means reordering the other.
const std::array<QString, 4>& groupTitleKeys()
{
    static const std::array<QString, 4> keys{QStringLiteral("nav.cards"), QStringLiteral("mac.sectionSpending"),
                                             QStringLiteral("nav.bills"), QStringLiteral("nav.assets")};
    return keys;
}

QList<Page> sidebarOrder()
{
    QList<Page> order;
    for (const auto& group : groups()) order.append(group);
    return order;
}

QString rawValue(Page page) { return QString::fromLatin1(info(page).raw); }

// Empty text matches no row and gives none.
std::optional<Page> fromRawValue(const QString& raw)
{
    for (const PageInfo& p : kPages)
        if (raw == QLatin1String(p.raw)) return p.page;
    return std::nullopt;
}

QString titleKey(Page page) { return QString::fromLatin1(info(page).titleKey); }
// Localized on each call; only the key is fixed.
QString title(Page page) { return locale::localize(titleKey(page)); }
QString icon(Page page) { return QString::fromLatin1(info(page).icon); }

}  // namespace pennrook::app::Pages
