#pragma once

#include "locale/AppLanguage.h"

#include <QtWidgets/QWidget>

namespace pennrook::widgethost {

// The host's own placeable control: one button that asks the application for its add-expense
// form. Drawn by the host, as it needs nothing of the snapshot.
class AddExpenseControl : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kKind = "PennrookAddExpenseControl";

    // In the interface language (the host's), laid out in its reading direction.
    explicit AddExpenseControl(QWidget* parent = nullptr);
    AddExpenseControl(locale::AppLanguage language, QWidget* parent);

Q_SIGNALS:
    void triggered();
};

}  // namespace pennrook::widgethost
