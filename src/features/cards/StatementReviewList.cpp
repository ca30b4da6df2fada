/*
 * Holds the rows under review, paints them as a list and lets them be edited in place. The model
 * is the single store: the delegate paints from it, and clicks and editor controls write back
 * through its setters. A setter that changes a row emits dataChanged, which repaints the row,
 * refreshes its open editor and schedules a new layout, and then rowsEdited. Row height and click
 * areas are worked out apart from the painting, so a change to the geometry of one must be carried
 * into the others. An open editor leaves the tick box uncovered, so a row can still be ticked
 * while it is edited.
 */
#include "features/cards/StatementReviewList.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/KitLabel.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QDate>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using namespace pennrook::ui;
using locale::localize;

namespace statementReviewMetrics = T::statementReview;

namespace M = statementReviewMetrics;

namespace {

// Payment blue of the review's amounts and payment chip.
const AdaptiveColor& reviewPaymentInk()
{
    return T::info();
}

const AdaptiveColor& reviewWarningInk()
{
    return T::warning();
}

// Looks the colour up under the current category looks on each call, so a changed look shows at
// the next repaint.
AdaptiveColor reviewCategoryColor(const QString& key)
{
    const model::categories::AdaptiveHex hex = model::categories::categoryColor(key, app::currentCategoryLooks());
    return adaptiveHexColor(hex.light, hex.dark);
}

// The cast is unchecked: the index must come straight from a StatementReviewModel. Putting a proxy
// model between the list and the model would break it.
const StatementReviewModel* reviewModelOf(const QModelIndex& index) { return static_cast<const StatementReviewModel*>(index.model()); }

// Adds up the same steps that paint() walks down: two lines with a gap between them, then a gap
// and a warning line for a duplicate, and the same again for an amount issue. A row with both is
// two such steps taller than a plain one. A line added to paint() must be added here too, or it
// runs into the next row.
double reviewRowHeight(bool duplicate, bool issue)
{
    double height = 2 * M::topPadding + M::lineHeight + M::chipGap + M::lineHeight;
    if (duplicate) height += M::chipGap + M::warningHeight;
    if (issue) height += M::chipGap + M::warningHeight;
    return height;
}

// A charge takes the true minus sign (U+2212), not a hyphen; a payment takes a plus.
QString reviewSign(bool charge) { return charge ? QStringLiteral("\u2212") : QStringLiteral("+"); }

// A capsule chip with text (and a symbol before it), as wide as it needs; returns its width.
double paintReviewChip(QPainter& painter, QPointF at, const QString& text, const std::optional<QString>& symbol, const QColor& ink,
                       const QColor& fill)
{
    const QFont font = kitFont(T::typeSize::caption, FontWeight::regular);
    const double symbolWidth = symbol ? 14 : 0;
    // The 14 is 7 of padding on each side. A text 40 wide gives a chip of 54, or 68 with a symbol,
    // whose 14 holds the 12 wide picture and a gap of 2.
    const double width = 14 + symbolWidth + paint::textWidth(font, text);
    const QRectF chip(at, QSizeF(width, M::lineHeight));
    paint::fillPath(painter, paint::capsule(chip), fill);
    double x = chip.left() + 7;
    if (symbol) {
        paintSymbol(painter, QRectF(x, chip.top() + 3, 12, 14), *symbol, 10.5, FontWeight::regular, ink);
        x += symbolWidth;
    }
    paint::drawTextLine(painter, QRectF(x, chip.top(), width, M::lineHeight), text, font, ink, Qt::AlignLeft | Qt::AlignVCenter);
    return width;
}

}  // namespace

// --- Model

StatementReviewModel::StatementReviewModel(QObject* parent) : QAbstractListModel(parent) {}

// The inputs decide how amounts are shown, converted and checked in all rows, so the whole model
// is reset rather than single rows reported.
void StatementReviewModel::setInputs(Inputs inputs)
{
    beginResetModel();
    m_in = std::move(inputs);
    endResetModel();
}

void StatementReviewModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The card badge is worth its space only when the statement covers more than one card. This is
    // worked out once per set of rows, inside the reset, so the first repaint already has it.
    m_showsCard = summary().cards.size() > 1;
    endResetModel();
    // Sent after the reset has ended, so a listener that reads the model sees the new rows in a
    // settled state.
    Q_EMIT rowsEdited();
}

