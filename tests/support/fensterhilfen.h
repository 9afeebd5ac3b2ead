#pragma once
// Helpers for window tests.

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kelvo::test
{

// Acts on the modal window that the next call opens (answering it, pressing its buttons).
inline void naechstesModalesFenster(std::function<void(QWidget*)> aktion)
{
    QTimer::singleShot(0, [aktion] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        aktion(w);
    });
}

// Lets the events run until the condition holds and says whether it does; the limit only ends a
// wait that fails.
inline bool warteBis(const std::function<bool()>& bedingung, int frist_ms = 30000)
{
    const QDeadlineTimer frist(frist_ms);
    while (!bedingung()) {
        if (frist.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace kelvo::test
