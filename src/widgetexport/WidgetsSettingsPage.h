#pragma once

#include "app/interface/AppActions.h"
#include "settings/SettingsKit.h"
#include "ui/DesignTokens.h"

#include <QtCore/QPointer>

#include <optional>

class QLabel;

namespace pennrook::ui {
class EntrySheetSwitch;
}

namespace pennrook::widgetexport {

class WidgetPreviewBoard;

// The widgets page of the settings window: what the desktop widgets are, a preview of them with the
// account's own figures in the appearance chosen on the page, how to place them with the widget
// host, and the host's add-expense action. Writes nothing: the previewed snapshot is built in
// memory whenever what it shows changes, and never stored.
class WidgetsSettingsPage : public settings::SettingsPage {
    Q_OBJECT
public:
    explicit WidgetsSettingsPage(app::AppActions& model, QWidget* parent = nullptr);

    // Whether the preview shows: only while the account's document is there.
    bool showsPreview() const;
    WidgetPreviewBoard* board() const { return m_board; }
    ui::EntrySheetSwitch* appearanceChoice() const { return m_appearance; }
    // The appearance the preview is drawn in: the page's choice, else the window's.
    ui::Scheme previewScheme() const;
    // The choice made on the page, if any (it lasts as long as the page).
    std::optional<bool> chosenDark() const { return m_dark; }
    void chooseDark(bool dark);

private:
    void refreshPreview();
    void refreshSoon();
    void followDocument();

    app::AppActions& m_model;
    std::optional<bool> m_dark;
    ui::EntrySheetSwitch* m_appearance = nullptr;
    QWidget* m_previewSection = nullptr;
    WidgetPreviewBoard* m_board = nullptr;
    bool m_refreshQueued = false;
};

}  // namespace pennrook::widgetexport
