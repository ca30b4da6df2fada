/*
 * Gives sheets their title keys, builds the placeholder sheet and presents dialogs window-modally.
 * `SheetPresenter::sync` compares what the model wants with the dialog it holds, then closes,
 * builds or leaves things alone. A dialog it builds is tracked before it is shown, so that a close
 * by the user reaches the reset callback, while closes started by `sync` are filtered out. A sheet
 * with a `SheetSuccession` child can pass the tracking on to its successor without a reset.
 */
#include "ui/page/SheetHost.h"

#include "ui/page/ShellKit.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "ui/entry/SheetPlacement.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QShortcut>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

// Returns a key to be localized, not display text; a value outside the enumerators gives an empty
// key.
QString sheetTitleKey(const app::SheetRoute& sheet)
{
    using Kind = app::SheetRoute::Kind;
    switch (sheet.kind) {
    case Kind::transaction: return QStringLiteral("mac.sheetTransaction");
    case Kind::editTransaction: return QStringLiteral("mac.sheetEditTransaction");
    case Kind::newTransaction: return QStringLiteral("spending.addEntry");
    case Kind::budgetCategory: return QStringLiteral("mac.sheetBudgetCategory");
    case Kind::asset: return QStringLiteral("mac.sheetAsset");
    case Kind::milesPrograms: return QStringLiteral("mac.sheetMilesPrograms");
    case Kind::redeemMiles: return QStringLiteral("rewards.redeemToMilesTitle");
    case Kind::loyaltyBalances: return QStringLiteral("rewards.loyaltyTitle");
    case Kind::redemptionHistory: return QStringLiteral("rewards.historyTitle");
    }
    return {};
}

QString addFormTitleKey(app::AddForm form)
{
    switch (form) {
    case app::AddForm::transaction: return QStringLiteral("spending.addEntry");
    case app::AddForm::card: return QStringLiteral("cards.addCard");
    case app::AddForm::bill: return QStringLiteral("bills.addBill");
    case app::AddForm::asset: return QStringLiteral("assets.addAsset");
    case app::AddForm::goal: return QStringLiteral("mac.newGoal");
    case app::AddForm::mortgage: return QStringLiteral("loans.addMortgage");
    case app::AddForm::installment: return QStringLiteral("installments.addInstallment");
    }
    return {};
}

QString comingNote() { return locale::localize(u"mac.sheetComingBody"); }

QDialog* makePlaceholderSheet(const QString& title, QWidget* parent, const QString& note)
{
    auto* sheet = new ui::DetailSheet(title, {}, parent, 420, 700);
    sheet->setObjectName(QStringLiteral("placeholderSheet"));
    // Sheets take the direction of the app's language at the moment they open.
    sheet->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                         : Qt::LeftToRight);
    // Built without a parent and filled first; `addContent` puts it into the sheet at the end.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, ui::DesignTokens::spacing::s, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::l);
    if (!note.isEmpty()) column->addWidget(new ui::EntryHint(note, Qt::AlignHCenter));
    auto* done = new ui::PNCapsuleButton(locale::localize(u"common.done"),
                                         {ui::PNCapsuleButtonStyle::Kind::primary, false, true});
    done->setObjectName(QStringLiteral("placeholderDone"));
    // The shortcuts below trigger the button's click instead of `accept`, so keys and mouse close
    // the sheet by the same path. Return and Enter are separate keys in Qt, the main one and the
    // keypad's.
    QObject::connect(done, &QAbstractButton::clicked, sheet, &QDialog::accept);
    // Return is the sheet's default action.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        QObject::connect(new QShortcut(QKeySequence(key), sheet), &QShortcut::activated, done, &QAbstractButton::click);
    column->addWidget(done);
    sheet->addContent(content);
    return sheet;
}

