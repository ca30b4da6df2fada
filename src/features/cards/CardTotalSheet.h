#pragma once

#include "interface/RecordSave.h"
#include "model/document/CreditLine.h"
#include "model/cards/CardSheetForms.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace pennrook::ui {
class EntryHeroAmount;
class EntryIssueLine;
}

namespace pennrook::features {

// The symbol written before an amount field of a currency: the display currency's own symbol only
// while symbols are shown, any other currency's always; none when it comes out empty.
std::optional<QString> currencySymbolText(const QString& code);

// Edits one total of a card (a balance, points or cashback) and hands the value to whoever opened
// it; closes once that reports the value recorded, and stays open with the text otherwise.
class CardTotalSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<app::RecordSaveResult>(double)>;
    CardTotalSheet(const QString& title, const QString& subtitle, const QString& fieldLabel, const QString& hint,
                   double initialTotal, model::cards::TotalKind kind, std::optional<double> rate,
                   std::optional<model::CreditLine> line, Save onSave, QWidget* parent = nullptr);

    QString text() const { return m_form.text; }
    void setText(const QString& text);
    const model::cards::TotalForm& form() const { return m_form; }
    QString prefix() const { return m_prefix; }
    // Runs a save as the save button does; resolves when it ended (true: recorded).
    QCoro::Task<bool> save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    model::cards::TotalForm m_form;
    Save m_onSave;
    QString m_prefix;
    ui::EntryHeroAmount* m_field = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
};

}  // namespace pennrook::features
