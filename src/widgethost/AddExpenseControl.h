#pragma once

#include <QtWidgets/QWidget>

namespace pennrook::widgethost {

// The host's own placeable control: one button that asks the application for its add-expense
// form. Drawn by the host, as it needs nothing of the snapshot.
class AddExpenseControl : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kKind = "PennrookAddExpenseControl";

    explicit AddExpenseControl(QWidget* parent = nullptr);

Q_SIGNALS:
    void triggered();
};

}  // namespace pennrook::widgethost
