/*
 * Shows the card picture catalogue as a grid of tiles that can be narrowed by kind, country and
 * search text, and hands the chosen row to onUse. User actions change a few state fields and then
 * call refresh(), which filters the rows, fills the tile model, rebuilds the chips and the kind
 * switch, and asks for the thumbnails in view. The delegate paints from the thumbnail cache alone,
 * so a finished load only has to repaint the viewport. Saving runs apply(), which waits for the
 * full-size picture before it reports the row and closes the sheet.
 */
#include "features/cards/CardArtGallerySheet.h"

#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "interface/CardPictures.h"
#include "model/cards/CardArtGallery.h"
#include "model/categories/CategoryLabels.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/layout/KitLayouts.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QLocale>
#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using locale::localize;
namespace Gallery = model::cards;
namespace Catalog = model::cards;

namespace {

// Four flexible columns 16 apart, rows 18 apart: each grid cell holds its tile plus its share of
// the gaps, so four cells always fill the viewport's width exactly.
constexpr int kColumns = 4;
constexpr double kColumnGap = T::cardArtGallery::columnGap;
constexpr double kRowGap = T::cardArtGallery::rowGap;
// Four tiles in a row have three gaps between them, so each cell gives up three quarters of a gap:
// 16 * 3 / 4 = 12. The gap is a double and stands first, so the division keeps its fraction.
constexpr double kGapShare = kColumnGap * (kColumns - 1) / kColumns;
constexpr double kFaceTop = T::cardArtGallery::faceTop;

// These two heights are measured with the fonts that paint() sets for the same lines. A font
// changed in one place only would make the text and the cell height disagree.
double nameLineHeight() { return QFontMetricsF(ui::kitFont(T::typeSize::subheadline)).height(); }
double bankLineHeight() { return QFontMetricsF(ui::kitFont(T::typeSize::caption)).height(); }

// Flags are regional-indicator letters: without a colour emoji font they draw as boxes, so they are
// shown only where such a font is installed.
bool hasColorEmojiFont()
{
    // The installed families are searched once, on the first call, and the answer is kept for the
    // rest of the run. A font installed later is not noticed until the next start.
    static const bool has = [] {
        for (const QString& family : QFontDatabase::families())
            if (family.contains(QStringLiteral("Emoji"), Qt::CaseInsensitive)) return true;
        return false;
    }();
    return has;
}

QString kindLabel(model::CreditLineType kind)
{
    if (kind == model::CreditLineType::paylater)
        return model::categories::creditLineTypeShortLabel(QStringLiteral("paylater"), locale::LanguageStore::shared().language());
    // Whatever is neither pay-later nor debit gets the credit label, so a kind added to the enum
    // would show as credit until it has a branch here.
    if (kind == model::CreditLineType::debitCard) return localize(u"cards.debit");
    return localize(u"cards.credit");
}

}  // namespace

// ---- tiles ---------------------------------------------------------------------------------------

void CardArtTileModel::setRows(QList<model::cards::CardArtOption> rows, QUrl serverBase, bool showsCountry)
{
    // All fields change between the begin and end calls, because the view drops its old indexes
    // and reads the rows afresh after a reset. Changing m_rows outside such a pair would leave the
    // view with a wrong row count.
    beginResetModel();
    m_rows = std::move(rows);
    m_serverBase = std::move(serverBase);
    m_showsCountry = showsCountry;
    endResetModel();
}

QString CardArtTileModel::thumbnailUrl(int index) const
{
    // The index is not checked here: callers pass a row from 0 up to, but not including,
    // rowCount().
    return Catalog::artThumbnailUrl(m_rows[index], m_serverBase);
}

