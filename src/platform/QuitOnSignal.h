#pragma once

#include <QtCore/QObject>

class QSocketNotifier;

namespace pennrook::platform {

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in a terminal, the terminal closing)
// into the application's own quit, the one File › Quit asks for: the event loop ends, the windows
// close and the work sent to the workers runs to its end before the program does. Each signal is
// taken once: should the quit itself hang, the same signal again ends the program at once.
// One per process, made on the GUI thread after the application object.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    void takeSignal();

    int m_ends[2] = {-1, -1};
    unsigned m_taken = 0;  // bit n: signal n is ours
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace pennrook::platform