// The list is flat: a valid parent is a row, and rows have no children.
int StatementReviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant StatementReviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case SelectedRole: return row.selected;
    case DuplicateRole: return row.duplicate;
    case ChargeRole: return row.isCharge;
    case AmountTextRole: return row.amountText;
    case DescriptionRole: return row.description;
    case DateRole: return row.date;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // The spoken label counts rows from 1 and joins the number, description and signed amount,
        // since the painted row offers no text of its own to assistive tools.
        return QString(localize(u"cards.importRowLabel", {{u"index", QString::number(index.row() + 1)}}) + QStringLiteral(", ") +
                       row.description + QStringLiteral(", ") + reviewSign(row.isCharge) + row.amountText);
    }
    return {};
}

Qt::ItemFlags StatementReviewModel::flags(const QModelIndex& index) const
{
    // Without the editable flag the view would refuse to open an editor, whether asked by a click
    // or by a key.
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

// The common end of the single-row setters. Reporting exactly one index matters: the view hands a
// one-cell change back to the open editor through setEditorData, which is how the sign button
// updates its own editor.
void StatementReviewModel::changed(int row)
{
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
    Q_EMIT rowsEdited();
}

void StatementReviewModel::setSelected(int row, bool selected)
{
    // A row out of range or an unchanged value is dropped without a signal. The setters below do
    // the same, so writing back a value the row already has sets off no repaint or layout.
    if (row < 0 || row >= m_rows.size() || m_rows[row].selected == selected) return;
    m_rows[row].selected = selected;
    changed(row);
}

void StatementReviewModel::setAllSelected(bool selected)
{
    for (Row& row : m_rows) row.selected = selected;
    // One signal covers the whole range instead of one per row. An empty model has no first or
    // last index to report, but rowsEdited is still sent.
    if (!m_rows.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    Q_EMIT rowsEdited();
}

void StatementReviewModel::setDate(int row, const QString& date)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].date == date) return;
    m_rows[row].date = date;
    changed(row);
}

void StatementReviewModel::setDescription(int row, const QString& description)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].description == description) return;
    m_rows[row].description = description;
    changed(row);
}

void StatementReviewModel::setAmountText(int row, const QString& typed)
{
    if (row < 0 || row >= m_rows.size()) return;
    // The edit is left to editAmount, so the whole row is compared with a copy taken before it;
    // signals go out only if some field came out different.
    const Row before = m_rows[row];
    model::importing::editAmount(m_rows[row], typed);
    if (m_rows[row] != before) changed(row);
}

void StatementReviewModel::setCharge(int row, bool charge)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].isCharge == charge) return;
    m_rows[row].isCharge = charge;
    changed(row);
}

void StatementReviewModel::setCategory(int row, const std::optional<QString>& category)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].category == category) return;
    m_rows[row].category = category;
    changed(row);
}

// The row must be in range. A real day in the ten-character ISO form is shortened to day and
// month; anything else is shown as it stands. For example 2024-02-30 is no real day, so its text
// is returned unchanged.
QString StatementReviewModel::dateText(int row) const
{
    const QString& date = m_rows[row].date;
    const QDate day = QDate::fromString(date, Qt::ISODate);
    return day.isValid() && date.size() == 10 ? locale::formatDayMonth(day.month(), day.day()) : date;
}

std::optional<QString> StatementReviewModel::mainAmountText(int row) const
{
    if (!m_in.showsMain) return std::nullopt;
    // Empty when the main amount is not wanted or when no base amount can be worked out; the
    // painter then leaves the second amount line blank.
    const std::optional<double> base = model::importing::baseAmount(m_rows[row], m_in.line, m_in.amounts, m_in.rates);
    if (!base) return std::nullopt;
    return currency::formatMoney(*base);
}

QString StatementReviewModel::shownAmountText(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].amountText.isEmpty()) return QStringLiteral("0");
    return model::importing::shownAmount(m_rows[row], m_in.amounts);
}

std::optional<QString> StatementReviewModel::amountIssue(int row) const
{
    const Row& r = m_rows[row];
    // Only an amount the user has edited is checked, so a row left as read carries no message. The
    // message follows the rule of the input currency. The row must be in range.
    if (!r.amountEdited) return std::nullopt;
    const auto typed = model::importing::typedAmount(r, m_in.amounts);
    if (typed) return std::nullopt;
    return locale::amountIssueMessage(typed, currency::moneyRule(m_in.amounts.inputCode, false));
}

