#pragma once

#include "model/assets/HistoryPeriod.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QMenu;

namespace pennrook::ui {

class CapsuleMenu;
class PeriodNavigator;
class PullDownButton;

// The controls above a history chart: the older and newer period on either side of a menu of all
// periods, and a monthly / yearly menu. The page owns the keys (newest first), the active key and
// the period, and hears the user's choices through the two signals; picking what is already
// chosen reports nothing.
class HistoryPeriodControls : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPeriodControls(QWidget* parent = nullptr);

    void setState(const QStringList& keys, const QString& activeKey, model::assets::HistoryPeriod period);
    const QStringList& keys() const { return m_keys; }
    const QString& activeKey() const { return m_activeKey; }
    model::assets::HistoryPeriod period() const { return m_period; }

    // Whether an older (backward) or newer (forward) period than the active one is among the keys.
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();

    PeriodNavigator* navigator() const { return m_navigator; }
    PullDownButton* keyButton() const { return m_keyButton; }
    // The menus hold their items from the moment they are asked for (or open).
    QMenu* keyMenu()
    {
        fillMenus();
        return m_keyMenu;
    }
    CapsuleMenu* periodButton() const { return m_periodButton; }
    QMenu* periodMenu()
    {
        fillMenus();
        return m_periodMenu;
    }

Q_SIGNALS:
    void keySelected(const QString& key);
    void periodSelected(pennrook::model::assets::HistoryPeriod period);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The first position of the active key, or -1.
    qsizetype activeIndex() const;
    void rebuild();
    // Makes the menus' items for the keys, the period and the language of the moment, unless they
    // are made already, and ticks the chosen ones.
    void fillMenus();
    bool menusCurrent() const;
    void tickMenus();

    QStringList m_keys;
    QString m_activeKey;
    model::assets::HistoryPeriod m_period = model::assets::HistoryPeriod::monthly;
    PeriodNavigator* m_navigator;
    QMenu* m_keyMenu;
    PullDownButton* m_keyButton;
    QMenu* m_periodMenu;
    CapsuleMenu* m_periodButton;
    // What the menus' items were made for. A long history has an item for every month of it,
    // which a page made for a glance at its figures does not need: they are made when a menu is
    // about to open.
    QStringList m_menuKeys;
    model::assets::HistoryPeriod m_menuPeriod = model::assets::HistoryPeriod::monthly;
    int m_menuLanguage = -1;
};

}  // namespace pennrook::ui
