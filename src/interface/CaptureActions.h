#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
namespace capture { struct CapturedTransaction; }
}

namespace pennrook::app {

// What the capture sheet and inbox do with a confirmed capture.
class CaptureActions {
public:
    virtual ~CaptureActions() = default;

    // The id of the saved (or already saved) records, "capture-" and the capture's id; nothing when
    // nothing was saved.
    virtual QCoro::Task<std::optional<QString>> saveCapture(model::capture::CapturedTransaction capture) = 0;
};

}  // namespace pennrook::app