// --- Delegate

StatementReviewDelegate::StatementReviewDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Used by the painter, the click test and the editor's placement, so the drawn box, its click area
// and the editor's left edge move together.
QRectF StatementReviewDelegate::boxRect(const QRectF& row)
{
    return QRectF(row.left() + M::sidePadding, row.top() + M::topPadding + 2, M::box, M::box);
}

// The sign sits just left of the right-aligned figure, so its place depends on the figure's width:
// with a text 50 wide, the sign's right edge is 52 in from the side padding. Callers must pass the
// text that is painted, or the click area drifts away from the sign.
QRectF StatementReviewDelegate::signRect(const QRectF& row, const QString& amountText)
{
    const double textWidth = paint::textWidth(kitFont(T::typeSize::body, FontWeight::semibold), amountText.isEmpty() ? QStringLiteral("0") : amountText);
    const double right = row.right() - M::sidePadding - textWidth - 2;
    return QRectF(right - 14, row.top() + M::topPadding, 14, M::lineHeight);
}

QSize StatementReviewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const StatementReviewModel* model = reviewModelOf(index);
    const int row = index.row();
    // The height is rounded up so that a fractional sum never cuts the last line. It depends on
    // the duplicate mark and the amount issue, so it can change while the user types.
    return QSize(0, int(std::ceil(reviewRowHeight(model->rows()[row].duplicate, model->amountIssue(row).has_value()))));
}

void StatementReviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const StatementReviewModel* model = reviewModelOf(index);
    const int rowIndex = index.row();
    const StatementReviewModel::Row& row = model->rows()[rowIndex];
    const PaintContext ctx = PaintContext::current(option.widget);
    const QRectF r(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The first row has no line above it. The divider is drawn before the opacity is set, so it
    // keeps its strength above an unticked row.
    if (rowIndex > 0)
        painter->fillRect(QRectF(r.left() + M::sidePadding, r.top(), r.width() - 2 * M::sidePadding, 1), ctx.color(T::divider()));
    // An unticked row stays editable, only drawn fainter.
    painter->setOpacity(row.selected ? 1.0 : M::unselectedOpacity);

    const QRectF box = boxRect(r);
    const QPainterPath boxPath = paint::continuousRect(box, M::boxRadius);
    if (row.selected) {
        paint::fillPath(*painter, boxPath, ctx.accentFill());
        paintSymbol(*painter, box, QStringLiteral("checkmark"), 11, FontWeight::bold, ctx.accentInkColor());
    } else {
        paint::strokeInside(*painter, box, M::boxRadius, ctx.color(T::inkTertiary()), 1.5);
    }

    const QRectF dateBox(box.right() + M::spacing, r.top() + M::topPadding + 3, M::dateWidth, M::lineHeight - 3);
    paint::drawTextLine(*painter, dateBox, model->dateText(rowIndex), kitFont(T::typeSize::footnote, FontWeight::regular),
                        ctx.color(T::inkTertiary()), Qt::AlignLeft | Qt::AlignVCenter, 0.8);

    const double detailsLeft = dateBox.right() + M::spacing;
    // The details stop 8 short of the amount column, so a long description does not run under the
    // figure.
    const double detailsRight = r.right() - M::sidePadding - M::amountWidth - 8;
    double y = r.top() + M::topPadding;
    const QString description = row.description.isEmpty() ? localize(u"cards.merchantOrNote") : row.description;
    paint::drawTextLine(*painter, QRectF(detailsLeft, y, detailsRight - detailsLeft, M::lineHeight), description,
                        kitFont(T::typeSize::body, FontWeight::regular), ctx.color(row.description.isEmpty() ? T::inkTertiary() : T::inkPrimary()),
                        Qt::AlignLeft | Qt::AlignVCenter);
    y += M::lineHeight + M::chipGap;
    double x = detailsLeft;
    // A payment shows the payment chip even if the row has a category. The category stays in the
    // row and shows again once the sign is turned back to a charge.
    if (!row.isCharge) {
        const QColor blue = ctx.color(reviewPaymentInk());
        x += paintReviewChip(*painter, {x, y}, localize(u"cards.payment"), std::nullopt, blue, withOpacity(blue, 0.16)) + 6;
    } else if (row.category) {
        const QColor ink = ctx.color(reviewCategoryColor(*row.category));
        x += paintReviewChip(*painter, {x, y}, model::categories::expenseCategoryLabel(*row.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()),
                             model::categories::categoryIcon(model::categories::CategoryKind::expense, *row.category, app::currentCategoryLooks()), ink, withOpacity(ink, 0.16)) + 6;
    } else {
        x += paintReviewChip(*painter, {x, y}, localize(u"cards.categoryHeader"), std::nullopt, ctx.color(T::inkSecondary()),
                             ctx.color(T::chipFill())) + 6;
    }
    // The badge follows the first chip: x has already moved past that chip and a gap of 6. A row
    // without card digits gets none, even when other rows do.
    if (model->showsCard() && row.cardLast4)
        paintReviewChip(*painter, {x, y}, localize(u"cards.importCardBadge", {{u"last4", *row.cardLast4}}), std::nullopt,
                        ctx.color(T::inkSecondary()), ctx.color(T::chipFill()));
    y += M::lineHeight;
    const QFont small = kitFont(T::typeSize::footnote, FontWeight::regular);
    if (row.duplicate) {
        y += M::chipGap;
        const QColor amber = ctx.color(reviewWarningInk());
        paintSymbol(*painter, QRectF(detailsLeft, y, 14, M::warningHeight), QStringLiteral("exclamationmark.triangle.fill"), 11,
                    FontWeight::regular, amber);
        paint::drawTextLine(*painter, QRectF(detailsLeft + 18, y, detailsRight - detailsLeft - 18, M::warningHeight),
                            localize(u"mac.walletPossibleDuplicate"), small, amber, Qt::AlignLeft | Qt::AlignVCenter);
        y += M::warningHeight;
    }
    // This line may run to the right padding, past detailsRight, because it lies below the two
    // lines the amount column uses.
    if (const std::optional<QString> issue = model->amountIssue(rowIndex)) {
        y += M::chipGap;
        paint::drawTextLine(*painter, QRectF(detailsLeft, y, r.right() - M::sidePadding - detailsLeft, M::warningHeight), *issue, small,
                            ctx.color(T::negative()), Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The amount: the sign is the row's direction, the figure as shown or typed.
    const QColor amountInk = ctx.color(T::inkPrimary());
    const QFont amountFont = kitFont(T::typeSize::body, FontWeight::semibold);
    const QRectF amountLine(r.right() - M::sidePadding - M::amountWidth, r.top() + M::topPadding, M::amountWidth, M::lineHeight);
    // The same text is drawn here and measured by signRect below, which keeps the sign next to the
    // figure whatever its length.
    const QString amount = model->shownAmountText(rowIndex);
    paint::drawTextLine(*painter, amountLine, amount, amountFont, row.amountText.isEmpty() ? ctx.color(T::inkTertiary()) : amountInk,
                        Qt::AlignRight | Qt::AlignVCenter);
    paint::drawTextLine(*painter, signRect(r, amount), reviewSign(row.isCharge), amountFont,
                        ctx.color(row.isCharge ? T::inkPrimary() : reviewPaymentInk()), Qt::AlignRight | Qt::AlignVCenter);
    if (const std::optional<QString> main = model->mainAmountText(rowIndex))
        paint::drawTextLine(*painter, amountLine.translated(0, M::lineHeight + 2), *main, small, ctx.color(T::inkTertiary()),
                            Qt::AlignRight | Qt::AlignVCenter);
    // Puts back the opacity and render hint along with the rest; otherwise the faintness of an
    // unticked row would carry over to what is painted next.
    painter->restore();
}

// Sorts a left click, on release, into three areas in order: the tick box, the sign, then the rest
// of the row, which opens the editor. The first two change the model directly and need no editor.
bool StatementReviewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                          const QModelIndex& index)
{
    auto* review = qobject_cast<StatementReviewModel*>(model);
    if (!review || event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QRectF r(option.rect);
    const QPointF at = mouse->position();
    const StatementReviewModel::Row& row = review->rows()[index.row()];
    // The whole square and a little around it take the click.
    if (boxRect(r).adjusted(-6, -6, 6, 6).contains(at)) {
        review->setSelected(index.row(), !row.selected);
        return true;
    }
    // The shown text is used, as in paint(), so the area tested is the one the sign was drawn in,
    // widened by 4 on each side.
    if (signRect(r, review->shownAmountText(index.row())).adjusted(-4, -4, 4, 4).contains(at)) {
        review->setCharge(index.row(), !row.isCharge);
        return true;
    }
    // Anywhere else on the row: its editor.
    if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget))) {
        // The row is made current before it is edited because openEditor() finds the editor
        // through the current index.
        view->setCurrentIndex(index);
        view->edit(index);
        return true;
    }
    return false;
}

