/*
 * Stacks a loan's name and detail line beside a round button that opens a menu. The header creates
 * the menu empty and pops it up under the button, while the owner fills it through addItem and
 * connects the actions it gets back. Later changes of the two texts go through setTexts and leave
 * the menu alone.
 */
#include "features/loans/LoanDetailHeader.h"

#include "ui/PlainText.h"
#include "ui/DesignTokens.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"

#include "locale/Localize.h"
#include "ui/tokens/Loans.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

namespace {

constexpr double kLoanHeaderTitleSize = ui::DesignTokens::loans::loanHeaderTitleSize;
constexpr double kLoanHeaderTracking = ui::DesignTokens::loans::loanHeaderTracking;
constexpr double kLoanHeaderMoreSize = ui::DesignTokens::loans::loanHeaderMoreSize;
constexpr double kLoanHeaderMenuIconSize = ui::DesignTokens::loans::loanHeaderMenuIconSize;

}  // namespace

LoanDetailHeader::LoanDetailHeader(const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent),
      m_title(new ui::ThemedLabel(title, kLoanHeaderTitleSize, ui::FontWeight::bold, ui::DesignTokens::inkPrimary(),
                                  ui::TextLines::wrapped, this)),
      m_detail(new ui::ThemedLabel(detail, ui::DesignTokens::typeSize::subheadline, ui::FontWeight::regular,
                                   ui::DesignTokens::inkTertiary(), ui::TextLines::wrapped, this)),
      m_menu(new QMenu(this)),
      m_more(new ui::GlassCircleButton(QStringLiteral("ellipsis"), locale::localize(u"mac.more"), kLoanHeaderMoreSize, this))
{
    m_title->setObjectName(QStringLiteral("loanDetailTitle"));
    m_title->setTracking(kLoanHeaderTracking);
    m_title->setAccessibleName(title);
    m_detail->setObjectName(QStringLiteral("loanDetailSubtitle"));
    m_more->setObjectName(QStringLiteral("loanDetailMore"));
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(ui::DesignTokens::spacing::xxs);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::DesignTokens::spacing::l);
    row->addLayout(texts, 1);
    // Comes on top of the row's own spacing, so the gap before the button is the sum of the two.
    row->addSpacing(ui::DesignTokens::spacing::m);
    // Top alignment keeps the button level with the first line when the name or the detail wraps.
    row->addWidget(m_more, 0, Qt::AlignTop);
    connect(m_more, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(m_menu, m_more); });
    // Two lines of the name at most.
    m_title->setMaximumHeight(2 * QFontMetrics(m_title->font()).lineSpacing() + ui::DesignTokens::loans::titleSlack);
}

void LoanDetailHeader::setTexts(const QString& title, const QString& detail)
{
    m_title->setText(title);
    m_detail->setText(detail);
}

QAction* LoanDetailHeader::addItem(const QString& systemImage, const QString& text)
{
    // Qt reads an ampersand in an action's text as a mnemonic mark, hence the pass through
    // withoutMnemonics. The menu owns the action; the caller only connects to it.
    QAction* item = m_menu->addAction(ui::withoutMnemonics(text));
    ui::setThemedSymbolIcon(item, systemImage, kLoanHeaderMenuIconSize, ui::DesignTokens::inkPrimary());
    return item;
}

QString LoanDetailHeader::title() const { return m_title->text(); }
QString LoanDetailHeader::detail() const { return m_detail->text(); }

}  // namespace pennrook::features::loans

#include "moc_LoanDetailHeader.cpp"
