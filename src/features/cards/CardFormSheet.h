#pragma once

#include "features/cards/CardFormModel.h"
#include "features/cards/CashFormSheet.h"
#include "ui/DesignTokens.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

class QVBoxLayout;

namespace pennrook::ui {
class EntryIssueLine;
}

namespace pennrook::features {

class CardFaceView;

// The sheet that adds or edits a card line: preview and picture choice, type, identity, limit and
// days, currency notes, the combined limit, and (editing a credit card) fee, points and cashback.
// Its rows read and write the form model; Save closes the sheet once the line is stored.
class CardFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    CardFormSheet(app::AreaContext& app, std::optional<model::CreditLine> existing, model::CreditLineType type,
                  QWidget* parent = nullptr);
    CardFormModel& form() const { return *m_form; }

private:
    void rebuild();
    void refresh();
    QString structure() const;
    // The optional blocks the state shows: "shared", "annualFee", "waiver", "points",
    // "pointsExpiry", "cashback". One that comes opens; one that goes is built once more to close.
    QSet<QString> shownBlocks() const;
    bool builds(const QString& block) const;
    QWidget* animated(const QString& block, QWidget* widget, const ui::MotionToken& motion);
    QWidget* artworkHeader();
    QWidget* typeSwitch();
    QWidget* identityGroup();
    QWidget* limitAndDaysGroup();
    QWidget* currencyNotes();
    QWidget* sharedLimitSection();
    QWidget* annualFeeSection();
    QWidget* pointsSection();
    QWidget* cashbackSection();
    QWidget* featureChips();
    void chooseArt();
    void choosePhoto();
    void openRateSheet();

    CardFormModel* m_form;
    QPointer<QWidget> m_content;
    CardFaceView* m_preview = nullptr;
    QPointer<ui::EntryIssueLine> m_issue;
    QString m_structure;
    bool m_built = false;
    QSet<QString> m_blocks;
    QSet<QString> m_appearing;
    QSet<QString> m_leaving;
};

// The card form as its openers make it: a cash wallet (asked for, or an edited one) opens the
// wallet sheet, every other line the card sheet.
ui::EntrySheet* makeCardFormSheet(app::AreaContext& app, std::optional<model::CreditLine> existing,
                                  model::CreditLineType type, bool cashMode, QWidget* parent);


}  // namespace pennrook::features
