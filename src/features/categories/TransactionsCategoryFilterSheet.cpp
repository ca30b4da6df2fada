/*
 * Shows one kind of category, expense or income, as rows with totals and count switches under a
 * summary of how much counts. rebuild() is the single path from data to widgets: it reads the
 * document, works out m_figures and fills the summary and rows from that result. User actions go
 * the other way, through the category actions, and leave the figures alone until a category change
 * brings rebuild() round again. Switching kind changes only m_kind, which is local to the sheet,
 * and rebuilds at once.
 */
#include "features/categories/TransactionsCategoryFilterSheet.h"

#include "interface/CurrentChoices.h"
#include "interface/CategoryActions.h"
#include "interface/DocumentView.h"
#include "currency/MoneyText.h"
#include "features/categories/CategoryViewSupport.h"
#include "model/categories/CategoryStyle.h"
#include "model/document/AppData.h"
#include "ui/KitText.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Categories.h"
#include "locale/LanguageStore.h"

#include <QtCore/QCollator>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::categories {

namespace metrics = ui::DesignTokens::categories;

namespace F = metrics::filter;
namespace R = metrics::rows;
namespace T = ui::DesignTokens;
using model::SpendingType;

namespace {

// A short text in one font and ink, never wrapped.
class Caption : public QWidget {
public:
    // The text doubles as the accessible name, because a widget that paints its own text has
    // nothing else for a screen reader to read.
    Caption(QString text, double size, ui::FontWeight weight, ui::AdaptiveColor ink, QWidget* parent)
        : QWidget(parent), m_text(std::move(text)), m_size(size), m_weight(weight), m_ink(ink)
    {
        setAccessibleName(m_text);
        ui::followTheme(this);
    }
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        // The size hint depends on the text, so the layout has to be told as well as the painter;
        // with update() alone a longer amount would be drawn in the old width.
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    void setInk(const ui::AdaptiveColor& ink)
    {
        m_ink = ink;
        update();
    }
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(m_size, m_weight);
        // Rounds up and adds a pixel so the last glyph is not cut: a text 41.2 wide and 15.3 high
        // asks for 43 by 16.
        return {int(std::ceil(ui::paint::textWidth(font, m_text))) + 1, int(std::ceil(ui::paint::lineHeight(font, m_text)))};
    }
    // Lets a layout squeeze a long label down to 20 pixels wide, while the full line height is
    // kept.
    QSize minimumSizeHint() const override { return {20, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ui::paint::drawTextLine(painter, QRectF(rect()), m_text, ui::kitFont(m_size, m_weight),
                                ui::PaintContext::current(this).color(m_ink), Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_text;
    double m_size;
    ui::FontWeight m_weight;
    ui::AdaptiveColor m_ink;
};

// The plain button that counts everything again: the accent-coloured text, dimmed while there is
// nothing to reset.
class ResetButton : public ui::KitButton {
public:
    explicit ResetButton(QWidget* parent) : ui::KitButton(parent)
    {
        setObjectName(QStringLiteral("categoryFilterReset"));
        retext();
        // The label is fetched again on each theme change. With the button as context object, the
        // connection ends when the button is destroyed.
        connect(&ui::Theme::shared(), &ui::Theme::changed, this, [this] { retext(); });
    }
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(F::resetSize, ui::FontWeight::semibold);
        return {int(std::ceil(ui::paint::textWidth(font, text()))) + 2, int(std::ceil(ui::paint::lineHeight(font, text()))) + 4};
    }

protected:
    double shapeRadius() const override { return F::resetRadius; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // The opacity is set on the shared painter, so save and restore keep the dimming from
        // reaching whatever is painted after the text.
        painter.save();
        if (!isEnabled()) painter.setOpacity(F::resetDisabledOpacity);
        ui::paint::drawTextLine(painter, QRectF(rect()), text(), ui::kitFont(F::resetSize, ui::FontWeight::semibold),
                                ctx.accentFill(), Qt::AlignCenter);
        painter.restore();
    }

private:
    void retext()
    {
        const QString label = ui::kitText(QStringLiteral("spending.categoryFilterReset"));
        setPlainText(label);
        setLabel(label);
        updateGeometry();
    }
};

// The amount of the counted figure, drawn in the figure's size and weight.
ui::AnimatedNumber* figureNumber(double size, ui::FontWeight weight, QWidget* parent)
{
    auto* number = new ui::AnimatedNumber(QString(), parent);
    number->setTextFont(ui::kitFont(size, weight));
    return number;
}

}  // namespace

// A nested class so that the header can hold a typed pointer with just a forward declaration,
// while Caption itself stays private to this source file. It starts empty, and rebuild() supplies
// the text.
class TransactionsCategoryFilterSheet::OfAll : public Caption {
public:
    explicit OfAll(QWidget* parent) : Caption({}, F::captionSize, ui::FontWeight::regular, T::inkTertiary(), parent) {}
};

// Builds the fixed frame once: kind switch, summary tile, empty hint, row holder and closing hint.
// The switch options carry SpendingType as an int, which the optionSelected handler casts back
// before calling setKind(). The period's entries are stored for the sheet's lifetime, whereas the
// function for all entries is called again on each rebuild.
TransactionsCategoryFilterSheet::TransactionsCategoryFilterSheet(CategoryViewParts parts, Entries periodEntries,
                                                                 std::function<Entries()> allEntries,
                                                                 const QString& periodLabel, SpendingType kind,
                                                                 QWidget* parent)
    : ui::EntrySheet(parent, F::width, F::maxHeight), m_parts(std::move(parts)), m_period(std::move(periodEntries)),
      m_all(std::move(allEntries)), m_kind(kind),
      m_switch(new ui::EntrySheetSwitch(
          {{QVariant::fromValue(int(SpendingType::expense)), ui::kitText(QStringLiteral("spending.expenseType")), {}},
           {QVariant::fromValue(int(SpendingType::income)), ui::kitText(QStringLiteral("spending.incomeType")), {}}},
          QVariant::fromValue(int(kind)), true, false, this)),
      m_counted(figureNumber(F::figureSize, ui::FontWeight::bold, this)), m_of(new OfAll(this)),
      m_reset(new ResetButton(this)),
      m_empty(new ui::EntryHint(ui::kitText(QStringLiteral("spending.categoryFilterEmpty")), Qt::AlignHCenter, this)),
      m_rowsHolder(new QWidget(this))
{
    setObjectName(QStringLiteral("categoryFilterSheet"));
    setCenter(new ui::EntrySheetTitle(ui::kitText(QStringLiteral("spending.categoryFilterTitle")), periodLabel));
    setSaveLabel(ui::kitText(QStringLiteral("common.done")));
    setCanSave(true);
    // The save button only closes the dialog here, because each switch has already sent its own
    // change. That is also why it is enabled from the start, with no input to validate.
    connect(this, &ui::EntrySheet::saveRequested, this, &QDialog::accept);
    m_switch->setObjectName(QStringLiteral("categoryFilterKind"));
    m_counted->setObjectName(QStringLiteral("categoryFilterCounted"));
    connect(m_switch, &ui::EntrySheetSwitch::optionSelected, this,
            [this](const QVariant& value) { setKind(SpendingType(value.toInt())); });
    addContent(m_switch);

    // The summary: what counts of all, and the reset.
    auto* summary = new ui::Tile(nullptr, 0, F::cardRadius, false, this);
    auto* card = new QWidget(summary);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(int(F::cardPaddingX), int(F::cardPaddingY), int(F::cardPaddingX), int(F::cardPaddingY));
    line->setSpacing(T::spacing::l);
    auto* figures = new QWidget(card);
    auto* stack = new QVBoxLayout(figures);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(T::spacing::xxs);
    stack->addWidget(new Caption(ui::kitText(QStringLiteral("spending.categoryFilterCounted")), F::captionSize,
                                 ui::FontWeight::regular, T::inkTertiary(), figures));
    auto* amounts = new QWidget(figures);
    auto* amountLine = new QHBoxLayout(amounts);
    amountLine->setContentsMargins(0, 0, 0, 0);
    amountLine->setSpacing(T::spacing::m);
    amountLine->addWidget(m_counted, 0, Qt::AlignBottom);
    amountLine->addWidget(m_of, 0, Qt::AlignBottom);
    amountLine->addStretch(1);
    stack->addWidget(amounts);
    line->addWidget(figures, 1);
    line->addSpacing(T::spacing::m);
    line->addWidget(m_reset, 0, Qt::AlignVCenter);
    summary->setContent(card);
    addContent(summary);
    connect(m_reset, &QAbstractButton::clicked, this, &TransactionsCategoryFilterSheet::reset);

    m_empty->setContentsMargins(0, int(F::emptyPadding), 0, int(F::emptyPadding));
    addContent(m_empty);
    // rebuild() adds its list through this layout without checking for one, so it must be
    // installed before the first rebuild at the end of the constructor.
    auto* rows = new QVBoxLayout(m_rowsHolder);
    rows->setContentsMargins(0, 0, 0, 0);
    addContent(m_rowsHolder);
    addContent(new ui::EntryHint(ui::kitText(QStringLiteral("spending.categoryFilterHint")), Qt::AlignLeading, this));

    // Subscribing does not replace the first fill; the explicit rebuild() that follows gives the
    // sheet its content before any change arrives.
    followCategoryChanges(this, m_parts, [this] { rebuild(); });
    rebuild();
}

// Serves both the user's choice and direct callers, so the selection is written back to the switch
// to keep it in step with m_kind. The rows belong to one kind and are therefore rebuilt.
void TransactionsCategoryFilterSheet::setKind(SpendingType kind)
{
    m_kind = kind;
    m_switch->setSelection(QVariant::fromValue(int(kind)));
    rebuild();
}

QString TransactionsCategoryFilterSheet::countedText() const { return m_counted->text(); }
QString TransactionsCategoryFilterSheet::allText() const { return m_of->text(); }
// Null when the key is not listed for the current kind. The pointer is good only until the next
// rebuild, which deletes the rows.
ui::KitSwitch* TransactionsCategoryFilterSheet::countSwitch(const QString& key) const { return m_switches.value(key); }

// Sends the change with no arguments, so it is not limited to the kind on show. Without category
// actions it does nothing. No widget is touched here: the switches and amounts move only when
// rebuild() next runs.
void TransactionsCategoryFilterSheet::reset()
{
    if (app::CategoryActions* categories = m_parts.actions()) runDetached(categories->setExcludedCategories());
}

// Recomputes all figures and replaces every row instead of patching them, so the rows cannot drift
// from m_figures. The order matters: the summary, reset state and empty hint are set before the
// early return, so they are right for an empty list too.
void TransactionsCategoryFilterSheet::rebuild()
{
    const app::DocumentView* store = m_parts.store();
    // Without a store or a loaded document the exclusions stay empty as an optional, and the
    // figures are still computed from the entries.
    const std::optional<model::AppData> document = store ? store->state() : std::optional<model::AppData>();
    const std::optional<model::ExcludedCategories> excluded =
        document ? document->excludedCategories : std::optional<model::ExcludedCategories>();
    const SpendingType kind = m_kind;
    // Labels are compared by the rules of the language chosen in the app, not by the system's
    // default locale, so accented letters sort as its reader expects.
    QCollator collator(QLocale(locale::LanguageStore::shared().language().localeIdentifier()));
    // The callbacks supply each key's label and the label order, which keeps language and custom
    // looks out of the calculation. An unset m_all is replaced by an empty list, because calling
    // an empty std::function throws.
    m_figures = model::categories::categoryFilterFigures(
        m_period, m_all ? m_all() : Entries{}, excluded, kind,
        [kind](const QString& key) { return model::categories::categoryStyle(kind, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label; },
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b); });

