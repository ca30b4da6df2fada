/*
 * Builds and runs the sheet that adds or edits one bill. The values shown live in m_state:
 * controls write into it, and the schedule, category and optional parts are then made again from
 * it by their rebuild methods, while refresh() brings the save button, amount line and brand badge
 * up to date. build() lays out the fixed containers once, so it has to run before any rebuild or
 * refresh. Saving is a coroutine that sends either the changes against the opening state or a
 * whole new record, and closes the sheet only on success.
 */
#include "features/bills/BillFormSheet.h"

#include "interface/CurrentChoices.h"
#include "ui/PlainText.h"
#include "interface/BillActions.h"
#include "interface/DocumentView.h"
#include "interface/DocumentView.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/NumberText.h"
#include "ui/page/BillBrandIcon.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/bills/BillBrand.h"
#include "model/cards/CardTransactionForm.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/RecordPatch.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "platform/JsonReader.h"
#include "ui/DesignTokens.h"
#include "ui/Motion.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryReveal.h"
#include "ui/entry/EntryRows.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "ui/RowContent.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxCardThumb.h"
#include "ui/tokens/Bills.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

// The paying card's face in its token, as wide as in the other forms' card tokens.
constexpr double kBillFormCardThumbWidth = T::billForm::cardThumbWidth;

// The language is read from the shared store on each call, so a label made again after a language
// change comes out in the new one.
QString frequencyLabel(model::BillFrequency frequency)
{
    return model::categories::billFrequencyLabel(platform::rawQString(frequency), locale::LanguageStore::shared().language());
}

}  // namespace

// ---- Sheet

BillFormSheet::BillFormSheet(app::BillActions& bills, app::DocumentView& store, const CardServices* cards,
                             std::optional<model::Bill> bill, QWidget* parent)
    : ui::EntrySheet(parent, 520, 700), m_bills(bills), m_store(store), m_cards(cards),
      m_state(bill ? model::bills::BillFormState::editing(*bill) : model::bills::BillFormState::adding()),
      m_opening(m_state)
{
    // By now m_opening holds a copy of m_state as the sheet opened. Keep it unwritten from here
    // on: save() passes both states to billFormEdits, which needs the opening values to tell what
    // was changed.
    setObjectName(QStringLiteral("billFormSheet"));
    build();
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs to its
    // end without its handle. Nothing waits for it, so save() itself has to cope with the sheet
    // going away.
    connect(this, &ui::EntrySheet::saveRequested, this, [this] { save(); });
    // build() connects its fields only after filling them, so nothing has yet set the save button,
    // the caption or the badge. This first call does, and as the sheet is not visible yet, a
    // matching brand appears without movement.
    refresh();
}

