#pragma once

#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

#include <QtWidgets/QLabel>

namespace pennrook::features::spending {

// A group row with a label and a right-aligned amount field behind an optional prefix, with a pencil
// after it; the text is kept grouped with "," as it is typed.
class TxEditableAmountRow : public ui::EntryRow {
    Q_OBJECT
public:
    TxEditableAmountRow(const QString& label, const QString& prefix = {}, QWidget* parent = nullptr);
    void setPrefix(const QString& prefix);
    QString text() const;
    // Sets the text without reporting an edit.
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }

Q_SIGNALS:
    // The user changed the text (already grouped).
    void textEdited(const QString& text);

private:
    QLabel* m_prefix;
    ui::BareLineEdit* m_field;
};

}  // namespace pennrook::features::spending
