#pragma once
// A row of controls that wraps to further rows where the window is too narrow for it, instead
// of widening the window past the screen.

#include <QLayout>
#include <QList>

class Fliesslayout : public QLayout
{
public:
    explicit Fliesslayout(QWidget* eltern = nullptr, int abstand = 6);
    ~Fliesslayout() override;

    void addItem(QLayoutItem* eintrag) override;
    int count() const override;
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int breite) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& r) override;

private:
    // Lays the items out in r (or only measures) and returns the height taken.
    int anordnen(const QRect& r, bool nurMessen) const;

    QList<QLayoutItem*> m_eintraege;
    int m_abstand;
};
