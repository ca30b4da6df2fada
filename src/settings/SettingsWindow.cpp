/*
 * Shows the settings window and keeps its sidebar and page in step with the model. A click or an
 * arrow key in the sidebar only emits a signal; the window writes the section to the navigation
 * model, and the model's change signal queues a rebuild. Signals for the lock, account, language,
 * text size and accent lead to the same queue, so several in a row cost one rebuild. rebuild()
 * refreshes title, direction and font, then remakes the sidebar rows, then chooses between the
 * lock screen, an empty area and the section's page.
 */
#include "settings/SettingsWindow.h"

#include "interface/AppEvents.h"
#include "interface/AppLockControl.h"
#include "interface/SessionControl.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "interface/CardDetailsKeeper.h"
#include "platform/UserDefaults.h"
#include "settings/SecuritySettings.h"
#include "settings/cards/CardListSettings.h"
#include "platform/SoftAssert.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CategoryServices.h"
#include "ui/page/services/ShellServices.h"
#include "ui/page/services/WidgetExportServices.h"
#include "ui/page/ShellKit.h"
#include "interface/SignIn.h"
#include "settings/AboutSettings.h"
#include "settings/AccountSettings.h"
#include "settings/AppearanceSettings.h"
#include "settings/AutoPriceSettings.h"
#include "settings/CurrencySettings.h"
#include "interface/DataTransferActions.h"
#include "settings/DataTransferSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/NotificationCentre.h"
#include "settings/NotificationSettings.h"
#include "settings/PartnerSettings.h"
#include "settings/SettingsKit.h"
#include "ui/Accent.h"
#include "ui/entry/SheetPlacement.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/TextSizeStore.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Settings.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;

// ---- Sidebar -----------------------------------------------------------------------------------

SettingsSidebarRow::SettingsSidebarRow(SettingsSection section, bool isSelected, QWidget* parent)
    : ui::KitButton(parent), m_section(section), m_selected(isSelected)
{
    setObjectName(QStringLiteral("settingsSidebarRow.") + rawValue(section));
    // The title is read once, here; a change of language reaches the sidebar because the window
    // then makes new rows.
    setLabel(title(section));
    setToolTip({});
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

namespace {

// The sidebar's width, and the most it grows to for the longer titles of some languages (a title
// longer still is cut).
constexpr int kSidebarWidth = T::settings::sidebarWidth;
constexpr int kSidebarMaxWidth = T::settings::sidebarMaxWidth;

QFont sidebarRowFont(bool selected)
{
    return ui::kitFont(T::typeSize::callout, selected ? ui::FontWeight::semibold : ui::FontWeight::regular);
}

}  // namespace

QSize SettingsSidebarRow::sizeHint() const
{
    // Measured in the selected weight, so a row keeps its width when it is chosen.
    const double wanted = T::settings::sidebarRowChrome + ui::paint::textWidth(sidebarRowFont(true), label());
    // Rounded up, so that a fraction of a pixel does not cut the title: a wanted width of 180.2
    // asks for 181, unless the minimum is larger.
    return {std::max(T::settings::sidebarRowMinWidth, ui::ceilInt(wanted)), T::settings::sidebarRowHeight};
}

double SettingsSidebarRow::shapeRadius() const { return T::settings::sidebarRowRadius; }

void SettingsSidebarRow::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF box(rect());
    // Selection is tested first, so a chosen row keeps its accent wash while the pointer is over
    // it.
    if (m_selected)
        ui::paint::fillPath(painter, ui::paint::continuousRect(box, T::settings::sidebarRowRadius), ui::withOpacity(ctx.accentFill(), 0.18));
    else if (isHovered())
        ui::paint::fillPath(painter, ui::paint::continuousRect(box, T::settings::sidebarRowRadius), ctx.color(T::hoverFill()));
    const bool rtl = ctx.rightToLeft();
    constexpr double lead = T::settings::sidebarRowLeading;
    constexpr double side = T::settings::sidebarTileSide;
    constexpr double gap = T::settings::sidebarTitleGap;
    constexpr double trail = T::settings::sidebarRowTrailing;
    // The tile sits at the leading edge, centred vertically. In a row 200 wide, with a lead of 8
    // and a side of 22, it spans 8 to 30, or 170 to 192 from right to left.
    const QRectF tile(rtl ? box.right() - lead - side : box.left() + lead, box.center().y() - side / 2, side, side);
    ui::paint::fillPath(painter, ui::paint::continuousRect(tile, T::settings::sidebarTileRadius), ctx.color(tileColor(m_section)));
    ui::paintSymbol(painter, tile, settings::icon(m_section), ui::scaledSize(T::settings::sidebarSymbolSize), ui::FontWeight::semibold, Qt::white);
    // The title takes what the tile leaves. With the same numbers and a gap and trail of 8 each,
    // it spans 38 to 192, or 8 to 162 from right to left: 154 wide both ways.
    const QRectF text = rtl ? QRectF(box.left() + trail, box.top(), tile.left() - gap - box.left() - trail, box.height())
                            : QRectF(tile.right() + gap, box.top(), box.right() - trail - tile.right() - gap, box.height());
    ui::paint::drawTextLine(painter, text, label(), sidebarRowFont(m_selected), ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
}

SettingsSidebar::SettingsSidebar(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("settingsSidebar"));
    m_column->setContentsMargins(T::spacing::ml, T::spacing::xs, T::spacing::ml, T::spacing::l);
    m_column->setSpacing(T::spacing::xxs);
}