// The order of the addContent calls is the order of the blocks in the sheet. The containers made
// here stay for the sheet's whole life; the rebuild methods replace only what is inside them.
void BillFormSheet::build()
{
    setCenter(new ui::EntrySheetTitle(localize(m_state.bill ? u"bills.editBill" : u"bills.addBill")));

    m_brandBadge = new QWidget(this);
    m_brandBadge->setObjectName(QStringLiteral("billFormBrand"));
    auto* badgeRow = new QHBoxLayout(m_brandBadge);
    badgeRow->setContentsMargins(0, T::spacing::xs, 0, T::spacing::m);
    m_brandBadge->hide();
    addContent(m_brandBadge);
    // One motion serves both arriving and leaving; stepBrandPresence tells the two apart by
    // m_brandLeaving, so that flag must be right before a frame is drawn.
    m_brandMotion = new ui::Motion(m_brandBadge, ui::entrySectionMotion());
    connect(m_brandMotion, &ui::Motion::frame, this, &BillFormSheet::stepBrandPresence);

    m_amount = new ui::EntryHeroAmount(QStringLiteral("0"), this);
    m_amount->setObjectName(QStringLiteral("billFormAmount"));
    // Filled before the signal is connected. The other way round, setting the opening text would
    // call refresh() while m_amountIssue is still to be made.
    m_amount->setText(m_state.amount.text);
    connect(m_amount, &ui::EntryHeroAmount::textChanged, this, [this](const QString& text) {
        m_state.amount.text = text;
        refresh();
    });
    addContent(m_amount);
    setFirstFocus(m_amount->field());
    m_amountIssue = new ui::EntryIssueLine(this);
    m_amountIssue->setObjectName(QStringLiteral("billFormAmountIssue"));
    addContent(m_amountIssue);

    m_name = new ui::EntryNameField(localize(u"mac.plnElectricity"), this);
    m_name->setObjectName(QStringLiteral("billFormName"));
    m_name->setText(m_state.name);
    connect(m_name, &ui::EntryNameField::textChanged, this, [this](const QString& text) {
        m_state.name = text;
        refresh();
    });
    addContent(m_name);

    m_schedule = new ui::EntryTokens(true, this);
    m_schedule->setObjectName(QStringLiteral("billFormSchedule"));
    // A flow of tokens takes the height of its lines at its width, not of every token stacked.
    m_schedule->setMinimumHeight(1);
    addContent(m_schedule);
    m_picker = new QWidget(this);
    m_picker->setObjectName(QStringLiteral("billFormDuePicker"));
    new QVBoxLayout(m_picker);
    m_picker->layout()->setContentsMargins(0, 0, 0, 0);
    addContent(m_picker);
    m_categories = new ui::EntryChips(true, this);
    m_categories->setObjectName(QStringLiteral("billFormCategories"));
    m_categories->setMinimumHeight(1);
    m_categories->setAccessibleName(localize(u"price.category"));
    addContent(m_categories);
    m_optionalRows = new QWidget(this);
    new QVBoxLayout(m_optionalRows);
    m_optionalRows->layout()->setContentsMargins(0, 0, 0, 0);
    addContent(m_optionalRows);
    m_extras = new ui::EntryChips(true, this);
    m_extras->setObjectName(QStringLiteral("billFormExtras"));
    m_extras->setMinimumHeight(1);
    addContent(m_extras);
    // These three fill containers created above, so they come last.
    rebuildSchedule();
    rebuildCategories();
    rebuildExtras();
}

// Called after each change that can affect saving, the amount's caption or the brand. It makes no
// new tokens, chips or rows, so the field being typed in keeps its focus and cursor.
void BillFormSheet::refresh()
{
    setCanSave(m_state.canSave(currency::MoneyDisplay::current()));
    setSaving(m_saving);
    if (m_amountIssue) {
        m_amountIssue->setIssue(m_state.amountIssue(currency::MoneyDisplay::current()));
        m_amountIssue->setSaveRefusal(m_saveRefusal);
    }
    const QString code = currency::displayCurrencyCode();
    m_amount->setPrefix(currency::currencySymbol(code));
    // The caption joins currency and recurrence, for example "USD · " followed by the label for
    // monthly. This is why a new frequency needs refresh() as well as rebuildSchedule(), while a
    // new card needs only the latter.
    m_amount->setCaption(code + QStringLiteral(" \u00B7 ") + frequencyLabel(m_state.frequency));

    // Only a bill that already exists can have matching switched off, since the switch is kept by
    // bill id. A new bill is matched by its name alone.
    const model::bills::BillBrand* brand = m_state.bill && model::bills::BillBrand::isMatchingOff(m_state.bill->id)
                                        ? nullptr
                                        : model::bills::BillBrand::match(m_state.name);
    // The id of the brand last handled is kept as a property on the badge, so typing on within the
    // same brand does not restart the animation. Before the first brand the property is unset and
    // reads as an empty string, which equals the no-brand case, and showBrand is not called.
    if ((brand ? brand->id : QString()) != m_brandBadge->property("brandId").toString()) showBrand(brand);
}

