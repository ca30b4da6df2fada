#include "ui/page/HistoryPeriodControls.h"

#include "locale/LanguageStore.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>

namespace pennrook::ui {

HistoryPeriodControls::HistoryPeriodControls(QWidget* parent)
    : QWidget(parent), m_navigator(new PeriodNavigator(QString(), false, this)), m_keyMenu(new QMenu(this)),
      m_keyButton(new PullDownButton(QString(), m_keyMenu, {14.5, 10, 8, 28, false}, m_navigator)),
      m_periodMenu(new QMenu(this)), m_periodButton(new CapsuleMenu(QString(), m_periodMenu, this))
{
    setObjectName(QStringLiteral("historyPeriodControls"));
    m_navigator->setObjectName(QStringLiteral("historyPeriodNavigator"));
    m_navigator->setStepLabelKeys(QStringLiteral("mac.assetsPreviousPeriod"), QStringLiteral("mac.assetsNextPeriod"));
    m_keyMenu->setObjectName(QStringLiteral("historyKeyMenu"));
    m_keyButton->setObjectName(QStringLiteral("historyKeyButton"));
    m_periodMenu->setObjectName(QStringLiteral("historyPeriodMenu"));
    m_periodButton->setObjectName(QStringLiteral("historyPeriodButton"));
    m_navigator->setMenu(m_keyButton);
    connect(m_navigator, &PeriodNavigator::previousRequested, this, &HistoryPeriodControls::goBack);
    connect(m_navigator, &PeriodNavigator::nextRequested, this, &HistoryPeriodControls::goForward);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::DesignTokens::spacing::ml);
    row->addWidget(m_navigator, 0, Qt::AlignVCenter);
    row->addWidget(m_periodButton, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Pressed comes before the click that places the menu by its size; a menu opened some other
    // way fills itself as it opens.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_keyButton), static_cast<QAbstractButton*>(m_periodButton)})
        connect(button, &QAbstractButton::pressed, this, &HistoryPeriodControls::fillMenus);
    connect(m_keyMenu, &QMenu::aboutToShow, this, &HistoryPeriodControls::fillMenus);
    connect(m_periodMenu, &QMenu::aboutToShow, this, &HistoryPeriodControls::fillMenus);
    rebuild();
}

void HistoryPeriodControls::setState(const QStringList& keys, const QString& activeKey, model::assets::HistoryPeriod period)
{
    m_keys = keys;
    m_activeKey = activeKey;
    m_period = period;
    rebuild();
}

qsizetype HistoryPeriodControls::activeIndex() const { return m_keys.indexOf(m_activeKey); }

bool HistoryPeriodControls::canGoBack() const
{
    const qsizetype i = activeIndex();
    return i >= 0 && i + 1 < m_keys.size();
}

bool HistoryPeriodControls::canGoForward() const { return activeIndex() > 0; }

void HistoryPeriodControls::goBack()
{
    if (canGoBack()) Q_EMIT keySelected(m_keys.at(activeIndex() + 1));
}

void HistoryPeriodControls::goForward()
{
    if (canGoForward()) Q_EMIT keySelected(m_keys.at(activeIndex() - 1));
}

void HistoryPeriodControls::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_menuLanguage = -1;
        rebuild();
    }
}

void HistoryPeriodControls::rebuild()
{
    m_navigator->previousButton()->setEnabled(canGoBack());
    m_navigator->setCanGoForward(canGoForward());
    m_keyButton->setTitle(model::assets::historyKeyLabel(m_activeKey, m_period));
    m_periodButton->setTitle(model::assets::historyPeriodLabel(m_period));

    // A choice from a menu lands here while its item is still being triggered: the items stay and
    // only move their ticks, unless the entries themselves changed, which leaves the items to be
    // made again when a menu is next asked for.
    if (menusCurrent()) tickMenus();
    m_navigator->updateGeometry();
    updateGeometry();
}

bool HistoryPeriodControls::menusCurrent() const
{
    return m_menuKeys == m_keys && m_menuPeriod == m_period && m_menuLanguage == int(locale::LanguageStore::shared().language());
}

void HistoryPeriodControls::fillMenus()
{
    if (!menusCurrent()) {
        m_keyMenu->clear();
        for (const QString& key : m_keys)
            addMenuChoice(m_keyMenu, model::assets::historyKeyLabel(key, m_period), false, [this, key] { Q_EMIT keySelected(key); });
        fitMenuTitles(m_keyMenu);
        m_periodMenu->clear();
        for (const model::assets::HistoryPeriod p : model::assets::allHistoryPeriods)
            addMenuChoice(m_periodMenu, model::assets::historyPeriodLabel(p), false, [this, p] { Q_EMIT periodSelected(p); });
        m_menuKeys = m_keys;
        m_menuPeriod = m_period;
        m_menuLanguage = int(locale::LanguageStore::shared().language());
    }
    tickMenus();
}

void HistoryPeriodControls::tickMenus()
{
    const QList<QAction*> keyItems = m_keyMenu->actions();
    for (qsizetype i = 0; i < keyItems.size(); ++i) keyItems[i]->setChecked(m_keys.value(i) == m_activeKey);
    const QList<QAction*> periodItems = m_periodMenu->actions();
    for (qsizetype i = 0; i < periodItems.size(); ++i)
        periodItems[i]->setChecked(model::assets::allHistoryPeriods[std::size_t(i)] == m_period);
}

}  // namespace pennrook::ui

#include "moc_HistoryPeriodControls.cpp"
