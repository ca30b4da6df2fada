#include "features/capture/CaptureArea.h"

#include "interface/AreaContext.h"
#include "interface/CaptureInbox.h"
#include "features/capture/CaptureInboxPage.h"
#include "features/capture/CaptureSheet.h"
#include "platform/JsonReader.h"
#include "ui/page/FormServices.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::capture {

void registerArea(features::Registry& registry)
{
    namespace views = features::capture;
    registry.addCaptureSheet([](app::AreaContext& context, const app::CaptureRequest& request, quint64 generation,
                                QWidget* parent) -> QDialog* {
        return new views::CaptureSheet(context, app::CaptureInbox::shared(),
                                       views::CaptureSheet::Start::ofRequest(request, generation), parent);
    });
    // A transaction's detail shows where it came from: the message read or the receipt kept.
    registry.provide(&features::transactions::FormServices::captureRecord, "captureRecord",
                     [](const QString& id) -> std::optional<features::transactions::CaptureRecordView> {
                         const auto record = app::CaptureInbox::shared().record(id);
                         if (!record) return std::nullopt;
                         return features::transactions::CaptureRecordView{
                             QString::fromLatin1(platform::rawString(record->source)), record->rawText, record->receiptFile};
                     });
    registry.addPage(app::Page::captureInbox, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new views::CaptureInboxPage(context, store, app::CaptureInbox::shared(), parent);
    });
}

}  // namespace pennrook::areas::capture
