/*
 * Connects capture to the rest of the program: it hands the registry a factory for the capture
 * sheet, one for the inbox page, and a service that looks up a transaction's capture record. All
 * three work on the one shared capture inbox, so a change made in a sheet is seen by the page and
 * the lookup.
 */
#include "features/capture/CaptureArea.h"

#include "interface/AreaContext.h"
#include "interface/CaptureInbox.h"
#include "features/capture/CaptureInboxPage.h"
#include "features/capture/CaptureSheet.h"
#include "platform/JsonReader.h"
#include "ui/page/services/CaptureServices.h"
#include "ui/page/Registry.h"

#include <QtWidgets/QMenu>

namespace pennrook::areas::capture {

namespace {

// A transaction's detail shows where it came from: the message read or the receipt kept.
class CaptureArea final : public features::CaptureServices {
public:
    // Copies the record into a view type, so callers don't depend on the inbox's own record. An id
    // without a record gives nullopt.
    std::optional<features::CaptureRecordView> record(const QString& id) const override
    {
        const auto record = app::CaptureInbox::shared().record(id);
        if (!record) return std::nullopt;
        return features::CaptureRecordView{QString::fromLatin1(platform::rawString(record->source)), record->rawText,
                                           record->receiptFile};
    }
};

}  // namespace

void registerArea(features::Registry& registry)
{
    namespace views = features::capture;
    // The generation is passed on with the request, which ties the sheet's start to the account
    // the request was made under.
    registry.addCaptureSheet([](app::AreaContext& context, const app::CaptureRequest& request, quint64 generation,
                                QWidget* parent) -> QDialog* {
        return new views::CaptureSheet(context, app::CaptureInbox::shared(),
                                       views::CaptureSheet::Start::ofRequest(request, generation), parent);
    });
    // The service holds no state of its own, so one instance serves all callers.
    registry.provide<features::CaptureServices>(std::make_shared<CaptureArea>());
    registry.addPage(app::Page::captureInbox, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new views::CaptureInboxPage(context, store, app::CaptureInbox::shared(), parent);
    });
}

}  // namespace pennrook::areas::capture