// Takes null for no brand. The property is written first because the collapse callback below reads
// it later to learn whether a brand has returned.
void BillFormSheet::showBrand(const model::bills::BillBrand* brand)
{
    m_brandBadge->setProperty("brandId", brand ? brand->id : QString());
    // Read before m_brandLeaving is changed below. An icon on its way out does not count as shown,
    // so a brand that returns during the closing opens the row again instead of just fading in.
    const bool wasShown = m_brandIcon && !m_brandLeaving;
    // A sheet opening on a bill of a brand shows the badge as it is; only a change on screen moves.
    const bool onScreen = isVisible();
    if (!brand && !onScreen) {
        ui::retireLayoutItems(m_brandBadge->layout());
        m_brandBadge->hide();
        m_brandLeaving = false;
        return;
    }
    if (!brand) {
        // The icon shrinks a little and fades as its row closes; then the row goes.
        m_brandLeaving = true;
        m_brandFadesAlone = false;
        m_brandMotion->start();
        // Applies the starting presence at once, without waiting for the motion's first frame
        // signal.
        stepBrandPresence();
        ui::collapseEntryBlock(m_brandBadge, [this] {
            if (!m_brandBadge->property("brandId").toString().isEmpty()) return;  // a brand came back meanwhile
            ui::retireLayoutItems(m_brandBadge->layout());
            m_brandBadge->hide();
            // The badge is a lasting widget that the next brand will use again, so it is left
            // enabled once hidden.
            m_brandBadge->setEnabled(true);
            m_brandLeaving = false;
        });
        return;
    }
    ui::retireLayoutItems(m_brandBadge->layout());
    auto* icon = new BillBrandIcon(*brand, 56, m_brandBadge);
    auto* shadow = new QGraphicsDropShadowEffect(icon);
    QColor glow(brand->hex);
    glow.setAlphaF(0.3);
    shadow->setColor(glow);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 5);
    icon->setGraphicsEffect(shadow);
    // The cast relies on build() having given the badge a QHBoxLayout; the stretch and alignment
    // arguments do not exist on the plain QLayout that layout() returns.
    static_cast<QHBoxLayout*>(m_brandBadge->layout())->addWidget(icon, 0, Qt::AlignHCenter);
    m_brandIcon = icon;
    m_brandLeaving = false;
    // A brand taking another's place fades in by itself; a first one comes with its row opening.
    m_brandFadesAlone = wasShown;
    m_brandBadge->setEnabled(true);
    m_brandBadge->show();
    // Off screen the motion is ended at once, so the icon stands at its resting size when the
    // sheet opens.
    if (!onScreen) {
        m_brandMotion->finish();
        return;
    }
    if (!wasShown) ui::revealEntryBlock(m_brandBadge);
    m_brandMotion->startWhenShown();
    stepBrandPresence();
}

// Works out how far the icon is from its resting look, from 0 at rest to 1 fully away. Arriving at
// progress 0.25 gives away = 0.75, leaving at 0.25 gives 0.25. With m_brandFadesAlone the first
// case is drawn at opacity 0.25; otherwise the opacity passed is 1 and only the size changes. A
// finished motion counts as t = 1, so a leaving icon stays small until its row has closed.
void BillFormSheet::stepBrandPresence()
{
    if (!m_brandIcon) return;
    // Scaled from 0.9 about its centre when away; at rest the icon is drawn as it is.
    const double t = m_brandMotion->isRunning() ? std::clamp(m_brandMotion->progress(), 0.0, 1.0) : 1.0;
    const double away = m_brandLeaving ? t : 1 - t;
    m_brandIcon->setPresence(ui::blend(1, 0.9, away), m_brandFadesAlone ? 1 - away : 1);
}

