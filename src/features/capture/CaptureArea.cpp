#include "features/capture/CaptureArea.h"

#include "app/interface/CaptureInbox.h"
#include "features/capture/CaptureInboxPage.h"
#include "features/capture/CaptureSheet.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::capture {

void registerArea(features::Registry& registry)
{
    namespace views = features::capture;
    registry.addCaptureSheet([](app::AppActions& model, const app::AppActions::CaptureRequest& request, quint64 generation,
                                QWidget* parent) -> QDialog* {
        return new views::CaptureSheet(model, app::CaptureInbox::shared(),
                                       views::CaptureSheet::Start::ofRequest(request, generation), parent);
    });
    registry.addPage(app::Page::captureInbox, [](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new views::CaptureInboxPage(model, store, app::CaptureInbox::shared(), parent);
    });
}

}  // namespace pennrook::areas::capture
