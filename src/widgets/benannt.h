#pragma once
// Widgets made with their object name, by which the window's tests find them.

#include <QLabel>
#include <QString>

template <class T> T* benannt(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

inline QLabel* beschriftung(const char* name, const QString& text, QWidget* eltern)
{
    return benannt(new QLabel(text, eltern), name);
}
