/*
 * Builds the small pieces that sheets are put together from: a wrapping text line, a masked entry
 * row and a centring holder. The first two keep no copy of their text; reads and writes go
 * straight to the child label or line edit, so there is nothing to keep in step.
 */
#include "features/admin/AdminSheetKit.h"

#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;

AdminSheetHint::AdminSheetHint(const QString& text, const ui::AdaptiveColor& color, Qt::Alignment alignment,
                               QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 6, 0);
    m_label = new ui::ThemedLabel(text, 13, ui::FontWeight::regular, color, ui::TextLines::wrapped, this);
    // The vertical flag is added here, so callers pass only the horizontal part.
    m_label->setAlignment(alignment | Qt::AlignVCenter);
    column->addWidget(m_label);
}

void AdminSheetHint::setText(const QString& text) { m_label->setText(text); }
QString AdminSheetHint::text() const { return m_label->text(); }

AdminSecureRow::AdminSecureRow(const QString& label, QWidget* parent) : EntryRow(label, {}, false, parent)
{
    auto* field = new ui::BareLineEdit(T::typeSize::body, ui::FontWeight::regular, this);
    field->setEchoMode(QLineEdit::Password);
    field->setAccessibleName(label);
    field->setPlaceholderText({});
    field->setLayoutAlignment(Qt::AlignTrailing);
    m_field = field;
    setTrailing(field);
    // QLineEdit's textChanged also fires when code sets the text, so listeners hear of typed and
    // programmatic changes alike.
    connect(field, &QLineEdit::textChanged, this, &AdminSecureRow::textChanged);
}

QString AdminSecureRow::text() const { return m_field->text(); }

QWidget* centredInRow(QWidget* content, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 2, 0, 0);
    // Equal stretches on both sides share the spare width and so hold the content in the middle.
    row->addStretch(1);
    row->addWidget(content);
    row->addStretch(1);
    return holder;
}

}  // namespace pennrook::features::admin
