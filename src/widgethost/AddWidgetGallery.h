#pragma once

#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QHBoxLayout;
class QLabel;
class QListWidget;

namespace pennrook::widgethost {

class WidgetHost;

// "Add Widget": the kinds on the left; on the right the chosen kind's live previews, one for each
// size, each with its button that places it on the desktop.
class AddWidgetGallery : public QWidget {
    Q_OBJECT
public:
    explicit AddWidgetGallery(WidgetHost& host, QWidget* parent = nullptr);

    // Opens the gallery in front, centred on the screen with the pointer and within its usable area
    // (shrunk to it on a small screen). Where the desktop keeps it behind the window in use (it was
    // not opened by a click of its own), it stays above the others until it is first activated.
    void present();

    // Shows the previews of the kind at `row` of the list.
    void selectKind(int row);
    int kindCount() const;

Q_SIGNALS:
    void widgetAdded(const QString& id);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeOnScreen();
    void keepAbove(bool above);
    void showPreviews();
    // The kinds' names and the chosen one's title and description, in the language of the host's
    // latest reading of the snapshot.
    void nameKinds();
    // The list as wide as its longest name needs, within bounds.
    void fitKindsWidth();
    QPoint nextFreeSpot(QSize size) const;

    WidgetHost& m_host;
    QListWidget* m_kinds = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QPointer<QWidget> m_previews;
    QHBoxLayout* m_previewRow = nullptr;
    QMargins m_frame;
    bool m_placing = false;
    bool m_placed = false;
    bool m_keptAbove = false;
};

}  // namespace pennrook::widgethost
