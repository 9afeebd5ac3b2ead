#pragma once
// The main window: the explorer from which everything starts.

#include <QImage>
#include <QMainWindow>

class QFrame;
class QTimer;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QFrame* P_oben = nullptr;
    QTimer* Timer1 = nullptr;

    // True while this instance is a further instance (light-yellow top panel).
    bool istWeitereInstanz() const;

public slots:
    void MI_weiterinstanzClick();
    void MI_textextraClick();
    void MI_beendenClick();
    void MI_merkzettelClick();
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void ersterAnstrich();
    bool FormCloseQuery();
    void FormDestroy();
    void oberesPanelFaerben(const QColor& farbe);

    bool m_ersterAnstrich = true;
    bool m_weitereInstanz = false;
};