QWidget* StatementReviewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // An index gives only const access to its model, but the editor writes each change straight
    // into it, so the const is cast away here.
    auto* model = const_cast<StatementReviewModel*>(reviewModelOf(index));
    return new ImportRowEditor(model, index.row(), parent);
}

// The view calls this when an editor opens and again when its row alone is reported changed, so an
// editor follows changes made by its own controls and by clicks on the tick box.
void StatementReviewDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    if (auto* rowEditor = qobject_cast<ImportRowEditor*>(editor)) rowEditor->refresh();
}

// Every control writes into the row as it changes: nothing is left to hand over when the editor
// closes.
void StatementReviewDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void StatementReviewDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The tick box stays painted and clickable beside the editor.
    const QRect r = option.rect;
    // QRect::right() is the last column inside the rectangle, hence the + 1 in the width below:
    // with right at 399 and left at 40 the width is 360. The editor starts one pixel down and is
    // one pixel shorter, which leaves the divider visible.
    const int left = int(boxRect(r).right() + M::spacing - 4);
    editor->setGeometry(QRect(left, r.top() + 1, r.right() - left + 1, r.height() - 1));
}

// --- Row editor

ImportRowEditor::ImportRowEditor(StatementReviewModel* model, int row, QWidget* parent) : QWidget(parent), m_model(model), m_row(row)
{
    setObjectName(QStringLiteral("importRowEditor"));
    setAutoFillBackground(false);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, M::editorVerticalPadding, int(M::sidePadding), M::editorVerticalPadding);
    columns->setSpacing(M::editorSpacing);

    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("importRowDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("d MMM"));
    m_date->setFixedWidth(M::editorDateWidth);
    m_date->setAccessibleName(localize(u"cards.date"));
    // dateChanged also fires when code sets the date, so refresh() has to block it. The row stores
    // the full ISO date although the field shows only day and month.
    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (day.isValid()) m_model->setDate(m_row, day.toString(Qt::ISODate));
    });
    columns->addWidget(m_date, 0, Qt::AlignTop);

    auto* details = new QVBoxLayout;
    details->setSpacing(M::editorChipGap);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("importRowDescription"));
    m_description->setPlaceholderText(localize(u"cards.merchantOrNote"));
    m_description->setFont(kitFont(T::typeSize::body, FontWeight::regular));
    // textEdited reports typing only, not setText(), so filling the field in refresh() does not
    // write back to the row.
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->setDescription(m_row, text); });
    details->addWidget(m_description);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(T::spacing::s);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("importRowCategory"));
    // The first entry carries no data, and that is what marks it as no category: choosing it hands
    // the model an empty optional. The separator takes index 1, so the real categories start at 2.
    m_category->addItem(localize(u"cards.categoryHeader"));
    m_category->insertSeparator(1);
    for (const QString& key : m_model->inputs().categories) m_category->addItem(model::categories::expenseCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), key);
    // activated comes only from the user's choice, so the setCurrentIndex() in refresh() does not
    // come back here as an edit.
    connect(m_category, &QComboBox::activated, this, [this](int item) {
        const QVariant key = m_category->itemData(item);
        m_model->setCategory(m_row, key.isValid() ? std::optional<QString>(key.toString()) : std::nullopt);
    });
    chips->addWidget(m_category);
    m_payment = new KitLabel(localize(u"cards.payment"), T::typeSize::caption, FontWeight::regular, reviewPaymentInk(), this);
    chips->addWidget(m_payment);
    chips->addStretch();
    details->addLayout(chips);
    m_issue = new KitLabel(QString(), T::typeSize::footnote, FontWeight::regular, T::negative(), this);
    m_issue->setObjectName(QStringLiteral("importRowAmountIssue"));
    details->addWidget(m_issue);
    details->addStretch();
    columns->addLayout(details, 1);

    m_sign = new QToolButton(this);
    m_sign->setObjectName(QStringLiteral("importRowSign"));
    m_sign->setAutoRaise(true);
    m_sign->setMinimumWidth(T::statementImport::signMinWidth);
    // The direction is read at the moment of the click, not when the editor was built, so repeated
    // clicks go on switching it.
    connect(m_sign, &QToolButton::clicked, this, [this] { m_model->setCharge(m_row, !m_model->rows()[m_row].isCharge); });
    columns->addWidget(m_sign, 0, Qt::AlignTop);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("importRowAmount"));
    m_amount->setAccessibleName(localize(u"cards.amountRp"));
    m_amount->setPlaceholderText(QStringLiteral("0"));
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setFixedWidth(T::statementImport::amountFieldWidth);
    m_amount->setFont(kitFont(T::typeSize::body, FontWeight::semibold));
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->setAmountText(m_row, text); });
    columns->addWidget(m_amount, 0, Qt::AlignTop);
    // Fills the controls only once all of them exist, because refresh() touches each part of the
    // editor.
    refresh();
}

