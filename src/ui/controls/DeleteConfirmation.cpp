#include "ui/controls/DeleteConfirmation.h"

#include "ui/PlainText.h"
#include "locale/Localize.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace pennrook::ui {

DeleteConfirmation makeDeleteConfirmation(QWidget* parent, const QString& question, const QString& detail,
                                          const QString& removeTitle, const QString& cancelTitle)
{
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    box->setText(question);
    // The detail can carry a name from the user's data: shown as typed, never as markup.
    setPlainInformativeText(box, detail);
    QPushButton* remove = box->addButton(withoutMnemonics(removeTitle), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    const QString cancelText = cancelTitle.isEmpty() ? locale::localize(u"common.cancel") : cancelTitle;
    QPushButton* cancel = box->addButton(withoutMnemonics(cancelText), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    // Return presses the default button (which also takes the focus), Escape the escape button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    return {box, remove};
}

DeleteConfirmation makeTransactionDeleteConfirmation(QWidget* parent)
{
    return makeDeleteConfirmation(parent, locale::localize(u"spending.deleteTransactionConfirm"),
                                  locale::localize(u"mac.removedHereYourIphoneLinked"),
                                  locale::localize(u"common.delete"));
}

}  // namespace pennrook::ui
