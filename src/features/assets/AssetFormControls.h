#pragma once

#include "ui/entry/EntryRows.h"

#include <QtCore/QDate>

namespace pennrook::ui {
class BareLineEdit;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::assets {

// A form row holding a number field (a rate, units, a price), with an optional prefix such as a
// currency symbol. What is typed or pasted is filtered as it changes: numeric characters and one
// decimal point ("," becomes "."), at most 12 characters.
class AssetDecimalRow : public ui::EntryRow {
    Q_OBJECT
public:
    AssetDecimalRow(const QString& label, const QString& prompt, const QString& prefix = {}, QWidget* parent = nullptr);
    QLineEdit* field() const;
    QString text() const;
    void setText(const QString& text);
    QString prefix() const { return m_prefixText; }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    ui::BareLineEdit* m_field;
    QString m_prefixText;
};

}  // namespace pennrook::features::assets
