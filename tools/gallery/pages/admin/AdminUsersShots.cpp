// The console's users page: 10,000 accounts with a paying customer in the inspector, a new
// account, a search that finds nothing, and the account sheets with their refusals.

#include "gallery/Gallery.h"
#include "AdminGalleryFixture.h"
#include "AdminGrowthFixture.h"

#include "app/AppModel.h"
#include "features/admin/AdminAccountSheets.h"
#include "features/admin/AdminCustomerHistory.h"
#include "features/admin/AdminUserInspector.h"
#include "features/admin/AdminUsersView.h"
#include "features/admin/kit/AdminKitCard.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminUserFacts.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QTimeZone>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace pennrook::gallery::adminUsersShots {

namespace {

using app::AdminPage;
using namespace model::admin;

// Registers the pictures of the console's users page, of a customer's history and of the account
// sheets, each built on demand by a function that makes a fresh fixture. The fixture joins an app
// model with a console whose data are plain public members: the views read these through callbacks
// and overrides, while the actions finish at once without changing accounts. A builder fills that
// data, creates the widget and makes the fixture its child, so both go together. Dates are counted
// from the one moment below, which the users page also gets as its clock.
const QDateTime kNow = admin::adminGalleryNow();

// ISO text of the moment the given number of days before kNow; at(0) is kNow itself. Dates ahead
// of kNow are written out with addDays where they are needed.
QString at(int daysAgo) { return kNow.addDays(-daysAgo).toString(Qt::ISODate); }

// Accounts as a busy server has them: names, joins over two years, some online, some paying.
QList<AdminUser> makeAccounts(int count)
{
    // The remainders taken below, 10 and 8, are the lengths of these two arrays; shortening an
    // array without its divisor would read past its end.
    static const char* names[] = {"anna", "budi", "citra", "dewi", "eko", "fitri", "gilang", "hana", "indra", "joko"};
    static const char* countries[] = {"ID", "SG", "MY", "US", "AU", "JP", "NL", "GB"};
    QList<AdminUser> users;
    users.reserve(count);
    // Ids start at 1, so the account with id i sits at index i - 1. Everything else follows from i
    // alone, which gives the same accounts on each run.
    for (int i = 1; i <= count; ++i) {
        AdminUser u;
        u.id = i;
        // The number makes the username unique although only ten names take turns: i = 7 picks
        // index 7 and gives hana7, i = 17 gives hana17.
        u.username = QString::fromLatin1(names[i % 10]) + QString::number(i);
        u.email = u.username + QStringLiteral("@example.com");
        // Joins fall 1 to 700 days back, never today. For i = 7, 7 * 37 is 259, so the account
        // joined 260 days ago. As 37 and 700 share no factor, the days are spread over the whole
        // range.
        u.createdAt = at(1 + (i * 37) % 700);
        u.isOnline = i % 97 == 0;
        // Multiples of 11 get no last-seen time at all. The others were seen 0 to 59 days ago: i =
        // 7 gives 91 % 60, which is 31 days.
        if (i % 11 != 0) u.lastSeenAt = at((i * 13) % 60);
        u.platform = i % 3 == 0 ? QStringLiteral("ios") : QStringLiteral("macos");
        u.country = QString::fromLatin1(countries[i % 8]);
        // Premium ends 20 to 219 days ahead; account 7 has 27 days left. The tests for premium,
        // lifetime and trial are independent, so one account can carry several: 119, a multiple of
        // both 7 and 17, has a premium end and a trial end.
        if (i % 7 == 0) u.premiumUntil = kNow.addDays(20 + i % 200).toString(Qt::ISODate);
        u.isLifetime = i % 53 == 0;
        if (i % 17 == 0) u.trialEndsAt = kNow.addDays(3).toString(Qt::ISODate);
        u.appVersion = QStringLiteral("2.4");
        u.appBuild = QStringLiteral("241");
        if (i % 5 == 0) u.supportIds = {QStringLiteral("PR-%1-A").arg(i), QStringLiteral("PR-%1-B").arg(i)};
        users.append(u);
    }
    return users;
}

// The 10,000 accounts every shot of the page starts from, made once: each shot changes its own copy.
const QList<AdminUser>& manyAccounts()
{
    // Built on the first call and kept until the program ends. QList shares its storage, so a
    // caller's copy costs nothing until it is first written to; that write detaches it and leaves
    // this list as it was.
    static const QList<AdminUser> users = makeAccounts(10000);
    return users;
}

// The users of the page in a fixed state; actions change nothing.
class GalleryUsers final : public app::AdminUsersAccess {
public:
    // Each callback reads its member when it is called, so a shot may change the data after the
    // page was built. The callbacks hold `this`, so the object must not be copied or moved; it
    // stays put as a member of the console.
    GalleryUsers()
    {
        m_readers.isOpen = [] { return true; };
        m_readers.users = [this] { return list; };
        m_readers.hasPendingUserPages = [this] { return pending; };
        m_readers.userSearch = [this] { return search; };
    }
    // Only stores the text. The list is not narrowed and no change is announced from here.
    void setUserSearch(const QString& s) override { search = s; }
    QCoro::Task<> reloadUsers() override { co_return; }
    // Walks the list in order and returns a copy of the first account with that row key, or
    // nothing. A search for an unknown key passes over all 10,000 accounts.
    std::optional<AdminUser> knownUser(const QString& key) const override
    {
        for (const auto& u : list)
            if (adminUserRowKey(u) == key) return u;
        return std::nullopt;
    }
    // Details are found by the numeric id, while histories and failures are found by the row key,
    // so a shot that adds an account has to use the right key for each map.
    std::optional<AdminUserDetail> detail(qint64 id) const override
    {
        return details.contains(id) ? std::optional(details.value(id)) : std::nullopt;
    }
    // No entry and an empty entry are different answers: no entry returns nothing, an empty entry
    // returns a history without events.
    std::optional<AdminUserHistory> history(const QString& key) const override
    {
        return histories.contains(key) ? std::optional(histories.value(key)) : std::nullopt;
    }
    std::optional<QString> historyFailure(const QString& key) const override
    {
        return failures.contains(key) ? std::optional(failures.value(key)) : std::nullopt;
    }
    bool isLoadingDetail(const QString&) const override { return false; }
    // Reports the details of every account as loaded, even one without an entry in the map, so a
    // missing entry reads as finished with no result rather than as still on its way.
    bool hasLoadedDetail(const QString&) const override { return true; }
    QCoro::Task<> loadHistory(AdminUser, bool) override { co_return; }
    QCoro::Task<bool> openUser(QString) override { co_return false; }
    QCoro::Task<std::optional<AdminUser>> findAccount(AdminActivityEvent) override { co_return std::nullopt; }
    // Accounts of the built-in app can be changed unless they belong to an administrator. This
    // only answers whether a change is allowed; the change methods themselves report false.
    bool canChange(const AdminUser& u) const override { return u.appID == builtInAppId() && !u.isAdmin; }
    QCoro::Task<bool> changeUsername(AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> setPassword(AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> deleteUser(AdminUser) override { co_return false; }

    QList<AdminUser> list;
    QMap<qint64, AdminUserDetail> details;
    QMap<QString, AdminUserHistory> histories;
    QMap<QString, QString> failures;
    QString search;
    bool pending = false;

    const app::AdminUsersReaders& readers() const override { return m_readers; }
    app::AdminUsersReaders m_readers;
};

// The console around them: the product's own app alone.
class GalleryConsole final : public app::AdminConsoleAccess {
public:
    GalleryConsole()
    {
        m_readers.isOpen = [] { return true; };
        m_readers.actionError = [this] { return error; };
        // Twenty seconds before kNow, so the age of the data does not depend on when the pictures
        // are made.
        m_readers.lastUpdated = [] { return kNow.addSecs(-20); };
        m_readers.currentPage = [] { return AdminPage::users; };
        m_readers.apps = [] {
            return QList<app::AdminAppEntry>{{builtInAppId(), QStringLiteral("Pennrook"), QUrl(), true, true}};
        };
        m_readers.currentAppId = [] { return builtInAppId(); };
    }
    std::optional<QString> pageFailure(AdminPage) const override { return std::nullopt; }
    // Keeps the text for the actionError reader but emits nothing, so a shot that needs an open
    // sheet to notice the error has to emit actionErrorChanged itself.
    void setActionError(std::optional<QString> text) override { error = std::move(text); }
    QCoro::Task<> refresh(AdminPage, bool, bool) override { co_return; }
    QCoro::Task<> reload(AdminPage) override { co_return; }
    void selectScope(const QString&) override {}
    bool acceptsAddress(const QString&) const override { return false; }
    QCoro::Task<QSet<QString>> appsWithKeys() override { co_return {}; }
    QCoro::Task<std::expected<void, QString>> connectApp(app::AdminAppForm, std::optional<QString>,
                                                         platform::CancellationToken) override
    {
        co_return std::unexpected(QString());
    }
    QCoro::Task<bool> removeApp(QString) override { co_return false; }
    app::AdminUsersAccess& users() override { return accounts; }

    // Public, so that shots can fill the accounts directly; users() hands the same object to the
    // views.
    GalleryUsers accounts;
    std::optional<QString> error;

    const app::AdminConsoleReaders& readers() const override { return m_readers; }
    app::AdminConsoleReaders m_readers;
};

// One customer's story, oldest event first, with a subscription that renews 140 days ahead. Other
// builders pick the renewal by its position, events[4], so an event put in before it would change
// their pictures.
AdminUserHistory payingHistory()
{
    AdminUserHistory h;
    AdminUserHistory::Subscription s;
    s.tier = QStringLiteral("premium");
    s.productName = QStringLiteral("Premium Yearly");
    s.until = kNow.addDays(140).toString(Qt::ISODate);
    s.willRenew = true;
    h.subscription = s;
    // An amount marks an event as a payment: only then are currency and product filled in. Passing
    // {} leaves the amount unset, which is not the same as a payment of 0.
    const auto event = [](const char* id, const char* type, const char* label, int daysAgo, std::optional<double> amount) {
        AdminUserHistory::Event e;
        e.id = QString::fromLatin1(id);
        e.type = QString::fromLatin1(type);
        e.label = QString::fromLatin1(label);
        e.source = QStringLiteral("app_store");
        e.at = at(daysAgo);
        e.amount = amount;
        if (amount) {
            e.currency = QStringLiteral("IDR");
            e.product = QStringLiteral("Premium Yearly");
        }
        return e;
    };
    h.events = {event("e1", "first_seen", "Signed up", 400, {}), event("e2", "trial_started", "Started a trial", 398, {}),
                event("e3", "purchased", "Bought Premium Yearly", 391, 399000),
                event("e4", "billing_issue", "Card declined", 30, {}),
                event("e5", "renewed", "Renewed Premium Yearly", 26, 399000), event("e6", "last_seen", "Last seen on macOS", 1, {})};
    return h;
}

// The window's navigation of a signed-in administrator, and the console.
class Fixture : public QObject {
public:
    Fixture()
    {
        model = std::make_unique<app::AppModel>(client, session);
        model->setDemoAdmin(true);
    }
    // Members are destroyed in reverse order, which would take the console away before the model.
    // Resetting the model here ends it first, while the console, session and client still exist.
    ~Fixture() override { model.reset(); }

    // The order of these members matters: the keychain needs the secret store, the client needs
    // the keychain and the session needs the client, so each must be declared after what it is
    // built from.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("gallery.adminUsers.session")};
    // The address is this machine's own loopback, so a request that does start is not sent out
    // over the network.
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    std::unique_ptr<app::AppModel> model;
    GalleryConsole console;
};

// The page with 10,000 accounts; `setUp` picks the state.
QWidget* usersPage(const std::function<void(Fixture&, features::admin::AdminUsersView&)>& setUp)
{
    auto* fixture = new Fixture;
    GalleryUsers& users = fixture->console.accounts;
    users.list = manyAccounts();
    // The last one too long for the inspector: shortened in the middle.
    users.list[6].supportIds = {QStringLiteral("PR-7Q2X-0041"), QStringLiteral("PR-M1LL-9087"),
                                QStringLiteral("PR-INSTALL-3F2C9A4D-7B1E-4C60-9D55-AA1E0F7B2C93-0041")};
    // Copied after the support ids were set, so the copy agrees with the list; its row key ties
    // the history and the selection to the same account.
    const AdminUser paying = users.list[6];  // anna7… premium
    users.histories.insert(adminUserRowKey(paying), payingHistory());
    AdminUserDetail d;
    d.id = paying.id;
    // QMap keeps its keys sorted, so reading the counts in order gives bills, budgets,
    // creditLines, goals, spendingEntries, whatever the order written here.
    d.counts = QMap<QString, qint64>{{QStringLiteral("creditLines"), 4}, {QStringLiteral("spendingEntries"), 1287},
                                     {QStringLiteral("budgets"), 6}, {QStringLiteral("bills"), 12}, {QStringLiteral("goals"), 2}};
    d.dataUpdatedAt = at(1);
    d.platform = QStringLiteral("macos");
    d.appVersion = QStringLiteral("2.4");
    d.appBuild = QStringLiteral("241");
    users.details.insert(paying.id, d);
    auto* page = new features::admin::AdminUsersView(fixture->console, *fixture->model);
    // The dates of the accounts are counted from kNow, so the page must measure ages from it too;
    // with the real time the texts would change from day to day.
    page->setClock([] { return kNow; });
    page->setFixedSize(1204, 900);
    // The page refers to the console and the model inside the fixture. As a child of the page, the
    // fixture is deleted with it and not before.
    fixture->setParent(page);
    page->selectRow(adminUserRowKey(paying));
    if (setUp) setUp(*fixture, *page);
    return page;
}

// Builds an account sheet for one small account that is not in the console's list. Callers must
// name the sheet type, because it cannot be deduced from a lambda passed as a std::function.
template <class Sheet>
QWidget* sheetFor(const std::function<void(Fixture&, Sheet&)>& fill)
{
    auto* fixture = new Fixture;
    AdminUser user;
    user.id = 42;
    user.username = QStringLiteral("anna");
    user.email = QStringLiteral("anna@example.com");
    auto* sheet = new Sheet(fixture->console, user);
    // Closing must not delete the sheet, since the caller still holds the pointer returned here.
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    fixture->setParent(sheet);
    if (fill) fill(*fixture, *sheet);
    // Measured after `fill`, so that the size takes in the texts and messages it brought up.
    sheet->adjustSize();
    return sheet;
}

// A paying customer's history over a fixture of its own.
struct HistoryFixture {
    Fixture* fixture = new Fixture;
    AdminUser user;
    HistoryFixture()
    {
        user.id = 7;
        user.username = QStringLiteral("hana7");
        user.email = QStringLiteral("hana7@example.com");
        fixture->console.accounts.histories.insert(adminUserRowKey(user), payingHistory());
    }
};

// The customer history in its full form: eight rows in the larger type, on a card of the page.
QWidget* fullHistory()
{
    const HistoryFixture f;
    auto* card = new features::admin::AdminCard;
    f.fixture->setParent(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new features::admin::AdminCustomerHistory(f.fixture->console.accounts, f.user,
                                                                features::admin::AdminCustomerHistory::Form::full));
    // As high as the history is at that width (its rows grow as their texts wrap).
    card->setFixedWidth(620);
    // The height is asked for only once the history is in the layout and the width is fixed,
    // because it depends on how the texts wrap at 620.
    card->resize(620, card->heightForWidth(620));
    return card;
}

// The compact history as the inspector shows it, 380 wide: a reload that failed over the events
// read before (one of them with a long title), or a read that ended with no history at all.
QWidget* compactHistory(bool withHistory)
{
    HistoryFixture f;
    const QString key = adminUserRowKey(f.user);
    GalleryUsers& users = f.fixture->console.accounts;
    if (withHistory) {
        AdminUserHistory h = payingHistory();
        // Replaces the title of the renewal in this copy only; payingHistory makes a new value on
        // each call.
        h.events[4].label = QStringLiteral("Renewed Premium Yearly after the billing retry period, with the card updated");
        // Insert replaces the history that the fixture put under the same key. With a failure
        // beside it, the view is given both the old events and the error.
        users.histories.insert(key, h);
        users.failures.insert(key, QStringLiteral("Couldn't reach the server. Check your connection."));
    } else {
        // Takes out the history the fixture came with. No failure is added, so both lookups return
        // nothing.
        users.histories.remove(key);
    }
    auto* card = new features::admin::AdminCard;
    f.fixture->setParent(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new features::admin::AdminCustomerHistory(users, f.user));
    card->setFixedWidth(380);
    card->resize(380, card->heightForWidth(380));
    return card;
}

// The details of one purchase, as its row opens them.
QWidget* eventSheet()
{
    const HistoryFixture f;
    auto* history = new features::admin::AdminCustomerHistory(f.fixture->console.accounts, f.user);
    f.fixture->setParent(history);
    ui::DetailSheet* sheet = history->openEvent(payingHistory().events[4]);
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    // The sheet is the shot; the history it came from goes with it.
    sheet->setParent(nullptr, sheet->windowFlags());
    // Turns ownership round: the sheet now owns the history, and the history owns the fixture, so
    // deleting the sheet frees all three. Hiding the history keeps it from being drawn inside the
    // sheet.
    history->setParent(sheet);
    history->hide();
    sheet->adjustSize();
    return sheet;
}

// Each entry gives the gallery a function, not a widget, so nothing is built until a picture is
// wanted, and changes made for one shot do not reach the next.
void addShots(Registry& r)
{
    const QString area = QStringLiteral("admin");
    const QString view = QStringLiteral("users");
    r.addScreen(area, view, QStringLiteral("payingCustomer"), {}, [] { return usersPage({}); });
    r.addScreen(area, view, QStringLiteral("newAccount"), {}, [] {
        return usersPage([](Fixture& f, features::admin::AdminUsersView& page) {
            AdminUser fresh;
            fresh.id = 10001;
            fresh.username = QStringLiteral("rizky_new");
            fresh.email = QStringLiteral("rizky@example.com");
            fresh.createdAt = at(0);
            fresh.isOnline = true;
            // Put first in the list, ahead of the 10,000 others, with the next free id. The list
            // announces no change; the selectRow at the end points the page to the new account.
            f.console.accounts.list.prepend(fresh);
            // An empty history rather than none: it counts as read, with nothing having happened
            // yet.
            f.console.accounts.histories.insert(adminUserRowKey(fresh), AdminUserHistory{});
            AdminUserDetail d;
            d.id = fresh.id;
            d.counts = QMap<QString, qint64>();
            f.console.accounts.details.insert(fresh.id, d);
            page.selectRow(adminUserRowKey(fresh));
        });
    });
    r.addScreen(area, view, QStringLiteral("payingCustomerUnfolded"), {}, [] {
        return usersPage([](Fixture&, features::admin::AdminUsersView& page) {
            // Goes through the buttons' own click, so the sections unfold along the same path as
            // for a user.
            page.inspector()->datesToggle()->click();
            page.inspector()->syncedToggle()->click();
        });
    });
    r.addScreen(area, view, QStringLiteral("noMatch"), {}, [] {
        return usersPage([](Fixture& f, features::admin::AdminUsersView& page) {
            // The search the list was loaded with, as the field shows it when the page appears.
            f.console.accounts.search = QStringLiteral("nobody-by-this-name");
            // Drops the selection that usersPage made, since the customer would otherwise stay
            // selected beside an empty result. The list itself keeps all its accounts in this
            // shot.
            page.selectRow(std::nullopt);
            page.setSearch(f.console.accounts.search);
        });
    });
    // A search pasted whole, of one unbroken word, that the server found nobody for: quoted back
    // cut short within the list.
    r.addScreen(area, view, QStringLiteral("noMatchLongSearch"), {}, [] {
        return usersPage([](Fixture& f, features::admin::AdminUsersView& page) {
            // Here the list is emptied as well, as if the server had answered the search with no
            // accounts.
            f.console.accounts.list.clear();
            f.console.accounts.search = QStringLiteral("x").repeated(500);
            page.selectRow(std::nullopt);
            page.setSearch(f.console.accounts.search);
        });
    });
    r.addScreen(area, view, QStringLiteral("stillLoading"), {}, [] {
        return usersPage([](Fixture& f, features::admin::AdminUsersView& page) {
            f.console.accounts.pending = true;
            // The first 2,400 of the 10,000 accounts, with `pending` saying that more are to come.
            // The paying customer is among them, so the selection has to be cleared by hand below.
            f.console.accounts.list = f.console.accounts.list.mid(0, 2400);
            page.setUserPage(3);
            page.selectRow(std::nullopt);
        });
    });
    r.addScreen(area, QStringLiteral("historyEvent"), QStringLiteral("renewal"), {}, [] { return eventSheet(); });
    r.addScreen(area, QStringLiteral("customerHistory"), QStringLiteral("full"), {}, [] { return fullHistory(); });
    r.addScreen(area, QStringLiteral("customerHistory"), QStringLiteral("reloadFailed"), {}, [] { return compactHistory(true); });
    r.addScreen(area, QStringLiteral("customerHistory"), QStringLiteral("notRead"), {}, [] { return compactHistory(false); });
    r.addScreen(area, QStringLiteral("usernameSheet"), QStringLiteral("taken"), {}, [] {
        return sheetFor<features::admin::AdminUsernameSheet>([](Fixture& f, features::admin::AdminUsernameSheet& s) {
            s.setUsername(QStringLiteral("Anna Lee"));
            f.console.setActionError(QStringLiteral("That username is already taken."));
            // setActionError only stores the text; this signal is what tells listeners to read it.
            Q_EMIT f.console.actionErrorChanged();
        });
    });
    r.addScreen(area, QStringLiteral("passwordSheet"), QStringLiteral("mismatch"), {}, [] {
        return sheetFor<features::admin::AdminPasswordSheet>([](Fixture&, features::admin::AdminPasswordSheet& s) {
            // The two texts differ by one letter, so the mismatch is the point of the picture.
            s.setTexts(QStringLiteral("correct horse"), QStringLiteral("correct hose"));
        });
    });
    r.addScreen(area, QStringLiteral("passwordSheet"), QStringLiteral("tooShort"), {}, [] {
        return sheetFor<features::admin::AdminPasswordSheet>([](Fixture&, features::admin::AdminPasswordSheet& s) {
            // Both texts are equal, so the length is the only thing left to object to.
            s.setTexts(QStringLiteral("short"), QStringLiteral("short"));
        });
    });
}

// Built while the program starts, which is how the shots get known: nothing else here calls
// addShots. It comes after kNow, so that constant is already set.
const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::adminUsersShots
