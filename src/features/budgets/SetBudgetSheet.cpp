/*
 * Builds a form of amount fields from one reading of the document and writes it back as a single
 * save. The constructor sorts each budget into an own amount, which becomes field text and a seed,
 * or a derived one, which becomes only a placeholder; those records stay fixed afterwards. What
 * the user types is kept nowhere but in the fields: every text change runs refreshAllocation,
 * which reads them all again for issues, the sum and the Save state. save reads them once more and
 * starts runSave, which waits for the result and closes the sheet on success.
 */
#include "features/budgets/SetBudgetSheet.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"

#include "ui/Theme.h"
#include "interface/AppEvents.h"
#include "interface/BudgetActions.h"
#include "interface/DocumentView.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/budgets/BudgetChanges.h"
#include "model/budgets/BudgetLabels.h"
#include "model/budgets/Budgets.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "model/document/AppData.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Budgets.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::budgets {

namespace T = ui::DesignTokens;
using locale::localize;
using ui::FontWeight;

namespace {

constexpr double kSetBudgetFieldWidth = T::budgets::setBudgetFieldWidth;
constexpr double kSetBudgetFieldHeight = T::budgets::setBudgetFieldHeight;
constexpr double kSetBudgetFieldRadius = T::budgets::setBudgetFieldRadius;

// A base amount as the grouped text of an amount field.
QString groupedInput(double base) { return locale::groupAmountInput(currency::moneyInputText(base)); }

// The rounded field behind a category's amount.
class SetBudgetFieldBox : public QWidget {
public:
    explicit SetBudgetFieldBox(QWidget* parent) : QWidget(parent)
    {
        // The tokens are doubles and the cast drops any fraction, so the box is never larger than
        // its tokens.
        setFixedSize(int(kSetBudgetFieldWidth), int(kSetBudgetFieldHeight));
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The fill is asked for at each paint and not stored, so a repaint after a theme change
        // shows the new colour.
        ui::paintSurface(*this, kSetBudgetFieldRadius, T::controlFill());
    }
};

}  // namespace

