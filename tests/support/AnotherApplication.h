#pragma once

#include <QWindow>

#include <memory>

namespace vurmalo::test {

// Another program on the desktop, as the game's windows see it: a window that is not one of the
// game's widgets. Activating it takes the activation from every window of the game, as a
// switch to a browser does, and nothing of the game is told which window it was.
class AnotherApplication {
public:
    AnotherApplication();

    // Makes it the active window; false when the platform did not activate it.
    [[nodiscard]] bool activate();

private:
    std::unique_ptr<QWindow> window_;
};

}  // namespace vurmalo::test
