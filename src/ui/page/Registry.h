#pragma once

#include "interface/AreaContext.h"
#include "interface/WindowNavigation.h"
#include "interface/Page.h"
#include "interface/AddForm.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features {

// What went wrong while the areas registered: a route or a service claimed by two areas, or a
// service that no area provides. One line per problem.
struct RegistryError {
    QStringList problems;
    QString message() const { return problems.join(u'\n'); }
};

// Where the areas meet. Each area registers its pages, the main window's sheets it owns and the
// services it lends the other areas, and reads the other areas' parts from here; no area includes
// another. Every route and service has exactly one owner, so the order in which the areas register
// does not matter: a second claim is recorded as a problem, not an override. A route no area owns
// shows the placeholder of a view to come; a service is never left to a stand-in: `verify` reports
// the missing ones and the program does not start without them.
//
// Routes are named as the main window reaches them: "page.<page>", "sheet.<kind>", "form.<form>",
// "newTransaction", "edit.card", "edit.asset", "capture"; services by their member's name.
class Registry {
public:
    using Document = app::DocumentView;
    using PageMaker = std::function<QWidget*(app::AreaContext&, Document&, QWidget* parent)>;
    using SheetMaker = std::function<QDialog*(app::AreaContext&, Document&, const app::SheetRoute&, QWidget* parent)>;
    using NewTransactionMaker =
        std::function<QDialog*(app::AreaContext&, Document&, const model::transactions::NewTransactionRequest&, QWidget* parent)>;
    using AddFormMaker = std::function<QDialog*(app::AreaContext&, Document&, app::AddForm, QWidget* parent)>;
    using EditCardMaker = std::function<QDialog*(app::AreaContext&, const model::CreditLine&, QWidget* parent)>;
    using EditAssetMaker = std::function<QDialog*(app::AreaContext&, const model::Asset&, QWidget* parent)>;
    using CaptureMaker =
        std::function<QDialog*(app::AreaContext&, const app::CaptureRequest&, quint64 generation, QWidget* parent)>;
    // The administration console's sidebar and its page area, made when the console is entered.
    using ConsoleMaker = std::function<QWidget*(app::AreaContext&, QWidget* parent)>;
    using AreaRegistration = void (*)(Registry&);

    // Runs one area's registration; what it registers is filed under the area's name.
    void addArea(const QString& area, AreaRegistration registerArea);

    void addPage(app::Page page, PageMaker make);
    void addSheet(app::SheetRoute::Kind kind, SheetMaker make);
    void addNewTransactionSheet(NewTransactionMaker make);
    void addForm(app::AddForm form, AddFormMaker make);
    void addEditCardSheet(EditCardMaker make);
    void addEditAssetSheet(EditAssetMaker make);
    void addCaptureSheet(CaptureMaker make);
    void addConsole(ConsoleMaker sidebar, ConsoleMaker pages);

    // Provides one of the service interfaces of ui/page/services/, e.g.
    //   registry.provide<CurrencyServices>(std::make_shared<CurrencyArea>());
    template <class Service>
    void provide(std::shared_ptr<const Service> service)
    {
        if (!claim(QStringLiteral("service.") + QLatin1StringView(Service::kName))) return;
        m_services.slot<Service>() = std::move(service);
    }

    // A copy with one service interface replaced: how a test stands in for another area's part.
    template <class Service>
    Registry replacing(std::shared_ptr<const Service> service) const
    {
        Registry copy = *this;
        copy.m_services.slot<Service>() = std::move(service);
        return copy;
    }

    // The maker of a route; none where no area owns it.
    const PageMaker* page(app::Page page) const;
    const SheetMaker* sheet(app::SheetRoute::Kind kind) const;
    const NewTransactionMaker* newTransactionSheet() const;
    const AddFormMaker* form(app::AddForm form) const;
    const EditCardMaker* editCardSheet() const;
    const EditAssetMaker* editAssetSheet() const;
    const CaptureMaker* captureSheet() const;
    const ConsoleMaker* consoleSidebar() const;
    const ConsoleMaker* consolePages() const;
    const AreaServices& services() const { return m_services; }

    // Every route and service registered, with the area that owns it.
    const QMap<QString, QString>& owners() const { return m_owners; }
    // No route or service claimed twice, and every service the areas use provided.
    std::expected<void, RegistryError> verify() const;

    // The names the routes are filed under.
    static QString pageRoute(app::Page page);
    static QString sheetRoute(app::SheetRoute::Kind kind);
    static QString formRoute(app::AddForm form);

    // The registry the views read: the program's, once every area registered; an empty one before
    // (and after `activate(nullptr)`). The registry must outlive its activation.
    static const Registry& active();
    static void activate(const Registry* registry);

private:
    bool claim(const QString& route);

    QString m_area;
    QMap<QString, QString> m_owners;
    QStringList m_conflicts;
    QHash<int, PageMaker> m_pages;
    QHash<int, SheetMaker> m_sheets;
    QHash<int, AddFormMaker> m_forms;
    NewTransactionMaker m_newTransaction;
    EditCardMaker m_editCard;
    EditAssetMaker m_editAsset;
    CaptureMaker m_capture;
    ConsoleMaker m_consoleSidebar;
    ConsoleMaker m_consolePages;
    AreaServices m_services;
};

}  // namespace pennrook::features
