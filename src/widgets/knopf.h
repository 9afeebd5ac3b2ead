#pragma once

class QPushButton;
class QString;
class QWidget;

// A push button with its object name. It never becomes the window's default button by taking
// the focus, so Enter in a field of the window does not press it.
QPushButton* knopf(QWidget* eltern, const QString& name, const QString& text);
