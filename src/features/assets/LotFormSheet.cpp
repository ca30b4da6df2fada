/*
 * Builds and drives the form for one purchase or sale of a holding. The fields write what the user
 * enters into a single draft, and the total, the notices and Save's availability are worked out
 * from that draft by the model's lot functions. Saving hands a newly built lot, or the changes
 * against the opening draft, to a coroutine supplied by the caller, and the sheet closes once that
 * reports success. The free function at the end connects those coroutines to the app's actions.
 * All widgets must exist before the first refresh, since the refresh methods use nearly all of
 * them without a null check.
 */
#include "features/assets/LotFormSheet.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/HoldingDetail.h"
#include "model/document/CreditLineOperations.h"
#include "interface/AssetActions.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"
#include "ui/Accent.h"
#include "ui/page/AssetFaces.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Assets.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::assets {

namespace {

using locale::localize;
namespace T = ui::DesignTokens;

constexpr double kLotFormWidth = T::assets::lotFormWidth;
constexpr double kLotFormMaxHeight = T::assets::lotFormMaxHeight;
constexpr double kUseCurrentSize = T::assets::useCurrentSize;
constexpr int kUseCurrentHeight = T::assets::useCurrentHeight;

// A plain text button in the user's accent colour across the form's width.
class LotAccentTextButton : public ui::KitButton {
public:
    LotAccentTextButton(const QString& title, QWidget* parent) : ui::KitButton(parent), m_title(title)
    {
        setPlainText(title);
        setLabel(title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(kUseCurrentHeight);
    }
    QString title() const { return m_title; }

protected:
    QRectF shapeRect() const override { return QRectF(rect()); }
    double shapeRadius() const override { return T::assets::useCurrentRadius; }
    // Draws the title alone, with no background of its own. The accent is read at each paint, so a
    // changed colour appears with the next repaint, and a pressed button shows the same ink at
    // 0.72 opacity.
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        QColor ink = ctx.color(ui::AccentStore::shared().color());
        if (isDown()) ink = ui::withOpacity(ink, 0.72);
        ui::paint::drawTextLine(painter, QRectF(rect()), m_title, ui::kitFont(kUseCurrentSize, ui::FontWeight::semibold), ink,
                                Qt::AlignCenter, 0.8);
    }

private:
    QString m_title;
};

// Gathers what the model's lot functions need besides the draft. The display setting is read once
// here, and the total and the offered price are both formatted with that copy.
model::assets::LotFormContext lotFormContext(const LotFormSheet::Inputs& inputs)
{
    model::assets::LotFormContext form;
    form.asset = inputs.asset;
    form.currency = inputs.currency;
    form.lot = inputs.lot;
    form.valuationRate = inputs.valuationRate;
    form.display = currency::MoneyDisplay::current();
    return form;
}

}  // namespace

