#pragma once

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "model/document/Transaction.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

class QLineEdit;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::ui {
class AnimatedNumber;
class EntryDateToken;
class EntryExtraChip;
class EntryIssueLine;
class EntryMoneyRow;
class EntryTextRow;
}  // namespace pennrook::ui

namespace pennrook::features::assets {

// Edits a card or wallet transaction that moved money to or from a holding without purchase lots:
// its amount, the admin fee (money into the holding only), the note and the day. The line, the
// holding and the direction stay as they are. The sheet works on the records as they were when
// it opened; a save replaces that transaction only if it is still as it was, and otherwise keeps
// the sheet open and says so.
class PlainAssetTransferSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    PlainAssetTransferSheet(app::AreaContext& app, model::CreditLine line, model::Transaction transaction,
                            model::Asset asset, QWidget* parent = nullptr);

    bool movesIntoAsset() const;
    std::optional<double> typedAmount() const;
    bool showsFee() const;
    bool showsNote() const { return m_showsNote; }
    bool saving() const { return m_saving; }
    // The message under the form after a save that could not apply; empty otherwise.
    QString issue() const { return m_issueText; }
    // What the receiving side shows: "+" and the typed amount.
    QString receivedText() const;

    QLineEdit* amountField() const { return m_amount; }
    // The optional rows and their chips, while shown.
    ui::EntryMoneyRow* feeRow() const;
    ui::EntryTextRow* noteRow() const;
    ui::EntryExtraChip* feeChip() const;
    ui::EntryExtraChip* noteChip() const;
    ui::EntryDateToken* dateToken() const { return m_date; }

    void setShowsFee(bool shows);
    void setShowsNote(bool shows);
    void save();

Q_SIGNALS:
    // A save ended: whether it was written.
    void saved(bool written);

private:
    void rebuildExtras();
    void refresh();
    QCoro::Task<> runSave(model::Transaction edited);

    app::AreaContext& m_app;
    model::CreditLine m_line;
    model::Transaction m_transaction;
    model::Asset m_asset;
    QString m_feeText;
    QString m_note;
    bool m_showsFee;
    bool m_showsNote;
    bool m_saving = false;
    QString m_issueText;

    QLineEdit* m_amount = nullptr;
    ui::AnimatedNumber* m_received = nullptr;
    ui::EntryDateToken* m_date = nullptr;
    QWidget* m_extras = nullptr;
    QPointer<QWidget> m_extrasContent;
    QPointer<ui::EntryMoneyRow> m_feeRow;
    QPointer<ui::EntryTextRow> m_noteRow;
    QPointer<ui::EntryExtraChip> m_feeChip;
    QPointer<ui::EntryExtraChip> m_noteChip;
    ui::EntryIssueLine* m_issue = nullptr;
};

}  // namespace pennrook::features::assets
