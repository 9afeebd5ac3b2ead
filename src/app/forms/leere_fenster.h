#pragma once
// Windows whose controls are not built yet: each is an empty window of its class.

#include <QDialog>

class TForm99test : public QDialog {
    Q_OBJECT
public:
    explicit TForm99test(QWidget* parent = nullptr);
};

class TForm2Ini : public QDialog {
    Q_OBJECT
public:
    explicit TForm2Ini(QWidget* parent = nullptr);
};

class TForm3exe : public QDialog {
    Q_OBJECT
public:
    explicit TForm3exe(QWidget* parent = nullptr);
};

class TForm2abild : public QDialog {
    Q_OBJECT
public:
    explicit TForm2abild(QWidget* parent = nullptr);
};

class TForm9version : public QDialog {
    Q_OBJECT
public:
    explicit TForm9version(QWidget* parent = nullptr);
};

class TForm9zwischen : public QDialog {
    Q_OBJECT
public:
    explicit TForm9zwischen(QWidget* parent = nullptr);
};

class TForm1hilfe : public QDialog {
    Q_OBJECT
public:
    explicit TForm1hilfe(QWidget* parent = nullptr);
};
