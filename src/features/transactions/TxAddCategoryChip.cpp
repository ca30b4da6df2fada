/*
 * Opens a sheet for naming a new category when the chip is clicked, and passes the added name back
 * through a callback. The sheet comes from the form services when they supply a maker for it;
 * otherwise the small sheet defined here is used, which adds the category through the app model
 * itself. Both routes get the same model, kind, callback and parent window. Saving is
 * asynchronous, so the built-in sheet may be gone by the time the result arrives.
 */
#include "features/transactions/TxAddCategoryChip.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "features/transactions/TransactionFormParts.h"
#include "features/transactions/TransactionFormServices.h"
#include "model/cards/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>


namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;
using locale::localize;

TxAddCategoryChip::TxAddCategoryChip(app::AppModel* model, bool income, std::function<void(const QString&)> onAdded,
                                     QWidget* parent)
    : ui::EntryExtraChip(localize(u"categories.addNew"), QStringLiteral("plus"), parent),
      m_model(model),
      m_income(income),
      m_onAdded(std::move(onAdded))
{
    connect(this, &QAbstractButton::clicked, this, &TxAddCategoryChip::open);
}

namespace {

// The stand-in of the category editor: a name, and Save adds it.
class AddCategorySheet : public ui::EntrySheet {
public:
    AddCategorySheet(app::AppModel* model, bool income, std::function<void(const QString&)> onAdded, QWidget* parent)
        : ui::EntrySheet(parent, 420, 400), m_model(model), m_income(income), m_onAdded(std::move(onAdded))
    {
        setObjectName(QStringLiteral("addCategorySheet"));
        applyLanguageDirection(this);
        setCenter(new ui::EntrySheetTitle(localize(u"categories.addCategory")));
        m_name = new ui::EntryNameField(localize(u"categories.namePlaceholder"));
        m_name->setObjectName(QStringLiteral("categoryName"));
        addContent(m_name);
        // A name of spaces alone keeps Save off, while " Food " turns it on and is later added as
        // "Food".
        connect(m_name, &ui::EntryNameField::textChanged, this,
                [this](const QString& t) { setCanSave(!t.trimmed().isEmpty()); });
        connect(this, &ui::EntrySheet::saveRequested, this, [this] { save(); });
    }

private:
    void save() { run(); }
    QCoro::Task<> run()
    {
        // While one save is still waiting, a second request ends here, so the same name is not
        // sent twice.
        if (!m_model || isSaving()) co_return;
        // The sheet deletes itself on closing, so after the await no member may be touched until
        // this pointer has been checked.
        QPointer<AddCategorySheet> self(this);
        const QString name = m_name->text().trimmed();
        setSaving(true);
        const bool added = co_await m_model->addCategory(
            name, m_income ? model::CategoryKind::income : model::CategoryKind::expense, QStringLiteral("tag.fill"), 0);
        if (!self) co_return;
        setSaving(false);
        // A failed add leaves the sheet open with the typed name, and since saving was just
        // switched off the user can try again.
        if (!added) co_return;
        // The name is reported before accept(), because accept() closes the sheet and so leads to
        // its deletion.
        if (m_onAdded) m_onAdded(name);
        accept();
    }

    QPointer<app::AppModel> m_model;
    bool m_income;
    std::function<void(const QString&)> m_onAdded;
    ui::EntryNameField* m_name;
};

}  // namespace

void TxAddCategoryChip::open()
{
    if (!m_model) return;
    QDialog* sheet = formServices().addCategorySheet
                         ? formServices().addCategorySheet(*m_model, m_income, m_onAdded, window())
                         : new AddCategorySheet(m_model, m_income, m_onAdded, window());
    if (!sheet) return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Modality only takes effect on a window that is not yet visible, so it is set before the
    // sheet is shown.
    sheet->setWindowModality(Qt::WindowModal);
    if (auto* entry = qobject_cast<ui::EntrySheet*>(sheet)) entry->present();
    else sheet->open();
}

}  // namespace pennrook::features::transactions
