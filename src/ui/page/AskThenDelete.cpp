#include "ui/page/AskThenDelete.h"

#include "ui/controls/DeleteConfirmation.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace pennrook::features {

QMessageBox* askThenDelete(QObject* owner, QWidget* parent, const QString& objectName, const QString& question,
                           const QString& detail, const QString& removeTitle, DeleteAnswers answers)
{
    const auto [box, remove] = ui::makeDeleteConfirmation(parent, question, detail, removeTitle);
    box->setObjectName(objectName);
    // Connected with `owner` as the context: the answers go with the view that asked.
    QObject::connect(box, &QMessageBox::buttonClicked, owner,
                     [remove = static_cast<QAbstractButton*>(remove), confirmed = answers.confirmed,
                      cancelled = answers.cancelled](QAbstractButton* button) {
                         if (button == remove) {
                             if (confirmed) confirmed();
                         } else if (cancelled) {
                             cancelled();
                         }
                     });
    if (answers.closed) QObject::connect(box, &QDialog::finished, owner, [closed = answers.closed] { closed(); });
    box->open();
    return box;
}

}  // namespace pennrook::features
