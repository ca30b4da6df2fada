#include "settings/SettingsWindow.h"

#include "app/MacAppLock.h"
#include "app/SecureCardDetailsStore.h"
#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryManagerSettings.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/SubcategorySheet.h"
#include "features/shell/MacLockScreen.h"
#include "features/shell/ShellKit.h"
#include "features/shell/SidebarView.h"
#include "platform/UserDefaults.h"
#include "server/SessionStore.h"
#include "settings/MacSecuritySettings.h"
#include "ui/Theme.h"
#include "ui/locale/LanguageStore.h"
#include "ui/locale/Localize.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using app::SettingsSection;

namespace {

QList<SettingsSectionEntry>& registry()
{
    // The sections built so far; the rest come with the settings themselves.
    static QList<SettingsSectionEntry> entries{
        {SettingsSection::security, QStringLiteral("account.security"), QStringLiteral("lock.fill"),
         [](app::AppModel& model, QWidget* parent) -> QWidget* {
             app::MacAppLock& lock = model.appLock() ? *model.appLock() : app::MacAppLock::shared();
             return new MacSecuritySettings(model, lock, app::SecureCardDetailsStore::shared(),
                                            platform::UserDefaults::standard(), parent);
         }},
        {SettingsSection::categories, QStringLiteral("mac.categories"), QStringLiteral("tag"),
         [](app::AppModel& model, QWidget* parent) -> QWidget* {
             return new features::categories::CategoryManagerSettings(&model, parent);
         }},
    };
    return entries;
}

}  // namespace

void registerSection(SettingsSectionEntry entry)
{
    auto& entries = registry();
    const auto same = [&](const SettingsSectionEntry& e) { return e.section == entry.section; };
    entries.erase(std::remove_if(entries.begin(), entries.end(), same), entries.end());
    entries.append(std::move(entry));
}

QList<SettingsSectionEntry> registeredSections()
{
    QList<SettingsSectionEntry> entries = registry();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SettingsSectionEntry& a, const SettingsSectionEntry& b) { return int(a.section) < int(b.section); });
    return entries;
}

SettingsWindow::SettingsWindow(app::AppModel& model, QWidget* parent) : QWidget(parent, Qt::Window), m_model(model)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowIcon(features::appIcon(ui::PaintContext::current()));
    resize(900, 640);
    setMinimumSize(640, 460);
    m_outer = new QStackedLayout(this);
    m_content = new QWidget(this);
    m_outer->addWidget(m_content);
    app::MacAppLock& lock = model.appLock() ? *model.appLock() : app::MacAppLock::shared();
    m_lockScreen = new features::MacLockScreen(model, lock, this);
    m_outer->addWidget(m_lockScreen);

    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sections = new QWidget(m_content);
    sections->setObjectName(QStringLiteral("settings.sections"));
    sections->setFixedWidth(220);
    auto* list = new QVBoxLayout(sections);
    list->setContentsMargins(10, 16, 10, 12);
    list->setSpacing(1);
    for (const SettingsSectionEntry& entry : registeredSections()) {
        auto* button = new features::SidebarRow(locale::localize(entry.titleKey), entry.symbol, sections);
        button->setObjectName(QStringLiteral("settings.section.") + entry.titleKey);
        const SettingsSection section = entry.section;
        connect(button, &QAbstractButton::clicked, this, [this, section] { m_model.setSettingsSection(section); });
        list->addWidget(button);
        m_rows.append({section, button});
    }
    list->addStretch(1);
    sections->setVisible(!m_rows.isEmpty());
    row->addWidget(sections);

    m_stack = new QStackedWidget(m_content);
    auto* noteFrame = new QWidget(m_stack);
    auto* column = new QVBoxLayout(noteFrame);
    column->setContentsMargins(28, 24, 28, 24);
    m_note = new features::EmptyState(QStringLiteral("gearshape"), QString(), QString(), noteFrame);
    m_note->setObjectName(QStringLiteral("settings.note"));
    column->addWidget(m_note, 1);
    m_stack->addWidget(noteFrame);
    row->addWidget(m_stack, 1);

    retitle();
    showSection();
    connect(&model, &app::AppModel::settingsSectionChanged, this, &SettingsWindow::showSection);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &SettingsWindow::retitle);
    connect(&model, &app::AppModel::isLockedChanged, this, &SettingsWindow::chooseLockOrContent);
    connect(&model, &app::AppModel::isDemoChanged, this, &SettingsWindow::chooseLockOrContent);
    connect(&model.session(), &server::SessionStore::accountChanged, this, &SettingsWindow::chooseLockOrContent);
    ui::followTheme(this);
    chooseLockOrContent();
}

bool SettingsWindow::showsLockScreen() const { return m_outer->currentWidget() == m_lockScreen; }

void SettingsWindow::chooseLockOrContent()
{
    const bool locked = !m_model.isDemo() && m_model.isSignedIn() && m_model.isLocked();
    m_outer->setCurrentWidget(locked ? static_cast<QWidget*>(m_lockScreen) : m_content);
}

features::SidebarRow* SettingsWindow::sectionRow(SettingsSection section) const
{
    for (const auto& [s, row] : m_rows)
        if (s == section) return row;
    return nullptr;
}

void SettingsWindow::retitle()
{
    setWindowTitle(locale::localize(u"nav.more"));
    m_note->setTexts(locale::localize(u"mac.settingsComingTitle"), locale::localize(u"mac.settingsComingBody"));
    setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    const QList<SettingsSectionEntry> entries = registeredSections();
    for (const SettingsSectionEntry& entry : entries)
        if (auto* row = sectionRow(entry.section)) row->setTitle(locale::localize(entry.titleKey));
}

void SettingsWindow::showSection()
{
    const SettingsSection wanted = m_model.settingsSection();
    for (const auto& [section, row] : m_rows) row->setSelected(section == wanted);
    if (m_shown == wanted) return;
    m_shown = wanted;
    if (m_view) {
        m_stack->removeWidget(m_view);
        m_view->deleteLater();
        m_view = nullptr;
    }
    for (const SettingsSectionEntry& entry : registeredSections()) {
        if (entry.section != wanted || !entry.make) continue;
        m_view = entry.make(m_model, m_stack);
        break;
    }
    if (m_view) {
        m_stack->addWidget(m_view);
        m_stack->setCurrentWidget(m_view);
    } else {
        m_stack->setCurrentIndex(0);
    }
}

void SettingsWindow::open()
{
    show();
    raise();
    activateWindow();
}

void SettingsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::settings