// Makes the repeat, due and card tokens and the open picker again from m_state. It is called from
// signals of the very widgets it replaces, so these must be retired through retireLayoutItems, not
// deleted on the spot while their signal is still running.
void BillFormSheet::rebuildSchedule()
{
    auto* tokens = static_cast<ui::EntryTokens*>(m_schedule);
    ui::retireLayoutItems(tokens->flow());

    auto* repeatMenu = new QMenu(m_schedule);
    repeatMenu->setObjectName(QStringLiteral("billFormRepeatMenu"));
    for (const model::BillFrequency f : {model::BillFrequency::weekly, model::BillFrequency::monthly, model::BillFrequency::yearly}) {
        QAction* a = repeatMenu->addAction(ui::withoutMnemonics(frequencyLabel(f)));
        a->setCheckable(true);
        a->setChecked(f == m_state.frequency);
        connect(a, &QAction::triggered, this, [this, f] {
            m_state.frequency = f;
            rebuildSchedule();
            refresh();
        });
    }
    auto* repeat = new ui::EntryMenuToken(frequencyLabel(m_state.frequency), repeatMenu, QStringLiteral("repeat"), m_schedule);
    repeat->setObjectName(QStringLiteral("billFormRepeat"));
    tokens->addWidget(repeat);

    auto* due = new ui::EntryToken(m_state.dueText(), QStringLiteral("calendar"), m_schedule);
    due->setObjectName(QStringLiteral("billFormDue"));
    due->setShowsChevron(true);
    due->setLabel(localize(u"bills.dueDay"));
    connect(due, &QAbstractButton::clicked, this, [this] {
        // The state flips before either animation. Opening fills the picker first and then reveals
        // it, so there is content to reveal; closing collapses first and rebuilds afterwards, so
        // the grids stay in place while they shrink. The callback looks at the flag again because
        // a second click may have reopened the picker in between.
        m_state.showsDuePicker = !m_state.showsDuePicker;
        if (m_state.showsDuePicker) {
            m_picker->setEnabled(true);
            rebuildSchedule();
            ui::revealEntryBlock(m_picker);
            return;
        }
        // The picker shrinks out with the form's ease-out, then the row is made without it.
        ui::collapseEntryBlock(m_picker, [this] {
            if (m_state.showsDuePicker) return;  // opened again meanwhile
            m_picker->setEnabled(true);
            rebuildSchedule();
        });
    });
    tokens->addWidget(due);

    // A local list, empty while the store has no state. `selected` points into it, so the list has
    // to live to the end of this method and the pointer must not be kept beyond it.
    const QList<model::CreditLine> lines = m_store.state() ? m_store.state()->creditLines : QList<model::CreditLine>{};
    // Stays null both when no card is linked and when the linked id is not among the document's
    // cards. The token then shows the general label and icon, and m_state keeps its id untouched.
    const model::CreditLine* selected = nullptr;
    for (const model::CreditLine& l : lines)
        if (m_state.paymentCreditLineId && l.id == *m_state.paymentCreditLineId) {
            selected = &l;
            break;
        }
    auto* cardMenu = new QMenu(m_schedule);
    cardMenu->setObjectName(QStringLiteral("billFormCardMenu"));
    QAction* none = cardMenu->addAction(ui::withoutMnemonics(localize(u"mac.notLinkedCard")));
    none->setCheckable(true);
    none->setChecked(!m_state.paymentCreditLineId);
    connect(none, &QAction::triggered, this, [this] {
        m_state.paymentCreditLineId.reset();
        rebuildSchedule();
    });
    if (!lines.isEmpty()) cardMenu->addSeparator();
    for (const model::CreditLine& l : lines) {
        QAction* a = cardMenu->addAction(ui::withoutMnemonics(model::cards::maskedLabel(l)));
        a->setCheckable(true);
        a->setChecked(m_state.paymentCreditLineId == l.id);
        // The id is copied for the handler, because `l` refers to a list that is gone by the time
        // the menu is used.
        const QString id = l.id;
        connect(a, &QAction::triggered, this, [this, id] {
            m_state.paymentCreditLineId = id;
            rebuildSchedule();
        });
    }
    auto* card = new ui::EntryMenuToken(selected ? model::displayName(*selected) : localize(u"bills.paymentCard"), cardMenu,
                                        selected ? QString() : QStringLiteral("creditcard"), m_schedule);
    card->setObjectName(QStringLiteral("billFormCard"));
    card->setToolTip(localize(u"bills.paymentCard"));
    // The painter runs long after this method returns, so it holds its own copy of the card.
    // `cards` is captured as a bare pointer and must outlive the token.
    if (selected)
        card->setLeading([line = *selected, cards = m_cards](const ui::PaintContext& ctx) {
            return QList<ui::RowPiece>{transactions::cardFacePiece(line, kBillFormCardThumbWidth, ctx, cards)};
        });
    tokens->addWidget(card);

    // The due-date picker under the row.
    ui::retireLayoutItems(m_picker->layout());
    m_picker->setVisible(m_state.showsDuePicker);
    if (m_state.showsDuePicker) {
        auto* group = new ui::EntryGroup(std::nullopt, m_picker);
        group->setAccessibleName(localize(u"bills.dueDay"));
        // Adds one grid of choices to the group. The setter is captured by value and is handed
        // m_state when a choice is made, because by then this lambda and its locals no longer
        // exist. Rebuilding after a pick also updates the text of the due token.
        const auto grid = [&](const QList<ui::EntryChoiceGrid::Item>& items, int columns, int selection, const char* name,
                              auto set) {
            auto* g = new ui::EntryChoiceGrid(items, columns, selection, group);
            g->setObjectName(QLatin1StringView(name));
            connect(g, &ui::EntryChoiceGrid::picked, this, [this, set](int value) {
                set(m_state, value);
                rebuildSchedule();
            });
            group->addRow(g);
        };
        // The grids follow the frequency, but each value is kept when its grid goes. Monthly and
        // yearly share dueDay: day 15 picked under monthly is still marked after switching to
        // yearly, next to the month grid, and a weekday chosen earlier is there again on returning
        // to weekly.
        switch (m_state.frequency) {
        case model::BillFrequency::weekly:
            grid(ui::EntryChoiceGrid::weekdayItems(), 7, m_state.dueWeekday, "billFormWeekdays",
                 [](model::bills::BillFormState& s, int v) { s.dueWeekday = v; });
            break;
        case model::BillFrequency::monthly:
            grid(ui::EntryChoiceGrid::dayItems(), 7, m_state.dueDay, "billFormDays",
                 [](model::bills::BillFormState& s, int v) { s.dueDay = v; });
            break;
        case model::BillFrequency::yearly:
            grid(ui::EntryChoiceGrid::monthItems(), 6, m_state.dueMonth, "billFormMonths",
                 [](model::bills::BillFormState& s, int v) { s.dueMonth = v; });
            grid(ui::EntryChoiceGrid::dayItems(), 7, m_state.dueDay, "billFormDays",
                 [](model::bills::BillFormState& s, int v) { s.dueDay = v; });
            break;
        }
        m_picker->layout()->addWidget(group);
    }
}

