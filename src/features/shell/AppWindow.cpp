/*
 * Builds the main window and its menu bar. A menu item does its work by changing the navigation
 * model or calling an action, not by touching a page. In the other direction, events about the
 * account, lock, demo, document, console and language end in AppCommands::refresh(), which sets
 * titles and enablement again from the current state. A page change needs only the Add menu
 * rebuilt. The window creates the root view and the commands, and starts the root view when it is
 * shown.
 */
#include "features/shell/AppWindow.h"

#include "interface/AdminPage.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "ui/page/AddMenuButton.h"
#include "features/shell/RootView.h"
#include "ui/page/ShellKit.h"
#include "ui/PlainText.h"
#include "ui/Theme.h"
#include "ui/entry/SheetPlacement.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace pennrook::features {

using app::Page;
using locale::localize;

// ---- AppCommands

AppCommands::AppCommands(app::AreaContext& app, QMainWindow& window, std::function<void()> openSettings)
    : QObject(&window), m_app(app)
{
    app::WindowNavigation& model = app.navigation();
    app::AppEvents& events = app.events();
    QMenuBar* bar = window.menuBar();
    // Menus and items are created without text here; retitle() fills them in. An item added to a
    // menu therefore also needs a line there, or it shows up blank.
    m_file = bar->addMenu(QString());
    m_file->setObjectName(QStringLiteral("menu.file"));
    // The page toolbar's add menu again, so that every form it opens is also reachable from the
    // menu bar and its keys; the File item below keeps Ctrl+N.
    m_add = m_file->addMenu(QString());
    m_add->setObjectName(QStringLiteral("menu.add"));
    // Rebuilt just before it opens as well, so its entries match the page and guards of that
    // moment.
    connect(m_add, &QMenu::aboutToShow, this, &AppCommands::rebuildAddMenu);
    // The events object is the receiver, so these connections end with it; the lambdas hold the
    // navigation model by reference.
    m_addTransaction = m_file->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_N), &events,
                                         [&model] { model.setShowAddTransaction(true); });
    m_addTransaction->setObjectName(QStringLiteral("command.addTransaction"));
    m_logMessage = m_file->addAction(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &events,
                                     [&model] { model.setCapture(app::CaptureRequest{}); });
    m_logMessage->setObjectName(QStringLiteral("command.logFromMessageReceipt"));
    m_logClipboard = m_file->addAction(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &events,
                                       [&model] { model.logFromClipboard(); });
    m_logClipboard->setObjectName(QStringLiteral("command.logFromClipboard"));
    m_file->addSeparator();
    m_settings = m_file->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_Comma), &events, std::move(openSettings));
    m_settings->setObjectName(QStringLiteral("command.settings"));
    m_file->addSeparator();
    m_close = m_file->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_W), &window, &QWidget::close);
    m_quit = m_file->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_Q), qApp, &QCoreApplication::quit);
    // Quitting is the application's, from any of its windows (the settings window too); a window a
    // sheet blocks still leaves it to the sheet.
    m_quit->setShortcutContext(Qt::ApplicationShortcut);

    m_go = bar->addMenu(QString());
    m_go->setObjectName(QStringLiteral("menu.go"));
    // One item works both ways: from the personal pages it opens the console's overview, and
    // inside the console it clears the admin page to go back. retitle() changes its text to match.
    m_admin = m_go->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_0), &events, [&model] {
        if (!model.adminPage()) model.openAdminConsole(app::AdminPage::overview);
        else model.setAdminPage(std::nullopt);
    });
    m_admin->setObjectName(QStringLiteral("command.admin"));
    m_adminSeparator = m_go->addSeparator();
    // m_pages is filled in sidebar order, and pageAction() and retitle() look actions up by that
    // index. The list must keep one action for each page in that order.
    const QList<Page> order = app::Pages::sidebarOrder();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const Page page = order[i];
        QAction* action = m_go->addAction(QString(), &events, [&model, page] { model.showPage(page); });
        action->setObjectName(QStringLiteral("command.page.") + app::Pages::rawValue(page));
        // Index 0 gets Ctrl+1 and index 8 gets Ctrl+9. A tenth page has no key, as Ctrl+0 belongs
        // to the console.
        if (i < 9) action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        m_pages.append(action);
    }

    // F10 opens the menu bar at its first menu, as Alt and a title's letter open that title's menu.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    menuKey->setObjectName(QStringLiteral("command.menuBar"));
    connect(menuKey, &QShortcut::activated, this, [this, bar] {
        bar->setActiveAction(m_file->menuAction());
        // Highlights the first item that can be used, so that the arrow keys and Return work at
        // once. The Add submenu comes first but is passed over while adding is disabled.
        for (QAction* action : m_file->actions())
            if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
                m_file->setActiveAction(action);
                break;
            }
    });

    connect(&events, &app::AppEvents::accountChanged, this, &AppCommands::refresh);
    for (auto signal : {&app::AppEvents::isLockedChanged, &app::AppEvents::isDemoChanged})
        connect(&events, signal, this, &AppCommands::refresh);
    connect(&events, &app::AppEvents::storeChanged, this, &AppCommands::refresh);
    connect(&events, &app::AppEvents::pageChanged, this, &AppCommands::rebuildAddMenu);
    connect(&events, &app::AppEvents::adminPageChanged, this, &AppCommands::refresh);
    connect(&events, &app::AppEvents::demoAdminChanged, this, &AppCommands::refresh);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &AppCommands::refresh);
    // Comes last because refresh() touches the menus and actions created above, and the signals
    // report only later changes.
    refresh();
}

