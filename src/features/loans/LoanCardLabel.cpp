/*
 * Lays out a caption with an optional pill after it; whether there is a pill is settled at
 * construction.
 */
#include "features/loans/LoanCardLabel.h"

#include "features/loans/LoanRowPill.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Loans.h"

#include <QtWidgets/QHBoxLayout>

namespace pennrook::features::loans {

LoanCardLabel::LoanCardLabel(const QString& text, const std::optional<QString>& pill,
                             std::optional<ui::AdaptiveColor> pillColor, QWidget* parent)
    : QWidget(parent),
      m_text(new ui::ThemedLabel(text, ui::DesignTokens::typeSize::subheadline, ui::FontWeight::regular,
                                 ui::DesignTokens::inkTertiary(), ui::TextLines::single, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::DesignTokens::spacing::m);
    // The stretch gives the text all spare width, which pushes the pill to the end of the row.
    row->addWidget(m_text, 1);
    // Without a pill m_pill stays null, and pillText() relies on that to answer with an empty
    // string.
    if (pill) {
        m_pill = new LoanPill(*pill, std::move(pillColor), this);
        row->addWidget(m_pill, 0, Qt::AlignVCenter);
    }
    // This floor applies with or without a pill.
    setMinimumHeight(ui::DesignTokens::loans::cardLabelMinHeight);
}

QString LoanCardLabel::text() const { return m_text->text(); }
QString LoanCardLabel::pillText() const { return m_pill ? m_pill->text() : QString(); }

}  // namespace pennrook::features::loans

#include "moc_LoanCardLabel.cpp"
