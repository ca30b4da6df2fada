#include "features/bills/LoansTile.h"

#include "interface/CurrentChoices.h"
#include "currency/MoneyText.h"
#include "features/bills/BillsInView.h"
#include "features/bills/BillsRows.h"
#include "locale/Localize.h"
#include "model/categories/CategoryStyle.h"
#include "model/document/AppData.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Bills.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

// One running loan in the loans tile: icon, name, kind and lender, and the balance left. Its parts
// are made by `build`, which the tile calls once the row comes into view (a tile of a dozen loans
// under the calendar shows three or four on the first screen); until then the row takes the room
// its parts will take.
class LoanBalanceRow : public QWidget {
public:
    LoanBalanceRow(const QString& icon, const QString& category, const QString& name, const QString& detail, double left,
                   QWidget* parent)
        : QWidget(parent), m_icon(icon), m_category(category), m_name(name), m_detail(detail),
          m_amount(currency::formatMoney(left)), m_unbuiltSize(partsSize())
    {
        setCursor(Qt::PointingHandCursor);
        ui::KeyboardReach::install(
            this, [this] {
                if (onClick) onClick();
            },
            T::focusRing::rowRadius);
    }
    std::function<void()> onClick;

    bool isBuilt() const { return layout() != nullptr; }
    void build()
    {
        if (isBuilt()) return;
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, T::spacing::m, 0, T::spacing::m);
        row->setSpacing(T::spacing::ml);
        const model::categories::AdaptiveHex tint = model::categories::categoryColor(m_category, app::currentCategoryLooks());
        row->addWidget(new ui::IconTile(m_icon, ui::adaptiveHexColor(tint.light, tint.dark),
                                        T::bills::categoryTileSide, T::bills::categoryTileRadius, this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(T::textStack::spacing);
        texts->addWidget(new ui::KitLabel(m_name, T::typeSize::body, ui::FontWeight::semibold, T::inkPrimary(), this));
        texts->addWidget(new ui::KitLabel(m_detail, T::typeSize::footnote, ui::FontWeight::regular, T::inkTertiary(), this));
        row->addLayout(texts, 1);
        auto* amount = new ui::KitLabel(m_amount, T::typeSize::body, ui::FontWeight::semibold, T::inkPrimary(), this);
        amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        row->addWidget(amount);
        setLayout(row);
        // Made on screen, the parts take their places and show now: the next paint draws them.
        if (isVisible()) {
            row->activate();
            for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) part->show();
        }
    }
    // Built or not, the row asks the tile for the same room.
    QSize sizeHint() const override { return isBuilt() ? QWidget::sizeHint() : m_unbuiltSize; }
    QSize minimumSizeHint() const override { return isBuilt() ? QWidget::minimumSizeHint() : m_unbuiltSize; }

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (onClick) onClick();
    }

private:
    // What the row's layout asks for once built: the tile, the two texts over each other and the
    // amount side by side, none of them narrower or lower than its text (a line of the kit's texts
    // is as wide as its text and as high as its font's line).
    QSize partsSize() const
    {
        const auto text = [](const QString& content, double size, ui::FontWeight weight) {
            const QFont font = ui::kitFont(size, weight);
            return QSize(int(std::ceil(ui::paint::textWidth(font, content))), int(std::ceil(ui::paint::lineHeight(font, content))));
        };
        const int tile = int(std::ceil(T::bills::categoryTileSide));
        const QSize name = text(m_name, T::typeSize::body, ui::FontWeight::semibold);
        const QSize detail = text(m_detail, T::typeSize::footnote, ui::FontWeight::regular);
        const QSize amount = text(m_amount, T::typeSize::body, ui::FontWeight::semibold);
        const int width = tile + T::spacing::ml + std::max(name.width(), detail.width()) + T::spacing::ml + amount.width();
        const int height = std::max({tile, name.height() + T::textStack::spacing + detail.height(), amount.height()});
        return {width, height + 2 * T::spacing::m};
    }

    QString m_icon;
    QString m_category;
    QString m_name;
    QString m_detail;
    QString m_amount;
    QSize m_unbuiltSize;
};

namespace {

// A column of rows that tells when it has placed them.
class PlacedRows : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    std::function<void()> placed;
    void setGeometry(const QRect& rect) override
    {
        QVBoxLayout::setGeometry(rect);
        if (placed) placed();
    }
};

}  // namespace