// Gives null for a page the sidebar does not list, so callers have to check.
QAction* AppCommands::pageAction(Page page) const
{
    const qsizetype i = app::Pages::sidebarOrder().indexOf(page);
    return i >= 0 ? m_pages[i] : nullptr;
}

// Goes through the entries twice: first to collect the titles, so that mnemonics are chosen for
// the whole menu together, then to create the actions.
void AppCommands::rebuildAddMenu()
{
    // Clearing deletes the actions the menu owns, so a pointer to one of them must not be kept
    // across a rebuild.
    m_add->clear();
    const bool canAdd = m_app.session().canEdit() && m_app.document();
    const QList<std::optional<AddMenuButton::Item>> entries = AddMenuButton::entries(m_app.navigation().page());
    QStringList titles, english;
    for (const std::optional<AddMenuButton::Item>& entry : entries) {
        if (!entry) continue;
        titles << localize(AddMenuButton::titleKey(*entry));
        english << localize(AddMenuButton::titleKey(*entry), {}, locale::AppLanguage::en);
    }
    const QStringList marked = ui::withMnemonics(titles, english);
    // Counts titled entries only. For an item, a separator and another item, `marked` holds two
    // texts, and the separator must not use one up.
    qsizetype next = 0;
    for (const std::optional<AddMenuButton::Item>& entry : entries) {
        if (!entry) {
            m_add->addSeparator();
            continue;
        }
        const AddMenuButton::Item item = *entry;
        const QString key = AddMenuButton::titleKey(item);
        QAction* action = m_add->addAction(marked[next++], &m_app.events(),
                                           [this, item] { AddMenuButton::perform(item, m_app.navigation()); });
        action->setObjectName(QStringLiteral("command.add.") + key);
        action->setEnabled(canAdd);
    }
}

namespace {

// Titles the language's texts with a mnemonic each, one menu (or the bar) at a time; the English
// texts stand in where the language's letters take no key of their own.
class MenuTitles {
public:
    // The three lists grow together, and apply() matches them by index.
    void add(QAction* action, const QString& key)
    {
        m_actions.append(action);
        m_texts.append(localize(key));
        m_english.append(localize(key, {}, locale::AppLanguage::en));
    }
    void apply() const
    {
        const QStringList marked = ui::withMnemonics(m_texts, m_english);
        for (qsizetype i = 0; i < m_actions.size(); ++i) m_actions[i]->setText(marked[i]);
    }

private:
    QList<QAction*> m_actions;
    QStringList m_texts;
    QStringList m_english;
};

}  // namespace

