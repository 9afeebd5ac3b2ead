#pragma once

class QLineEdit;
class QString;
class QWidget;

// A one-line field with its object name for a value the program keeps (a setting, a table
// row, an expression). It takes a text of any length: a plain line edit cuts at 32767
// characters without a word, and a value shown and stored again would come back cut.
QLineEdit* textfeld(QWidget* eltern, const QString& name);
