#pragma once
// Runs the Qt event loop in short slices until `done` holds or `deadlineMs` has passed, for tests
// that wait on what a player or a control reports; false on the deadline.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace somnex::test {

inline bool RunEventsUntil(const std::function<bool()>& done, int deadlineMs, int sliceMs = 10) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs) return false;
        QEventLoop loop;
        QTimer::singleShot(sliceMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace somnex::test
