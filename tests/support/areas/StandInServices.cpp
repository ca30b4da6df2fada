#include "support/areas/StandInServices.h"

#include "ui/entry/EntrySheet.h"
#include "ui/page/Registry.h"
#include "ui/page/services/AssetServices.h"
#include "ui/page/services/CaptureServices.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/services/CategoryServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "ui/page/services/LoginServices.h"
#include "ui/page/services/ShellServices.h"
#include "ui/page/services/SpendingServices.h"
#include "ui/page/services/TransactionServices.h"
#include "ui/page/services/WidgetExportServices.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <memory>

namespace testsupport {

QString standInName(const char* service, const char* part)
{
    // Both values go in with one call, so a percent sign inside the first is not taken for a
    // placeholder.
    return QStringLiteral("standIn.%1.%2").arg(QLatin1StringView(service), QLatin1StringView(part));
}

namespace {

using namespace pennrook;
using namespace pennrook::features;

template <class Service>
QWidget* standInWidget(const char* part, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(standInName(Service::kName, part));
    return widget;
}

// A sheet the caller presents, as the real part's is.
template <class Service>
QDialog* standInSheet(const char* part, QWidget* parent)
{
    // The dialog is returned hidden. Once shown and closed it deletes itself, so a test must not
    // use the pointer after that.
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(standInName(Service::kName, part));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    return sheet;
}

// A sheet the part shows itself.
template <class Service>
QDialog* shownStandInSheet(const char* part, QWidget* parent)
{
    QDialog* sheet = standInSheet<Service>(part, parent);
    // show() does not block, so the caller gets the pointer while the sheet is open.
    sheet->show();
    return sheet;
}

// Both forms come back hidden, for the view to present. The asset, lot and transaction passed in
// leave no trace on them, so a test can tell the forms apart only by name.
class StandInAssets final : public AssetServices {
public:
    QDialog* lotForm(app::AreaContext&, app::DocumentView&, const model::Asset&, const model::AssetLot&,
                     QWidget* parent) const override
    {
        return standInSheet<AssetServices>("lotForm", parent);
    }
    QDialog* plainAssetTransferForm(app::AreaContext&, const model::CreditLine&, const model::Transaction&,
                                    const model::Asset&, QWidget* parent) const override
    {
        return standInSheet<AssetServices>("plainAssetTransferForm", parent);
    }
};

// Answers that there is no record, whichever string is asked for, so views take their path for a
// missing one.
class StandInCapture final : public CaptureServices {
public:
    std::optional<CaptureRecordView> record(const QString&) const override { return std::nullopt; }
};

// The forms and the face view are empty widgets, but painting a face leaves real pixels, since it
// draws into the caller's painter and has no widget to name.
class StandInCards final : public CardServices {
public:
    QDialog* transactionForm(app::AreaContext&, app::DocumentView&, const model::CreditLine&,
                             const std::optional<model::Transaction>&, bool,
                             const std::optional<model::spending::CardFormSeed>&, QWidget* parent) const override
    {
        return standInSheet<CardServices>("transactionForm", parent);
    }
    QDialog* cardForm(app::AreaContext&, const std::optional<model::CreditLine>&, QWidget* parent) const override
    {
        return standInSheet<CardServices>("cardForm", parent);
    }
    // A face of the line's own colour (grey without one), filling the rect as the cards area's does.
    void paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                   const ui::PaintContext&) const override
    {
        // A missing colour becomes an empty string, which makes an invalid QColor. Text that
        // QColor cannot parse ends the same way, in grey, while "#ff0000" fills the rect red.
        const QColor colour(line.accentColor.value_or(QString()));
        painter.fillRect(rect, colour.isValid() ? colour : QColor(Qt::gray));
    }
    QWidget* faceView(const model::CreditLine&, QWidget* parent) const override
    {
        return standInWidget<CardServices>("faceView", parent);
    }
    QDialog* debitTransferSheet(app::AreaContext&, app::DocumentView&, QList<model::CreditLine>,
                                QWidget* parent) const override
    {
        return standInSheet<CardServices>("debitTransferSheet", parent);
    }
};

// The functions passed in are dropped and never called, so adding or filtering reports nothing
// back to the view under test.
class StandInCategories final : public CategoryServices {
public:
    QDialog* addCategorySheet(app::AreaContext&, bool, std::function<void(const QString&)>,
                              QWidget* parent) const override
    {
        return standInSheet<CategoryServices>("addCategorySheet", parent);
    }
    QDialog* filterSheet(app::AreaContext&, QList<model::categories::CategoryFilterEntry>,
                         std::function<QList<model::categories::CategoryFilterEntry>()>, const QString&,
                         model::SpendingType, QWidget* parent) const override
    {
        return standInSheet<CategoryServices>("filterSheet", parent);
    }
    QWidget* manager(app::AreaContext&, QWidget* parent) const override
    {
        return standInWidget<CategoryServices>("manager", parent);
    }
};

// Variants that take an area context and those that take a view context have different names, so a
// test can see which way a view went. OnPick is never called, so no currency gets chosen through
// these widgets.
class StandInCurrency final : public CurrencyServices {
public:
    QDialog* exchangeRateSheet(app::AreaContext&, const QString&, QWidget* parent) const override
    {
        return standInSheet<CurrencyServices>("exchangeRateSheet", parent);
    }
    ui::EntrySheet* exchangeRateSheetIn(const CurrencyViewContext&, const QString&, QWidget* parent) const override
    {
        // The interface promises an EntrySheet, which the QDialog helper cannot make, so the same
        // naming and deletion on close are set here by hand.
        auto* sheet = new ui::EntrySheet(parent);
        sheet->setObjectName(standInName(CurrencyServices::kName, "exchangeRateSheetIn"));
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        return sheet;
    }
    QWidget* picker(const QString&, app::AreaContext*, bool, OnPick, QWidget* parent) const override
    {
        return standInWidget<CurrencyServices>("picker", parent);
    }
    QWidget* pickerIn(const QString&, const CurrencyViewContext&, bool, OnPick, QWidget* parent) const override
    {
        return standInWidget<CurrencyServices>("pickerIn", parent);
    }
    // The popup stays hidden: nothing opens under the anchor.
    QWidget* attachPicker(QAbstractButton*, QWidget* parent, const QString&, CurrencyViewContext, bool, QObject*,
                          OnPick) const override
    {
        QWidget* popup = standInWidget<CurrencyServices>("attachPicker", parent);
        // A child that was hidden explicitly stays hidden when its parent is shown later; without
        // this call it would appear along with the parent.
        popup->hide();
        return popup;
    }
    QDialog* openHoldings(app::AreaContext&, app::DocumentView&, QWidget* parent) const override
    {
        return shownStandInSheet<CurrencyServices>("openHoldings", parent);
    }
};

// The sign-in object is not touched, so showing this screen starts nothing.
class StandInLogin final : public LoginServices {
public:
    QWidget* loginScreen(app::SignIn&, QWidget* parent) const override
    {
        return standInWidget<LoginServices>("loginScreen", parent);
    }
};

// Neither the sign-in nor the lock control is used, so the lock state does not change through this
// screen.
class StandInShell final : public ShellServices {
public:
    QWidget* lockScreen(app::SignIn&, app::AppLockControl&, QWidget* parent) const override
    {
        return standInWidget<ShellServices>("lockScreen", parent);
    }
};

// The entry form is returned hidden for the caller to present, while the comparison is already on
// screen when its pointer comes back.
class StandInSpending final : public SpendingServices {
public:
    QDialog* entryForm(app::AreaContext&, EntryFormSeed, QWidget* parent) const override
    {
        return standInSheet<SpendingServices>("entryForm", parent);
    }
    QDialog* openComparison(app::AreaContext&, QList<model::spending::SpendingDisplayEntry>,
                            QList<model::spending::SpendingDisplayEntry>, model::SpendingType, ComparisonLabels,
                            QWidget* parent) const override
    {
        return shownStandInSheet<SpendingServices>("openComparison", parent);
    }
};

// The detail sheet opens by itself. No receipts folder is offered, so callers must cope with
// nullopt.
class StandInTransactions final : public TransactionServices {
public:
    QDialog* openDetail(app::AreaContext&, const model::transactions::TransactionTarget&, QWidget* parent) const override
    {
        return shownStandInSheet<TransactionServices>("openDetail", parent);
    }
    std::optional<QString> receiptsFolder() const override { return std::nullopt; }
};

class StandInWidgetExport final : public WidgetExportServices {
public:
    QWidget* settingsPage(app::AreaContext&, QWidget* parent) const override
    {
        return standInWidget<WidgetExportServices>("settingsPage", parent);
    }
};

template <class Service, class StandIn>
void standInIfUnprovided(Registry& registry)
{
    if (!registry.services().get<Service>()) registry.provide<Service>(std::make_shared<StandIn>());
}

}  // namespace

void standInForTheOtherAreas(Registry& registry)
{
    standInIfUnprovided<AssetServices, StandInAssets>(registry);
    standInIfUnprovided<CaptureServices, StandInCapture>(registry);
    standInIfUnprovided<CardServices, StandInCards>(registry);
    standInIfUnprovided<CategoryServices, StandInCategories>(registry);
    standInIfUnprovided<CurrencyServices, StandInCurrency>(registry);
    standInIfUnprovided<LoginServices, StandInLogin>(registry);
    standInIfUnprovided<ShellServices, StandInShell>(registry);
    standInIfUnprovided<SpendingServices, StandInSpending>(registry);
    standInIfUnprovided<TransactionServices, StandInTransactions>(registry);
    standInIfUnprovided<WidgetExportServices, StandInWidgetExport>(registry);
}

}  // namespace testsupport
