#pragma once

namespace pennrook::platform {

// Something of ours that runs threads (a serial worker, a pool) and must stop them while the
// application object still exists. Once that object is gone, a request queued to a thread's event
// loop no longer reaches it, so a wait for the thread at the program's exit would never end; and
// work left running would hand its result to an application that is no more.
//
// An owner joins when it starts its threads and leaves when it ends them itself; what is still in
// when the application object goes is ended then, from the GUI thread, before the object's own
// event dispatcher and threads go. `endWithApplication` must make a later end of its own do nothing.
class EndsWithApplication {
public:
    virtual void endWithApplication() = 0;

protected:
    EndsWithApplication() = default;
    ~EndsWithApplication() = default;
    EndsWithApplication(const EndsWithApplication&) = delete;
    EndsWithApplication& operator=(const EndsWithApplication&) = delete;

    void joinApplicationEnd();
    void leaveApplicationEnd();
};

// For the program's exit: ends every owner now, as the application object's end would, while that
// object still stands (once the event loop has ended and the account's files are written). Work
// that is only worth something while the window shows it is not waited for beyond a moment (see
// AppLifetimePool); true when some was left running, and the process must then end at once,
// without tearing down what that work may still use.
bool endApplicationWorkForExit();

// Whether owners are being ended by endApplicationWorkForExit, and one that leaves its running work
// behind notes it.
bool endingForExit();
void noteWorkLeftRunning();

}  // namespace pennrook::platform
