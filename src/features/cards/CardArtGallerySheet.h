#pragma once

#include "model/cards/CardArtCatalog.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <optional>

class QLineEdit;
class QListView;
class QLabel;

namespace pennrook::app {
class CardPictures;
}

namespace pennrook::features {

// The gallery's tiles: one row of the catalogue each, its thumbnail peeked from the thumbnail cache.
class CardArtTileModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CardArtTileModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    void setRows(QList<model::cards::CardArtOption> rows, QUrl serverBase, bool showsCountry);
    const model::cards::CardArtOption& row(int index) const { return m_rows[index]; }
    QString thumbnailUrl(int index) const;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    bool showsCountry() const { return m_showsCountry; }

private:
    QList<model::cards::CardArtOption> m_rows;
    QUrl m_serverBase;
    bool m_showsCountry = true;
};

// Draws a tile: the thumbnail (or the placeholder fill) at the card's proportion, then the product
// and the bank (with the country's flag while countries are mixed).
class CardArtTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CardArtTileDelegate(app::CardPictures& thumbnails, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The grid's four columns share the viewport's width: one cell per tile with its part of the gaps.
    void setViewportWidth(int width);
    QSize cellSize() const;
    // Where a cell's picture goes.
    QRectF faceRect(const QRect& cell) const;
    std::optional<QString> selectedId;

private:
    app::CardPictures& m_thumbnails;
    int m_cellWidth = 233;
};

// The sheet in which the user picks a catalogue picture for a card: by kind, country or search,
// in a grid of thumbnails loaded only for the tiles in view. Save loads the full-size picture
// first and hands the row back only when it is there.
class CardArtGallerySheet : public ui::EntrySheet {
    Q_OBJECT
public:
    CardArtGallerySheet(std::optional<QString> source, model::CreditLineType type, QUrl serverBase,
                        QWidget* parent = nullptr, QList<model::cards::CardArtOption> rows = model::cards::cardArtCatalog(),
                        app::CardPictures* full = nullptr, app::CardPictures* thumbnails = nullptr);

    std::function<void(const model::cards::CardArtOption&)> onUse;

    model::CreditLineType kind() const { return m_kind; }
    QString country() const { return m_country; }
    QString search() const { return m_search; }
    std::optional<model::cards::CardArtOption> selected() const { return m_selected; }
    bool isApplying() const { return m_applying; }
    bool applyFailed() const { return m_applyFailed; }
    CardArtTileModel* tiles() const { return m_tiles; }
    QListView* grid() const { return m_grid; }
    QList<QString> chips() const { return m_chips; }
    QList<QString> moreMenu() const { return m_more; }
    QString headerTitle() const;

    void setSearch(const QString& text);
    void chooseCountry(const QString& code);
    void setKind(model::CreditLineType kind);
    void select(const model::cards::CardArtOption& row);
    QCoro::Task<> apply();
    // The thumbnails being loaded for tiles in view (tests).
    QSet<QString> loadingThumbnails() const { return m_loading; }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();
    void refresh();
    void rebuildControls();
    void loadVisibleThumbnails();
    QCoro::Task<> loadThumbnail(QString url);
    QString localeId() const;

    QList<model::cards::CardArtOption> m_rows;
    QUrl m_serverBase;
    app::CardPictures* m_full;
    app::CardPictures* m_thumbnails;
    model::CreditLineType m_kind;
    QString m_defaultCountry;
    QString m_country;
    QString m_search;
    std::optional<model::cards::CardArtOption> m_selected;
    bool m_applying = false;
    bool m_applyFailed = false;
    bool m_presented = true;
    QList<QString> m_chips;
    QList<QString> m_more;
    QSet<QString> m_loading;

    ui::EntrySheetTitle* m_title = nullptr;
    QLineEdit* m_searchField = nullptr;
    QWidget* m_controls = nullptr;
    QListView* m_grid = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_footer = nullptr;
    CardArtTileModel* m_tiles = nullptr;
    CardArtTileDelegate* m_delegate = nullptr;
};

}  // namespace pennrook::features
