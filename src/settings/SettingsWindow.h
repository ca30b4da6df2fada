#pragma once

#include "app/AppModel.h"

#include <QtWidgets/QWidget>

#include <functional>

class QStackedLayout;
class QStackedWidget;

namespace pennrook::features {
class EmptyState;
class MacLockScreen;
class SidebarRow;
}  // namespace pennrook::features

namespace pennrook::settings {

// How a section of the settings window is made. The areas that own the settings register their
// sections as they arrive; the window lists the registered ones, and any other section the model
// asks for shows the window's note that it is on its way.
struct SettingsSectionEntry {
    app::SettingsSection section;
    QString titleKey;
    QString symbol;
    std::function<QWidget*(app::AppModel& model, QWidget* parent)> make;
};
void registerSection(SettingsSectionEntry entry);
// The registered sections in the order of the model's sections.
QList<SettingsSectionEntry> registeredSections();

// The settings window: a column of the sections that exist and the model's section beside it.
// While the app is locked (signed in, outside demonstration mode) the lock screen stands in for
// all of it.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(app::AppModel& model, QWidget* parent = nullptr);

    // Shows the window on the model's section and brings it to the front.
    void open();
    features::SidebarRow* sectionRow(app::SettingsSection section) const;
    // The view of the section on show; none while the note stands in for it.
    QWidget* sectionView() const { return m_view; }
    bool showsLockScreen() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showSection();
    void retitle();
    void chooseLockOrContent();

    app::AppModel& m_model;
    QStackedLayout* m_outer;
    QWidget* m_content;
    features::MacLockScreen* m_lockScreen;
    QList<std::pair<app::SettingsSection, features::SidebarRow*>> m_rows;
    QStackedWidget* m_stack;
    features::EmptyState* m_note;
    QWidget* m_view = nullptr;
    std::optional<app::SettingsSection> m_shown;
};

}  // namespace pennrook::settings
