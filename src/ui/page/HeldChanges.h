#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <initializer_list>

class QWidget;

namespace pennrook::features {

// What a page's views follow while the page is out of sight. A page made ahead for its next
// visit, a page behind the console or the lock, a page in a window closed to the tray: none of
// them has anyone to show its figures to, and working them out again on every change (a page of
// forty thousand entries takes a good part of a second) only stalls the window that is shown.
//
// A view follows a change with `followWhileShown`: while its page is shown the view's action runs
// at once, as a plain connection's would; while the page is hidden the change is only noted, and
// the action runs once when the page is shown again, before it is laid out and drawn, however
// often the change came meanwhile. The actions a page holds run in the order its views started
// following, the order in which the changes would have reached them. A view outside a page (a
// sheet, a window of its own), and a page that is a window of its own, follow at once, shown or
// not.
//
// Every page (`PageScaffold`) has one; the page area asks it before it shows a page made ahead,
// so that the fade's picture is of the page as it stands.
class HeldChanges : public QObject {
    Q_OBJECT
public:
    explicit HeldChanges(QWidget* page);

    // The call a connection makes for `action` of `view`, a part of the page.
    std::function<void()> follow(QObject* view, std::function<void()> action);
    // Whether a change waits for the page to be shown.
    bool holds() const;
    // Runs what waits, in order; true when there was something.
    bool catchUp();

    // The page `view` is a part of, or nothing outside a page.
    static HeldChanges* of(const QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Follower {
        quint64 id = 0;
        QPointer<QObject> view;
        std::function<void()> action;
        bool waiting = false;
    };

    void arrived(quint64 id);

    QWidget* m_page;
    QList<Follower> m_followers;
    quint64 m_nextId = 0;
};

// The action for `view` to connect: itself outside a page, else the page's held call.
std::function<void()> heldWhileHidden(QWidget* view, std::function<void()> action);

// Runs `action` on every `signal` of `source` while the page of `view` is shown; while it is
// hidden, once when it is shown again. The connection belongs to `view`, so it goes with it (and
// a view that disconnects its sources in its destructor still does so).
template <class Source, class Signal, class Action>
void followWhileShown(QWidget* view, const Source* source, Signal signal, Action action)
{
    QObject::connect(source, signal, view, heldWhileHidden(view, std::function<void()>(std::move(action))));
}

// The same for several signals of one source that ask for the same action: it runs once for all
// of them when the page is shown again.
template <class Source, class Signal, class Action>
void followWhileShown(QWidget* view, const Source* source, std::initializer_list<Signal> signals_, Action action)
{
    const std::function<void()> call = heldWhileHidden(view, std::function<void()>(std::move(action)));
    for (Signal signal : signals_) QObject::connect(source, signal, view, call);
}

}  // namespace pennrook::features
