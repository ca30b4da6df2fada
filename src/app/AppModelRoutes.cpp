// Links of the application's URL scheme and notification routes: both move the application to a
// place named from outside the current screen, and only while editing is allowed.
#include "app/AppModel.h"

#include "app/AppLink.h"
#include "shared/SharedLinks.h"

#include <QtCore/QStringList>

namespace pennrook::app {

void AppModel::openURL(const QUrl& url)
{
    const auto parts = appLinkParts(url, shared::sharedURLScheme());
    if (!parts) return;
    bringToFront();
    if (!canEdit()) return;
    // Links come from any program that can open a URL: they only ever name a place to show.
    const auto link = appLinkTarget(*parts);
    if (!link) return;
    using Target = AppLink::Target;
    switch (link->target) {
    case Target::add: setShowAddTransaction(true); break;
    case Target::bills: showPage(Page::bills); break;
    case Target::budget: showPage(Page::budget); break;
    case Target::spending: showPage(Page::transactions); break;
    case Target::dashboard: showPage(Page::netWorth); break;
    case Target::cards: showPage(Page::creditCards); break;
    case Target::card: showCard(link->cardId); break;
    }
}

void AppModel::showCard(const QString& id)
{
    // The id comes from a link or a notification: only a card of this account gets the focus; any
    // other id just shows the cards.
    Page page = Page::creditCards;
    bool known = false;
    if (m_store && m_store->state())
        for (const model::CreditLine& line : m_store->state()->creditLines)
            if (line.id == id) {
                known = true;
                if (line.type == model::CreditLineType::debitCard) page = Page::debitCards;
                else if (line.type != model::CreditLineType::creditCard) page = Page::otherCards;
                break;
            }
    showPage(page);
    setFocusCardID(known ? std::optional<QString>(id) : std::nullopt);
}

void AppModel::openArguments(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        if (url.scheme() == shared::sharedURLScheme()) openURL(url);
    }
}

void AppModel::openRoute(const NotificationRoute& route)
{
    using Kind = NotificationRoute::Kind;
    bringToFront();
    if (!canEdit()) return;
    switch (route.kind) {
    case Kind::card: showCard(route.payload); break;
    case Kind::installment: showPage(Page::installments); break;
    case Kind::markPaid: markPaidFromRoute(route.payload); break;  // runs on by itself
    case Kind::notifications:
        setSettingsSection(SettingsSection::notifications);
        openSettings();
        break;
    case Kind::adminAlerts:
        if (isAdminUser()) openAdminConsole(AdminPage::alerts);
        break;
    case Kind::bills: showPage(Page::bills); break;
    case Kind::budget: showPage(Page::budget); break;
    case Kind::spending: showPage(Page::transactions); break;
    case Kind::addEntry: setShowAddTransaction(true); break;
    case Kind::dashboard: showPage(Page::netWorth); break;
    case Kind::rewards: showPage(Page::rewards); break;
    case Kind::inbox: showPage(Page::captureInbox); break;
    case Kind::scanReceipt: {
        CaptureRequest request;
        request.receipt = true;
        setCapture(std::move(request));
        break;
    }
    case Kind::addCard: setAddForm(app::AddForm::card); break;
    case Kind::addAsset: setAddForm(app::AddForm::asset); break;
    }
}

QCoro::Task<> AppModel::markPaidFromRoute(QString key)
{
    QPointer<AppModel> self(this);
    if (!canEdit() || !m_store || !m_store->state()) co_return;
    if (key.startsWith(u"card:")) {
        const QString id = key.mid(5);
        std::optional<model::CreditLineType> type;
        for (const model::CreditLine& line : m_store->state()->creditLines)
            if (line.id == id) type = line.type;
        if (!type) co_return;
        co_await markItemPaid(key);
        if (!self) co_return;
        showPage(type == model::CreditLineType::debitCard ? Page::debitCards : Page::creditCards);
        setFocusCardID(id);
    } else if (key.startsWith(u"bill:")) {
        co_await markItemPaid(key);
        if (!self) co_return;
        showPage(Page::bills);
    }
}

}  // namespace pennrook::app
