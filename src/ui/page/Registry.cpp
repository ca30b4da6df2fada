/*
 * Collects the makers and services the areas register and hands them back by key. Registration
 * runs through `addArea`, whose area name stays current while the add methods run; they claim a
 * route string in one shared owner table and store a maker when the claim succeeds. Lookups give a
 * pointer into the registry or null, so a caller has to check before calling. `verify` joins the
 * recorded conflicts and the gaps among the services into one error. A process-wide pointer set by
 * `activate` decides which registry `active` returns.
 */
#include "ui/page/Registry.h"

#include "ui/page/services/AssetServices.h"
#include "ui/page/services/CaptureServices.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/services/CategoryServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "ui/page/services/LoginServices.h"
#include "ui/page/services/ShellServices.h"
#include "ui/page/services/SpendingServices.h"
#include "ui/page/services/TransactionServices.h"
#include "ui/page/services/WidgetExportServices.h"

#include <utility>

namespace pennrook::features {

namespace {

// Returns a reference to the pointer itself, so that `activate` can assign through it and `active`
// can read it.
const Registry*& activeRegistry()
{
    static const Registry* registry = nullptr;
    return registry;
}

// The result points into the hash: it holds until that hash changes or the registry goes, so it
// should not be kept across registrations. A key that was stored with an empty function counts as
// absent and gives null too.
template <typename Maker>
const Maker* makerIn(const QHash<int, Maker>& makers, int key)
{
    const auto it = makers.constFind(key);
    return it != makers.constEnd() && *it ? &*it : nullptr;
}

template <typename Maker>
const Maker* makerIf(const Maker& maker)
{
    return maker ? &maker : nullptr;
}

}  // namespace

// The name is current just for the duration of the call, so an area has to register synchronously.
// Nesting would break the filing: an inner `addArea` clears the name, and the rest of the outer
// area would be filed under "(no area)".
void Registry::addArea(const QString& area, AreaRegistration registerArea)
{
    m_area = area;
    registerArea(*this);
    m_area.clear();
}

// The first claim wins. If "A" holds "page.x" and "B" claims it, the owner stays "A", one conflict
// line is added and false tells the caller to drop its maker. The same area claiming a route twice
// is a conflict as well.
bool Registry::claim(const QString& route)
{
    const QString area = m_area.isEmpty() ? QStringLiteral("(no area)") : m_area;
    const auto it = m_owners.constFind(route);
    if (it != m_owners.constEnd()) {
        // The three-argument `arg` replaces all places in one pass, so a percent sign in a route
        // or area name is not expanded again.
        m_conflicts.append(QStringLiteral("%1 is registered by both %2 and %3").arg(route, *it, area));
        return false;
    }
    m_owners.insert(route, area);
    return true;
}

void Registry::addPage(app::Page page, PageMaker make)
{
    // The claim has to come before the insert, because `QHash::insert` would silently replace the
    // first area's maker.
    if (claim(pageRoute(page))) m_pages.insert(int(page), std::move(make));
}

void Registry::addSheet(app::SheetRoute::Kind kind, SheetMaker make)
{
    if (claim(sheetRoute(kind))) m_sheets.insert(int(kind), std::move(make));
}

// "newTransaction" is a route of its own beside "sheet.newTransaction" and "form.transaction";
// different areas may own the three.
void Registry::addNewTransactionSheet(NewTransactionMaker make)
{
    if (claim(QStringLiteral("newTransaction"))) m_newTransaction = std::move(make);
}

void Registry::addForm(app::AddForm form, AddFormMaker make)
{
    if (claim(formRoute(form))) m_forms.insert(int(form), std::move(make));
}

void Registry::addEditCardSheet(EditCardMaker make)
{
    if (claim(QStringLiteral("edit.card"))) m_editCard = std::move(make);
}

void Registry::addEditAssetSheet(EditAssetMaker make)
{
    if (claim(QStringLiteral("edit.asset"))) m_editAsset = std::move(make);
}

void Registry::addCaptureSheet(CaptureMaker make)
{
    if (claim(QStringLiteral("capture"))) m_capture = std::move(make);
}

// One route covers both halves, so sidebar and pages come from the same area, and a refused claim
// leaves both as they were.
void Registry::addConsole(ConsoleMaker sidebar, ConsoleMaker pages)
{
    if (!claim(QStringLiteral("console"))) return;
    m_consoleSidebar = std::move(sidebar);
    m_consolePages = std::move(pages);
}

const Registry::PageMaker* Registry::page(app::Page page) const { return makerIn(m_pages, int(page)); }
const Registry::SheetMaker* Registry::sheet(app::SheetRoute::Kind kind) const { return makerIn(m_sheets, int(kind)); }
const Registry::NewTransactionMaker* Registry::newTransactionSheet() const { return makerIf(m_newTransaction); }
const Registry::AddFormMaker* Registry::form(app::AddForm form) const { return makerIn(m_forms, int(form)); }
const Registry::EditCardMaker* Registry::editCardSheet() const { return makerIf(m_editCard); }
const Registry::EditAssetMaker* Registry::editAssetSheet() const { return makerIf(m_editAsset); }
const Registry::CaptureMaker* Registry::captureSheet() const { return makerIf(m_capture); }
const Registry::ConsoleMaker* Registry::consoleSidebar() const { return makerIf(m_consoleSidebar); }
const Registry::ConsoleMaker* Registry::consolePages() const { return makerIf(m_consolePages); }

std::expected<void, RegistryError> Registry::verify() const
{
    // Starts from a copy of the conflicts, so they are listed ahead of the missing services and
    // `verify` can be called repeatedly with the same result.
    RegistryError error{m_conflicts};
    // Every interface a view calls, but the capture records: without a capture inbox there are
    // none, and a detail sheet then shows no capture card.
    m_services.forEach([&error]<class Service>(const std::shared_ptr<const Service>& provider) {
        if (!provider && Service::kRequired)
            error.problems.append(
                QStringLiteral("service.%1 is provided by no area").arg(QLatin1StringView(Service::kName)));
    });
    if (!error.problems.isEmpty()) return std::unexpected(std::move(error));
    return {};
}

QString Registry::pageRoute(app::Page page) { return QStringLiteral("page.") + app::Pages::rawValue(page); }

QString Registry::sheetRoute(app::SheetRoute::Kind kind)
{
    using Kind = app::SheetRoute::Kind;
    switch (kind) {
    case Kind::transaction: return QStringLiteral("sheet.transaction");
    case Kind::editTransaction: return QStringLiteral("sheet.editTransaction");
    case Kind::newTransaction: return QStringLiteral("sheet.newTransaction");
    case Kind::budgetCategory: return QStringLiteral("sheet.budgetCategory");
    case Kind::asset: return QStringLiteral("sheet.asset");
    case Kind::milesPrograms: return QStringLiteral("sheet.milesPrograms");
    case Kind::redeemMiles: return QStringLiteral("sheet.redeemMiles");
    case Kind::loyaltyBalances: return QStringLiteral("sheet.loyaltyBalances");
    case Kind::redemptionHistory: return QStringLiteral("sheet.redemptionHistory");
    }
    // Reached by a value outside the enumerators. The switch has no default, which lets the
    // compiler warn when a new kind is not handled.
    return QStringLiteral("sheet.?");
}

QString Registry::formRoute(app::AddForm form)
{
    switch (form) {
    case app::AddForm::transaction: return QStringLiteral("form.transaction");
    case app::AddForm::card: return QStringLiteral("form.card");
    case app::AddForm::bill: return QStringLiteral("form.bill");
    case app::AddForm::asset: return QStringLiteral("form.asset");
    case app::AddForm::goal: return QStringLiteral("form.goal");
    case app::AddForm::mortgage: return QStringLiteral("form.mortgage");
    case app::AddForm::installment: return QStringLiteral("form.installment");
    }
    return QStringLiteral("form.?");
}

// Without an activated registry the answer is an empty one, not null: callers can use the
// reference directly, and the lookups then report no maker.
const Registry& Registry::active()
{
    static const Registry empty;
    const Registry* registry = activeRegistry();
    return registry ? *registry : empty;
}

// Stores the address and copies nothing. It does not run `verify`, so that has to happen
// beforehand.
void Registry::activate(const Registry* registry) { activeRegistry() = registry; }

}  // namespace pennrook::features