// Members are initialised in the header's order, and each step needs the one before: the inputs
// are moved in, the context is read from them, the draft is seeded from the context, and the
// opening copy is taken before any widget can alter the draft. Reordering those fields would read
// members that are not yet set.
LotFormSheet::LotFormSheet(Inputs inputs, const model::calendar::Clock& clock, QWidget* parent)
    : EntrySheet(parent, kLotFormWidth, kLotFormMaxHeight), m_inputs(std::move(inputs)), m_form(lotFormContext(m_inputs)),
      m_draft(model::assets::seedLotDraft(m_form, clock.today())), m_opening(m_draft)
{
    setObjectName(QStringLiteral("lotFormSheet"));
    setSaveLabel(localize(m_inputs.lot ? u"mac.assetsEditLot" : u"price.addLot"));
    connect(this, &ui::EntrySheet::saveRequested, this, &LotFormSheet::save);

    // The options carry the enum values as integers. The switch returns the chosen one in a
    // QVariant, and the handler casts it back to the lot kind.
    m_kind = new ui::EntrySheetSwitch({{int(model::AssetLotKind::buy), localize(u"price.buy"), {}},
                                       {int(model::AssetLotKind::sell), localize(u"price.sell"), {}}},
                                      int(m_draft.kind), false, true, this);
    m_kind->setObjectName(QStringLiteral("lotKind"));
    m_kind->setAccessibleName(localize(u"mac.type"));
    connect(m_kind, &ui::EntrySheetSwitch::optionSelected, this,
            [this](const QVariant& value) { setKind(model::AssetLotKind(value.toInt())); });
    setCenter(m_kind);

    m_total = new ui::EntryHeroFigure(QString(), T::inkPrimary(), QString(), this);
    m_total->setObjectName(QStringLiteral("lotTotal"));
    addContent(m_total);

    auto* group = new ui::EntryGroup(std::nullopt, this);
    // Both figures in the app's number form, grouped as they are typed.
    const auto grouped = [](AssetDecimalRow* row) { row->groupAsTyped(); };
    m_units = new AssetDecimalRow(model::assets::lotUnitsLabel(m_form.asset.instrument), QStringLiteral("100"), {}, group);
    m_units->setObjectName(QStringLiteral("lotUnits"));
    // The seeded text goes in before textChanged is connected. The handler runs refreshFigures,
    // which would reach the issue line and other widgets that are not built yet.
    m_units->setText(m_draft.unitsText);
    grouped(m_units);
    connect(m_units, &AssetDecimalRow::textChanged, this, [this](const QString& text) {
        m_draft.unitsText = text;
        refreshFigures();
    });
    group->addRow(m_units);
    // The symbol in front of the price follows the currency the price is typed in: the display
    // currency when the model says so for this form, otherwise the holding's own.
    const QString pricePrefix = currency::currencySymbol(model::assets::isTypedInDisplayCurrency(m_form)
                                                             ? currency::displayCurrencyCode()
                                                             : m_form.currency);
    m_price = new AssetDecimalRow(localize(u"price.pricePerUnit"), QStringLiteral("0"), pricePrefix, group);
    m_price->setObjectName(QStringLiteral("lotPrice"));
    m_price->setText(m_draft.priceText);
    grouped(m_price);
    connect(m_price, &AssetDecimalRow::textChanged, this, [this](const QString& text) {
        m_draft.priceText = text;
        refreshFigures();
    });
    group->addRow(m_price);
    auto* dateRow = new ui::EntryRow(localize(u"cards.date"), {}, false, group);
    m_date = new ui::EntryDateToken(m_draft.date, dateRow);
    m_date->setObjectName(QStringLiteral("lotDate"));
    connect(m_date, &ui::EntryDateToken::dateChanged, this, &LotFormSheet::setDate);
    dateRow->setTrailing(m_date);
    group->addRow(dateRow);
    // Without debit cards the row is not built and m_wallet stays null, which is why later uses
    // test it. The first option has no wallet id and stands for money from elsewhere.
    if (!m_inputs.debitCards.isEmpty()) {
        QList<ui::EntryPickerRow::Option> options{{QString(), localize(u"cards.payFromOther")}};
        for (const model::CreditLine& line : m_inputs.debitCards) options.append({line.id, model::displayName(line)});
        m_wallet = new ui::EntryPickerRow(localize(u"spending.paidFrom"), options, m_draft.walletId, {}, group);
        m_wallet->setObjectName(QStringLiteral("lotWallet"));
        connect(m_wallet, &ui::EntryPickerRow::selectionWritten, this,
                [this](const QVariant& value) { setWallet(value.toString()); });
        group->addRow(m_wallet);
    }
    addContent(group);
    m_issue = new ui::EntryIssueLine(this);
    m_issue->setObjectName(QStringLiteral("lotIssue"));
    addContent(m_issue);
    m_unitsNotice = new ui::EntryHint(QString(), Qt::AlignHCenter, this);
    m_unitsNotice->setObjectName(QStringLiteral("lotUnitsNotice"));
    addContent(m_unitsNotice);

    // An absent, zero or negative price gives no button, and m_useCurrent then stays null.
    if (m_inputs.currentPrice && *m_inputs.currentPrice > 0) {
        auto* use = new LotAccentTextButton(
            localize(u"price.useCurrentPrice") + u' '
                + model::assets::assetPriceText(m_form.currency, &m_form.asset, *m_inputs.currentPrice, m_form.display),
            this);
        use->setObjectName(QStringLiteral("useCurrentPrice"));
        connect(use, &QAbstractButton::clicked, this, &LotFormSheet::useCurrentPrice);
        m_useCurrent = use;
        addContent(use);
    }

    // Both optional rows are built even when they start hidden, so the seeded fee and note have a
    // row to live in and showing one later is a matter of visibility alone.
    m_extras = new ui::EntryGroup(std::nullopt, this);
    m_fee = new ui::EntryMoneyRow(localize(u"price.fee"), QStringLiteral("0"),
                                  currency::currencySymbol(currency::displayCurrencyCode()), {}, true, m_extras);
    m_fee->setObjectName(QStringLiteral("lotFee"));
    m_fee->setText(m_draft.feeText);
    connect(m_fee, &ui::EntryMoneyRow::textChanged, this, [this](const QString& text) {
        m_draft.feeText = text;
        refreshFigures();
    });
    connect(m_fee, &ui::EntryRow::removeRequested, this, [this] { showFee(false); });
    m_extras->addRow(m_fee);
    m_note = new ui::EntryTextRow(localize(u"assets.notes"), localize(u"assets.optional"), {}, true, m_extras);
    m_note->setObjectName(QStringLiteral("lotNote"));
    m_note->setText(m_draft.note);
    connect(m_note, &ui::EntryTextRow::textChanged, this, [this](const QString& text) { m_draft.note = text; });
    connect(m_note, &ui::EntryRow::removeRequested, this, [this] { showNote(false); });
    m_extras->addRow(m_note);
    addContent(m_extras);
    m_feeIssue = new ui::EntryIssueLine(this);
    m_feeIssue->setObjectName(QStringLiteral("lotFeeIssue"));
    addContent(m_feeIssue);

    m_chips = new ui::EntryChips(true, this);
    auto* feeChip = new ui::EntryExtraChip(localize(u"price.fee"), QStringLiteral("plus"), m_chips);
    feeChip->setObjectName(QStringLiteral("addLotFee"));
    connect(feeChip, &QAbstractButton::clicked, this, [this] { showFee(true); });
    m_feeChip = feeChip;
    m_chips->addWidget(feeChip);
    auto* noteChip = new ui::EntryExtraChip(localize(u"assets.notes"), QStringLiteral("plus"), m_chips);
    noteChip->setObjectName(QStringLiteral("addLotNote"));
    connect(noteChip, &QAbstractButton::clicked, this, [this] { showNote(true); });
    m_noteChip = noteChip;
    m_chips->addWidget(noteChip);
    addContent(m_chips);

    // The delete button depends on the action being supplied, not on whether a lot is edited.
    // Without it m_delete stays null.
    if (m_inputs.onDelete) {
        m_delete = new ui::EntryDangerButton(localize(u"price.deleteLot"), this);
        m_delete->setObjectName(QStringLiteral("deleteLot"));
        connect(m_delete, &QAbstractButton::clicked, this, &LotFormSheet::askDelete);
        addContent(m_delete);
    }
    // These two calls come last because they reach the rows, chips and issue lines created above.
    refreshOptionalRows();
    refreshFigures();
}