// Replaces all rows by new ones for the given groups and marks the one that matches the selection.
// In a call on a SettingsSidebar this name hides QWidget::show(). The focus call at the end has
// the row as its context object, so Qt drops it if the row is deleted before the call runs.
void SettingsSidebar::show(const QList<QList<SettingsSection>>& groups, SettingsSection selection, bool takeKeys)
{
    // Read before the old rows are retired, since afterwards it could no longer be told whether
    // one of them had the keys. The window's focus widget is also known while the window is
    // inactive.
    const QWidget* focused = window()->focusWidget();
    const bool hadKeys = takeKeys || (focused && isAncestorOf(focused));
    ui::retireLayoutItems(m_column);
    const QMargins margins = m_column->contentsMargins();
    m_wantedWidth = 0;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g > 0) m_column->addSpacing(T::spacing::ml);
        for (SettingsSection section : groups[g]) {
            auto* row = new SettingsSidebarRow(section, section == selection, this);
            // The widest row decides, margins added: a row of 170 between margins of 16 wants 202.
            // The window reads this through wantedWidth() after show().
            m_wantedWidth = std::max(m_wantedWidth, row->sizeHint().width() + margins.left() + margins.right());
            connect(row, &QAbstractButton::clicked, this, [this, section] { Q_EMIT selected(section); });
            // The filter sees Up and Down before the button does, whose own handling in Qt would
            // only move the focus between buttons.
            row->installEventFilter(this);
            m_column->addWidget(row);
        }
    }
    // Takes up the spare height, so the rows stay together at the top.
    m_column->addStretch(1);
    // After the row shows (a row added to a shown sidebar shows once the events queued so far ran):
    // a hidden row would not take the keys.
    if (SettingsSidebarRow* row = selectedRow(); row && hadKeys)
        QMetaObject::invokeMethod(row, [row] { row->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// Finds the first selected row in layout order. Gaps and the stretch have no widget and are passed
// over by the cast. The result is null when the selection is in none of the groups shown, such as
// security while signed out, so callers test it.
SettingsSidebarRow* SettingsSidebar::selectedRow() const
{
    for (int i = 0; i < m_column->count(); ++i)
        if (auto* row = qobject_cast<SettingsSidebarRow*>(m_column->itemAt(i)->widget()); row && row->isSelected()) return row;
    return nullptr;
}

bool SettingsSidebar::eventFilter(QObject* watched, QEvent* event)
{
    auto* row = qobject_cast<SettingsSidebarRow*>(watched);
    if (!row || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Any other key gives step 0 and is left to the row.
    const int step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1 : 0;
    // Arrow keys can carry the keypad modifier, on macOS as a rule, so it is masked out. With
    // Shift, Ctrl or Alt the key is not handled here.
    if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const QList<SettingsSection> all = sections();
    // Steps through the flat list, so Down on the last row of a group goes to the first row of the
    // next. With three sections, Down at index 1 selects index 2, while Up at index 0 gives -1 and
    // emits nothing.
    const qsizetype to = all.indexOf(row->section()) + step;
    if (to >= 0 && to < all.size()) Q_EMIT selected(all[to]);
    // The key is consumed at both ends too, so that the button does not move the focus by itself
    // there.
    return true;
}

// Lists the sections in layout order across the groups. Rows with the "retired" property set are
// left out, so a replaced row that is still in the layout cannot shift the positions the arrow
// keys count with.
QList<SettingsSection> SettingsSidebar::sections() const
{
    QList<SettingsSection> list;
    for (int i = 0; i < m_column->count(); ++i)
        if (auto* row = qobject_cast<SettingsSidebarRow*>(m_column->itemAt(i)->widget()))
            if (!row->property("retired").toBool()) list.append(row->section());
    return list;
}

// ---- Window --------------------------------------------------------------------------------------

SettingsWindow::SettingsWindow(app::AreaContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowIcon(features::appIcon(ui::PaintContext::current()));
    resize(980, 720);
    setMinimumSize(T::settings::windowMinWidth, T::settings::windowMinHeight);
    // On a small screen the window is as large as the screen allows, its pages scrolling.
    ui::keepWindowOnScreen(this);
    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    auto* sidebarScroll = new QScrollArea;
    ui::scrollToContentStops(sidebarScroll);
    sidebarScroll->setFrameShape(QFrame::NoFrame);
    sidebarScroll->setWidgetResizable(true);
    sidebarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sidebarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a starting width; rebuild() sets it again from the titles.
    sidebarScroll->setFixedWidth(kSidebarWidth);
    m_sidebarScroll = sidebarScroll;
    m_sidebar = new SettingsSidebar;
    sidebarScroll->setWidget(m_sidebar);
    split->addWidget(sidebarScroll);
    m_pageArea = new QWidget;
    m_pageArea->setObjectName(QStringLiteral("settingsPageArea"));
    m_pageLayout = new QVBoxLayout(m_pageArea);
    m_pageLayout->setContentsMargins(0, T::spacing::l, 0, 0);
    split->addWidget(m_pageArea, 1);

    connect(m_sidebar, &SettingsSidebar::selected, this, [this](SettingsSection section) {
        app::WindowNavigation& navigation = m_context.navigation();
        // Choosing the section already shown writes nothing. Otherwise only the model changes
        // here, and the sidebar marks the new row when the rebuild comes.
        if (navigation.settingsSection() != section) navigation.setSettingsSection(section);
    });
    // Everything that changes what the window shows rebuilds it once, after the change settled (a
    // click in the sidebar must not delete the row that is still handling it).
    const auto queue = [this] {
        // While one rebuild waits, further signals are absorbed: a change of account that also
        // reports a new store leads to one rebuild, which reads the state as it is then.
        if (m_rebuildQueued) return;
        m_rebuildQueued = true;
        // With the window as context object, the timer's call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the work starts, so a signal that arrives during rebuild() queues
            // another one and is not lost.
            m_rebuildQueued = false;
            rebuild();
        });
    };
    connect(&m_context.events(), &app::AppEvents::settingsSectionChanged, this, queue);
    connect(&m_context.events(), &app::AppEvents::isLockedChanged, this, queue);
    connect(&m_context.events(), &app::AppEvents::isDemoChanged, this, queue);
    connect(&m_context.events(), &app::AppEvents::storeChanged, this, queue);
    connect(&m_context.events(), &app::AppEvents::accountChanged, this, queue);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, queue);
    connect(&locale::TextSizeStore::shared(), &locale::TextSizeStore::preferenceChanged, this, queue);
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, queue);
    ui::followTheme(this);
    // Ctrl+W closes the window, whatever has the keys in it.
    auto* closeShortcut = new QShortcut(QKeySequence::Close, this);
    closeShortcut->setContext(Qt::WindowShortcut);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
    // Filled directly, so sidebar() and page() have their content as soon as the constructor
    // returns.
    rebuild();
}