void BillFormSheet::rebuildCategories()
{
    auto* chips = static_cast<ui::EntryChips*>(m_categories);
    ui::retireLayoutItems(chips->flow());
    // Null while the store holds no document; both state calls below receive it that way and must
    // accept it.
    const model::AppData* data = m_store.state() ? &*m_store.state() : nullptr;
    for (const QString& key : m_state.visibleCategories(data)) {
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(key, app::currentCategoryLooks());
        auto* chip = new ui::EntrySelectChip(model::categories::expenseCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), ui::adaptiveHexColor(hex.light, hex.dark),
                                             key == m_state.category, false, m_categories);
        chip->setObjectName(QStringLiteral("billFormCategory-") + key);
        chip->setSystemImage(model::categories::categoryIcon(model::categories::CategoryKind::expense, key, app::currentCategoryLooks()));
        // The key is captured by copy, as the loop's list is gone when the chip is clicked. The
        // whole row is made again so that the mark moves off the earlier category.
        connect(chip, &QAbstractButton::clicked, this, [this, key] {
            m_state.category = key;
            rebuildCategories();
        });
        chips->addWidget(chip);
    }
    if (m_state.offersAllCategories(data)) {
        auto* all = new ui::EntrySelectChip(localize(u"assets.allCategories"), T::inkSecondary(), false, false, m_categories);
        all->setObjectName(QStringLiteral("billFormAllCategories"));
        all->setSystemImage(QStringLiteral("square.grid.2x2"));
        connect(all, &QAbstractButton::clicked, this, [this] {
            // Goes one way: nothing in the sheet sets this back, so the full list stays for as
            // long as the sheet is open.
            m_state.showsAllCategories = true;
            rebuildCategories();
        });
        chips->addWidget(all);
    }
}