double LotFormSheet::total() const { return model::assets::lotTotal(m_form, m_draft); }

QString LotFormSheet::summaryText() const
{
    return model::assets::lotSummaryText(m_form, m_draft, locale::assetPhrases());
}

// Recomputes everything that follows from the draft. Handlers write their change into the draft
// first and then call this, and both kinds of save call it before and after the wait so that Save
// follows m_saving.
void LotFormSheet::refreshFigures()
{
    m_total->setText(currency::formatMoney(total(), m_form.display));
    m_total->setCaption(summaryText());
    if (m_wallet)
        m_wallet->setLabel(localize(m_draft.kind == model::AssetLotKind::sell ? u"spending.receivedIn" : u"spending.paidFrom"));
    m_issue->setIssue(model::assets::lotIssue(m_form, m_draft, locale::assetPhrases()));
    // The refusal changes only when a save of edits returns, so each refresh until then passes on
    // the same one, even while the user types.
    m_issue->setSaveRefusal(m_saveRefusal);
    // Said before Save: the first transaction of a holding whose units were typed replaces them.
    const auto notice = model::assets::lotUnitsNotice(m_form, m_draft, locale::assetPhrases());
    m_unitsNotice->setText(notice.value_or(QString()));
    m_unitsNotice->setVisible(notice.has_value());
    // A hidden fee row reports no issue, because the user could not see the field it is about.
    m_feeIssue->setIssue(m_draft.showsFee ? model::assets::lotFeeIssue(m_form, m_draft) : std::nullopt);
    setCanSave(!m_saving && model::assets::lotCanSave(m_form, m_draft));
}