QVariant CardArtTileModel::data(const QModelIndex& index, int role) const
{
    // The row is compared with the current list as well, so an index kept from a longer list
    // yields an empty value instead of reading past the end.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const auto& row = m_rows[index.row()];
    switch (role) {
    // The delegate draws the names from row() itself and does not ask for this role. It still
    // serves the view's own type-ahead search, which matches the display text.
    case Qt::DisplayRole: return row.productName;
    case Qt::ToolTipRole: return ui::plainToolTip(row.bankName + u' ' + row.productName);
    case Qt::AccessibleTextRole: return QString(row.bankName + u' ' + row.productName);
    case Qt::UserRole: return row.id;
    default: return {};
    }
}

CardArtTileDelegate::CardArtTileDelegate(app::CardPictures& thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), m_thumbnails(thumbnails)
{
}

QSize CardArtTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Every tile has the same size whatever its text, which is what allows the view to be told
    // that item sizes are uniform.
    return cellSize();
}

QSize CardArtTileDelegate::cellSize() const
{
    // The floor of 10 keeps the tile's width, and the height derived from it, positive when the
    // viewport is narrower than the gaps. faceRect() uses the same expression, and the two must
    // stay equal for the picture to fit its cell.
    const double tile = std::max(10.0, m_cellWidth - kGapShare);
    // From top to bottom: the space above the picture, the picture, 9 to the product line, that
    // line, 1 to the bank line, that line, and the gap to the next row. paint() places the text
    // with the same 9 and 1, so a change here needs the same change there. The sum is rounded up
    // so the last line is not cut.
    const double height = kFaceTop + tile / ui::kCardAspect + 9 + nameLineHeight() + 1 + bankLineHeight() + kRowGap;
    return {m_cellWidth, int(std::ceil(height))};
}

QRectF CardArtTileDelegate::faceRect(const QRect& cell) const
{
    // Cells are laid out from the viewport's left edge; the column moves its tile by the part of
    // the gap the cells before it took over.
    const int column = m_cellWidth > 0 ? (cell.left() + m_cellWidth / 2) / m_cellWidth : 0;
    const double tile = std::max(10.0, m_cellWidth - kGapShare);
    // Each column moves its tile right by the gap minus the cell's share, 16 - 12 = 4. With cells
    // 233 wide a tile is 221 wide: column 0 covers 0 to 221, column 1 starts at 233 + 4 = 237,
    // which leaves the full gap of 16, and column 3 covers 711 to 932, exactly the end of the
    // fourth cell.
    return {cell.left() + column * (kColumnGap - kGapShare), cell.top() + kFaceTop, tile, tile / ui::kCardAspect};
}

void CardArtTileDelegate::setViewportWidth(int width)
{
    // The list view wraps a row once a cell would reach its last pixel column.
    m_cellWidth = std::max(1, (width - 1) / kColumns);
}

void CardArtTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, so the view has to use a CardArtTileModel directly. A proxy model set
    // between them would make this pointer invalid.
    const auto* tiles = static_cast<const CardArtTileModel*>(index.model());
    const auto& row = tiles->row(index.row());
    const ui::PaintContext ctx = ui::PaintContext::current(option.widget);
    // The view uses one painter for all its items, so the pen, font, clip and render hint set
    // below are undone by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect(option.rect);
    const double tileWidth = face.width();
    QPainterPath rounded;
    rounded.addRoundedRect(face, T::cardArtGallery::tileRadius, T::cardArtGallery::tileRadius);
    // Drawing peeks at memory only; the sheet loads what is missing for the tiles in view.
    const auto picture = m_thumbnails.cachedImage(tiles->thumbnailUrl(index.row()));
    painter->setClipPath(rounded);
    if (picture) {
        // The picture is enlarged or reduced until it covers the whole face, then centred, and the
        // clip path cuts off what hangs over. A square picture of 100 by 100 on a face of 200 by
        // 125 becomes 200 by 200 and loses 37.5 at the top and at the bottom.
        const QSizeF scaled = QSizeF(picture->size()).scaled(face.size(), Qt::KeepAspectRatioByExpanding);
        painter->drawImage(QRectF(face.center().x() - scaled.width() / 2, face.center().y() - scaled.height() / 2,
                                  scaled.width(), scaled.height()),
                           *picture);
    } else {
        painter->fillRect(face, ctx.color(T::whiteSurface()));
    }
    // The clip has to end here, because the two text lines lie below the face and would otherwise
    // not appear.
    painter->setClipping(false);
    if (selectedId == row.id) {
        painter->setPen(QPen(ctx.accentFill(), 3));
        painter->setBrush(Qt::NoBrush);
        // Half of the 3 wide pen falls on each side of the outline, so moving the outline in by
        // 1.5 puts the ring's outer edge on the edge of the face.
        painter->drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), T::cardArtGallery::selectionRadius,
                                 T::cardArtGallery::selectionRadius);
    }
    painter->setPen(ctx.color(ui::DesignTokens::inkPrimary()));
    painter->setFont(ui::kitFont(T::typeSize::subheadline));
    const QRectF name(face.left(), face.bottom() + 9, tileWidth, nameLineHeight());
    // The text is shortened with the metrics of the painter's current font, so the font must be
    // set before this call. The same holds for the bank line below.
    ui::paint::drawTextAsWritten(*painter, name, int(Qt::AlignLeft | Qt::TextSingleLine),
                                 QFontMetricsF(painter->font()).elidedText(row.productName, Qt::ElideRight, tileWidth));
    painter->setPen(ctx.color(ui::DesignTokens::inkSecondary()));
    painter->setFont(ui::kitFont(T::typeSize::caption));
    const QString bank = tiles->showsCountry() && hasColorEmojiFont()
                             ? Catalog::flagEmoji(row.countryCode().toUpper()) + u' ' + row.bankName
                             : row.bankName;
    const QRectF bankLine(face.left(), name.bottom() + 1, tileWidth, bankLineHeight());
    ui::paint::drawTextAsWritten(*painter, bankLine, int(Qt::AlignLeft | Qt::TextSingleLine),
                                 QFontMetricsF(painter->font()).elidedText(bank, Qt::ElideRight, tileWidth));
    painter->restore();
}

// ---- the sheet -----------------------------------------------------------------------------------