LoansTile::LoansTile(QWidget* parent)
    : QWidget(parent),
      m_ancestors(new AncestorMoves(this, [this] { buildRowsInView(); }, [this] { return !m_unbuilt.isEmpty(); },
                                    [this] { buildRowsInView(true); }))
{
    setObjectName(QStringLiteral("billsLoansTile"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::s);
    column->addWidget(new ui::ThemedLabel(localize(u"loans.backLoans"), T::typeSize::subtitle, ui::FontWeight::semibold,
                                          T::inkPrimary(), ui::TextLines::single, content));
    auto* list = new QWidget(content);
    auto* rows = new PlacedRows(list);
    rows->placed = [this] {
        m_placed = true;
        buildRowsInView();
    };
    m_list = rows;
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    column->addWidget(list);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::Tile(content, T::spacing::xl, T::surfaceCard::radius, false, this));
}

void LoansTile::setDocument(const model::AppData* data)
{
    QList<Line> lines;
    if (data) {
        for (const model::Mortgage& m : data->mortgages)
            if (m.remainingBalance > 0)
                lines.append({QStringLiteral("house.fill"), QStringLiteral("Mortgage"), m.propertyName,
                              localize(u"loans.mortgage") + QStringLiteral(" \u00B7 ") + m.bankName, m.remainingBalance,
                              currency::formatMoney(m.remainingBalance), m.id, app::Page::loans});
        for (const model::Installment& i : data->installments)
            if (i.remainingBalance > 0)
                lines.append({QStringLiteral("clock.arrow.circlepath"), QStringLiteral("Installment"), i.name,
                              i.provider == u"-" ? localize(u"loans.installment")
                                                 : localize(u"loans.installment") + QStringLiteral(" \u00B7 ") + i.provider,
                              i.remainingBalance, currency::formatMoney(i.remainingBalance), i.id, app::Page::installments});
    }
    // Most redraws of the page leave the loans as they were: the rows stay, and nothing repaints.
    if (m_lines && *m_lines == lines) return;
    m_lines = lines;
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows = 0;
    m_unbuilt.clear();
    m_placed = false;
    for (const Line& line : lines) {
        if (m_rows > 0) m_list->addWidget(new ui::PNDivider(T::bills::categoryDividerInset, 0, this));
        auto* row = new LoanBalanceRow(line.icon, line.category, line.name, line.detail, line.left, this);
        row->setObjectName(QStringLiteral("billsLoan-") + line.id);
        row->onClick = [this, id = line.id, page = line.page] { Q_EMIT loanOpened(id, page); };
        m_list->addWidget(row);
        m_unbuilt.append(row);
        ++m_rows;
    }
    m_ancestors->follow();
    // Without running loans the tile takes no room at all. With them it shows with the page: shown
    // here, ahead of the page, it would lay its rows out once now and again at the page's width.
    if (m_rows == 0) hide();
    else if (testAttribute(Qt::WA_WState_ExplicitShowHide) || parentWidget()->isVisible()) show();
}

bool LoansTile::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) m_ancestors->follow();
    else if (event->type() == QEvent::Show || event->type() == QEvent::Move) buildRowsInView();
    return QWidget::event(event);
}

void LoansTile::buildRowsInView(bool everyRow)
{
    if (m_unbuilt.isEmpty()) return;
    // An assistive client reads every row, in view or not.
    const bool all = everyRow || QAccessible::isActive();
    if (!all && !m_placed) return;
    // The rows taken off the list before any is built: a row built on screen shows its parts, and
    // what that moves comes back here.
    QList<QPointer<LoanBalanceRow>> due;
    for (qsizetype i = 0; i < m_unbuilt.size();) {
        LoanBalanceRow* row = m_unbuilt[i];
        if (!row || all || !billsPartInView(row).isEmpty()) due.append(m_unbuilt.takeAt(i));
        else ++i;
    }
    for (const QPointer<LoanBalanceRow>& row : std::as_const(due))
        if (row) row->build();
    if (m_unbuilt.isEmpty() && !due.isEmpty()) m_ancestors->follow();
}

bool LoansTile::allRowsBuilt() const { return m_unbuilt.isEmpty(); }

}  // namespace pennrook::features::bills

#include "moc_LoansTile.cpp"
