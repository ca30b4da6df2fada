#pragma once

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/KitButton.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtGui/QFont>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace pennrook::app {
class AdminConsoleAccess;
}

namespace pennrook::features::admin {

// One row of a console inbox list, as the list draws it. Every text is shown as plain text.
struct AdminInboxRow {
    QString symbol;
    std::function<QColor(const ui::PaintContext&)> tint;
    QString title;              // one line unless titleLines says more
    int titleLines = 1;         // 0: as many as it needs; a wrapping title leaves the unread dot and subtitle out
    ui::FontWeight titleWeight = ui::FontWeight::semibold;
    bool unread = false;        // a dot in the accent colour after the title
    QString subtitle;           // after the title, smaller and fainter
    QString trailing;           // at the trailing end of the title line
    std::function<QColor(const ui::PaintContext&)> trailingTint;  // the tertiary ink when none
    QString body;               // under the title line
    int bodyLines = 0;          // 0: as many as it needs
    QString meta;               // a last line in the secondary ink
};

// The rows of an inbox on one card: an icon tile, the title line, the body and the meta line,
// dividers between rows from the text column on. Drawn by the list itself (a thousand rows are one
// widget), each row as high as its wrapped texts at the list's width. Rows may be clickable (a
// click picks one) and highlighted; a right click asks for the row's menu.
//
// The work follows what is shown, not the length of the list: only the texts of the rows in and
// near the view (the enclosing scroll area's viewport, else the first screens) are laid out; the
// other rows' heights are estimated from their texts' lengths, the estimate corrected by what was
// measured, and measured when they come near the view. When rows above the view turn out taller
// or shorter than estimated, the view is scrolled by the difference so what is shown stays put.
// The lines laid out are kept and painted as they are.
class AdminInboxList : public QWidget {
    Q_OBJECT
public:
    explicit AdminInboxList(QWidget* parent = nullptr);

    void setRows(QList<AdminInboxRow> rows);
    const QList<AdminInboxRow>& rows() const { return m_rows; }
    void setHighlighted(std::optional<qsizetype> row);
    std::optional<qsizetype> highlighted() const { return m_highlighted; }
    void setClickable(bool clickable) { m_clickable = clickable; }

    // A row's rectangle at the current width, the row measured first (for tests and the walk).
    QRect rowRect(qsizetype row) const;
    std::optional<qsizetype> rowAt(QPoint position) const;
    // Whether a row's texts have been laid out at the current width (rows of one height need none).
    bool isMeasured(qsizetype row) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {200, 0}; }

    static constexpr double kTileSize = ui::DesignTokens::admin::inboxTileSize;
    static constexpr double kSideMargin = ui::DesignTokens::admin::inboxSideMargin;
    static constexpr double kVerticalMargin = ui::DesignTokens::admin::inboxVerticalMargin;
    // How far beyond the view rows are measured ahead, in points.
    static constexpr double kMeasureAhead = 600;
    // The part of a list without a view that is measured at once.
    static constexpr double kUnviewedWindow = 1600;

Q_SIGNALS:
    void rowClicked(qsizetype row);
    void rowMenuRequested(qsizetype row, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How the rows lie at one width. Rows whose height needs no text measured (no wrapping title
    // or body) and that all share one shape are one height: their tops are multiples of it and
    // nothing is measured. Otherwise every row has a height, measured or estimated, and `tops`
    // holds every row's top and the total height at the end.
    struct Layout {
        int width = -1;
        std::optional<double> uniform;
        QList<double> heights;
        QList<double> tops;
        std::vector<bool> measured;
        double top(qsizetype row) const { return uniform ? row * *uniform : tops[row]; }
        double bottom(qsizetype row) const { return uniform ? (row + 1) * *uniform : tops[row + 1]; }
        qsizetype rowAtY(double y, qsizetype count) const;
    };
    // The lines of one wrapping text as laid out at a width.
    struct TextKey {
        QString text;
        int maxLines = 0;
        int width = 0;
        int weight = 0;  // 0: the body's font, else the title's weight
        friend bool operator==(const TextKey&, const TextKey&) = default;
        friend size_t qHash(const TextKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.maxLines, key.width, key.weight);
        }
    };
    const Layout& layout(int width) const;
    // Lays out the rows not measured yet between `from` and `to` (points of the list) at the
    // current layout's width; with `fromAnchor`, none above the row at `from`. Returns how far
    // the row at `from` moved.
    double measureBetween(double from, double to, bool fromAnchor) const;
    double measureRow(qsizetype row) const;
    double estimatedHeight(const AdminInboxRow& row) const;
    const QStringList& lines(const QString& text, int maxLines, double width, std::optional<ui::FontWeight> title) const;
    double titleRoom(const AdminInboxRow& row, double textWidth) const;
    // The part of the list its view shows, in its own points; none without a view.
    std::optional<QRect> viewedRect() const;
    class QScrollArea* enclosingScrollArea() const;
    void followView();
    void viewMoved();
    void paintRow(QPainter& painter, qsizetype index, const QRectF& rect, bool first, bool highlighted,
                  const ui::PaintContext& ctx) const;

    QList<AdminInboxRow> m_rows;
    std::optional<qsizetype> m_highlighted;
    bool m_clickable = false;
    bool m_settling = false;
    class QScrollArea* m_view = nullptr;
    mutable Layout m_layout;
    // The wrapped lines of the texts measured at one width and font size, kept across new rows: a
    // page sets its rows again on every change (a selection, a page more, a read mark), and only
    // texts not seen before are laid out. `perLine` learns how many characters fill a line.
    struct TextLines {
        int width = -1;
        // The fonts and their line heights, made once per layout rather than once per row.
        QFont body, meta;
        std::array<QFont, 4> titles;  // by weight
        double titleHeight = 0, bodyHeight = 0, metaHeight = 0, averageChar = 1;
        QHash<TextKey, QStringList> byText;
        QHash<QString, double> trailingWidths;
        double fullLineChars = 0;
        double fullLines = 0;
    };
    mutable TextLines m_lines;
};

// The plain full-width button under a paged list: its title, or "Loading…" and no clicks while
// any list of the console loads a next page; a click runs `action`.
class AdminLoadMoreButton : public ui::KitButton {
    Q_OBJECT
public:
    AdminLoadMoreButton(const QString& title, app::AdminConsoleAccess& console, std::function<void()> action,
                        QWidget* parent = nullptr);
    QString shownTitle() const;
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return ui::DesignTokens::admin::loadMoreRadius; }

private:
    void follow();