CardArtGallerySheet::CardArtGallerySheet(std::optional<QString> source, model::CreditLineType type, QUrl serverBase,
                                         QWidget* parent, QList<model::cards::CardArtOption> rows, app::CardPictures* full,
                                         app::CardPictures* thumbnails)
    : EntrySheet(parent, 980, 680),
      m_rows(std::move(rows)),
      m_serverBase(std::move(serverBase)),
      m_full(full ? full : &app::CardPictures::shared()),
      m_thumbnails(thumbnails ? thumbnails : &app::CardPictures::thumbnails()),
      m_kind(Gallery::initialArtKind(type))
{
    setObjectName(QStringLiteral("cardArtGallery"));
    // An unknown system territory is passed as an empty string rather than as a code. The region
    // of the app's language and the catalogue rows go along as further input to the choice.
    m_defaultCountry = Gallery::defaultArtCountry(QLocale::system().territory() == QLocale::AnyTerritory
                                                   ? QString()
                                                   : QLocale::territoryToCode(QLocale::system().territory()),
                                               locale::LanguageStore::shared().language().regionCode(), m_rows);
    m_country = m_defaultCountry;
    // When the card's present picture matches no row, nothing is selected and saving stays
    // disabled until a tile is clicked.
    m_selected = Gallery::preselectedArt(source, m_serverBase, m_rows);

    m_title = new ui::EntrySheetTitle(localize(u"cards.chooseCardArtTitle"));
    setCenter(m_title);
    setSaveLabel(localize(u"cards.useCardArt"));
    connect(this, &EntrySheet::saveRequested, this, [this] { apply(); });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(T::spacing::xxxl, T::spacing::s, T::spacing::xxxl, T::spacing::block);
    column->setSpacing(T::spacing::block);
    m_searchField = new QLineEdit(content);
    m_searchField->setObjectName(QStringLiteral("search"));
    m_searchField->setPlaceholderText(localize(u"cards.searchCardArtPlaceholder"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedHeight(T::cardArtGallery::searchHeight);
    // The field is the one source of the search text: typing, the clear button, setSearch() and
    // chooseCountry() all arrive here, so m_search cannot differ from what the field shows.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_search = text;
        refresh();
    });
    column->addWidget(m_searchField);
    m_controls = new QWidget(content);
    column->addWidget(m_controls);

    m_tiles = new CardArtTileModel(this);
    m_delegate = new CardArtTileDelegate(*m_thumbnails, this);
    m_grid = new QListView(content);
    m_grid->setObjectName(QStringLiteral("tiles"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    // The view adds no spacing of its own, since the gaps are already part of each cell. Extra
    // spacing would push the fourth column onto the next row.
    m_grid->setSpacing(0);
    m_grid->setFrameShape(QFrame::NoFrame);
    // The indicator stays, so the columns keep their width whether or not the results scroll.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setModel(m_tiles);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setMinimumHeight(T::cardArtGallery::gridMinHeight);
    // The tiles sit on the sheet's own background, not on a list's.
    m_grid->viewport()->setAutoFillBackground(false);
    // The viewport is watched rather than the list, because its width is the one the columns
    // share; it leaves out the scroll bar.
    m_grid->viewport()->installEventFilter(this);
    fitColumns();
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex& index) { select(m_tiles->row(index.row())); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &CardArtGallerySheet::loadVisibleThumbnails);
    column->addWidget(m_grid);
    m_empty = new QLabel(localize(u"cards.noCardArtMatch"), content);
    m_empty->setObjectName(QStringLiteral("noMatch"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty);
    m_footer = new QLabel(content);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setWordWrap(true);
    column->addWidget(m_footer);
    addContent(content);
    // Thumbnails arriving repaint their tiles.
    connect(m_thumbnails, &app::CardPictures::imageReady, m_grid->viewport(), [this] { m_grid->viewport()->update(); });
    // This comes last because refresh() uses the model, the delegate, the grid, both labels and
    // the controls' host, which must all exist by then.
    refresh();
}

void CardArtGallerySheet::fitColumns()
{
    m_delegate->setViewportWidth(m_grid->viewport()->width());
    // Setting the grid size makes the view lay out its items again, so an unchanged size is
    // skipped. Resizing from 933 to 936 pixels, for instance, keeps cells of 233.
    if (m_grid->gridSize() == m_delegate->cellSize()) return;
    m_grid->setGridSize(m_delegate->cellSize());
}

bool CardArtGallerySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        loadVisibleThumbnails();
    }
    // The event is only observed: the base class decides the result, so the viewport still gets to
    // handle its own resize.
    return EntrySheet::eventFilter(watched, event);
}

QString CardArtGallerySheet::localeId() const
{
    return locale::LanguageStore::shared().language().localeIdentifier();
}

QString CardArtGallerySheet::headerTitle() const
{
    // A search takes precedence over the country in the title. The query from artQuery() only
    // decides whether a search is running; the title shows the text as the user typed it, without
    // the spaces around it.
    const QString q = Gallery::artQuery(m_search);
    if (!q.isEmpty()) {
        QString trimmed = m_search;
        return localize(u"cards.cardArtResults", {{u"query", trimmed.trimmed()}});
    }
    if (m_country != Gallery::kAllCountries) return Catalog::artCountryName(m_country, localeId());
    return localize(u"cards.cardArtAllCountries");
}

void CardArtGallerySheet::setSearch(const QString& text)
{
    // Only the field is changed, and its textChanged signal does the rest. Setting the text it
    // already holds emits no signal and so causes no refresh.
    m_searchField->setText(text);
}

