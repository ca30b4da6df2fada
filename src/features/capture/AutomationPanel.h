#pragma once

#include "interface/WindowNavigation.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

namespace pennrook::app {
class CaptureInbox;
}

namespace pennrook::ui {
class EntryToggleRow;
class Tile;
}

namespace pennrook::features::capture {

// One way into capture: a symbol on its tint, an optional key badge, a title and a line under it.
class CaptureEntryTile : public ui::KitButton {
    Q_OBJECT
public:
    CaptureEntryTile(const QString& systemImage, int paletteIndex, const QString& badge, const QString& title,
                     const QString& subtitle, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_title;
};

// The ways into capture on this computer beside the capture inbox: a bank message, a receipt or
// screenshot, the clipboard, and scripts over the session bus (the tile opens how to call them);
// the switch that saves complete captures of scripts at once, and the one that lets scripts send
// requests at all.
class AutomationPanel : public QWidget {
    Q_OBJECT
public:
    // The bus interface as a script reaches it.
    static constexpr const char* kBusName = "org.pennrook.Pennrook";
    static constexpr const char* kBusPath = "/org/pennrook/Pennrook/Capture";
    static constexpr const char* kBusInterface = "org.pennrook.Pennrook.Capture1";
    struct BusExample {
        QString method;
        QString command;
    };
    // One `busctl --user call` example per method of the interface.
    static QList<BusExample> busExamples();

    AutomationPanel(app::WindowNavigation& navigation, app::CaptureInbox& inbox, QWidget* parent = nullptr);

    QList<CaptureEntryTile*> tiles() const { return m_tiles; }
    ui::EntryToggleRow* saveRightAwayRow() const { return m_saveRightAway; }
    ui::EntryToggleRow* busRequestsRow() const { return m_busRequests; }
    // The help on calling the bus, made when first shown.
    QWidget* busHelp() const;
    void setBusHelpShown(bool shown);

private:
    void refresh();

    app::WindowNavigation& m_navigation;
    app::CaptureInbox& m_inbox;
    QList<CaptureEntryTile*> m_tiles;
    ui::EntryToggleRow* m_saveRightAway = nullptr;
    ui::EntryToggleRow* m_busRequests = nullptr;
    ui::Tile* m_busHelp = nullptr;
    bool m_refreshing = false;
};

}  // namespace pennrook::features::capture
