#pragma once
// Windows whose controls are not built yet: each is an empty window of its class.

#include <QDialog>

class TForm2abild : public QDialog {
    Q_OBJECT
public:
    explicit TForm2abild(QWidget* parent = nullptr);
};