// The order of the steps matters: the document is read before any widget needs its amounts, and
// the widgets refreshAllocation touches exist before a text change can call it.
SetBudgetSheet::SetBudgetSheet(app::BudgetActions& budgets, app::AppEvents& events, app::DocumentView& store,
                               const model::budgets::BudgetPeriod& period, QWidget* parent)
    : ui::EntrySheet(parent, 560, 680), m_budgets(budgets), m_app(&events), m_period(period)
{
    setObjectName(QStringLiteral("setBudgetSheet"));
    // Closing deletes the sheet, even while a save is still waiting; runSave has to expect that.
    setAttribute(Qt::WA_DeleteOnClose);
    setCenter(new ui::EntrySheetTitle(localize(u"budget.setBudget"), {}, this));
    setCanSave(true);

    // The prefill is read once: later changes of the document never overwrite what is typed.
    const QDate today = store.dayClock().today();
    // One snapshot serves all the amounts below, so the categories and the total are converted at
    // the same rates.
    const auto rates = currency::FxContext::shared().snapshot();
    QHash<QString, QString> typed;
    QString totalText;
    // Without a document the category list stays empty: the sheet then shows the total alone, with
    // no rows and no issue line for them.
    if (const auto& document = store.state()) {
        m_categories = document->customCategories.expense;
        for (const QString& key : std::as_const(m_categories)) {
            const auto amount = model::budgets::budgetAmount(document->budgets, key, period, today, *rates);
            if (!amount) continue;
            // A category lands in one group at most. An own budget of 300 fills the field and is
            // recorded as prefilled, with its amount and text as seeds; a derived 25 goes only to
            // the derived amounts and is shown in grey. A category with neither opens empty over a
            // "0".
            if (amount->derivedFrom) {
                m_derivedAmounts.insert(key, amount->amount);
            } else {
                typed.insert(key, groupedInput(amount->amount));
                m_prefilled.insert(key);
                m_seeds.insert(key, amount->amount);
                // The text is kept beside the amount because formatting may round: the pair lets
                // the reader relate an untouched text to the exact amount it came from.
                m_seedTexts.insert(key, typed.value(key));
            }
        }
        const auto total = model::budgets::budgetAmount(document->budgets, model::budgets::kTotalCategory, period, today, *rates);
        if (total && total->derivedFrom) m_derivedTotal = total->amount;
        // The own total is looked up by cycle and start, and only it marks the total as prefilled.
        // A derived total stays a prompt, so leaving the field empty does not count as clearing a
        // budget.
        if (const auto own = model::budgets::totalBudget(document->budgets, period.cycle, period.start, *rates)) {
            totalText = groupedInput(*own);
            m_totalPrefilled = true;
            m_seeds.insert(model::budgets::kTotalCategory, *own);
            m_seedTexts.insert(model::budgets::kTotalCategory, totalText);
        }
    }

    // Header: the cycle, and the month of a monthly period.
    auto* tokens = new ui::EntryTokens(true, this);
    tokens->addWidget(new ui::EntryToken(model::budgets::budgetCycleTitle(period.cycle, locale::LanguageStore::shared().language()), QStringLiteral("repeat"), tokens));
    if (period.cycle == model::budgets::BudgetCycle::monthly)
        tokens->addWidget(new ui::EntryToken(period.label(locale::LanguageStore::shared().language()), QStringLiteral("calendar"), tokens));
    // The tokens only state the period, which cannot be changed here, so the Tab key passes over
    // them.
    for (auto* token : tokens->findChildren<ui::EntryToken*>()) token->setFocusPolicy(Qt::NoFocus);
    addContent(tokens);

    // Total and what the categories take of it.
    m_total = new ui::EntryHeroAmount(localize(u"common.optional"), this);
    m_total->setObjectName(QStringLiteral("budgetTotal"));
    m_total->setPrefix(currency::currencySymbol(currency::displayCurrencyCode().toUpper()));
    m_total->setCaption(localize(u"budget.totalBudget"));
    // Set before textChanged is connected further down: refreshAllocation uses the issue line and
    // the stack without a null check, and neither exists yet.
    m_total->setText(totalText);
    addContent(m_total);
    m_totalIssue = new ui::EntryIssueLine(this);
    m_totalIssue->setObjectName(QStringLiteral("budgetTotalIssue"));
    addContent(m_totalIssue);
    // The hint and the allocation take turns in one place as tall as the taller of them: the rows
    // below stay where they are when a total is typed, and the next click lands on the row aimed at.
    m_underTotal = new QStackedWidget(this);
    m_underTotal->setObjectName(QStringLiteral("budgetUnderTotal"));
    m_totalHint = new ui::EntryHint(localize(u"budget.totalHint"), Qt::AlignCenter, m_underTotal);
    m_totalHint->setObjectName(QStringLiteral("budgetTotalHint"));
    m_underTotal->addWidget(m_totalHint);
    m_allocation = new QWidget(m_underTotal);
    m_allocation->setObjectName(QStringLiteral("budgetAllocation"));
    auto* allocation = new QVBoxLayout(m_allocation);
    allocation->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
    allocation->setSpacing(T::spacing::m);
    m_allocationBar = new ui::LineBar(0, ui::AccentStore::shared().color(), T::lineBar::thickness, m_allocation);
    allocation->addWidget(m_allocationBar);
    m_allocationText = new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(),
                                           ui::TextLines::single, m_allocation);
    m_allocationText->setAlignment(Qt::AlignCenter);
    // A text from the start, so the place measures the line it will hold.
    m_allocationText->setText(localize(u"budget.allocatedToCategories", {{u"amount", currency::formatMoney(0)}}));
    allocation->addWidget(m_allocationText);
    m_underTotal->addWidget(m_allocation);
    // The part not shown still counts: the place is as tall as the taller of the two.
    for (QWidget* part : {static_cast<QWidget*>(m_totalHint), m_allocation}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }
    addContent(m_underTotal);

    // Hints: every cycle but the monthly one holds for each of its periods; grey amounts are derived.
    const bool derived = !m_derivedAmounts.isEmpty() || m_derivedTotal.has_value();
    if (period.cycle != model::budgets::BudgetCycle::monthly)
        m_hints.append(new ui::EntryHint(
            localize(u"budget.recurringHint", {{u"unit", model::budgets::budgetCycleUnitLabel(period.cycle, locale::LanguageStore::shared().language())}}), Qt::AlignCenter, this));
    if (derived) m_hints.append(new ui::EntryHint(localize(u"budget.derivedHint"), Qt::AlignCenter, this));
    for (ui::EntryHint* hint : std::as_const(m_hints)) addContent(hint);

    // A row per expense category.
    if (!m_categories.isEmpty()) {
        auto* group = new ui::EntryGroup(std::nullopt, this);
        for (const QString& key : std::as_const(m_categories)) {
            const auto derivedAmount = m_derivedAmounts.constFind(key);
            // The derived amount goes in as placeholder, not as text, so the field still reads as
            // empty and saving does not turn a derived amount into a budget of its own.
            QWidget* row = makeRow(key, derivedAmount != m_derivedAmounts.cend() ? groupedInput(*derivedAmount) : QStringLiteral("0"));
            group->addRow(row);
        }
        addContent(group);
        m_categoriesIssue = new ui::EntryIssueLine(this);
        m_categoriesIssue->setObjectName(QStringLiteral("budgetCategoriesIssue"));
        addContent(m_categoriesIssue);
        // The texts follow once all rows and the issue line exist. makeRow has already connected
        // each field, so a text set here runs refreshAllocation, which looks at every category. A
        // key without an own budget gets an empty text.
        for (const QString& key : std::as_const(m_categories)) m_fields.value(key)->setText(typed.value(key));
    }

    // Typing starts in the total, at the top of the sheet.
    m_total->field()->setFocus();
    connect(m_total, &ui::EntryHeroAmount::textChanged, this, &SetBudgetSheet::refreshAllocation);
    connect(this, &ui::EntrySheet::saveRequested, this, &SetBudgetSheet::save);
    // Needed even after the calls the prefilled rows caused: with no such row nothing has run yet,
    // and the prompt, the stack's page and the Save state would be unset.
    refreshAllocation();
}

