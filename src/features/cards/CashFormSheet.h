#pragma once

#include "features/cards/CardFormModel.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>

namespace pennrook::ui {
class EntryIssueLine;
}

namespace pennrook::features {

class CardFaceView;

// The sheet that adds or edits a cash wallet: preview, colour, name, currency and balance.
class CashFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    CashFormSheet(app::AreaContext& app, std::optional<model::CreditLine> existing, QWidget* parent = nullptr);
    CashFormModel& form() const { return *m_form; }

private:
    void rebuild();
    void refresh();
    QString structure() const;

    CashFormModel* m_form;
    QPointer<QWidget> m_content;
    CardFaceView* m_preview = nullptr;
    QPointer<ui::EntryIssueLine> m_issue;
    QString m_structure;
};

}  // namespace pennrook::features
