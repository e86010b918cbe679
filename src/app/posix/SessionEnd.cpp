// The session's end on Linux: besides the session manager's save request, SIGTERM and SIGHUP,
// which reach the event loop through a pipe.

#include "app/SessionEnd.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>

namespace vurmalo {

namespace {

constexpr std::array<int, 2> sessionSignals{SIGTERM, SIGHUP};

// The pipe from the signal handler to the event loop: the handler writes, the loop reads. A
// handler may only use async-signal-safe calls, so it knows the pipe through a plain variable.
int pipeRead = -1;
int pipeWrite = -1;

void onSignal(int number) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a signal to handle; this one adds nothing.
    const ssize_t written = write(pipeWrite, &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : sessionSignals) {
        sigaction(number, &action, nullptr);
    }
}

void emptyPipe() {
    std::array<char, 16> bytes{};
    while (read(pipeRead, bytes.data(), bytes.size()) > 0) {
    }
}

}  // namespace

void SessionEnd::listenToSystem() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the signals keep their own handling: they end the program at once.
        return;
    }
    pipeRead = ends[0];
    pipeWrite = ends[1];
    // The notifier is the session end's child, and goes with it.
    auto* notifier = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        emptyPipe();
        endForSystem();
    });
    setHandler(onSignal);
}

void SessionEnd::stopListening() {
    if (pipeRead < 0) {
        return;
    }
    setHandler(SIG_DFL);
    delete findChild<QSocketNotifier*>();
    close(pipeRead);
    close(pipeWrite);
    pipeRead = pipeWrite = -1;
}

}  // namespace vurmalo
