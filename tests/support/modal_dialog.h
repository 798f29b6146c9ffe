#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <type_traits>

// Answers a modal window that the code under test is about to open, without ever hanging the
// test: a window that does not open within the deadline, or that `act` leaves open (say, because
// an ASSERT in it returned early), is a failure, and every open modal window is rejected so that
// the call that opened it returns.
namespace modal_dialog {

inline constexpr std::chrono::milliseconds kPollInterval{10};
inline constexpr std::chrono::milliseconds kDefaultDeadline{5000};

// Rejects every open modal dialog, the innermost first.
inline void rejectOpenDialogs() {
    while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

namespace detail {
template <typename T>
void poll(std::function<void(T *)> act, std::chrono::steady_clock::time_point deadline) {
    QTimer::singleShot(kPollInterval, [act = std::move(act), deadline] {
        if (auto *widget = qobject_cast<T *>(QApplication::activeModalWidget())) {
            const QPointer<QWidget> answered = widget;
            act(widget);
            if (answered && answered->isVisible()) {
                ADD_FAILURE() << "the modal window \"" << answered->windowTitle().toStdString()
                              << "\" was still open after the test answered it";
                rejectOpenDialogs();
            }
            return;
        }
        if (std::chrono::steady_clock::now() < deadline)
            return poll<T>(std::move(act), deadline);
        ADD_FAILURE() << "the expected modal window never opened";
        rejectOpenDialogs();
    });
}
} // namespace detail

// Once a modal window of type T is open, hands it to `act`, which is to close it. Call this
// before the code that opens the window.
template <typename T = QWidget>
void whenModalOpens(std::type_identity_t<std::function<void(T *)>> act,
                    std::chrono::milliseconds deadline = kDefaultDeadline) {
    detail::poll<T>(std::move(act), std::chrono::steady_clock::now() + deadline);
}

// Waits until no modal window is open: one the code under test shows and leaves to the event
// loop returns at once, and the answer comes while this waits. False when one is still open at
// the deadline.
inline bool waitUntilClosed(std::chrono::milliseconds deadline = kDefaultDeadline) {
    return QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; },
                           int(deadline.count()));
}

} // namespace modal_dialog
