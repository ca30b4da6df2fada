/*
 * Builds the main window's content: a sidebar stack beside a detail stack, with sheets and alerts
 * on top. Signals from the document, session and navigation lead to refreshSidebar(),
 * refreshDetail() and refreshAdmin(), which read the current state again and so can run
 * repeatedly. A sheet starts as a request in the navigation model, whose change signal makes its
 * presenter sync. Alerts that cannot be shown yet are tried again through showWaitingAlerts().
 * Server work runs in static coroutines that hold guarded pointers, because the window or the
 * document can go while they wait.
 */
#include "features/shell/MainWindow.h"

#include "interface/AdminPage.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "ui/PlainText.h"
#include "ui/page/PageFrame.h"
#include "interface/AdminConsoleAccess.h"
#include "ui/page/Registry.h"
#include "ui/page/SheetHost.h"
#include "ui/page/ShellKit.h"
#include "features/shell/SidebarView.h"
#include "model/bills/BillsDue.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "platform/AccountGeneration.h"
#include "interface/CaptureInbox.h"
#include "interface/NotificationRoute.h"
#include "ui/Motion.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Theme.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Shell.h"

#include <algorithm>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

using namespace std::chrono_literals;

namespace pennrook::features {

namespace T = ui::DesignTokens;

namespace {

// The console's last picture over the window, fading out on the console's leaving spring while the
// personal sidebar and pages are already in place underneath. It takes no clicks and goes when the
// spring has settled.
class LeavingPicture final : public QWidget {
public:
    LeavingPicture(QPixmap picture, QWidget* parent)
        : QWidget(parent), m_picture(std::move(picture)), m_motion(new ui::Motion(this, T::softSpring()))
    {
        setObjectName(QStringLiteral("shell.consoleLeaving"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Sized once, when created. If the window changes size during the fade, the picture keeps
        // its own geometry.
        setGeometry(parent->rect());
        connect(m_motion, &ui::Motion::frame, this, [this] {
            if (!m_motion->isRunning()) deleteLater();
        });
    }
    // Returns false when the motion does not start. The picture is then already hidden and due for
    // deletion, so the caller must not keep it.
    bool start()
    {
        show();
        raise();
        if (m_motion->start()) return true;
        hide();
        deleteLater();
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The opacity runs against the progress: 0.25 gives 0.75. A spring can overshoot, and a
        // progress of 1.05 would give -0.05, hence the clamp.
        painter.setOpacity(std::clamp(1.0 - m_motion->progress(), 0.0, 1.0));
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
    ui::Motion* m_motion;
};

}  // namespace
using locale::localize;

namespace {

// The conflict alert's message, with each collision on a line of its own (the first few, when many
// collide: the choice is the same for all of them).
QString conflictText(const QStringList& collisions)
{
    constexpr qsizetype kShown = 8;
    QString text = localize(u"nav.syncConflictMessage");
    if (collisions.isEmpty()) return text;
    text += QStringLiteral("\n");
    // With ten collisions, eight are listed and an ellipsis follows; with exactly eight there is
    // no ellipsis. The line break added above leaves a blank line between the message and the
    // list.
    for (qsizetype i = 0; i < collisions.size() && i < kShown; ++i) text += QStringLiteral("\n") + collisions.at(i);
    if (collisions.size() > kShown) text += QStringLiteral("\n\u2026");
    return text;
}

}  // namespace

namespace {

// The console's sidebar until the console arrives: the way back to the personal pages.
class ConsoleSidebar : public QWidget {
public:
    ConsoleSidebar(app::WindowNavigation& navigation, app::AppEvents& events, QWidget* parent) : QWidget(parent)
    {
        setMinimumWidth(T::shell::sidebarMinWidth);
        setMaximumWidth(T::shell::sidebarMaxWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(T::spacing::ml, T::spacing::m, T::spacing::ml, T::spacing::l);
        column->setSpacing(T::textStack::spacing);
        m_title = new ui::ThemedLabel(localize(u"mac.adminConsole"), T::typeSize::caption2, ui::FontWeight::semibold, T::inkTertiary(), this);
        m_title->setContentsMargins(T::spacing::ml, T::spacing::block, T::spacing::ml, T::spacing::xs);
        column->addWidget(m_title);
        m_back = new SidebarRow(localize(u"mac.backPennrook"), QStringLiteral("chevron.backward"), this);
        m_back->setObjectName(QStringLiteral("console.back"));
        column->addWidget(m_back);
        column->addStretch(1);
        // Leaving the console means clearing the admin page. The window switches its stacks when
        // adminPageChanged reaches refreshAdmin(), so nothing is hidden here.
        connect(m_back, &QAbstractButton::clicked, &events, [&navigation] { navigation.setAdminPage(std::nullopt); });
        connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, [this] {
            m_title->setText(localize(u"mac.adminConsole"));
            m_back->setTitle(localize(u"mac.backPennrook"));
        });
        // Its paint covers it in the opaque surface colour, as the sidebar's does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        painter.fillRect(rect(), ctx.color(T::surface()));
        // The divider sits on the edge next to the pages: at x = 239 in a sidebar 240 wide, and at
        // x = 0 when the layout runs right to left.
        painter.fillRect(QRect(ctx.rightToLeft() ? 0 : width() - 1, 0, 1, height()), ctx.color(T::divider()));
    }

private:
    ui::ThemedLabel* m_title;
    SidebarRow* m_back;
};

// The console's page area where no area provides the console (the shell on its own, in its
// tests): an empty page under the console's name.
QWidget* makeConsolePlaceholder(QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("console"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(PageScaffold::kSidePadding - T::spacing::s, T::spacing::ml, PageScaffold::kSidePadding, T::spacing::xxxl);
    column->addWidget(new PageTitle(localize(u"mac.adminConsole"), frame));
    column->addStretch(1);
    return frame;
}

// The local file dropped (only the first item counts), if any.
std::optional<QString> firstLocalFile(const QMimeData* mime)
{
    if (!mime || mime->urls().isEmpty() || !mime->urls().first().isLocalFile()) return std::nullopt;
    return mime->urls().first().toLocalFile();
}

// Decides whether a drag is welcome. For a file it asks only for the image format and does not
// decode the picture, as this runs while the user is still dragging.
bool offersImage(const QMimeData* mime)
{
    if (!mime) return false;
    if (mime->hasImage()) return true;
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return false;
    return !QImageReader::imageFormat(urls.first().toLocalFile()).isEmpty();
}

}  // namespace

MainWindow::MainWindow(app::AreaContext& context, app::DocumentView& store, QWidget* parent)
    : QWidget(parent), m_context(context), m_navigation(context.navigation()), m_session(context.session()),
      m_store(store)
{
    app::WindowNavigation& model = m_navigation;
    app::AppEvents& events = context.events();
    setObjectName(QStringLiteral("mainWindow"));
    setAcceptDrops(true);
    // Its paint covers it in the opaque page background: no window background is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ui::followTheme(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_sidebarStack = new QStackedWidget(this);
    m_sidebarStack->setMinimumWidth(T::shell::sidebarMinWidth);
    m_sidebarStack->setMaximumWidth(T::shell::sidebarMaxWidth);
    m_sidebarStack->setFixedWidth(T::shell::sidebarWidth);
    m_sidebar = new SidebarView(m_sidebarStack);
    m_adminSidebar = new ConsoleSidebar(model, events, m_sidebarStack);
    m_sidebarStack->addWidget(m_sidebar);
    m_sidebarStack->addWidget(m_adminSidebar);
    row->addWidget(m_sidebarStack);

    m_detail = new QStackedWidget(this);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_progress = new ProgressScreen(m_detail);
    m_loadError = new EmptyState(QStringLiteral("exclamationmark.triangle"), localize(u"mac.couldnTLoadYourData"), {}, m_detail);
    m_loadError->setObjectName(QStringLiteral("loadError"));
    // Stands in until m_consolePages exists; refreshDetail() picks between the two.
    m_console = makeConsolePlaceholder(m_detail);
    m_detail->addWidget(m_progress);
    m_detail->addWidget(m_loadError);
    m_detail->addWidget(m_console);
    row->addWidget(m_detail, 1);

    connect(m_sidebar, &SidebarView::pageSelected, &events, [&model](app::Page page) { model.setPage(page); });
    connect(m_sidebar, &SidebarView::adminRequested, &events, [&model] { model.openAdminConsole(app::AdminPage::overview); });
    // Single shot: showEvent() and an account change start the wait again, and makeConsoleAhead()
    // itself turns away users who are not administrators.
    m_consoleAhead = new QTimer(this);
    m_consoleAhead->setSingleShot(true);
    m_consoleAhead->setInterval(kConsoleAheadMs);
    connect(m_consoleAhead, &QTimer::timeout, this, &MainWindow::makeConsoleAhead);
    m_serverCheck = new QTimer(this);
    m_serverCheck->setObjectName(QStringLiteral("serverCheck"));
    m_serverCheck->setInterval(app::DocumentView::kServerCheckInterval);
    // A minute is all the precision the check needs: the system may gather it with other wake-ups.
    m_serverCheck->setTimerType(Qt::VeryCoarseTimer);
    connect(m_serverCheck, &QTimer::timeout, this, [this] { checkServer(QPointer<MainWindow>(this)); });
    // An account that becomes an administrator (or signs in as one) gets its console made ahead too.
    connect(&events, &app::AppEvents::accountChanged, m_consoleAhead, qOverload<>(&QTimer::start));
    connect(m_sidebar, &SidebarView::settingsRequested, &events, [&model] { model.openSettings(); });
    connect(&events, &app::AppEvents::pageChanged, m_sidebar, &SidebarView::setSelection);
    // Coming up, the window gives the keys to the sidebar's row of the page it shows (the console's
    // first stop while the console shows).
    ui::setKeysHome(this, [this]() -> QWidget* {
        return m_sidebarStack->currentWidget() == m_sidebar ? m_sidebar->row(m_sidebar->selection()) : nullptr;
    });

    // These all change either the sync line or the overdue count, so they share one refresh.
    for (auto signal : {&app::DocumentView::stateChanged, &app::DocumentView::isOfflineChanged,
                        &app::DocumentView::isSavingChanged, &app::DocumentView::hasPendingChangesChanged,
                        &app::DocumentView::isBehindServerChanged})
        connect(&store, signal, this, &MainWindow::refreshSidebar);
    connect(&events, &app::AppEvents::accountChanged, this, &MainWindow::refreshSidebar);
    connect(&app::CaptureInbox::shared(), &app::CaptureInbox::inboxChanged, this, &MainWindow::refreshSidebar);
    connect(&events, &app::AppEvents::isDemoChanged, this, &MainWindow::refreshSidebar);
    connect(&events, &app::AppEvents::demoAdminChanged, this, &MainWindow::refreshSidebar);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, [this] {
        // Both are needed: the sidebar's account texts and the load error's title are localised
        // when they are set, and would otherwise stay in the old language.
        refreshSidebar();
        refreshDetail();
    });
    connect(&store, &app::DocumentView::stateChanged, this, &MainWindow::refreshDetail);
    connect(&store, &app::DocumentView::loadErrorChanged, this, &MainWindow::refreshDetail);
    connect(&events, &app::AppEvents::adminPageChanged, this, &MainWindow::refreshAdmin);
    connect(&store, &app::DocumentView::stateRevisionChanged, &events, [&model] { model.rescheduleReminders(); });
    connect(&store, &app::DocumentView::saveErrorChanged, this, &MainWindow::showAlertIfNeeded);
    connect(&store, &app::DocumentView::restoreNoticeChanged, this, &MainWindow::showRestoreNoticeIfNeeded);
    // The reason is stored before it is shown. If the window is hidden or an alert is open, it
    // waits for showWaitingAlerts(); a later failure replaces one still waiting.
    connect(&app::CaptureInbox::shared(), &app::CaptureInbox::writeFailed, this, [this](const QString& reason) {
        m_captureWriteFailure = reason;
        showCaptureWriteFailureIfNeeded();
    });
    // While the window is hidden the route is left where it is, and showEvent() picks it up.
    connect(&app::PendingRoute::shared(), &app::PendingRoute::openNotifications, this, [this] {
        if (isVisible()) openPendingRoute();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible()) becameActive();
    });

    // The sheets, each bound to one request of the model.
    QPointer<app::DocumentView> storeRef(&store);
    // Ties a presenter to one request. `wanted` tells whether the request is set, `build` makes
    // the dialog, `reset` clears the request, and `signal` makes the presenter look again. The
    // connection uses a raw pointer, so a presenter has to stay in m_sheets as long as the window
    // can receive that signal.
    const auto add = [this](SheetPresenter::Wanted wanted, SheetPresenter::Build build, SheetPresenter::Reset reset,
                            auto signal) {
        auto presenter = std::make_unique<SheetPresenter>(this, std::move(wanted), std::move(build), std::move(reset));
        SheetPresenter* p = presenter.get();
        connect(&m_context.events(), signal, this, [p] { p->sync(true); });
        m_sheets.push_back(std::move(presenter));
    };
    // The build step takes the area's own dialog when one is registered and the document still
    // exists; otherwise it shows a placeholder sheet under the same title. The sheets below follow
    // this pattern.
    add([&model] { return model.showAddTransaction(); },
        [this, &model, storeRef](QWidget* parent) -> QDialog* {
            if (const auto* make = m_context.areas().newTransactionSheet(); make && storeRef)
                return (*make)(m_context, *storeRef, model::transactions::NewTransactionRequest{}, parent);
            return makePlaceholderSheet(localize(u"spending.addEntry"), parent, comingNote());
        },
        [&model] { model.setShowAddTransaction(false); }, &app::AppEvents::showAddTransactionChanged);
    // The build step reads model.sheet() without checking it, so it relies on `wanted` being true
    // when it runs. The same holds for the card, asset, capture and form requests below.
    add([&model] { return model.sheet().has_value(); },
        [this, &model, storeRef](QWidget* parent) -> QDialog* {
            if (const auto* make = m_context.areas().sheet(model.sheet()->kind); make && storeRef)
                return (*make)(m_context, *storeRef, *model.sheet(), parent);
            return makePlaceholderSheet(localize(sheetTitleKey(*model.sheet())), parent, comingNote());
        },
        [&model] { model.setSheet(std::nullopt); }, &app::AppEvents::sheetChanged);
    add([&model] { return model.editingCard().has_value(); },
        [this, &model](QWidget* parent) -> QDialog* {
            if (const auto* make = m_context.areas().editCardSheet()) return (*make)(m_context, *model.editingCard(), parent);
            return makePlaceholderSheet(localize(u"mac.sheetEditCard"), parent, comingNote());
        },
        [&model] { model.setEditingCard(std::nullopt); }, &app::AppEvents::editingCardChanged);
    add([&model] { return model.editingAsset().has_value(); },
        [this, &model](QWidget* parent) -> QDialog* {
            if (const auto* make = m_context.areas().editAssetSheet()) return (*make)(m_context, *model.editingAsset(), parent);
            return makePlaceholderSheet(localize(u"mac.sheetEditAsset"), parent, comingNote());
        },
        [&model] { model.setEditingAsset(std::nullopt); }, &app::AppEvents::editingAssetChanged);
    // The sheet receives the account generation current at the time it is built, which ties the
    // capture to that account.
    add([&model] { return model.capture().has_value(); },
        [this, &model](QWidget* parent) -> QDialog* {
            if (const auto* make = m_context.areas().captureSheet())
                return (*make)(m_context, *model.capture(), platform::currentAccountGeneration(), parent);
            return makePlaceholderSheet(localize(u"mac.logFromMessageReceipt"), parent, comingNote());
        },
        [&model] { model.setCapture(std::nullopt); }, &app::AppEvents::captureChanged);
    add([&model] { return model.addForm().has_value(); },
        [this, &model, storeRef](QWidget* parent) -> QDialog* {
            if (const auto* make = m_context.areas().form(*model.addForm()); make && storeRef)
                return (*make)(m_context, *storeRef, *model.addForm(), parent);
            return makePlaceholderSheet(localize(addFormTitleKey(*model.addForm())), parent, comingNote());
        },
        [&model] { model.setAddForm(std::nullopt); }, &app::AppEvents::addFormChanged);

    // Signals report only later changes, so the first state has to be read here.
    refreshSidebar();
    refreshDetail();
    refreshAdmin();
}

// Defined in this file, where SheetPresenter is a complete type, because m_sheets deletes the
// presenters through unique_ptr.
MainWindow::~MainWindow() = default;

// The first state that applies wins. Offline comes before the others, so unsaved changes made
// without a connection read as offline and not as pending.
QString MainWindow::syncStatusText() const
{
    if (m_store.isOffline()) return localize(u"mac.syncOffline");
    if (m_store.isSaving()) return localize(u"mac.syncing");
    if (m_store.hasPendingChanges()) return localize(u"mac.syncPending");
    // The server holds a newer document: its pull is under way, or comes with the next check.
    if (m_store.isBehindServer()) return localize(u"mac.syncing");
    return localize(u"mac.syncDone");
}

void MainWindow::refreshSidebar()
{
    const auto& state = m_store.state();
    // Without a loaded document the overdue count is 0, while the captures waiting in the inbox
    // are counted either way.
    m_sidebar->setCounts(state ? m_store.kept().of<model::bills::KeptOverdueBills>().count(state->bills, m_store.dayClock()) : 0,
                         int(app::CaptureInbox::shared().inbox().size()));
    if (m_session.isDemo()) {
        m_sidebar->setAccount(localize(u"mac.demoData"), localize(u"mac.demoNothingSyncs"));
    } else {
        // A missing account, a missing name and an empty name all fall back to the general label,
        // so the line is not left blank.
        const auto account = m_session.signedInAccount();
        const QString name = account && account->username && !account->username->isEmpty() ? *account->username
                                                                                             : localize(u"mac.personal");
        m_sidebar->setAccount(name, syncStatusText());
    }
    m_sidebar->setShowAdmin(m_session.isAdminUser());
    m_sidebar->setSelection(m_navigation.page());
}

// Chooses by priority: the console, then the document's pages, then the load error, then progress.
// A document that is already loaded therefore stays on screen when a later load fails, and the
// error page appears only when there is nothing else to show.
void MainWindow::refreshDetail()
{
    if (m_navigation.adminPage()) {
        m_detail->setCurrentWidget(m_consolePages ? m_consolePages.data() : m_console);
        return;
    }
    if (m_store.state()) {
        // The page container is made when the first document arrives and is kept after that. Later
        // state changes only bring it to the front, so the pages are not built again on each edit.
        if (!m_pages) {
            m_pages = new PageContainer(m_context, m_store, m_detail);
            m_detail->addWidget(m_pages);
        }
        m_detail->setCurrentWidget(m_pages);
    } else if (m_store.loadError()) {
        m_loadError->setTexts(localize(u"mac.couldnTLoadYourData"), *m_store.loadError());
        m_detail->setCurrentWidget(m_loadError);
    } else {
        m_detail->setCurrentWidget(m_progress);
    }
}

void MainWindow::refreshAdmin()
{
    // The console's sidebar and pages are made on first entering it and kept, hidden, while the
    // personal pages are shown (their refreshes wait while they are out of sight), so that coming
    // back to the console only shows it again; they go with this window, at sign-out and at an
    // account switch.
    const Registry& registry = m_context.areas();
    // Makes the console on entry unless makeConsoleAhead() has already done so.
    if (m_navigation.adminPage() && !m_consoleSidebar) {
        makeConsole(registry);
    } else if (!m_navigation.adminPage()) {
        // Leaving the console: its picture gives way on a spring (none when motion is reduced or
        // the window is not on screen).
        if (m_sidebarStack->currentWidget() != m_sidebar && isVisible() && !ui::Theme::shared().reduceMotion()) {
            // An earlier picture that is still fading is a child of this window, so grab() would
            // draw it into the new one.
            if (m_consoleLeaving) delete m_consoleLeaving.data();
            // Taken while the stacks still show the console. Further down they switch to the
            // personal pages, and the picture would show those instead.
            auto* leaving = new LeavingPicture(grab(), this);
            // Kept only if the fade began; otherwise the picture has already arranged its own
            // deletion.
            if (leaving->start()) m_consoleLeaving = leaving;
        }
    }
    // Falls back to the plain sidebar when no area provides one, so that there is still a way
    // back.
    QWidget* consoleSidebar = m_consoleSidebar ? m_consoleSidebar.data() : m_adminSidebar;
    m_sidebarStack->setCurrentWidget(m_navigation.adminPage() ? consoleSidebar : static_cast<QWidget*>(m_sidebar));
    refreshDetail();
}

// With `ahead` the parts become children of that widget and are not added to the stacks; the
// caller has to move them there. Without it they go straight in. A part that no area provides
// stays null, and the placeholder serves instead.
void MainWindow::makeConsole(const Registry& registry, QWidget* ahead)
{
    if (const auto* make = registry.consoleSidebar()) {
        m_consoleSidebar = (*make)(m_context, ahead ? ahead : m_sidebarStack);
        if (!ahead) m_sidebarStack->addWidget(m_consoleSidebar);
    }
    if (const auto* make = registry.consolePages()) {
        m_consolePages = (*make)(m_context, ahead ? ahead : m_detail);
        if (!ahead) m_detail->addWidget(m_consolePages);
    }
}

// An administrator's console is made ahead, hidden, once the window has been on screen a moment:
// making its sidebar and first page, laying them out and drawing them the first time (its texts,
// symbols and cards) costs several frames, which entering it then does not wait for. As the pages
// made ahead are, each is laid out and drawn in a hidden window of its own, at the size of its
// place, so that nothing on screen is touched. It loads nothing until it is entered.
void MainWindow::makeConsoleAhead()
{
    // The wait may end after things have changed: the console may have been entered or made by
    // then, the window hidden, or the account replaced by one without the right.
    if (m_consoleSidebar || m_navigation.adminPage() || !isVisible() || !m_session.isAdminUser()) return;
    m_navigation.prepareAdminConsole();
    // If preparing did not open the console, nothing is made now, and refreshAdmin() makes it on
    // entry.
    if (!m_context.adminConsole().isOpen()) return;
    QWidget drawing(this, Qt::Window);
    drawing.setAttribute(Qt::WA_WindowPropagation);  // the window's font and palette
    drawing.hide();
    makeConsole(m_context.areas(), &drawing);
    // The picture is as large in device pixels as the part would be on screen: a place of 240 by
    // 800 at a ratio of 2 gives 480 by 1600. Setting the ratio on the image keeps the drawing in
    // logical coordinates.
    const qreal ratio = devicePixelRatioF();
    for (const auto& [part, place] : {std::pair<QWidget*, QStackedWidget*>{m_consoleSidebar, m_sidebarStack},
                                      std::pair<QWidget*, QStackedWidget*>{m_consolePages, m_detail}}) {
        if (!part) continue;
        drawing.resize(place->size());
        part->setGeometry(QRect(QPoint(), place->size()));
        // Must come before the render, which would otherwise draw children that have no proper
        // positions yet.
        layOutHiddenPage(part);
        QImage picture(place->size() * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        // The picture itself is thrown away. What counts is that the part has been through its
        // first drawing.
        part->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // Adding the part to its stack also changes its parent. This has to happen before
        // `drawing` goes out of scope, since that deletes the children it still has.
        place->addWidget(part);
    }
}

void MainWindow::openPendingRoute()
{
    if (auto route = app::PendingRoute::shared().take()) m_navigation.openRoute(*route);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_consoleAhead->start();
    m_navigation.rescheduleReminders();
    openPendingRoute();
    // The coroutine runs up to its first wait and then returns here, so the lines below do not
    // wait for the reload.
    refreshData(QPointer<MainWindow>(this));
    m_navigation.openPendingAddExpense();
    // Alerts that came up while the window was hidden were held back, and get their turn now.
    showWaitingAlerts();
    m_serverCheck->start();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden (the root shows another screen, or the window closed), the checks stop. Minimising
    // leaves the window visible: its checks are passed over while they fall due (see checkServer).
    if (!isVisible()) m_serverCheck->stop();
}

// Much the same as coming on screen, but for a window that was visible all along while another
// application was in front.
void MainWindow::becameActive()
{
    m_navigation.rescheduleReminders();
    m_navigation.openPendingAddExpense();
    refreshData(QPointer<MainWindow>(this));
}

// Static, so that a wait does not depend on the window: nothing of it is used once the reload has
// started. Demo sessions return before touching the store's server side.
QCoro::Task<> MainWindow::refreshData(QPointer<MainWindow> window)
{
    if (!window || window->m_session.isDemo()) co_return;
    QPointer<app::DocumentView> store(&window->m_store);
    co_await store->reloadIfStale(60s);
}

QCoro::Task<> MainWindow::checkServer(QPointer<MainWindow> window)
{
    // A minimised or hidden window skips this turn. The timer keeps running when minimised, so the
    // check resumes with the first tick after the window is restored.
    if (!window || window->m_session.isDemo() || !window->isVisible() || window->window()->isMinimized()) co_return;
    QPointer<app::DocumentView> store(&window->m_store);
    co_await store->checkServerRevisions();
}

void MainWindow::showAlertIfNeeded()
{
    const auto& error = m_store.saveError();
    // The error can also be cleared from elsewhere, for example by a later save. An alert that is
    // still open is then out of date and closes.
    if (!error) {
        if (m_alert) m_alert->close();
        return;
    }
    // The error stays in the store, so nothing is lost by returning: showWaitingAlerts() looks
    // again when an open alert finishes or the window is shown.
    if (showsAlert() || !isVisible()) return;
    const bool conflict = m_store.saveErrorIsSyncConflict();
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("saveErrorAlert"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(conflict ? QMessageBox::Question : QMessageBox::Warning);
    QPointer<app::DocumentView> store(&m_store);
    if (conflict) {
        box->setText(localize(u"nav.syncConflictTitle"));
        box->setInformativeText(conflictText(m_store.syncCollisions()));
        QPushButton* keep = box->addButton(ui::withoutMnemonics(localize(u"nav.keepMyChanges")), QMessageBox::AcceptRole);
        keep->setObjectName(QStringLiteral("alert.keepMine"));
        QPushButton* discard = box->addButton(ui::withoutMnemonics(localize(u"nav.discardMyChanges")), QMessageBox::DestructiveRole);
        discard->setObjectName(QStringLiteral("alert.discard"));
        QPushButton* later = box->addButton(ui::withoutMnemonics(localize(u"nav.decideLater")), QMessageBox::RejectRole);
        later->setObjectName(QStringLiteral("alert.later"));
        // Return starts on keeping the user's changes, and Escape means deciding later, so neither
        // key begins by discarding anything.
        box->setDefaultButton(keep);
        box->setEscapeButton(later);
        // Each branch clears the save error, because showWaitingAlerts() would otherwise open the
        // same alert again once this one has closed. For keeping and discarding it is cleared
        // first, so that an error set by the new attempt is not wiped out. The store is checked
        // since it may have gone while the alert was open.
        connect(box, &QMessageBox::buttonClicked, this, [store, keep, discard](QAbstractButton* clicked) {
            if (!store) return;
            if (clicked == keep) {
                store->setSaveError(std::nullopt);
                keepMine(store);
            } else if (clicked == discard) {
                store->setSaveError(std::nullopt);
                // Qualified because the button named `discard` hides the method of that name here.
                MainWindow::discard(store);
            } else {
                store->decideLater();
                store->setSaveError(std::nullopt);
            }
        });
    } else {
        box->setText(localize(u"nav.saveFailedTitle"));
        ui::setPlainInformativeText(box, *error);
        QPushButton* ok = box->addButton(ui::withoutMnemonics(localize(u"common.ok")), QMessageBox::RejectRole);
        ok->setObjectName(QStringLiteral("alert.ok"));
        box->setEscapeButton(ok);
        connect(box, &QMessageBox::buttonClicked, this, [store] {
            if (store) store->setSaveError(std::nullopt);
        });
    }
    // Informative text is rich when it looks like markup; the server's message stays plain.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    m_alert = box;
    // Queued, so that the next alert opens from the event loop after this box has finished
    // closing, and not from inside its own signal. The handler leaves the box alone, since closing
    // deletes it.
    connect(box, &QDialog::finished, this, [this] {
        m_alert = nullptr;
        showWaitingAlerts();
    }, Qt::QueuedConnection);
    box->open();
}

void MainWindow::showRestoreNoticeIfNeeded()
{
    const auto& notice = m_store.restoreNotice();
    // A notice withdrawn by the store takes its box with it.
    if (!notice) {
        if (m_notice) m_notice->close();
        return;
    }
    if (showsAlert() || !isVisible()) return;
    using Kind = app::RestoreNotice::Kind;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("restoreNoticeAlert"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    const auto [title, text] = [&]() -> std::pair<std::u16string_view, std::u16string_view> {
        switch (notice->kind) {
        case Kind::cacheUnreadable: return {u"mac.cacheUnreadableTitle", u"mac.cacheUnreadableBody"};
        case Kind::cacheChanged: return {u"mac.cacheChangedTitle", u"mac.cacheChangedBody"};
        case Kind::cacheMissing: return {u"mac.cacheMissingTitle", u"mac.cacheMissingBody"};
        case Kind::editsTooLarge: return {u"mac.editsMissingTitle", u"mac.editsTooLargeBody"};
        // Leaves the switch for the general text below, which also serves any value not listed.
        case Kind::editsMissing: break;
        }
        return {u"mac.editsMissingTitle", u"mac.editsMissingBody"};
    }();
    box->setText(localize(title));
    QString body = localize(text);
    // The path is added only when an unreadable file was set aside.
    if (notice->keptAside)
        body += QStringLiteral("\n\n") + localize(u"mac.unreadableFileKeptAt", {{u"path", *notice->keptAside}});
    box->setInformativeText(body);
    // The path is the user's to copy into a file manager.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    QPushButton* ok = box->addButton(ui::withoutMnemonics(localize(u"common.ok")), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("notice.ok"));
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    QPointer<app::DocumentView> store(&m_store);
    // However the box was closed, the notice counts as read. m_notice is cleared first because
    // dismissing changes the notice, which can lead back into this method; and dismissing comes
    // before the waiting alerts, or the same notice would open again.
    connect(box, &QDialog::finished, this, [this, store] {
        m_notice = nullptr;
        if (store) store->dismissRestoreNotice();
        showWaitingAlerts();
    }, Qt::QueuedConnection);
    m_notice = box;
    box->open();
}

void MainWindow::showCaptureWriteFailureIfNeeded()
{
    if (!m_captureWriteFailure || showsAlert() || !isVisible()) return;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("captureWriteAlert"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(localize(u"mac.capturesNotSavedTitle"));
    QString body = localize(u"mac.capturesNotSavedBody");
    // The system does not always give a reason; without one the general text stands alone.
    if (!m_captureWriteFailure->isEmpty()) body += QStringLiteral("\n\n") + *m_captureWriteFailure;
    box->setInformativeText(body);
    // The system's words stay plain.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) label->setTextFormat(Qt::PlainText);
    QPushButton* ok = box->addButton(ui::withoutMnemonics(localize(u"common.ok")), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("captureAlert.ok"));
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    // Cleared as soon as its text is in the box, so that it is shown once. A failure that arrives
    // while the box is open is stored anew and shown after it.
    m_captureWriteFailure.reset();
    connect(box, &QDialog::finished, this, [this] {
        m_captureAlert = nullptr;
        showWaitingAlerts();
    }, Qt::QueuedConnection);
    m_captureAlert = box;
    box->open();
}

// The order sets the priority: a restore notice goes before a save error, and that before a failed
// capture. Each method checks for an open alert itself, so calling all three is harmless when
// there is nothing to show.
void MainWindow::showWaitingAlerts()
{
    showRestoreNoticeIfNeeded();
    showAlertIfNeeded();
    showCaptureWriteFailureIfNeeded();
}

// Takes the store by guarded pointer and nothing of the window, so the work can go on after the
// alert, or the window, has closed. discard() does the same.
QCoro::Task<> MainWindow::keepMine(QPointer<app::DocumentView> store)
{
    if (store) co_await store->keepMyChanges();
}

QCoro::Task<> MainWindow::discard(QPointer<app::DocumentView> store)
{
    if (store) co_await store->discardCollidingChanges();
}

// Opens no sheet itself: setting the request makes the capture sheet's presenter react. Returns
// false, leaving the model as it was, for a session that cannot edit, while the console shows, or
// for a null image.
bool MainWindow::acceptImage(const QImage& image)
{
    if (!m_session.canEdit() || m_navigation.adminPage() || image.isNull()) return false;
    app::CaptureRequest request;
    request.image = image;
    m_navigation.setCapture(std::move(request));
    return true;
}

// Passes on the path alone. Only an empty one is refused; whether the file can be read as an image
// turns out in the sheet.
bool MainWindow::acceptFile(const QString& path)
{
    if (!m_session.canEdit() || m_navigation.adminPage() || path.isEmpty()) return false;
    app::CaptureRequest request;
    request.file = path;
    m_navigation.setCapture(std::move(request));
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_session.canEdit() && !m_navigation.adminPage() && offersImage(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    // Checked again because the session or the page can change between the start of the drag and
    // the drop.
    if (!m_session.canEdit() || m_navigation.adminPage()) {
        event->ignore();
        return;
    }
    // Taken before the image data is requested, so that the check below compares with the account
    // the drop began under.
    const platform::AccountGenerationGuard generation;
    const QMimeData* mime = event->mimeData();
    // A file is read by the capture sheet, never here: a small file can take seconds and a
    // gigabyte to decode. Image data another program hands over comes decoded already.
    bool accepted = false;
    // Image data goes before a file when both are offered, and there is no second try: if the data
    // turns out to be null, the drop is refused even if a file came with it.
    if (mime && mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        // An image that arrives after an account switch is dropped without a word.
        accepted = !image.isNull() && generation.isCurrent() && acceptImage(image);
    } else if (const auto path = firstLocalFile(mime)) {
        accepted = acceptFile(*path);
    }
    // The source is told of success only when a capture request was really made.
    if (!accepted) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// Has to fill the whole widget: it is marked as painting opaquely, so Qt does not clear the area
// first and gaps would show old pixels.
void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::features

#include "moc_MainWindow.cpp"
