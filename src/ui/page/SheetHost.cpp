#include "ui/page/SheetHost.h"

#include "ui/page/ShellKit.h"
#include "ui/entry/EntrySheet.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

namespace pennrook::features {

QString sheetTitleKey(const app::MacSheet& sheet)
{
    using Kind = app::MacSheet::Kind;
    switch (sheet.kind) {
    case Kind::transaction: return QStringLiteral("mac.sheetTransaction");
    case Kind::editTransaction: return QStringLiteral("mac.sheetEditTransaction");
    case Kind::newTransaction: return QStringLiteral("spending.addEntry");
    case Kind::budgetCategory: return QStringLiteral("mac.sheetBudgetCategory");
    case Kind::asset: return QStringLiteral("mac.sheetAsset");
    case Kind::milesPrograms: return QStringLiteral("mac.sheetMilesPrograms");
    }
    return {};
}

QString addFormTitleKey(server::AddForm form)
{
    switch (form) {
    case server::AddForm::transaction: return QStringLiteral("spending.addEntry");
    case server::AddForm::card: return QStringLiteral("cards.addCard");
    case server::AddForm::bill: return QStringLiteral("bills.addBill");
    case server::AddForm::asset: return QStringLiteral("assets.addAsset");
    case server::AddForm::goal: return QStringLiteral("mac.newGoal");
    case server::AddForm::mortgage: return QStringLiteral("loans.addMortgage");
    case server::AddForm::installment: return QStringLiteral("installments.addInstallment");
    }
    return {};
}

QDialog* makePlaceholderSheet(const QString& title, QWidget* parent)
{
    auto* sheet = new ui::DetailSheet(title, {}, parent, 480, 420);
    sheet->setObjectName(QStringLiteral("placeholderSheet"));
    // Sheets take the direction of the app's language at the moment they open.
    sheet->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                         : Qt::LeftToRight);
    auto* empty = new EmptyState(QStringLiteral("sparkles"), locale::localize(u"mac.sheetComingTitle"),
                                 locale::localize(u"mac.sheetComingBody"), sheet);
    empty->setMinimumHeight(220);
    sheet->addContent(empty);
    return sheet;
}

void presentSheet(QDialog* sheet)
{
    if (!sheet) return;
    sheet->setWindowModality(Qt::WindowModal);
    if (auto* entry = qobject_cast<ui::EntrySheet*>(sheet)) entry->present();
    else if (auto* detail = qobject_cast<ui::DetailSheet*>(sheet)) detail->present();
    else sheet->open();
}

SheetPresenter::SheetPresenter(QWidget* window, Wanted wanted, Build build, Reset reset, QObject* parent)
    : QObject(parent), m_window(window), m_wanted(std::move(wanted)), m_build(std::move(build)), m_reset(std::move(reset))
{
}

void SheetPresenter::sync(bool replace)
{
    const bool wanted = m_wanted();
    if (m_dialog && (!wanted || replace)) {
        // Closed by the model: nothing to reset.
        m_closing = true;
        QPointer<QDialog> closing = m_dialog;
        m_dialog = nullptr;
        closing->close();
        closing->deleteLater();
        m_closing = false;
    }
    if (!wanted || m_dialog || !m_window) return;
    QDialog* dialog = m_build(m_window);
    if (!dialog) return;
    dialog->setWindowModality(Qt::WindowModal);
    track(dialog);
    if (auto* entry = qobject_cast<ui::EntrySheet*>(dialog)) entry->present();
    else if (auto* detail = qobject_cast<ui::DetailSheet*>(dialog)) detail->present();
    else dialog->open();
}

void SheetPresenter::track(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_closing || m_dialog != dialog) return;
        // Closed by the user: the request goes, and nothing else changes.
        m_dialog = nullptr;
        dialog->deleteLater();
        m_reset();
    });
    if (SheetSuccession* succession = SheetSuccession::of(dialog))
        connect(succession, &SheetSuccession::replaced, this, &SheetPresenter::adopt, Qt::UniqueConnection);
}

void SheetPresenter::adopt(QDialog* next)
{
    // The sheet that gave way closes without ending the request; the next one carries it.
    if (m_dialog) m_dialog->deleteLater();
    if (next) track(next);
    else m_dialog = nullptr;
}

SheetSuccession* SheetSuccession::of(const QDialog* sheet)
{
    return sheet ? sheet->findChild<SheetSuccession*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace pennrook::features
