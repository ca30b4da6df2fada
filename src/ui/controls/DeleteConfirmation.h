#pragma once

#include <QtCore/QString>

class QMessageBox;
class QPushButton;
class QWidget;

namespace pennrook::ui {

// The question asked before something is deleted: window-modal, plain text, a destructive button
// named "confirmDelete" and a cancel button. Deletes itself when closed; the caller connects the
// answer and opens it.
struct DeleteConfirmation {
    QMessageBox* box = nullptr;
    QPushButton* remove = nullptr;
};

DeleteConfirmation makeDeleteConfirmation(QWidget* parent, const QString& question, const QString& detail,
                                          const QString& removeTitle);

// The confirmation every transaction deletion asks with.
DeleteConfirmation makeTransactionDeleteConfirmation(QWidget* parent);

}  // namespace pennrook::ui
