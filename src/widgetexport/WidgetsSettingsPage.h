#pragma once

#include "settings/SettingsKit.h"
#include "ui/DesignTokens.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <functional>

#include <optional>

class QAbstractButton;
class QLabel;

namespace pennrook::app {
class AppEvents;
class DocumentView;
}  // namespace pennrook::app
namespace pennrook::ui {
class EntrySheetSwitch;
}

namespace pennrook::widgetexport {

class WidgetPreviewBoard;

// The widgets page of the settings window: what the desktop widgets are, a preview of them with the
// account's own figures in the appearance chosen on the page, how to place them with the widget
// host, and the host's add-expense action. Writes nothing: the previewed snapshot is built in
// memory whenever what it shows changes, and never stored. Its figures are worked out off the GUI
// thread, as the widgets' own are; the preview shows the last ones until newer ones arrive, and a
// result overtaken by a later change is dropped.
class WidgetsSettingsPage : public settings::SettingsPage {
    Q_OBJECT
public:
    // The account's document as it is now; none while no account is bound.
    using DocumentSource = std::function<app::DocumentView*()>;

    // Opens the widget host's gallery; false when the host could not be started.
    using OpenGallery = std::function<bool()>;

    // `events` announces another document (`storeChanged`), which `document` then returns. Without
    // `openGallery` the page offers no button for the gallery.
    WidgetsSettingsPage(app::AppEvents& events, DocumentSource document, OpenGallery openGallery = {},
                        QWidget* parent = nullptr);

    // Whether the preview shows: only while the account's document is there.
    bool showsPreview() const;
    WidgetPreviewBoard* board() const { return m_board; }
    ui::EntrySheetSwitch* appearanceChoice() const { return m_appearance; }
    // The appearance the preview is drawn in: the page's choice, else the window's.
    ui::Scheme previewScheme() const;
    // The choice made on the page, if any (it lasts as long as the page).
    std::optional<bool> chosenDark() const { return m_dark; }
    void chooseDark(bool dark);

    // Whether figures for the preview are being worked out.
    bool isDrafting() const { return m_drafting; }

    // The button that opens the widget host's gallery, and what it says when the host would not start.
    QAbstractButton* galleryButton() const { return m_galleryButton; }
    QLabel* galleryFailure() const { return m_galleryFailure; }

private:
    void refreshPreview();
    QCoro::Task<> draftPreview(quint64 run);
    void refreshSoon();
    void followDocument();

    DocumentSource m_document;
    OpenGallery m_openGallery;
    QAbstractButton* m_galleryButton = nullptr;
    QLabel* m_galleryFailure = nullptr;
    std::optional<bool> m_dark;
    ui::EntrySheetSwitch* m_appearance = nullptr;
    QWidget* m_previewSection = nullptr;
    WidgetPreviewBoard* m_board = nullptr;
    bool m_refreshQueued = false;
    quint64 m_previewRun = 0;  // the latest refresh; a draft of an earlier one is dropped
    bool m_drafting = false;
};

}  // namespace pennrook::widgetexport