void ImportRowEditor::refresh()
{
    // The editor knows its row only by number. If the model now holds fewer rows, there is nothing
    // to show and the controls are left alone.
    if (m_row < 0 || m_row >= m_model->rows().size()) return;
    const StatementReviewModel::Row& row = m_model->rows()[m_row];
    const QDate day = QDate::fromString(row.date, Qt::ISODate);
    {
        // Without the block, opening the editor on a date that does not read would write today's
        // date into the row. It is written only when the user picks a day.
        const QSignalBlocker block(m_date);
        // A day that does not read opens the calendar on today.
        m_date->setDate(day.isValid() ? day : QDate::currentDate());
    }
    // Typing leads back here through dataChanged. Setting the same text again would move the
    // cursor to the end on each key press, so a field is set only when it differs.
    if (m_description->text() != row.description) m_description->setText(row.description);
    if (m_amount->text() != row.amountText) m_amount->setText(row.amountText);
    m_category->setVisible(row.isCharge);
    m_payment->setVisible(!row.isCharge);
    const int item = row.category ? m_category->findData(*row.category) : 0;
    // A category that is not among the offered ones is appended, so the box shows what the row
    // holds. Without it findData would give -1 and the box would appear empty.
    if (row.category && item < 0) m_category->addItem(model::categories::expenseCategoryLabel(*row.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), *row.category);
    m_category->setCurrentIndex(row.category ? m_category->findData(*row.category) : 0);
    m_sign->setText(reviewSign(row.isCharge));
    m_sign->setToolTip(localize(row.isCharge ? u"cards.charge" : u"cards.payment"));
    m_sign->setAccessibleName(m_sign->toolTip());
    const std::optional<QString> issue = m_model->amountIssue(m_row);
    m_issue->setText(issue.value_or(QString()));
    m_issue->setVisible(issue.has_value());
}

void ImportRowEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The editor lies over the painted row and does not fill its own background, so it paints the
    // surface colour here to hide the row's text beneath the controls.
    painter.fillRect(rect(), PaintContext::current(this).color(T::surface()));
}

// --- List

StatementReviewList::StatementReviewList(StatementReviewModel* model, QWidget* parent) : QListView(parent), m_model(model)
{
    setObjectName(QStringLiteral("statementReviewList"));
    setModel(model);
    // setItemDelegate() does not take ownership; the list as parent is what deletes the delegate.
    setItemDelegate(new StatementReviewDelegate(this));
    setFrameShape(QFrame::NoFrame);
    // Rows with a duplicate mark or an amount issue are taller, so the view must ask for each
    // height instead of reusing the first.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click opens a row's editor (see the delegate); the keyboard opens the current row's.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    // The viewport leaves its background unfilled because paintEvent() draws the rounded card
    // there itself.
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // A typed amount that stops reading adds a line to its row.
    connect(model, &StatementReviewModel::dataChanged, this, [this] { scheduleDelayedItemsLayout(); });
}

ImportRowEditor* StatementReviewList::openEditor() const
{
    // Looks only at the current row, and gives null when there is no current row or no editor open
    // on it.
    const QModelIndex current = currentIndex();
    return current.isValid() ? qobject_cast<ImportRowEditor*>(indexWidget(current)) : nullptr;
}

void StatementReviewList::paintEvent(QPaintEvent* event)
{
    // The card goes down first, since the base class then paints the rows over it; the other order
    // would hide them.
    ui::paintSurface(*viewport(), T::surfaceCard::radius, T::surface());
    QListView::paintEvent(event);
}

}  // namespace pennrook::features

#include "moc_StatementReviewList.cpp"
