#pragma once

#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class QWidget;

namespace vurmalo {

class Announcer;

// Shows the player that the program is busy while its one thread waits for something outside
// it: the pointer turns busy, the visible windows are painted anew so that they do not freeze
// half drawn, and a screen reader hears once what the wait is for. It handles no event
// meanwhile: no key, click, timer, socket or session request can start other work in the middle
// of the work that waits.
class BusyWait {
public:
    // What a screen reader hears when a wait begins.
    explicit BusyWait(QString news);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

    // The wait has lasted long enough to be shown.
    void begin();
    // The wait goes on: the windows are painted again, at most once in repaintEvery.
    void goOn();
    // The wait is over: the pointer is as it was.
    void end();

    static constexpr std::chrono::milliseconds repaintEvery{100};

private:
    void repaintWindows();
    void announce();

    QString news_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point painted_;
    // The window the news was last told from, and its announcer, kept for the next wait so
    // that a window gets one announcer however often it waits.
    QPointer<QWidget> announcedIn_;
    std::unique_ptr<Announcer> announcer_;
};

}  // namespace vurmalo