void presentSheet(QDialog* sheet)
{
    if (!sheet) return;
    // Has to precede showing: Qt does not apply a changed modality to a window that is already
    // visible.
    sheet->setWindowModality(Qt::WindowModal);
    ui::keepSheetPlaced(sheet);
    ui::returnKeysOnClose(sheet);
    if (auto* entry = qobject_cast<ui::EntrySheet*>(sheet)) entry->present();
    else if (auto* detail = qobject_cast<ui::DetailSheet*>(sheet)) detail->present();
    else sheet->open();
}

SheetPresenter::SheetPresenter(QWidget* window, Wanted wanted, Build build, Reset reset, QObject* parent)
    : QObject(parent), m_window(window), m_wanted(std::move(wanted)), m_build(std::move(build)), m_reset(std::move(reset))
{
}

// Calling it again with nothing changed has no effect: a wanted sheet that is already shown stays.
// With `replace` and a request that still stands, the old sheet closes and a new one is built in
// the same call; with no sheet shown, `replace` makes no difference.
void SheetPresenter::sync(bool replace)
{
    const bool wanted = m_wanted();
    if (m_dialog && (!wanted || replace)) {
        // Closed by the model: nothing to reset.
        m_closing = true;
        QPointer<QDialog> closing = m_dialog;
        m_dialog = nullptr;
        // Closing emits `finished` before it returns. `m_closing` is set and `m_dialog` cleared by
        // then, so the handler in `track` does not reset a request the model has itself changed.
        closing->close();
        closing->deleteLater();
        m_closing = false;
    }
    if (!wanted || m_dialog || !m_window) return;
    QDialog* dialog = m_build(m_window);
    // A builder may decline with null. Nothing is tracked then, and the next `sync` tries again
    // while the request stands.
    if (!dialog) return;
    dialog->setWindowModality(Qt::WindowModal);
    ui::keepSheetPlaced(dialog);
    ui::returnKeysOnClose(dialog);
    // Tracked before it is presented, so that a sheet finishing during its presentation is still
    // noticed.
    track(dialog);
    if (auto* entry = qobject_cast<ui::EntrySheet*>(dialog)) entry->present();
    else if (auto* detail = qobject_cast<ui::DetailSheet*>(dialog)) detail->present();
    else dialog->open();
}

void SheetPresenter::track(QDialog* dialog)
{
    // The presenter decides when the dialog is deleted, so closing must not do it as well.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // The second test covers a handover: `adopt` has already moved `m_dialog` to the next
        // sheet, so the old one finishing must not end the request.
        if (m_closing || m_dialog != dialog) return;
        // Closed by the user: the request goes, and nothing else changes.
        m_dialog = nullptr;
        // The dialog is still emitting its signal here, so deletion waits for the event loop.
        dialog->deleteLater();
        // Comes last: resetting may lead back into `sync`, which then has to find `m_dialog`
        // already cleared.
        m_reset();
    });
    // The next sheet may bring its own succession, so handovers can chain. The unique connection
    // keeps `adopt` from running twice per signal when the same succession is met again.
    if (SheetSuccession* succession = SheetSuccession::of(dialog))
        connect(succession, &SheetSuccession::replaced, this, &SheetPresenter::adopt, Qt::UniqueConnection);
}

// Moves the tracking and does not present `next`. With null the presenter holds no sheet but
// leaves the request alone, so a later `sync` can build one again.
void SheetPresenter::adopt(QDialog* next)
{
    // The sheet that gave way closes without ending the request; the next one carries it.
    if (m_dialog) m_dialog->deleteLater();
    if (next) track(next);
    else m_dialog = nullptr;
}

SheetSuccession* SheetSuccession::of(const QDialog* sheet)
{
    // Looks at direct children only, so a succession deeper in the tree, such as that of a nested
    // dialog, is not mistaken for this sheet's.
    return sheet ? sheet->findChild<SheetSuccession*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Reads the language once, so a sheet that is already open does not follow a later change. `sheet`
// must not be null.
void applyLanguageDirection(QWidget* sheet)
{
    sheet->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                         : Qt::LeftToRight);
}

}  // namespace pennrook::features

#include "moc_SheetHost.cpp"
