#pragma once

#include "ui/page/CurrencyViewContext.h"
#include "model/document/Asset.h"
#include "model/currency/CurrencyHoldings.h"
#include "ui/entry/EntrySheet.h"

#include <functional>

namespace pennrook::features {

class CurrencyRow;

// Everything the user holds in one currency: its wallets and the assets priced in it, each with
// its amount, under the total in that currency and its value in the main currency. Wallet rows are
// for reading; tapping an asset opens its form.
class CurrencyDetailSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    CurrencyDetailSheet(CurrencyViewContext context, QString code, QWidget* parent = nullptr);

    QString code() const { return m_code; }
    // The figures shown now.
    model::currency::CurrencyDetail detail() const;
    QString heroText() const { return m_heroText; }
    QString heroCaption() const { return m_heroCaption; }
    QList<CurrencyRow*> rows() const;

    // Opens the form of an asset (the asset sheet's owner sets it).
    void setOpenAssetForm(std::function<void(const model::Asset&)> open) { m_openAssetForm = std::move(open); }

Q_SIGNALS:
    void assetTapped(const pennrook::model::Asset& asset);

private:
    void refresh();

    CurrencyViewContext m_context;
    QString m_code;
    QWidget* m_content;
    QString m_heroText;
    QString m_heroCaption;
    std::function<void(const model::Asset&)> m_openAssetForm;
};

}  // namespace pennrook::features
