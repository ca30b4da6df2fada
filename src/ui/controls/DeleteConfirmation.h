#pragma once

#include <QtCore/QString>

class QMessageBox;
class QPushButton;
class QWidget;

namespace pennrook::ui {

// The question asked before something is deleted or otherwise lost (an account, a household left,
// a log cleared): window-modal, plain text (its detail too), a destructive button named
// "confirmDelete" and a cancel button. Return and Escape both choose Cancel, so a key pressed out of
// habit never destroys anything: only a click, or a deliberate Tab to the destructive button, does.
// Deletes itself when closed; the caller connects the answer and opens it.
struct DeleteConfirmation {
    QMessageBox* box = nullptr;
    QPushButton* remove = nullptr;  // the cancel button is the box's escape (and default) button
};

// Both buttons in the words of the one asking: `cancelTitle` beside `removeTitle` (the app's own
// "Cancel" in the user's language when empty).
DeleteConfirmation makeDeleteConfirmation(QWidget* parent, const QString& question, const QString& detail,
                                          const QString& removeTitle, const QString& cancelTitle = {});

// The confirmation every transaction deletion asks with.
DeleteConfirmation makeTransactionDeleteConfirmation(QWidget* parent);

}  // namespace pennrook::ui