namespace {

// The app lock's own screen (the shell's), asking for the owner's confirmation as soon as it shows.
QWidget* defaultLockScreen(app::AreaContext& context)
{
    const features::ShellServices* shell = context.services().shell();
    PENNROOK_ASSERT(shell, return new QWidget);
    app::AppLockControl* appLock = context.session().appLock();
    // The session's own lock is used if it has one, else the shared one. The security page in
    // makePage() chooses in the same way, so both work on the same lock.
    app::AppLockControl& lock = appLock ? *appLock : app::AppLockControl::shared();
    return shell->lockScreen(context.sessionControl().signIn(), lock, nullptr);
}

}  // namespace

// Rebuilds at once and not through the queue, so the new lock screen stands in when this returns.
// An empty factory brings back defaultLockScreen().
void SettingsWindow::setLockScreenFactory(LockScreenFactory factory)
{
    m_lockScreen = std::move(factory);
    rebuild();
}

void SettingsWindow::open()
{
    // Read before the window is brought to the front, as a later test would find it open already.
    const bool opening = !isVisible() || isMinimized();
    features::bringWindowToFront(this);
    // A window that opens starts with the keys on its section, where they show at once (a window
    // already open keeps them where they are). The section's row may yet be made again.
    if (opening) {
        if (SettingsSidebarRow* row = m_sidebar->selectedRow()) row->setFocus(Qt::OtherFocusReason);
        // A rebuild that is already queued will replace the row focused above. The flag carries
        // the request over to it, and rebuild() clears the flag as it passes it on.
        m_keysToSidebar = true;
    }
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs first in rebuild(): direction and font pass from the window to its children, so the rows
// and the page made next start out with the current ones.
void SettingsWindow::refreshChrome()
{
    setWindowTitle(title(m_context.navigation().settingsSection()));
    setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                   : Qt::LeftToRight);
    setFont(ui::defaultWindowFont());
}

