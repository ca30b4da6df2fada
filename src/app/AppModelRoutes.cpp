// Links of the application's URL scheme and notification routes: both move the application to a
// place named from outside the current screen, and only while editing is allowed.
#include "app/AppModel.h"

#include "shared/SharedLinks.h"

#include <QtCore/QStringList>

namespace pennrook::app {

namespace {

// The link's parts: the host is a neutral prefix when it is "open", else the first part.
QStringList linkParts(const QUrl& url)
{
    QStringList parts;
    for (const QString& part : url.path(QUrl::FullyDecoded).split(QLatin1Char('/')))
        if (!part.isEmpty()) parts.append(part);
    const QString host = url.host(QUrl::FullyDecoded);
    if (host != u"open") parts.prepend(host);
    return parts;
}

}  // namespace

void AppModel::openURL(const QUrl& url)
{
    if (url.scheme().isEmpty() || url.scheme() != shared::sharedURLScheme()) return;
    if (m_services.bringToFront) m_services.bringToFront();
    const QStringList parts = linkParts(url);
    if (parts.isEmpty() || parts.first().isEmpty()) return;
    if (!canEdit()) return;
    const QString& first = parts.first();
    if (first == u"add") setShowAddTransaction(true);
    else if (first == u"bills") showPage(Page::bills);
    else if (first == u"budget") showPage(Page::budget);
    else if (first == u"spending") showPage(Page::transactions);
    else if (first == u"dashboard") showPage(Page::netWorth);
    else if (first == u"cards") showPage(Page::creditCards);
    else if (first == u"card" && parts.size() > 1) openRoute({NotificationRoute::Kind::card, parts[1]});
    else if (first == u"card") showPage(Page::creditCards);
}

void AppModel::openRoute(const NotificationRoute& route)
{
    using Kind = NotificationRoute::Kind;
    if (m_services.bringToFront) m_services.bringToFront();
    if (!canEdit()) return;
    switch (route.kind) {
    case Kind::card: {
        Page page = Page::creditCards;
        if (m_store && m_store->state())
            for (const model::CreditLine& line : m_store->state()->creditLines)
                if (line.id == route.payload) {
                    if (line.type == model::CreditLineType::debitCard) page = Page::debitCards;
                    else if (line.type != model::CreditLineType::creditCard) page = Page::otherCards;
                    break;
                }
        showPage(page);
        setFocusCardID(route.payload);
        break;
    }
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
    case Kind::addCard: setAddForm(server::AddForm::card); break;
    case Kind::addAsset: setAddForm(server::AddForm::asset); break;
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