// Builds one category's line and records its field in m_fields, which is where the checks, the sum
// and save find it. The text is left to the caller, since the field is connected to
// refreshAllocation before this returns.
QWidget* SetBudgetSheet::makeRow(const QString& key, const QString& placeholder)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("budgetRow:") + key);
    row->setMinimumHeight(T::budgets::setBudgetRowMinHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(T::spacing::xl, 0, T::spacing::xl, 0);
    layout->setSpacing(T::spacing::l);
    const model::categories::AdaptiveHex color = model::categories::categoryColor(key, app::currentCategoryLooks());
    layout->addWidget(new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::expense, key, app::currentCategoryLooks()),
                                       ui::adaptiveHexColor(color.light, color.dark), 32, T::iconTile::rowRadius, row));
    const QString name = model::categories::expenseCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    auto* label = new ui::KitLabel(name, T::typeSize::body, FontWeight::regular, T::inkPrimary(), row);
    label->setObjectName(QStringLiteral("budgetRowName"));
    layout->addWidget(label, 1);
    layout->addSpacing(T::spacing::m);
    auto* symbol = new ui::KitLabel(currency::currencySymbol(currency::displayCurrencyCode().toUpper()), T::typeSize::body,
                                    FontWeight::regular, T::inkSecondary(), row);
    auto* amount = new QHBoxLayout;
    amount->setSpacing(T::textStack::spacing);
    amount->addWidget(symbol);
    auto* box = new SetBudgetFieldBox(row);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(T::spacing::ml, 0, T::spacing::ml, 0);
    auto* field = new ui::BareLineEdit(T::typeSize::body, FontWeight::regular, box);
    field->setObjectName(QStringLiteral("budgetField:") + key);
    // The visible name is a separate label, so the field carries it too; otherwise assistive
    // technology would meet a bare number.
    field->setAccessibleName(name);
    field->setPlaceholderText(placeholder);
    field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    boxLayout->addWidget(field);
    amount->addWidget(box);
    layout->addLayout(amount);
    ui::takeClicksFor(row, field);
    m_fields.insert(key, field);
    ui::AmountTyping::install(field, ui::AmountTyping::Form::grouped);
    connect(field, &QLineEdit::textChanged, this, &SetBudgetSheet::refreshAllocation);
    return row;
}