// The caller must clear the row's flag and text in m_state first. The rebuild at the end reads
// only the state, so a flag left set would bring the row straight back.
void BillFormSheet::closeOptionalRow(QWidget* row)
{
    // The row shrinks out with the form's ease-out, as it opened; then the rows and chips are made
    // from the state, unless they were made again meanwhile (the other row asked for or closed).
    QPointer<QWidget> closing(row);
    ui::collapseEntryBlock(row, [this, closing] {
        // If platform is removed and notes too while the first is still shrinking, the first
        // callback rebuilds without either row. The second then finds its row deleted or no longer
        // visible and does nothing. isVisibleTo asks about the row within its container, so the
        // answer does not depend on the sheet itself being on screen.
        if (closing && closing->isVisibleTo(m_optionalRows)) rebuildExtras();
    });
}

// `added` names the row that was just asked for; only that one is revealed with movement, and a
// row that was already open is simply put back with its text from m_state.
void BillFormSheet::rebuildExtras(NewRow added)
{
    ui::retireLayoutItems(m_optionalRows->layout());
    if (m_state.showsPlatform || m_state.showsNotes) {
        auto* group = new ui::EntryGroup(std::nullopt, m_optionalRows);
        if (m_state.showsPlatform) {
            auto* row = new ui::EntryTextRow(localize(u"bills.platform"), localize(u"common.optional"), {}, true, group);
            row->setObjectName(QStringLiteral("billFormPlatform"));
            if (added == NewRow::platform) ui::revealEntryBlock(row);
            row->setText(m_state.platform);
            // Only stores the text. A rebuild here would replace the field under the user's cursor
            // at each keystroke.
            connect(row, &ui::EntryTextRow::textChanged, this, [this](const QString& t) { m_state.platform = t; });
            // Text and flag are cleared before the row starts to shrink, so a save made during the
            // animation no longer carries the removed platform text.
            connect(row, &ui::EntryRow::removeRequested, this, [this, row] {
                m_state.showsPlatform = false;
                m_state.platform.clear();
                closeOptionalRow(row);
            });
            group->addRow(row);
        }
        if (m_state.showsNotes) {
            auto* row = new ui::EntryTextRow(localize(u"bills.notes"), localize(u"bills.optional"), {}, true, group);
            row->setObjectName(QStringLiteral("billFormNotes"));
            if (added == NewRow::notes) ui::revealEntryBlock(row);
            row->setText(m_state.notes);
            connect(row, &ui::EntryTextRow::textChanged, this, [this](const QString& t) { m_state.notes = t; });
            connect(row, &ui::EntryRow::removeRequested, this, [this, row] {
                m_state.showsNotes = false;
                m_state.notes.clear();
                closeOptionalRow(row);
            });
            group->addRow(row);
        }
        m_optionalRows->layout()->addWidget(group);
    }
    // With neither row asked for, the container is hidden, so it takes no room between the
    // categories and the chips.
    m_optionalRows->setVisible(m_state.showsPlatform || m_state.showsNotes);

    auto* chips = static_cast<ui::EntryChips*>(m_extras);
    ui::retireLayoutItems(chips->flow());
    // Both forms of the chip carry the same object name, so a lookup by name finds the auto-debit
    // control whether it is on or off.
    if (m_state.autoDebit) {
        auto* on = new ui::EntryOnChip(localize(u"bills.autoDebit"), QStringLiteral("bolt.fill"), m_extras);
        on->setObjectName(QStringLiteral("billFormAutoDebit"));
        connect(on, &QAbstractButton::clicked, this, [this] {
            m_state.autoDebit = false;
            rebuildExtras();
        });
        chips->addWidget(on);
    } else {
        auto* add = new ui::EntryExtraChip(localize(u"bills.autoDebit"), QStringLiteral("plus"), m_extras);
        add->setObjectName(QStringLiteral("billFormAutoDebit"));
        connect(add, &QAbstractButton::clicked, this, [this] {
            m_state.autoDebit = true;
            rebuildExtras();
        });
        chips->addWidget(add);
    }
    // An add chip is offered only while its row is closed, so each optional row can exist once at
    // most.
    if (!m_state.showsPlatform) {
        auto* add = new ui::EntryExtraChip(localize(u"bills.platform"), QStringLiteral("plus"), m_extras);
        add->setObjectName(QStringLiteral("billFormAddPlatform"));
        connect(add, &QAbstractButton::clicked, this, [this] {
            m_state.showsPlatform = true;
            rebuildExtras(NewRow::platform);
        });
        chips->addWidget(add);
    }
    if (!m_state.showsNotes) {
        auto* add = new ui::EntryExtraChip(localize(u"bills.notes"), QStringLiteral("plus"), m_extras);
        add->setObjectName(QStringLiteral("billFormAddNotes"));
        connect(add, &QAbstractButton::clicked, this, [this] {
            m_state.showsNotes = true;
            rebuildExtras(NewRow::notes);
        });
        chips->addWidget(add);
    }
}

