#pragma once
// Helpers for window tests.

#include <QApplication>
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

} // namespace kelvo::test
