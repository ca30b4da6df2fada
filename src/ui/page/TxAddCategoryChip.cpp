/*
 * Turns a click on the chip into a window-modal sheet for a new category. The chip doesn't build
 * the sheet: it asks the category services for one, handing over the kind, the callback and its
 * window, and settles only how the sheet is shown and that closing deletes it.
 */
#include "platform/SoftAssert.h"
#include "ui/page/TxAddCategoryChip.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "interface/AreaContext.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CategoryServices.h"
#include "model/document/CreditLineOperations.h"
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

TxAddCategoryChip::TxAddCategoryChip(app::AreaContext& app, bool income, std::function<void(const QString&)> onAdded,
                                     QWidget* parent)
    : ui::EntryExtraChip(localize(u"categories.addNew"), QStringLiteral("plus"), parent),
      m_app(app),
      m_income(income),
      m_onAdded(std::move(onAdded))
{
    connect(this, &QAbstractButton::clicked, this, &TxAddCategoryChip::open);
}

void TxAddCategoryChip::open()
{
    const CategoryServices* categories = m_app.services().categories();
    PENNROOK_ASSERT(categories, return);
    QDialog* sheet = categories->addCategorySheet(m_app, m_income, m_onAdded, window());
    // Without a sheet the click ends here and m_onAdded is not called from this method.
    if (!sheet) return;
    // No pointer to the sheet is kept, so each click asks for a new one and closing has to free
    // the old.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // An EntrySheet is shown through its own present; another dialog goes through QDialog::open,
    // which returns at once instead of blocking until the dialog is finished.
    if (auto* entry = qobject_cast<ui::EntrySheet*>(sheet)) entry->present();
    else sheet->open();
}

}  // namespace pennrook::features::transactions

#include "moc_TxAddCategoryChip.cpp"