    QString m_title;
    app::AdminConsoleAccess& m_console;
};

// The width of a list-and-detail frame's pane: `share` of what the gap of 20 leaves of `width`,
// kept within `lowest` and `highest`.
double adminDetailPaneWidth(double width, double lowest, double highest, double share);

// A list on the leading side and a detail pane of its own width (adminDetailPaneWidth) on the
// trailing side, 20 apart; the pane scrolls on its own, without indicators. At least 240 high.
class AdminListDetail : public QWidget {
    Q_OBJECT
public:
    AdminListDetail(const ui::DesignTokens::admin::ListDetail& widths, QWidget* list, QWidget* parent = nullptr);
    // Replaces the pane's content (none hides the pane).
    void setDetail(QWidget* detail);
    QWidget* detail() const { return m_detail; }
    QScrollArea* pane() const { return m_pane; }
    static constexpr int kGap = ui::DesignTokens::admin::inboxListGap;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPane();

    double m_lowest, m_highest, m_share;
    QHBoxLayout* m_row;
    QScrollArea* m_pane;
    QWidget* m_detail = nullptr;
};

// A small figure tile: an icon, a title, the figure in its colour and a caption under it.
class AdminStatCard : public QWidget {
    Q_OBJECT
public:
    AdminStatCard(const QString& title, const QString& systemImage, const ui::AdaptiveColor& color,
                  QWidget* parent = nullptr);
    void setFigure(const QString& value, const QString& caption, std::optional<ui::AdaptiveColor> valueColor = {});
    QString value() const { return m_value; }
    QString caption() const { return m_caption; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title, m_systemImage, m_value, m_caption;
    ui::AdaptiveColor m_color;
    std::optional<ui::AdaptiveColor> m_valueColor;
};

// A caption of the console's lists: 13.5 points in the secondary ink.
QWidget* adminSecondaryText(const QString& text, QWidget* parent);

}  // namespace pennrook::features::admin

namespace pennrook::features::admin {

// The head of an inbox detail pane: a line of small marks (pills, chips) above the message, which
// wraps and can be selected, on an unfilled tile.
QWidget* adminDetailHead(const QList<QWidget*>& marks, const QString& message, double messageSize, QWidget* parent);
// Two or more capsule buttons side by side, each as wide as the others.
QWidget* adminButtonRow(const QList<QWidget*>& buttons, QWidget* parent);

}  // namespace pennrook::features::admin

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

// The list card of an inbox page, which scrolls on its own: the empty text, the rows and the
// load-more button under them.
struct AdminListCard {
    QWidget* card = nullptr;
    ui::ThemedLabel* emptyText = nullptr;
    AdminInboxList* list = nullptr;
    AdminLoadMoreButton* loadMore = nullptr;
};
AdminListCard makeAdminListCard(const QString& name, const QString& emptyText, const QString& loadMoreTitle,
                                app::AdminConsoleAccess& console, std::function<void()> loadMore, QWidget* parent);

}  // namespace pennrook::features::admin