std::optional<double> SetBudgetSheet::typedAmount(const QString& key, const QString& text) const
{
    const auto seed = m_seeds.constFind(key);
    const auto amount = model::budgets::readBudgetSheetAmount(text, seed != m_seeds.cend() ? std::optional(*seed) : std::nullopt,
                                                     m_seedTexts.value(key), currency::MoneyDisplay::current());
    // Written as a negated comparison so that NaN is turned away along with 0 and negative
    // amounts. Typing 0 therefore counts as no amount, just like an empty field.
    if (!amount || !(*amount > 0)) return std::nullopt;
    return *amount;
}

// Judges the total by the same text, seed and seed text that typedAmount reads, so the message and
// the amount rest on the same input. An empty result means nothing holds the save back.
std::optional<QString> SetBudgetSheet::totalIssue() const
{
    const QString key = model::budgets::kTotalCategory;
    const auto seed = m_seeds.constFind(key);
    return model::budgets::budgetSheetAmountIssue(m_total->text(), seed != m_seeds.cend() ? std::optional(*seed) : std::nullopt,
                                         m_seedTexts.value(key), currency::MoneyDisplay::current());
}

// Stops at the first category with an issue, in list order, because all rows share one line for
// it. With two unreadable fields the second is named only after the first is corrected.
std::optional<QString> SetBudgetSheet::categoriesIssue() const
{
    for (const QString& key : m_categories) {
        const QLineEdit* field = m_fields.value(key);
        if (!field) continue;
        const auto seed = m_seeds.constFind(key);
        if (auto issue = model::budgets::budgetSheetAmountIssue(field->text(), seed != m_seeds.cend() ? std::optional(*seed) : std::nullopt,
                                                       m_seedTexts.value(key), currency::MoneyDisplay::current()))
            return locale::labelledIssue(model::categories::expenseCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), issue);
    }
    return std::nullopt;
}

double SetBudgetSheet::allocated() const
{
    QHash<QString, double> typed;
    for (const QString& key : m_categories) {
        const QLineEdit* field = m_fields.value(key);
        // A field that does not read or holds 0 is left out of the typed amounts instead of being
        // entered as zero; the derived amounts go along separately.
        if (const auto amount = field ? typedAmount(key, field->text()) : std::nullopt) typed.insert(key, *amount);
    }
    return model::budgets::budgetSheetAllocated(m_categories, typed, m_derivedAmounts);
}

// A derived total comes before the sum: with 500 derived and 200 allocated the prompt shows 500,
// without the derived one 200. When the sum is 0 too, it is the word for optional.
QString SetBudgetSheet::totalPrompt() const
{
    if (m_derivedTotal) return groupedInput(*m_derivedTotal);
    if (const double sum = allocated(); sum > 0) return groupedInput(sum);
    return localize(u"common.optional");
}

bool SetBudgetSheet::isOverAllocated() const
{
    const auto total = typedAmount(model::budgets::kTotalCategory, m_total->text());
    // Strictly less: a total of 300 with 300 allocated is fully used, not exceeded. Without a
    // readable total there is nothing to exceed.
    return total && *total < allocated();
}

QStringList SetBudgetSheet::hints() const
{
    QStringList texts;
    // Asks about visibility relative to the sheet, so the answer also holds before the sheet
    // itself is shown. The hint drops out while the allocation has the place.
    if (m_totalHint->isVisibleTo(this)) texts.append(m_totalHint->text());
    for (const ui::EntryHint* hint : m_hints) texts.append(hint->text());
    return texts;
}

QString SetBudgetSheet::allocationText() const { return m_allocation->isVisibleTo(this) ? m_allocationText->text() : QString(); }

