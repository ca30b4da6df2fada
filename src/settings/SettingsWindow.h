#pragma once

#include "interface/AreaContext.h"
#include "settings/SettingsSections.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QVBoxLayout;

namespace pennrook::settings {

// One section in the sidebar: its tile, its title, the accent wash while selected.
class SettingsSidebarRow : public ui::KitButton {
    Q_OBJECT
public:
    SettingsSidebarRow(SettingsSection section, bool isSelected, QWidget* parent = nullptr);
    SettingsSection section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    SettingsSection m_section;
    bool m_selected;
};

// The sidebar of the settings window: its groups of sections, a gap between groups. Down and Up
// choose the next and the previous section, as a click on it does; a sidebar that had the keys
// before its rows were made again gives them to the chosen row.
class SettingsSidebar : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSidebar(QWidget* parent = nullptr);
    // `takeKeys`: the chosen row takes the keys even when the sidebar did not have them.
    void show(const QList<QList<SettingsSection>>& groups, SettingsSection selection, bool takeKeys = false);
    QList<SettingsSection> sections() const;
    // The row of the chosen section, if it is shown.
    SettingsSidebarRow* selectedRow() const;
    // The width that shows every title shown now whole, margins included.
    int wantedWidth() const { return m_wantedWidth; }

Q_SIGNALS:
    void selected(pennrook::app::SettingsSection section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* m_column;
    int m_wantedWidth = 0;
};

// The settings window: the sidebar on the left, the selected section's page on the right. The
// selection lives on the model (`settingsSection`), so any part of the application can open the
// window at a section. While the app lock is closed (outside demonstration mode) the lock screen
// stands in place of any page.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // Makes the view that stands in the page area while the app is locked.
    using LockScreenFactory = std::function<QWidget*(app::AreaContext& context)>;

    explicit SettingsWindow(app::AreaContext& context, QWidget* parent = nullptr);

    // The app lock's own screen; until one is given a plain lock view stands in.
    void setLockScreenFactory(LockScreenFactory factory);

    // Shows the window on the model's section and brings it to the front.
    void open();

    SettingsSidebar* sidebar() const { return m_sidebar; }
    // The page shown now (none when the section cannot be shown).
    QWidget* page() const { return m_page; }
    // What the page area shows: the section's page, the lock screen or nothing.
    enum class Showing { page, lock, nothing };
    Showing showing() const { return m_showing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Escape closes the window, as Ctrl+W does, unless what has the keys took it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Rebuilds the sidebar and the page from scratch, so page-local state does not survive a change.
    void rebuild();
    void refreshChrome();
    QWidget* makePage(SettingsSection section);

    app::AreaContext& m_context;
    LockScreenFactory m_lockScreen;
    SettingsSidebar* m_sidebar = nullptr;
    QWidget* m_sidebarScroll = nullptr;
    QWidget* m_pageArea = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    QPointer<QWidget> m_page;
    Showing m_showing = Showing::nothing;
    bool m_rebuildQueued = false;
    // The window opened while a rebuild waited: the rebuilt sidebar takes the keys.
    bool m_keysToSidebar = false;
};

}  // namespace pennrook::settings