// Mnemonics are handed out per menu: the bar, File and Go each have their own MenuTitles, so a
// letter used in File is free again in Go.
void AppCommands::retitle()
{
    MenuTitles bar;
    bar.add(m_file->menuAction(), QStringLiteral("mac.file"));
    bar.add(m_go->menuAction(), QStringLiteral("mac.go"));
    bar.apply();
    MenuTitles file;
    file.add(m_add->menuAction(), QStringLiteral("nav.add"));
    file.add(m_addTransaction, QStringLiteral("mac.addTransaction"));
    file.add(m_logMessage, QStringLiteral("mac.logFromMessageReceipt"));
    file.add(m_logClipboard, QStringLiteral("mac.logFromClipboard"));
    file.add(m_settings, QStringLiteral("mac.settingsEllipsis"));
    file.add(m_close, QStringLiteral("mac.closeWindow"));
    file.add(m_quit, QStringLiteral("mac.quitPennrook"));
    file.apply();
    MenuTitles go;
    // The console's item takes a letter only where it shows (for administrators).
    const QString adminKey = m_app.navigation().adminPage() ? QStringLiteral("mac.backPennrook") : QStringLiteral("mac.adminConsole");
    if (m_app.session().isAdminUser()) go.add(m_admin, adminKey);
    else m_admin->setText(ui::withoutMnemonics(localize(adminKey)));
    const QList<Page> order = app::Pages::sidebarOrder();
    for (qsizetype i = 0; i < order.size(); ++i) go.add(m_pages[i], app::Pages::titleKey(order[i]));
    go.apply();
}

// Works everything out again from the session and document, so it can follow any event and run
// repeatedly. Adding needs both an editable session and a loaded document; going to a page needs
// only the first.
void AppCommands::refresh()
{
    retitle();
    const bool canAdd = m_app.session().canEdit() && m_app.document();
    for (QAction* action : {m_addTransaction, m_logMessage, m_logClipboard}) action->setEnabled(canAdd);
    m_add->menuAction()->setEnabled(canAdd);
    rebuildAddMenu();
    const bool admin = m_app.session().isAdminUser();
    m_admin->setVisible(admin);
    // Disabled as well as hidden, so that Ctrl+0 does nothing for a user who is not an
    // administrator.
    m_admin->setEnabled(admin);
    m_adminSeparator->setVisible(admin);
    for (QAction* page : m_pages) page->setEnabled(m_app.session().canEdit());
}

// ---- AppWindow

void followLanguageDirection()
{
    // The flag keeps a second window from connecting the handler again.
    static bool following = false;
    if (following) return;
    following = true;
    // Captures nothing and asks the store each time, so the same function serves for the first
    // layout and for later language changes.
    const auto apply = [] {
        QGuiApplication::setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                                         : Qt::LeftToRight);
    };
    apply();
    QObject::connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, qApp, apply);
}

AppWindow::AppWindow(app::AreaContext& context, std::function<void()> openSettings, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("appWindow"));
    // Set before the root view is built, so that its widgets start out in the right direction.
    followLanguageDirection();
    setWindowTitle(QStringLiteral("Pennrook"));
    setWindowIcon(appIcon(ui::PaintContext::current()));
    setMinimumSize(kMinimumSize);
    QSize size = kDefaultSize;
    // Fitted to the screen first and then raised to the minimum. A screen with 1280 by 700
    // available turns 1440 by 900 into 1280 by 700, and then into 1280 by 720: the minimum wins
    // over the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    resize(size.expandedTo(kMinimumSize));
    ui::keepWindowOnScreen(this);
    m_root = new RootView(context, openSettings, this);
    setCentralWidget(m_root);
    m_commands = new AppCommands(context, *this, openSettings);
    // The icon is painted for the current theme, so a theme change needs a new one.
    connect(&ui::Theme::shared(), &ui::Theme::changed, this,
            [this] { setWindowIcon(appIcon(ui::PaintContext::current())); });
}

void AppWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Reached on every show event, not just the first, so startUp() has to cope with being called
    // again.
    RootView::startUp(QPointer<RootView>(m_root));
}

void AppWindow::bringToFront() { bringWindowToFront(this); }

}  // namespace pennrook::features

#include "moc_AppWindow.cpp"
