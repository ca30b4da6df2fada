/*
 * Lays out two step buttons around a title and passes their clicks on as signals, without keeping
 * or changing a period itself. The owner answers a signal by setting a new title and saying
 * whether forward is still possible. A menu can take the title's place; the title is then hidden,
 * not destroyed, so its text can still be set and read. Button labels are looked up from stored
 * keys, so they can be renewed at any time.
 */
#include "ui/controls/PeriodNavigator.h"

#include "ui/KitText.h"
#include "ui/Theme.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

#include <cmath>

namespace pennrook::ui {

// The period's name: one line at its ideal width, never cut, 8 points either side.
class PeriodNavigator::Title : public QWidget {
public:
    explicit Title(QWidget* parent) : QWidget(parent)
    {
        // Fixed in both directions, so the layout gives the title exactly its sizeHint, which is
        // why each new text must call updateGeometry.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        followTheme(this);
    }
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QFont font = kitFont(DesignTokens::periodNavigator::titleSize, FontWeight::semibold);
        // Rounding up keeps a fraction of a point from cutting the text: 61.3 wide with 8 of
        // padding on each side is 77.3, so 78 is asked for. paintEvent takes the same padding off
        // again.
        return {int(std::ceil(paint::textWidth(font, m_text) + 2 * DesignTokens::periodNavigator::titlePadding)), int(std::ceil(paint::lineHeight(font, m_text)))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const PaintContext ctx = PaintContext::current(this);
        paint::drawTextLine(painter, QRectF(rect()).adjusted(DesignTokens::periodNavigator::titlePadding, 0,
                                                             -DesignTokens::periodNavigator::titlePadding, 0),
                            m_text, kitFont(DesignTokens::periodNavigator::titleSize, FontWeight::semibold),
                            ctx.color(DesignTokens::inkPrimary()), Qt::AlignCenter);
    }

private:
    QString m_text;
};

PeriodNavigator::PeriodNavigator(const QString& title, bool canGoForward, QWidget* parent)
    : GlassCapsule(parent),
      m_previous(new CapsuleIconButton(QStringLiteral("chevron.left"), {}, this)),
      m_title(new Title(this)),
      m_next(new CapsuleIconButton(QStringLiteral("chevron.right"), {}, this))
{
    m_previous->setObjectName(QStringLiteral("periodPrevious"));
    m_next->setObjectName(QStringLiteral("periodNext"));
    m_title->setObjectName(QStringLiteral("periodTitle"));
    addWidget(m_previous);
    addWidget(m_title);
    addWidget(m_next);
    connect(m_previous, &QAbstractButton::clicked, this, &PeriodNavigator::previousRequested);
    connect(m_next, &QAbstractButton::clicked, this, &PeriodNavigator::nextRequested);
    connect(&Theme::shared(), &Theme::metricsChanged, this, &PeriodNavigator::retranslate);
    m_title->setText(title);
    setCanGoForward(canGoForward);
    retranslate();
}

// Shared by the constructor, a change of keys, a language change and a change of metrics.
void PeriodNavigator::retranslate()
{
    m_previous->setLabel(kitText(m_previousKey));
    m_next->setLabel(kitText(m_nextKey));
    // The title's text is the same here, but its font may measure differently, so the layout has
    // to ask for its size again.
    m_title->updateGeometry();
}

void PeriodNavigator::setStepLabelKeys(const QString& previousKey, const QString& nextKey)
{
    m_previousKey = previousKey;
    m_nextKey = nextKey;
    retranslate();
}

void PeriodNavigator::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    GlassCapsule::changeEvent(event);
}

void PeriodNavigator::setTitle(const QString& title) { m_title->setText(title); }

QString PeriodNavigator::title() const { return m_title->text(); }

void PeriodNavigator::setCanGoForward(bool canGoForward) { m_next->setEnabled(canGoForward); }

// The button's enabled state is the only record of this, so it also reads false while the
// navigator or a parent is disabled.
bool PeriodNavigator::canGoForward() const { return m_next->isEnabled(); }

void PeriodNavigator::setMenu(QWidget* menu)
{
    // The navigator owns the menu it is given: a replaced one is taken out of the row and deleted
    // once control is back in the event loop, so callers must not keep using it.
    if (m_menu) {
        row()->removeWidget(m_menu);
        m_menu->deleteLater();
    }
    m_menu = menu;
    if (menu) {
        menu->setParent(this);
        // Goes in after the old menu has been removed, so the position counts the same on each
        // call; the hidden title stays in the row behind it.
        row()->insertWidget(1, menu, 0, Qt::AlignVCenter);
    }
    m_title->setVisible(menu == nullptr);
}

}  // namespace pennrook::ui

#include "moc_PeriodNavigator.cpp"
