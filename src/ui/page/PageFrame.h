#pragma once

#include "interface/Page.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QImage;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QVariantAnimation;

namespace pennrook::app {
class AppEvents;
class AreaContext;
class WindowNavigation;
class DocumentView;
}

namespace pennrook::features {

class AddMenuButton;
class HeldChanges;
class PageFade;

// A page's title in the toolbar: 24 points bold, tracking −0.3, one line.
class PageTitle : public ui::ThemedLabel {
    Q_OBJECT
public:
    explicit PageTitle(const QString& title, QWidget* parent = nullptr);
};

// The frame every main page wraps its content in: the title at the leading end of the toolbar, the
// page's own controls and the add menu at the trailing end, and below them a scrolling column,
// padded 28 at the sides and at most 1500 wide, centred in wider windows. What the page's views
// follow with followWhileShown waits while the page is hidden (HeldChanges).
class PageScaffold : public QWidget {
    Q_OBJECT
public:
    PageScaffold(const QString& title, app::WindowNavigation& navigation, app::AppEvents& events, QWidget* parent = nullptr);

    // Controls placed before the add menu.
    void addTrailing(QWidget* control);
    void addContent(QWidget* content, int stretch = 0);
    QVBoxLayout* contentLayout() const { return m_content; }
    PageTitle* titleView() const { return m_title; }
    AddMenuButton* addMenu() const { return m_addMenu; }
    QScrollArea* scrollArea() const { return m_scroll; }
    HeldChanges* heldChanges() const { return m_held; }

    static constexpr int kMaxWidth = ui::DesignTokens::pageFrame::maxWidth;
    static constexpr int kSidePadding = ui::DesignTokens::pageFrame::sidePadding;

private:
    HeldChanges* m_held;
    PageTitle* m_title;
    QHBoxLayout* m_trailing;
    AddMenuButton* m_addMenu;
    QScrollArea* m_scroll;
    QWidget* m_column;
    QVBoxLayout* m_content;
};

// A page as the area that owns it makes it (see Registry); a page without a view of its own shows
// its frame with an empty state.
QWidget* makePage(app::Page page, app::AreaContext& context, app::DocumentView& store, QWidget* parent);

// Lays out a page that is not shown as showing it would, so that a drawing of it is the page as it
// will stand.
void layOutHiddenPage(QWidget* page);

// A page that is not built yet: its frame and a clear empty state.
class PlaceholderPage : public PageScaffold {
    Q_OBJECT
public:
    PlaceholderPage(app::Page page, app::WindowNavigation& navigation, app::AppEvents& events, QWidget* parent = nullptr);
    EmptyState* emptyState() const { return m_empty; }

private:
    EmptyState* m_empty;
};

// The page area of the main window: the page that the model selects, a fresh one on every change.
// The new page is in place at once; for 0.18 s a picture of the page that was shown fades into a
// picture of the new one above it (no fade when motion is reduced), so the fade's frames draw two
// pictures instead of laying out and painting two pages (PageFade). On a display that can draw the
// fade itself (an X display) the frames are the display's: the window paints only what lies under a
// part of it above the page area.
//
// Making a page and its picture costs about a frame, so a page that was left is made again once
// things are quiet, and waits hidden for its next visit: it has never been shown, so it starts
// afresh like a page made at the switch. Only the pages left last (kPicturedReadyPages, the ones a
// person goes back to) wait with their picture drawn: a picture is the whole page area, about 4 MB
// in a window of 1440×900, so one for every page of the sidebar came to some 60 MB. The switch to
// any other page made ahead draws its picture, a few milliseconds rather than the frame it costs to
// make the page. A page follows the document it shows, and one
// that waits made ahead holds the document's changes until it is shown (HeldChanges): a change of
// the document costs the pages waiting nothing, and the one shown next catches up before its
// picture is drawn. Anything else a page reads when it is made (the model, the preferences, the
// appearance, the rates) drops the pages made ahead, and they are made again once the change has
// passed. A change of language makes the page shown again at once, without a fade: every text of a
// page is looked up while it is made.
class PageContainer : public QWidget {
    Q_OBJECT
public:
    PageContainer(app::AreaContext& context, app::DocumentView& store, QWidget* parent = nullptr);
    ~PageContainer() override;
    QWidget* currentPage() const { return m_current; }
    app::Page shownPage() const { return m_shown; }
    bool isFading() const;

    // A page made ahead for the next visit, with its picture at the page area's size when it is one
    // of the pages left last.
    bool hasReadyPage(app::Page page) const;
    // A page made ahead with its picture at the page area's size.
    bool hasReadyPicture(app::Page page) const;
    // How many of the pages made ahead, the ones left last, wait with their picture.
    static constexpr int kPicturedReadyPages = 2;
    // Makes now what the quiet moments would make.
    void prepareReadyPages();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void dropReadyPages();

private:
    struct ReadyPage;
    class ReadyPages;

    void show(app::Page page, bool animate);
    void remakeShownPage();
    // `page` drawn on the page background, into `into` when that fits (see PageFade::pictureMemory).
    QImage pictureOf(QWidget* page, QImage into = QImage()) const;
    bool pictureFits(const QImage& picture) const;
    // The size of a picture of the page area, in device pixels.
    QSize pictureSize() const;
    // The fade ends where it is and the page shown is painted again in place.
    void finishFade();
    // The fade ends for a page that goes with it.
    void stopFade();
    // The page under the fade's pictures takes its repaints again (see show).
    void uncoverPage();
    void dropReadyPagesOn(const QObject& source, const QList<QByteArray>& except = {});
    void discard(QWidget* page);
    ReadyPage takeReadyPage(app::Page page);
    // One of the pages left last, which waits made ahead with its picture.
    bool picturedAhead(app::Page page) const;
    // Makes one missing page or picture; true when there was one to make.
    bool prepareOneReadyPage();
    void prepareLater(int delayMs);

    app::AreaContext& m_context;
    app::DocumentView& m_store;
    app::Page m_shown;
    QPointer<QWidget> m_current;
    QVariantAnimation* m_fade;
    PageFade* m_pictures;
    // The pages made ahead, in a hidden holder out of the page area's own children.
    std::unique_ptr<ReadyPages> m_ready;
    // The pages left since the window opened, the latest last: the ones made ahead.
    QList<app::Page> m_left;
    QList<QPointer<const QObject>> m_inputs;
    QTimer* m_prepare;
    bool m_preparing = false;
};
}  // namespace pennrook::features