// Brings everything that depends on the fields up to date from their present texts. It runs on
// each text change and keeps no earlier result, so it can be called at any time once the widgets
// exist.
void SetBudgetSheet::refreshAllocation()
{
    m_total->field()->setPlaceholderText(totalPrompt());
    // A text that does not read is said beside it and keeps Save back: it never removes a budget.
    const std::optional<QString> totalWhy = totalIssue();
    const std::optional<QString> categoriesWhy = categoriesIssue();
    m_totalIssue->setIssue(totalWhy);
    if (m_categoriesIssue) m_categoriesIssue->setIssue(categoriesWhy);
    setCanSave(!totalWhy && !categoriesWhy);
    const auto total = typedAmount(model::budgets::kTotalCategory, m_total->text());
    m_underTotal->setCurrentWidget(total ? m_allocation : static_cast<QWidget*>(m_totalHint));
    // The stack measures the wrapping hint for its width; the allocation's one line and bar count
    // as its least height.
    m_underTotal->setMinimumHeight(m_allocation->sizeHint().height());
    // The allocation is hidden now, so its old text and bar may stay; they are renewed before it
    // is seen again.
    if (!total) return;
    const double sum = allocated();
    const bool over = *total < sum;
    m_allocationText->setText(localize(u"budget.allocatedToCategories", {{u"amount", currency::formatMoney(sum)}}));
    m_allocationText->setColor(over ? T::negative() : T::inkSecondary());
    // The bar turns red with the text: it is made again in the colour of its state.
    auto* layout = static_cast<QVBoxLayout*>(m_allocation->layout());
    // The division needs no check for zero, as typedAmount lets only totals above 0 through. With
    // 300 of 400 taken the bar gets 0.75 in the accent colour; with 500 of 400 it gets 1.25 in the
    // negative one.
    auto* bar = new ui::LineBar(sum / *total, over ? T::negative() : ui::AccentStore::shared().color(), T::lineBar::thickness, m_allocation);
    layout->replaceWidget(m_allocationBar, bar);
    delete m_allocationBar;
    m_allocationBar = bar;
}

void SetBudgetSheet::save()
{
    // Checked here as well as through the Save button, because save is public and can be called
    // directly. The first test keeps a second call from starting another write while one is
    // running.
    if (isSaving() || totalIssue() || categoriesIssue()) return;
    model::budgets::BudgetSheetFields fields;
    fields.categories = m_categories;
    fields.prefilled = m_prefilled;
    for (const QString& key : std::as_const(m_categories))
        if (const auto typed = typedAmount(key, m_fields.value(key)->text())) fields.typed.insert(key, *typed);
    fields.totalPrefilled = m_totalPrefilled;
    fields.typedTotal = typedAmount(model::budgets::kTotalCategory, m_total->text());
    // A field still holding what it opened with is not the user's change: a budget synced meanwhile stays.
    for (const QString& key : std::as_const(m_prefilled)) fields.seeds.insert(key, m_seeds.value(key));
    if (m_totalPrefilled) fields.totalSeed = m_seeds.value(model::budgets::kTotalCategory);
    const model::budgets::BudgetSheetSave result = model::budgets::budgetSheetSave(fields);
    // Set before the coroutine starts, since its first part runs at once inside this call.
    setSaving(true);
    runSave(m_period.cycle, m_period.start, result.overallAmount, result.amounts, result.categories);
}

// Takes its arguments by value: they live in the coroutine's frame, while the result they come
// from is gone as soon as save returns.
QCoro::Task<> SetBudgetSheet::runSave(model::budgets::BudgetCycle cycle, QString start, std::optional<double> overall,
                                      QHash<QString, double> amounts, QList<QString> categories)
{
    // The sheet may be closed and deleted during the wait, so this guard is tested before any
    // member is used again.
    QPointer<SetBudgetSheet> self(this);
    if (!m_app) co_return;
    const bool ok = co_await m_budgets.setBudget(cycle, std::move(start), overall, std::move(amounts), std::move(categories));
    if (!self) co_return;
    setSaving(false);
    // Reported for success and failure alike, and before accept closes the sheet. After a failure
    // the sheet stays open with its texts, and saving can be tried again.
    Q_EMIT saved(ok);
    if (ok) accept();
}

}  // namespace pennrook::features::budgets

#include "moc_SetBudgetSheet.cpp"
