#pragma once

#include "interface/CardPhoto.h"
#include "model/cards/CardForm.h"
#include "model/cards/CashForm.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

namespace pennrook::app {
class AreaContext;
class CardPictures;
}  // namespace pennrook::app

namespace pennrook::features {

// What the card and wallet forms share: the app's parts, the change signals, and the rate
// check after a currency pick that opens the exchange-rate sheet when no rate is known.
class RateCheckingForm : public QObject {
    Q_OBJECT
public:
    RateCheckingForm(app::AreaContext& app, QObject* parent) : QObject(parent), m_app(&app) {}

    app::AreaContext& app() const { return *m_app; }
    std::optional<QString> rateCurrency() const { return m_rateCurrency; }
    void clearRateCurrency();
    // Refreshes the code's quote (not in demonstration mode); still without a rate, asks for one.
    QCoro::Task<> checkRate(QString code);

Q_SIGNALS:
    void changed();
    void saved();
    void rateCurrencyChanged();

protected:
    app::AreaContext* m_app;

private:
    std::optional<QString> m_rateCurrency;
};

// The card sheet's state and actions: what the sheet's rows read and write, the rate check after a
// currency pick, the photo import and the save. The rules themselves are the model's (CardForm);
// this object adds what waits (rates, the server, the store) and re-checks after each wait.
class CardFormModel : public RateCheckingForm {
    Q_OBJECT
public:
    CardFormModel(app::AreaContext& app, std::optional<model::CreditLine> existing, model::CreditLineType type,
                  bool cashMode, QObject* parent = nullptr);

    const model::cards::CardFormState& state() const { return m_state; }
    // Edits the state through `edit`, then runs the handlers the edited fields have (the last digits
    // and expiry filters, a type change) and announces the change.
    void edit(const std::function<void(model::cards::CardFormState&)>& edit);

    model::cards::CardFormContext context() const;
    bool canSave() const;
    // Why a typed money field does not read, for the sheet to say.
    std::optional<QString> amountIssue() const;
    bool isSaving() const { return m_saving; }
    // Why the last save stored nothing (the card was deleted while the form was open).
    std::optional<QString> saveRefusal() const { return m_saveRefusal; }

    void useCatalogueArt(const model::cards::CardArtOption& option);
    void removeArt();
    // The currency row's pick; a code other than "IDR" starts the rate check.
    void pickCurrency(const QString& code);
    // Reads, prepares and uploads a chosen photo file (inline in demonstration mode, or when the
    // upload fails).
    QCoro::Task<> importPhoto(QString filePath);
    // Stores the line; true when it was saved (the sheet then closes).
    QCoro::Task<bool> save();

    // The cache the photo seeds (tests pass their own).
    void setCardArtCache(app::CardPictures* cache) { m_cache = cache; }

private:
    model::cards::CardFormState m_state;
    model::cards::CardFormState m_opening;
    std::optional<QString> m_saveRefusal;
    bool m_saving = false;
    app::CardPictures* m_cache = nullptr;
    QThreadPool m_preparation;
};

// The cash wallet sheet's state and actions.
class CashFormModel : public RateCheckingForm {
    Q_OBJECT
public:
    CashFormModel(app::AreaContext& app, std::optional<model::CreditLine> existing, QObject* parent = nullptr);

    const model::cards::CashFormState& state() const { return m_state; }
    void edit(const std::function<void(model::cards::CashFormState&)>& edit);
    model::cards::CardFormContext context() const;
    bool canSave() const;
    std::optional<QString> amountIssue() const;
    // Why the last save stored nothing (the wallet was deleted while the form was open).
    std::optional<QString> saveRefusal() const { return m_saveRefusal; }
    void pickCurrency(const QString& code);
    QCoro::Task<bool> save();

private:
    model::cards::CashFormState m_state;
    model::cards::CashFormState m_opening;
    std::optional<QString> m_saveRefusal;
};

}  // namespace pennrook::features
