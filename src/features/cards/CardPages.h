#pragma once

#include "app/Page.h"
#include "features/shell/PageFrame.h"
#include "features/cards/CardInspector.h"
#include "model/CreditLine.h"

#include <QtCore/QPointer>

namespace pennrook::ui {
class ChipMenu;
}

namespace pennrook::features {

// The lines of one wallet page (credit cards, debit cards and cash, or pay-later and loan lines)
// with the inspector of the chosen one. The line the window focuses (a link to a card) is chosen
// when it belongs here.
class CardInspectorPage : public PageScaffold {
    Q_OBJECT
public:
    CardInspectorPage(app::Page page, app::AppModel& model, store::AppDataStore& store, QWidget* parent = nullptr);
    QString chosenLineId() const { return m_chosen; }
    void choose(const QString& lineId);
    CardInspector* inspector() const { return m_inspector; }
    // The page's lines in document order.
    QList<model::CreditLine> lines() const;

private:
    void refresh();

    app::Page m_page;
    app::AppModel& m_model;
    store::AppDataStore& m_store;
    QString m_chosen;
    ui::ChipMenu* m_picker = nullptr;
    QPointer<CardInspector> m_inspector;
    QWidget* m_empty = nullptr;
};

// Makes the three wallet pages show their lines through the inspector.
void registerCardPages();

}  // namespace pennrook::features