// Edits an existing bill by sending a patch, or adds a new one as a whole record. m_saving blocks
// a second request from the moment work starts until the answer arrives, so two quick presses of
// save cannot send the bill twice.
QCoro::Task<> BillFormSheet::save()
{
    if (m_saving) co_return;
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    // The sheet may be closed and destroyed while a save is awaited. After each co_await this
    // guard has to be tested before a member is touched, m_saving included.
    QPointer<BillFormSheet> self(this);
    if (m_state.bill) {
        // The patch is built from the opening and present states, not from the document as it now
        // stands. Without a patch the method ends before m_saving is set, and the sheet stays
        // open.
        std::optional<model::RecordPatch<model::Bill>> edits = model::bills::billFormEdits(m_opening, m_state, display);
        if (!edits) co_return;
        m_saving = true;
        refresh();
        auto saving = m_bills.saveBillEdits(m_state.bill->id, std::move(*edits));
        const app::RecordSaveResult result = co_await std::move(saving);
        if (!self) co_return;
        m_saving = false;
        if (result.saved) {
            accept();
            co_return;
        }
        // Kept in a member because refresh() is what passes it on to the line under the amount.
        // The sheet stays open with everything typed still in m_state.
        m_saveRefusal = result.message();
        refresh();
        co_return;
    }
    // A new bill gets its id here: a random UUID in upper case without braces, in the 8-4-4-4-12
    // form. If the state yields no record, nothing is sent and the sheet remains as it was.
    const std::optional<model::Bill> record = m_state.record(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), display);
    if (!record) co_return;
    m_saving = true;
    refresh();
    const bool ok = co_await m_bills.saveBill(*record);
    if (!self) co_return;
    m_saving = false;
    if (ok) {
        accept();
        co_return;
    }
    // m_saving is already false here, so this takes the sheet out of its saving look and the user
    // can try again.
    refresh();
}

// Returns the sheet without showing it; the caller opens it. It deletes itself once closed, which
// includes accept() after a successful save, so a caller that keeps the pointer should hold it in
// a QPointer, as BillDetailSheet does with m_form.
QDialog* makeBillFormSheet(QWidget* parent, app::BillActions& bills, app::DocumentView& store, const CardServices* cards,
                           std::optional<model::Bill> bill)
{
    auto* sheet = new BillFormSheet(bills, store, cards, std::move(bill), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    return sheet;
}

}  // namespace pennrook::features::bills

#include "moc_BillFormSheet.cpp"