void CardArtGallerySheet::chooseCountry(const QString& code)
{
    // The country is stored before the field is cleared, because clearing a non-empty field
    // refreshes at once and must already see the new choice. An empty field emits nothing, which
    // is why refresh() is also called directly.
    m_country = code;
    m_searchField->setText(QString());
    refresh();
}

void CardArtGallerySheet::setKind(model::CreditLineType kind)
{
    // The selection is kept even if the new kind does not list it: the footer still names it and
    // it can still be saved.
    m_kind = kind;
    refresh();
}

void CardArtGallerySheet::select(const model::cards::CardArtOption& row)
{
    m_selected = row;
    // Choosing a tile withdraws the message about a failed load, and the footer names the new
    // choice instead.
    m_applyFailed = false;
    refresh();
}

void CardArtGallerySheet::rebuildControls()
{
    // A widget holds one layout at a time, so the old one must go before the new one is made.
    // Deleting a layout leaves its widgets in place, so they are removed separately below.
    delete m_controls->layout();
    for (QWidget* child : m_controls->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A chip's click may be what rebuilds the row: the old controls go once it has returned.
        child->hide();
        // Taken out of m_controls at once, the old controls are not found again by the next
        // rebuild or by a lookup of their object names, although they are deleted later.
        child->setParent(nullptr);
        child->deleteLater();
    }
    auto* column = new QVBoxLayout(m_controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    // The chips wrap onto a second line where the countries' names run long (German, Russian)
    // rather than each being squeezed and cut.
    auto* chipsHost = new QWidget(m_controls);
    chipsHost->setObjectName(QStringLiteral("countryChips"));
    auto* chipsRow = new ui::EntryFlowLayout(ui::geometry::FlowParams{double(T::spacing::m), double(T::spacing::m), false},
                                             chipsHost);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    const bool searching = !Gallery::artQuery(m_search).isEmpty();
    const auto counts = Gallery::artCountryCounts(m_kind, m_rows);
    // Adding up the map's values gives the number for the chip of all countries: counts of 12 and
    // 5 show as 17. The counts depend on the kind alone, so typing a search does not change them.
    const qsizetype kindTotal = std::accumulate(counts.begin(), counts.end(), qsizetype(0));
    const auto accent = ui::accentColor(ui::AccentStore::shared().choice());
    for (const QString& code : m_chips) {
        const QString title = code == Gallery::kAllCountries ? localize(u"cards.cardArtAllCountries")
                                                              : Catalog::artCountryName(code, localeId());
        // No chip is marked while a search is running, but m_country keeps its value, so the mark
        // returns once the search text is removed.
        auto* chip = new ui::EntrySelectChip(title, accent, !searching && code == m_country, true, chipsHost);
        chip->setObjectName(QStringLiteral("country:") + code);
        ui::setPlainToolTip(chip, title + QStringLiteral(" · ") +
                         QString::number(code == Gallery::kAllCountries ? kindTotal : counts.value(code)));
        connect(chip, &ui::EntrySelectChip::clicked, this, [this, code] { chooseCountry(code); });
        chipsRow->addWidget(chip);
    }
    if (!m_more.isEmpty()) {
        auto* more = new ui::PNCapsuleButton(localize(u"mac.more"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false},
                                             chipsHost);
        more->setObjectName(QStringLiteral("moreCountries"));
        more->setSystemImage(QStringLiteral("chevron.down"));
        // The menu of the remaining countries is made when it is first asked for: sizing its
        // flagged entries looks for fallback fonts, which the grid's first paint should not wait on.
        connect(more, &ui::PNCapsuleButton::clicked, this, [this, more] {
            // The menu is a child of the button, so later clicks find the one already made.
            // refresh() replaces the button each time it sets m_more, so the menu cannot show an
            // outdated list.
            auto* menu = more->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
            if (!menu) {
                menu = new QMenu(more);
                for (const QString& code : m_more) {
                    const QString name = Catalog::artCountryName(code, localeId());
                    QAction* action = menu->addAction(
                        ui::withoutMnemonics(hasColorEmojiFont() ? Catalog::flagEmoji(code.toUpper()) + u' ' + name : name));
                    // The code is captured by value, because the choice makes refresh() replace
                    // m_more, the list it was read from.
                    connect(action, &QAction::triggered, this, [this, code] { chooseCountry(code); });
                }
            }
            ui::popUpMenuBelow(menu, more);
        });
        chipsRow->addWidget(more);
    }
    column->addWidget(chipsHost);

    auto* kindRow = new QHBoxLayout;
    auto* title = new QLabel(headerTitle() + QStringLiteral(" · ") + kindLabel(m_kind), m_controls);
    title->setObjectName(QStringLiteral("kindTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(ui::kitFont(T::typeSize::callout, ui::FontWeight::semibold));
    kindRow->addWidget(title);
    kindRow->addStretch();
    const QList<ui::EntrySwitchOption> kinds = {{int(model::CreditLineType::creditCard), localize(u"cards.credit"), {}},
                                                {int(model::CreditLineType::debitCard), localize(u"cards.debit"), {}},
                                                {int(model::CreditLineType::paylater), kindLabel(model::CreditLineType::paylater), {}}};
    auto* kindSwitch = new ui::EntrySheetSwitch(kinds, int(m_kind), false, true, m_controls);
    kindSwitch->setObjectName(QStringLiteral("kind"));
    // The switch identifies its options by the integer value of the kind, so the value it sends
    // back converts straight to the enum.
    connect(kindSwitch, &ui::EntrySheetSwitch::optionSelected, this,
            [this](const QVariant& v) { setKind(model::CreditLineType(v.toInt())); });
    kindRow->addWidget(kindSwitch);
    column->addLayout(kindRow);
}

void CardArtGallerySheet::refresh()
{
    const bool searching = !Gallery::artQuery(m_search).isEmpty();
    // Both lists must be set before rebuildControls() reads them. They depend on the chosen
    // country as well as on the kind, so choosing a country can change which chips are shown.
    m_chips = Gallery::quickArtCountries(m_kind, m_defaultCountry, m_country, localeId(), m_rows);
    m_more = Gallery::moreArtCountries(m_kind, m_defaultCountry, m_country, localeId(), m_rows);
    const auto rows = Gallery::filteredArtOptions(m_kind, m_country, m_search, localeId(), m_rows);
    // The country's flag is turned on for a search and for the view of all countries; with a
    // single country chosen it would be the same on each tile.
    m_tiles->setRows(rows, m_serverBase, searching || m_country == Gallery::kAllCountries);
    m_delegate->selectedId = m_selected ? std::optional<QString>(m_selected->id) : std::nullopt;
    m_grid->setVisible(!rows.isEmpty());
    m_empty->setVisible(rows.isEmpty());
    // A failed load is reported first, even when no tile matches. Otherwise an empty result leaves
    // the footer blank, as the label in the middle already explains it, and a filled grid gets the
    // selected card's name or the hint.
    if (m_applyFailed) m_footer->setText(localize(u"cards.cropLoadFailed"));
    else if (rows.isEmpty()) m_footer->clear();
    else m_footer->setText(m_selected ? m_selected->bankName + u' ' + m_selected->productName : localize(u"cards.pickCardArtHint"));
    rebuildControls();
    // Saving needs a selection and no load already under way. apply() tests the same two
    // conditions itself, since it can also be called directly.
    setCanSave(m_selected.has_value() && !m_applying);
    setSaving(m_applying);
    // selectedId is a plain field that notifies nobody, so the viewport is told to repaint and
    // move the ring.
    m_grid->viewport()->update();
    loadVisibleThumbnails();
}

void CardArtGallerySheet::loadVisibleThumbnails()
{
    // Only the tiles in view load; a load whose tile left the view is stopped.
    QSet<QString> visible;
    const QRect area = m_grid->viewport()->rect();
    // Tiles run in reading order: from the first one in view on until one starts below it.
    const QModelIndex top = m_grid->indexAt(area.topLeft() + QPoint(1, 1));
    for (int i = top.isValid() ? top.row() : 0; i < m_tiles->rowCount(); ++i) {
        const QRect tile = m_grid->visualRect(m_tiles->index(i));
        if (!tile.isValid() || tile.top() > area.bottom()) break;
        if (tile.intersects(area)) visible.insert(m_tiles->thumbnailUrl(i));
    }
    if (!m_grid->isVisible() || area.isEmpty()) {
        // Before the grid is laid out, the first rows stand for the view.
        for (int i = 0; i < std::min(16, m_tiles->rowCount()); ++i) visible.insert(m_tiles->thumbnailUrl(i));
    }
    // The loop runs over a copy, because m_loading loses entries on the way.
    for (const QString& url : QSet<QString>(m_loading)) {
        if (visible.contains(url)) continue;
        m_thumbnails->cancel(url);
        m_loading.remove(url);
    }
    for (const QString& url : visible) {
        if (m_loading.contains(url) || m_thumbnails->cachedImage(url)) continue;
        // The URL is recorded before the load starts, because a coroutine runs at once up to its
        // first real wait. If it finished straight away and the URL were added afterwards, the
        // entry would stay behind and block a later load of the same tile.
        m_loading.insert(url);
        loadThumbnail(url);
    }
}

QCoro::Task<> CardArtGallerySheet::loadThumbnail(QString url)
{
    // The sheet can be destroyed during the wait, so the guard is tested before any member is
    // touched. The URL is taken by value for a similar reason: the caller's set is gone by the
    // time the load ends.
    QPointer<CardArtGallerySheet> self(this);
    co_await m_thumbnails->image(url);
    if (!self) co_return;
    // The result itself is not looked at: paint() finds the picture in the cache. After a failure
    // the tile keeps its placeholder, and since the URL is no longer listed, the next scroll,
    // resize or refresh asks for it again.
    m_loading.remove(url);
    m_grid->viewport()->update();
}

QCoro::Task<> CardArtGallerySheet::apply()
{
    if (!m_selected || m_applying) co_return;
    // The row is copied because another tile may be clicked during the wait; the row handed back
    // is the one whose picture was loaded.
    const model::cards::CardArtOption row = *m_selected;
    // The flag is set before refresh(), which reads it to disable saving and show the progress,
    // and before the wait, so a second call returns at the top.
    m_applying = true;
    m_applyFailed = false;
    refresh();
    QPointer<CardArtGallerySheet> self(this);
    const auto picture = co_await m_full->image(Catalog::artPictureUrl(row, m_serverBase));
    if (!self) co_return;
    m_applying = false;
    // If the sheet was hidden in the meantime, the result is dropped: onUse is not called and no
    // failure is shown.
    if (!m_presented) co_return;
    if (!picture) {
        // The sheet stays open with its selection, and as m_applying is already cleared, refresh()
        // enables saving again for another try.
        m_applyFailed = true;
        refresh();
        co_return;
    }
    // An empty std::function throws when called, so a sheet without a receiver just closes. The
    // receiver gets the row before accept() closes the sheet.
    if (onUse) onUse(row);
    accept();
}

void CardArtGallerySheet::hideEvent(QHideEvent* event)
{
    // The flag starts as true and is not set back anywhere, so one sheet object serves one
    // showing. A load still running in apply() reads it when it resumes.
    m_presented = false;
    for (const QString& url : std::as_const(m_loading)) m_thumbnails->cancel(url);
    m_loading.clear();
    EntrySheet::hideEvent(event);
}

}  // namespace pennrook::features

#include "moc_CardArtGallerySheet.cpp"