    m_counted->setText(currency::formatMoney(m_figures.counted));
    m_of->setText(ui::kitText(QStringLiteral("spending.categoryFilterOf"),
                              {{QStringLiteral("amount"), currency::formatMoney(m_figures.all)}}));
    m_reset->setEnabled(m_figures.anyExcluded);
    m_empty->setVisible(m_figures.items.isEmpty());

    // Deleting the list deletes its rows and their switches as children. The pointer and the hash
    // are cleared straight after, so neither countSwitch() nor the early return below can leave a
    // dangling pointer behind.
    delete m_rows;
    m_rows = nullptr;
    m_switches.clear();
    m_rowsHolder->setVisible(!m_figures.items.isEmpty());
    if (m_figures.items.isEmpty()) return;
    m_rows = new ui::TileList(R::sidePadding, m_rowsHolder);
    m_rowsHolder->layout()->addWidget(m_rows);
    for (const model::categories::CategoryFilterItem& item : m_figures.items) {
        const model::categories::CategoryStyle style = model::categories::categoryStyle(kind, item.key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        const ui::AdaptiveColor ink = item.counted ? T::inkPrimary() : T::inkTertiary();
        auto* row = new QWidget(m_rows);
        row->setMinimumHeight(int(F::rowMinHeight));
        auto* rowLine = new QHBoxLayout(row);
        rowLine->setContentsMargins(int(R::sidePadding), int(F::rowPadding), int(R::sidePadding), int(F::rowPadding));
        rowLine->setSpacing(int(R::spacing));
        auto* symbol = new ui::IconTile(style.systemImage, colorOf(style.color), R::symbol, R::symbolRadius, row);
        // Only uncounted rows get an effect; the symbol takes ownership of it. The same rows also
        // use the paler ink and a lighter weight for the total.
        if (!item.counted) {
            auto* veil = new QGraphicsOpacityEffect(symbol);
            veil->setOpacity(F::uncountedSymbolOpacity);
            symbol->setGraphicsEffect(veil);
        }
        rowLine->addWidget(symbol, 0, Qt::AlignVCenter);
        rowLine->addWidget(new Caption(style.label, R::labelSize, ui::FontWeight::regular, ink, row), 1);
        rowLine->addSpacing(T::spacing::m);
        auto* total = figureNumber(R::labelSize, item.counted ? ui::FontWeight::semibold : ui::FontWeight::medium, row);
        total->setColor(ink);
        total->setText(currency::formatMoney(item.total));
        rowLine->addWidget(total, 0, Qt::AlignVCenter);
        auto* toggle = new ui::KitSwitch(row);
        toggle->setObjectName(QStringLiteral("countCategory"));
        // Set before the handler is connected, so showing the stored state does not send a change
        // to the document.
        toggle->setChecked(item.counted);
        toggle->setAccessibleName(style.label);
        // The handler outlives this loop, so it needs its own copy of the key; the kind is copied
        // too, and stays that of the row even if m_kind changes.
        const QString key = item.key;
        connect(toggle, &QAbstractButton::toggled, this, [this, key, kind, toggle](bool on) {
            // The switch shows the document: it goes back until the document says otherwise.
            toggle->blockSignals(true);
            // Signals are blocked because setChecked() would emit toggled again and re-enter this
            // handler with the opposite value. For example, a tap to on arrives with on = true:
            // the switch returns to off silently, then the request goes out with true.
            toggle->setChecked(!on);
            toggle->blockSignals(false);
            if (app::CategoryActions* categories = m_parts.actions()) runDetached(categories->setCategoryCounted(key, kind, on));
        });
        rowLine->addWidget(toggle, 0, Qt::AlignVCenter);
        m_switches.insert(key, toggle);
        m_rows->addRow(row);
    }
}

}  // namespace pennrook::features::categories

#include "moc_TransactionsCategoryFilterSheet.cpp"