// Each optional row and its chip are opposites. With the fee shown and the note hidden, the group
// is visible, the fee chip is gone and the note chip remains. The group disappears when both rows
// are hidden, the chip strip when both are shown.
void LotFormSheet::refreshOptionalRows()
{
    m_fee->setVisible(m_draft.showsFee);
    m_note->setVisible(m_draft.showsNote);
    m_extras->setVisible(m_draft.showsFee || m_draft.showsNote);
    m_feeChip->setVisible(!m_draft.showsFee);
    m_noteChip->setVisible(!m_draft.showsNote);
    m_chips->setVisible(!(m_draft.showsFee && m_draft.showsNote));
}

// The switch is set as well as the draft, so a call that did not come from the switch keeps the
// two in step. The refresh also changes the wallet's label between paying and receiving.
void LotFormSheet::setKind(model::AssetLotKind kind)
{
    m_draft.kind = kind;
    m_kind->setSelection(int(kind));
    refreshFigures();
}

void LotFormSheet::setDate(const QDate& date)
{
    m_draft.date = date;
    m_date->setDate(date);
}

void LotFormSheet::setWallet(const QString& walletId)
{
    m_draft.walletId = walletId;
    if (m_wallet) m_wallet->setSelection(walletId);
    refreshFigures();
}

// The flag changes before the text is cleared, so a refresh set off by the emptied field already
// treats the fee as hidden. Clearing also means that a fee added again starts blank.
void LotFormSheet::showFee(bool shown)
{
    m_draft.showsFee = shown;
    if (!shown) m_fee->setText(QString());
    refreshOptionalRows();
}

void LotFormSheet::showNote(bool shown)
{
    m_draft.showsNote = shown;
    if (!shown) m_note->setText(QString());
    refreshOptionalRows();
}

// Puts the price into the row as the text a user would type for this form. The draft is not
// written here; its price text is set by the row's textChanged handler.
void LotFormSheet::useCurrentPrice()
{
    if (!m_inputs.currentPrice) return;
    m_price->setText(model::assets::lotPriceInputText(m_form, *m_inputs.currentPrice));
}

