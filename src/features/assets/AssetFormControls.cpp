/*
 * Builds a row with a decimal field at its trailing edge and reports its text once it has been
 * filtered. The filter itself is sanitizeDecimalText in the asset form model; the row applies it
 * on textChanged, which covers typing and pasting alike.
 */
#include "features/assets/AssetFormControls.h"

#include "model/assets/AssetForm.h"
#include "ui/DesignTokens.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"

#include <QtWidgets/QBoxLayout>

namespace pennrook::features::assets {

AssetDecimalRow::AssetDecimalRow(const QString& label, const QString& prompt, const QString& prefix, QWidget* parent)
    : EntryRow(label, {}, false, parent), m_prefixText(prefix)
{
    auto* trailing = new QWidget(this);
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addStretch(1);
    if (!prefix.isEmpty()) {
        auto* shown = new ui::ThemedLabel(prefix, ui::DesignTokens::typeSize::body, ui::FontWeight::regular,
                                          ui::DesignTokens::inkTertiary(), ui::TextLines::single, trailing);
        shown->setObjectName(QStringLiteral("decimalPrefix"));
        row->addWidget(shown);
    }
    m_field = new ui::BareLineEdit(ui::DesignTokens::typeSize::body, ui::FontWeight::regular, trailing);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_field->setMinimumWidth(90);
    row->addWidget(m_field);
    setTrailing(trailing);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& typed) {
        const QString kept = model::AssetForm::sanitizeDecimalText(typed);
        // Typing "1,5" gives "1.5" here: setText runs this handler again with "1.5", that inner
        // call emits textChanged, and this outer one returns so listeners hear one change instead
        // of two.
        if (kept != typed) {
            m_field->setText(kept);  // comes back here once more, with nothing left to change
            return;
        }
        Q_EMIT textChanged(kept);
    });
}

QLineEdit* AssetDecimalRow::field() const { return m_field; }
QString AssetDecimalRow::text() const { return m_field->text(); }

void AssetDecimalRow::setText(const QString& text)
{
    // With the field's signals blocked, neither the filter nor textChanged runs, so a form can
    // fill the row from its draft without hearing its own write.
    const QSignalBlocker quiet(m_field);
    m_field->setText(text);
}

}  // namespace pennrook::features::assets
