/*
 * Lets the user add or edit a cash wallet, with the state held in a form model and the widgets
 * showing it. Edits in the rows go into the model, and its change signal leads back to a refresh.
 * The refresh updates the preview, the issue line and the save button in place, unless the
 * currency or the look has changed, in which case the whole content is built again. Name and
 * balance stay outside that test, so typing does not replace the field being typed in.
 */
#include "features/cards/CashFormSheet.h"

#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardFormParts.h"
#include "features/cards/WalletControls.h"
#include "locale/Localize.h"
#include "model/document/CreditLineOperations.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Cards.h"

#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using locale::localize;
using namespace cardform;

// The model is a child of the sheet and goes with it. A save closes the sheet through the model's
// saved signal, so an attempt that does not emit it leaves the sheet open with its input. The
// signals are connected before the first build.
CashFormSheet::CashFormSheet(app::AreaContext& app, std::optional<model::CreditLine> existing, QWidget* parent)
    : EntrySheet(parent, 520, 700), m_form(new CashFormModel(app, std::move(existing), this))
{
    setObjectName(QStringLiteral("cashFormSheet"));
    setCenter(new ui::EntrySheetTitle(localize(m_form->state().isEditing() ? u"cards.editCash" : u"cards.addCash")));
    connect(this, &EntrySheet::saveRequested, this, [this] { m_form->save(); });
    connect(m_form, &CashFormModel::saved, this, &QDialog::accept);
    connect(m_form, &CashFormModel::changed, this, &CashFormSheet::refresh);
    connect(m_form, &CashFormModel::rateCurrencyChanged, this, [this] {
        const auto code = m_form->rateCurrency();
        // The signal also covers a change to no currency, for which there is no rate to ask.
        if (!code) return;
        // The callback may run after this sheet and its model are gone; the guarded pointer then
        // reads null and the call is skipped.
        QPointer<CashFormModel> form = m_form;
        openExchangeRateSheet(this, m_form->app(), *code, [form] {
            if (form) form->clearRateCurrency();
        });
    });
    rebuild();
}

// A key of the values that decide which widgets are built and how. USD with look kind 1 and theme
// 3 gives "USD|1|3"; without a currency the first part is empty. A new value that alters the
// layout belongs in here, or refresh will not rebuild for it.
QString CashFormSheet::structure() const
{
    const auto& s = m_form->state();
    return QStringList{s.currency.value_or(QString()), QString::number(int(s.look.kind)), QString::number(int(s.look.theme))}.join(u'|');
}

void CashFormSheet::refresh()
{
    // The rebuild ends by calling refresh again. It has stored the new key by then, so the second
    // pass goes on to the in-place update instead of looping.
    if (structure() != m_structure) {
        rebuild();
        return;
    }
    const auto& s = m_form->state();
    m_preview->setLine(model::cards::buildCashLine(s, s.existing ? s.existing->id : QStringLiteral("preview"), 0, std::nullopt,
                                                  QDateTime::currentDateTime()));
    if (m_issue) {
        m_issue->setIssue(m_form->amountIssue());
        m_issue->setSaveRefusal(m_form->saveRefusal());
    }
    setCanSave(m_form->canSave());
    setSaving(m_form->state().saving);
}

void CashFormSheet::rebuild()
{
    // Stored before anything is built, because the closing refresh compares against it.
    m_structure = structure();
    // The previous widgets are given up together, so the preview and issue pointers must be set
    // anew before refresh uses them. The preview is a bare pointer and would not turn null by
    // itself.
    discardContent(m_content);
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, T::spacing::xs, 0, 0);
    column->setSpacing(T::spacing::block);
    const auto& s = m_form->state();

    // A first picture with a placeholder id and no time; the refresh at the end sets the line
    // again with the stored wallet's id and the current time.
    auto* preview = new CardFaceView(model::cards::buildCashLine(s, QStringLiteral("preview"), 0, std::nullopt, QDateTime()), m_content);
    preview->setObjectName(QStringLiteral("walletPreview"));
    preview->setFixedSize(T::cardForm::previewWidth, T::cardForm::previewHeight);
    m_preview = preview;
    column->addWidget(preview, 0, Qt::AlignHCenter);

    const QString green = model::cards::kCashGreen;
    // Green is a look of its own beside the card themes, so it is listed first by hand and the
    // themes follow. Picking a swatch changes the look, which is in the structure key, so the row
    // is rebuilt with the new choice marked.
    QList<SwatchChoice> choices{{{parseHexColor(green, 0.18), ui::colorFromHex(green), parseHexColor(green, -0.55)},
                                 localize(u"accent.green"),
                                 QStringLiteral("look:green"),
                                 s.look == model::cards::CashLook::green(),
                                 [this] { m_form->edit([](model::cards::CashFormState& f) { f.look = model::cards::CashLook::green(); }); }}};
    for (model::CardTheme theme : themes())
        choices.append({cardThemeColors(theme), themeLabel(theme), QStringLiteral("look:") + themeLabel(theme),
                        s.look == model::cards::CashLook::ofTheme(theme),
                        [this, theme] { m_form->edit([theme](model::cards::CashFormState& f) { f.look = model::cards::CashLook::ofTheme(theme); }); }});
    column->addWidget(swatchRow(choices, m_content));

    auto* group = new ui::EntryGroup(std::nullopt, m_content);
    auto* name = new ui::EntryTextRow(localize(u"assets.name"), localize(u"cards.cash"), {}, false, group);
    name->setObjectName(QStringLiteral("walletName"));
    name->setText(s.name);
    // Connected after the text is set, so filling the field does not come back as an edit; the
    // balance row keeps the same order.
    connect(name, &ui::EntryTextRow::textChanged, this, [this](const QString& t) { m_form->edit([&](model::cards::CashFormState& f) { f.name = t; }); });
    group->addRow(name);
    // The currency can change for a new wallet or for one without transactions. The first test
    // also guards the second, which reads the stored wallet.
    const bool changeable = !s.isEditing() || s.existing->transactions.isEmpty();
    auto* currencyRow = formCurrencyRow(*m_form, s.currency, changeable, group);
    connect(currencyRow, &WalletCurrencyRow::picked, this, [this](const QString& code) { m_form->pickCurrency(code); });
    group->addRow(currencyRow);
    auto* balance = new ui::EntryMoneyRow(localize(u"cards.startingBalance"), localize(u"cards.startingBalanceIdr"),
                                          s.currency ? currency::currencySymbol(*s.currency) : displaySymbol(), {}, false, group);
    balance->setObjectName(QStringLiteral("balance"));
    balance->setText(s.balanceText);
    connect(balance, &ui::EntryMoneyRow::textChanged, this,
            [this](const QString& t) { m_form->edit([&](model::cards::CashFormState& f) { f.balanceText = t; }); });
    group->addRow(balance);
    column->addWidget(group);
    m_issue = new ui::EntryIssueLine(m_content);
    column->addWidget(m_issue);
    const QString main = currency::displayCurrencyCode().toUpper();
    // Both codes are compared in upper case, so "idr" against a main currency of IDR shows no
    // note, while "usd" shows one naming USD and IDR.
    if (s.currency && s.currency->toUpper() != main) {
        auto* hint = new ui::EntryHint(localize(u"cards.currencyNoteBalance", {{u"code", s.currency->toUpper()}, {u"main", main}}),
                                       Qt::AlignLeading, m_content);
        hint->setObjectName(QStringLiteral("currencyNote"));
        column->addWidget(hint);
    }
    addContent(m_content);
    refresh();
}

}  // namespace pennrook::features

#include "moc_CashFormSheet.cpp"
