#pragma once

#include "interface/AdminPage.h"
#include "ui/DesignTokens.h"
#include "ui/tokens/Admin.h"

#include <QtWidgets/QWidget>

#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace pennrook::app {
class AdminConsoleAccess;
}
namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features {
class PageTitle;
}

namespace pennrook::features::admin {

class AdminCurrencyMenu;
class AdminRefreshButton;

// A banner row: an icon, a wrapping message (plain text) and an optional trailing control on a
// tint of its colour.
class AdminBanner : public QWidget {
    Q_OBJECT
public:
    AdminBanner(const QString& systemImage, const QString& text, const ui::AdaptiveColor& color,
                QWidget* trailing = nullptr, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    // Where the icon is drawn: at the leading end, whichever way the text runs.
    QRect iconRect() const;
    QWidget* textLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeText();

    QHBoxLayout* m_row;
    QString m_systemImage;
    ui::AdaptiveColor m_color;
    ui::ThemedLabel* m_text;
};

// The frame of a console page: the title (its row's), the page's own controls and the refresh button in the
// toolbar; the failure of the page ("Try Again"), the last action's error ("Dismiss") and the note
// on purchases without a rate above the content, in one column at most 1500 points wide.
class AdminScaffold : public QWidget {
    Q_OBJECT
public:
    AdminScaffold(app::AdminConsoleAccess& console, app::AdminPage page, bool scrolls = true, QWidget* parent = nullptr);

    void addTrailing(QWidget* control);
    void addContent(QWidget* content, int stretch = 0);

    app::AdminPage page() const { return m_page; }
    AdminBanner* failureBanner() const { return m_failure; }
    AdminBanner* actionErrorBanner() const { return m_actionError; }
    AdminBanner* rateNote() const { return m_rateNote; }
    AdminRefreshButton* refreshButton() const { return m_refresh; }
    // On the pages that show money (overview, users, revenue, transactions); none elsewhere.
    AdminCurrencyMenu* currencyMenu() const { return m_currencyMenu; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Whether the overview is being scrolled: from its first movement until it has been still for
    // `kScrollSettleMs`. Meanwhile the page's charts let their hover go and ignore the pointer; on
    // the other pages a scroll only lets the hover go.
    bool isScrolling() const { return m_scrolling; }
    static constexpr int kScrollSettleMs = 150;

    static constexpr int kMaxWidth = ui::DesignTokens::admin::pageMaxWidth;
    static constexpr int kSidePadding = ui::DesignTokens::spacing::page;

    // The note's text for a count of purchases without an exchange rate.
    static QString unpricedNote(qint64 unpriced);

Q_SIGNALS:
    void scrollingChanged(bool scrolling);

protected:
    void refreshBanners();
    // The purchases without an exchange rate among those the page's figures hold: the console's
    // report by default; a page that leaves an app's report out says so here.
    virtual std::optional<qint64> unpricedShown() const;

private:
    void scrolled();
    void setScrolling(bool scrolling);

    app::AdminConsoleAccess& m_console;
    app::AdminPage m_page;
    QHBoxLayout* m_trailing;
    AdminRefreshButton* m_refresh;
    AdminCurrencyMenu* m_currencyMenu = nullptr;
    QScrollArea* m_scroll = nullptr;
    class QTimer* m_settle = nullptr;
    bool m_scrolling = false;
    QVBoxLayout* m_column;
    AdminBanner* m_failure;
    AdminBanner* m_actionError;
    AdminBanner* m_rateNote;
};

// A page of the console whose content comes in a later step of the console's work: its scaffold
// with the empty state the page shows while it has no data.
QWidget* makeEmptyAdminPage(app::AdminConsoleAccess& console, app::AdminPage page, QWidget* parent);

}  // namespace pennrook::features::admin