// Replaces the rows and the page instead of updating them, so nothing may keep a pointer to either
// across a change. Apart from direct calls by the constructor and setLockScreenFactory(), it runs
// from the queued timer.
void SettingsWindow::rebuild()
{
    refreshChrome();
    const app::SessionState& session = m_context.session();
    const bool signedIn = session.isSignedIn();
    const SettingsSection section = m_context.navigation().settingsSection();
    // The exchange hands the focus request on once and resets it, so the next rebuild does not
    // take the keys again.
    m_sidebar->show(sidebarGroups(signedIn), section, std::exchange(m_keysToSidebar, false));
    // Follows the titles within limits: with bounds of 220 and 300, a wanted width of 180 gives
    // 220, 250 stays 250, and 340 gives 300, where long titles are cut.
    m_sidebarScroll->setFixedWidth(std::clamp(m_sidebar->wantedWidth(), kSidebarWidth, kSidebarMaxWidth));
    if (m_page) {
        m_pageLayout->removeWidget(m_page);
        // The old page leaves the layout and is hidden at once, so it never stands beside the new
        // one. Its deletion waits for the event loop, in case code of the page is still running.
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = nullptr;
    // Tested before the section, so a closed lock covers all pages of a signed-in user, the
    // language and about pages included. Demonstration mode passes it by.
    if (!session.isDemo() && signedIn && session.isLocked()) {
        // A factory has to return a widget, as the result is used right away.
        m_page = m_lockScreen ? m_lockScreen(m_context) : defaultLockScreen(m_context);
        m_page->setObjectName(QStringLiteral("settingsLockScreen"));
        m_showing = Showing::lock;
    } else if (!signedIn && !accountSections().contains(section)) {
        // The sidebar offers none of these sections now; the page area stays empty.
        m_showing = Showing::nothing;
    } else {
        m_page = makePage(section);
        m_showing = Showing::page;
    }
    // The layout gives the page its parent, m_pageArea, which owns it from then on; makePage() and
    // the default lock screen create it without one.
    if (m_page) m_pageLayout->addWidget(m_page);
}

// Makes a new page for the section, without a parent. It does not look at sign-in or lock;
// rebuild() has settled both before it calls.
QWidget* SettingsWindow::makePage(SettingsSection section)
{
    switch (section) {
    case SettingsSection::account:
        return new AccountSettings(m_context.events(), m_context.session(), m_context.sessionControl(),
                                   m_context.account());
    case SettingsSection::appearance: return new AppearanceSettings;
    case SettingsSection::language: return new LanguageSettings(locale::LanguageStore::shared());
    case SettingsSection::about: return new AboutSettings(m_context.session(), m_context.household());
    case SettingsSection::security: {
        app::AppLockControl* appLock = m_context.session().appLock();
        app::AppLockControl& lock = appLock ? *appLock : app::AppLockControl::shared();
        return new SecuritySettings(m_context.session(), m_context.events(), lock, app::CardDetailsKeeper::shared(),
                                    platform::UserDefaults::standard());
    }
    case SettingsSection::cardList: return new CardListSettings(m_context);
    case SettingsSection::notifications:
        return new NotificationSettings(m_context, platform::UserDefaults::standard(), NotificationCentre::desktop());
    case SettingsSection::partner: return new PartnerSettings(m_context);
    case SettingsSection::currency: return new CurrencySettings(m_context);
    case SettingsSection::dataTransfer:
        return new DataTransferSettings(m_context, m_context.dataTransfer(), platform::UserDefaults::standard());
    case SettingsSection::autoPrices: return new AutoPriceSettings(m_context, app::PriceQuotes::shared());
    case SettingsSection::widgets: {
        // Without a widget export service the case breaks out of the switch and the placeholder
        // below is shown.
        if (const features::WidgetExportServices* widgets = m_context.services().widgetExport())
            return widgets->settingsPage(m_context, nullptr);
        break;
    }
    case SettingsSection::categories: {
        auto* page = new SettingsPage(title(section));
        const features::CategoryServices* categories = m_context.services().categories();
        // Without the category service the page is returned with its title alone, not as the
        // placeholder.
        PENNROOK_ASSERT(categories, return page);
        page->addWidget(categories->manager(m_context, nullptr));
        return page;
    }
    default: break;
    }
    // Sections whose pages arrive with their own areas: the note names this section only, since
    // every other page of the window is there already.
    auto* page = new SettingsPage(title(section));
    page->setObjectName(QStringLiteral("settingsPlaceholder"));
    page->addWidget(new features::EmptyState(icon(section),
                                             locale::localize(u"mac.settingsComingTitle", {{u"section", title(section)}}),
                                             locale::localize(u"mac.settingsComingBody")));
    return page;
}

void SettingsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto ctx = ui::PaintContext::current(this);
    painter.fillRect(rect(), ctx.color(T::sheetBackground()));
    // Painted over the window's own background. The geometry can be used as it is because
    // m_pageArea is a direct child of the window, so both share one coordinate system.
    painter.fillRect(m_pageArea->geometry(), ctx.color(T::pageBackground()));
}

}  // namespace pennrook::settings

#include "moc_SettingsWindow.cpp"
