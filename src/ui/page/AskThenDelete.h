#pragma once

#include <QtCore/QString>

#include <functional>

class QMessageBox;
class QObject;
class QWidget;

namespace pennrook::features {

// What a view does with the answer to the question before a deletion. Each part may be empty.
struct DeleteAnswers {
    std::function<void()> confirmed;  // the destructive button
    std::function<void()> cancelled;  // any other way of answering
    std::function<void()> closed;     // after either, as the question goes
};

// Asks the question before a deletion (the kit's window-modal confirmation over `parent`, named
// `objectName`) and hands the answer to `answers`, which only run while `owner` lives: a view
// closed meanwhile hears nothing. Returns the open question.
QMessageBox* askThenDelete(QObject* owner, QWidget* parent, const QString& objectName, const QString& question,
                           const QString& detail, const QString& removeTitle, DeleteAnswers answers);

}  // namespace pennrook::features