// Repeats the conditions that enable Save, since this can also be called directly. Which action is
// needed depends on whether a lot is edited, and when that action is missing the method returns
// before m_saving is set, leaving the form usable.
void LotFormSheet::save()
{
    if (m_saving || !model::assets::lotCanSave(m_form, m_draft)) return;
    if (m_inputs.lot) {
        if (!m_inputs.onSaveEdits) return;
        // Set before the coroutine starts: a second request that arrives while the first is
        // waiting then stops at the guard above and does not save twice.
        m_saving = true;
        setSaving(true);
        refreshFigures();
        runSaveEdits(model::assets::lotFormEdits(m_form, m_opening, m_draft));
        return;
    }
    if (!m_inputs.onSave) return;
    m_saving = true;
    setSaving(true);
    refreshFigures();
    // A new lot gets its identity here, at the moment of saving: a UUID in capitals without
    // braces, 36 characters with its hyphens.
    runSave(model::assets::buildLot(m_form, m_draft, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
}

// Takes the lot by value because the coroutine goes on after save() has returned. The action is
// copied into the coroutine for the same reason: it must outlast the wait even if the sheet and
// its inputs are destroyed.
QCoro::Task<> LotFormSheet::runSave(model::AssetLot lot)
{
    QPointer<LotFormSheet> self(this);
    SaveAction action = m_inputs.onSave;
    const bool saved = co_await action(std::move(lot));
    // The sheet may have been deleted during the wait, so no member is touched before this check.
    // When the save did not succeed, the form becomes editable again with its draft intact.
    if (!self) co_return;
    m_saving = false;
    setSaving(false);
    refreshFigures();
    if (saved) accept();
}

QCoro::Task<> LotFormSheet::runSaveEdits(model::RecordPatch<model::AssetLot> edits)
{
    QPointer<LotFormSheet> self(this);
    SaveEditsAction action = m_inputs.onSaveEdits;
    const app::RecordSaveResult result = co_await action(std::move(edits));
    if (!self) co_return;
    m_saving = false;
    // Taken over from successful and refused results alike, so an older refusal is replaced by
    // what the latest save says. It must be set before refreshFigures, which hands it to the issue
    // line.
    m_saveRefusal = result.message();
    setSaving(false);
    refreshFigures();
    if (result.saved) accept();
}

// Opens the question and returns at once; the answer arrives through the signals. The flag
// prevents a second box while one is open and is released when the box finishes, whichever way it
// was closed.
void LotFormSheet::askDelete()
{
    if (!m_inputs.onDelete || m_confirmingDelete) return;
    m_confirmingDelete = true;
    const auto [box, remove] = ui::makeDeleteConfirmation(this, localize(u"mac.assetsDeleteLotConfirm"),
                                                          localize(u"mac.assetsDeleteLotMessage"), localize(u"price.deleteLot"));
    box->setObjectName(QStringLiteral("deleteLotConfirmation"));
    QPointer<LotFormSheet> self(this);
    connect(box, &QMessageBox::buttonClicked, this, [self, remove](QAbstractButton* button) {
        if (self && button == static_cast<QAbstractButton*>(remove)) self->confirmDelete();
    });
    connect(box, &QDialog::finished, this, [self] {
        if (self) self->m_confirmingDelete = false;
    });
    box->open();
}

void LotFormSheet::confirmDelete()
{
    if (!m_inputs.onDelete) return;
    runDelete();
}

// Closes the sheet after a successful deletion. If the deletion fails, the form stays open as it
// was.
QCoro::Task<> LotFormSheet::runDelete()
{
    QPointer<LotFormSheet> self(this);
    DeleteAction action = m_inputs.onDelete;
    const bool deleted = co_await action();
    if (self && deleted) accept();
}

// The lot form for a lot that another sheet opens (a transaction paid for a lot): it saves and
// deletes through the app like the holding's own sheet does.
LotFormSheet* makeLotForm(app::AssetActions& assets, app::DocumentView& store, const model::Asset& asset,
                        const std::optional<model::AssetLot>& lot, QWidget* parent)
{
    app::PriceQuotes& prices = app::PriceQuotes::shared();
    LotFormSheet::Inputs inputs;
    inputs.asset = asset;
    inputs.currentPrice = model::assets::lotOfferedPrice(asset, model::assets::quoteForAsset(asset, prices.quotes()));
    inputs.currency = asset.priceCurrency();
    inputs.lot = lot;
    // Without a loaded document the list stays empty, and the form then has no wallet row.
    if (const auto& document = store.state()) {
        for (const model::CreditLine& line : document->creditLines)
            if (line.type == model::CreditLineType::debitCard) inputs.debitCards.append(line);
    }
    if (const auto valuation = prices.valuation(asset)) inputs.valuationRate = valuation->fxRate;
    // The actions below run long after this function has returned, so they capture copies of the
    // ids and a pointer, not the references passed in. The AssetActions object itself must outlive
    // the form.
    app::AssetActions* actions = &assets;
    const QString assetId = asset.id;
    inputs.onSave = [actions, assetId](model::AssetLot built) { return actions->saveLot(std::move(built), assetId); };
    if (lot)
        inputs.onSaveEdits = [actions, assetId, lotId = lot->id](model::RecordPatch<model::AssetLot> edits) {
            return actions->saveLotEdits(assetId, lotId, std::move(edits));
        };
    // A new lot has nothing to delete, and the identity it is saved under is its own.
    if (lot) inputs.onDelete = [actions, lotId = lot->id, assetId]() { return actions->deleteLot(lotId, assetId); };
    return new LotFormSheet(std::move(inputs), store.dayClock(), parent);
}

}  // namespace pennrook::features::assets

#include "moc_LotFormSheet.cpp"
