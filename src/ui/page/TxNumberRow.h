#pragma once

#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

namespace pennrook::features::transactions {

// What a numeric row keeps of a typed text: number characters, one "." (a first "," counts as
// one), at most 12 characters.
QString filterNumberText(const QString& text);

// A group row whose value is a number field filtered as it is typed.
class TxNumberRow : public ui::EntryRow {
    Q_OBJECT
public:
    TxNumberRow(const QString& label, const QString& prompt = {}, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }

Q_SIGNALS:
    void textEdited(const QString& text);

private:
    ui::BareLineEdit* m_field;
};

}  // namespace pennrook::features::transactions
