/*
 * An application-wide event filter, installed by fensterplatzUeberwachen, calls fensterEinpassen
 * when a top-level window is shown, and nachpruefen on its resizes and when its frame margins
 * change. fensterEinpassen takes the frame margins from rahmenraender and stores them on the
 * window, takes the available area of the screen under the frame's centre, and moves the controls
 * into a scroll area when their minimum size does not fit there. It then lowers a minimum size
 * larger than the area and sets the geometry einpassen returns. nachpruefen refits only when the
 * frame leaves the area or its margins differ from those stored.
 */
#include "widgets/fenstereinpassen.h"

#include "platform/fensterplatz.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

namespace kelvo
{

namespace
{

// Property names kept on each window: whether its controls already scroll, and the frame margins
// last used for fitting.
const char* const Rollbar = "kelvo_rollbar";
const char* const Rand = "kelvo_rahmen";

QMargins rand(const QWidget* fenster)
{
    return rahmenraender(fenster->windowHandle());
}

// A sub-layout moved by takeAt/addItem still belongs to its old layout, which would delete it.
void uebernehmen(QLayoutItem* eintrag, QLayout* neu)
{
    // Widget and spacer items have no layout of their own and are left as they are.
    if (QLayout* l = eintrag->layout())
        l->setParent(neu);
}

// Moves the items of the window's layout into a layout of the same kind on `inhalt`; nullptr
// for a kind of layout that cannot be rebuilt so.
QLayout* umziehen(QLayout* alt, QWidget* inhalt)
{
    QLayout* neu = nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(alt)) {
        auto* b = new QBoxLayout(box->direction(), inhalt);
        // Stretches are read first: takeAt(0) shifts the remaining items, so factor i must be
        // known before item i moves.
        QList<int> dehnung;
        for (int i = 0; i < box->count(); ++i)
            dehnung << box->stretch(i);
        // Each pass takes the first remaining item and i counts the items moved, e.g. three items
        // with stretches 0, 1, 0 land at 0, 1, 2 with the same factors.
        for (int i = 0; box->count() > 0; ++i) {
            QLayoutItem* eintrag = box->takeAt(0);
            b->addItem(eintrag);
            uebernehmen(eintrag, b);
            b->setStretch(i, dehnung[i]);
        }
        b->setSpacing(box->spacing());
        neu = b;
    } else if (auto* gitter = qobject_cast<QGridLayout*>(alt)) {
        auto* g = new QGridLayout(inhalt);
        for (int r = 0; r < gitter->rowCount(); ++r) {
            g->setRowStretch(r, gitter->rowStretch(r));
            g->setRowMinimumHeight(r, gitter->rowMinimumHeight(r));
            // Copied and then zeroed, so the emptied grid, which later holds only the scroll area,
            // keeps no stretch or minimum for rows it no longer fills.
            gitter->setRowStretch(r, 0);
            gitter->setRowMinimumHeight(r, 0);
        }
        for (int c = 0; c < gitter->columnCount(); ++c) {
            g->setColumnStretch(c, gitter->columnStretch(c));
            g->setColumnMinimumWidth(c, gitter->columnMinimumWidth(c));
            gitter->setColumnStretch(c, 0);
            gitter->setColumnMinimumWidth(c, 0);
        }
        while (gitter->count() > 0) {
            int r = 0, c = 0, rs = 1, cs = 1;
            // Position and span are read before takeAt(0) removes the item; the alignment goes
            // along into the new grid.
            gitter->getItemPosition(0, &r, &c, &rs, &cs);
            QLayoutItem* eintrag = gitter->takeAt(0);
            g->addItem(eintrag, r, c, rs, cs, eintrag->alignment());
            uebernehmen(eintrag, g);
        }
        g->setHorizontalSpacing(gitter->horizontalSpacing());
        g->setVerticalSpacing(gitter->verticalSpacing());
        neu = g;
    } else {
        return nullptr;
    }
    // The margins move inward to the content and the old layout drops its own, so the scroll area
    // reaches the window's edges.
    neu->setContentsMargins(alt->contentsMargins());
    alt->setContentsMargins(0, 0, 0, 0);
    return neu;
}

QScrollArea* rollbereich()
{
    auto* rolle = new QScrollArea;
    rolle->setObjectName(QStringLiteral("Rollbereich"));
    // Resizable, so the content takes the viewport's size wherever that exceeds its minimum; no
    // frame adds no border.
    rolle->setWidgetResizable(true);
    rolle->setFrameShape(QFrame::NoFrame);
    return rolle;
}

// The window's controls move into a scrolled area that fills the window.
void rollbarMachen(QWidget* fenster)
{
    // The property makes the move happen once per window; later calls return at once.
    if (fenster->property(Rollbar).toBool())
        return;
    if (auto* haupt = qobject_cast<QMainWindow*>(fenster)) {
        QWidget* mitte = haupt->centralWidget();
        // Without a central widget nothing changes and the property stays unset, so a later call
        // tries again; menus, toolbars and docks stay outside the scroll area.
        if (!mitte)
            return;
        fenster->setProperty(Rollbar, true);
        // takeCentralWidget releases the widget without deleting it, so it can go into the scroll
        // area.
        haupt->takeCentralWidget();
        QScrollArea* rolle = rollbereich();
        rolle->setWidget(mitte);
        haupt->setCentralWidget(rolle);
        return;
    }
    QLayout* alt = fenster->layout();
    if (!alt)
        return;
    auto* inhalt = new QWidget;
    inhalt->setObjectName(QStringLiteral("Rollinhalt"));
    // A layout kind umziehen cannot rebuild leaves the window unchanged and unmarked; the unused
    // content widget is deleted.
    if (!umziehen(alt, inhalt)) {
        delete inhalt;
        return;
    }
    fenster->setProperty(Rollbar, true);
    QScrollArea* rolle = rollbereich();
    // Only direct children move, their own children go with them; child windows such as dialogs
    // stay where they are.
    const auto kinder = fenster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* kind : kinder) {
        if (kind->isWindow())
            continue;
        // A new parent hides a control; one the window did not hide is shown again.
        const bool versteckt = kind->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                               kind->testAttribute(Qt::WA_WState_Hidden);
        kind->setParent(inhalt);
        if (!versteckt)
            kind->show();
    }
    rolle->setWidget(inhalt);
    // The emptied old layout gets the scroll area as its only item.
    alt->addWidget(rolle);
}

void nachpruefen(QWidget* fenster)
{
    // Nothing is checked before the window is visible and has a native window to read the frame
    // from.
    if (!fenster->isVisible() || !fenster->windowHandle())
        return;
    const QMargins jetzt = fenster->windowHandle()->frameMargins();
    const QRect frei = verfuegbareFlaeche(fenster);
    const bool passt = frei.contains(fenster->geometry().marginsAdded(rand(fenster)));
    // Null margins count as a frame not known yet; e.g. margins stored as 0 at Show that read 4,
    // 30, 4, 4 after framing differ, so the window is fitted again with its real title bar.
    if (passt && (jetzt.isNull() || fenster->property(Rand).value<QMargins>() == jetzt))
        return;
    fensterEinpassen(fenster);
}

class Platzwart : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type typ = e->type();
        // Every object's events pass here; only Show, Resize and Move of top-level widgets count,
        // and false is returned each time so the event still reaches its target.
        if (typ != QEvent::Show && typ != QEvent::Resize && typ != QEvent::Move)
            return false;
        if (!o->isWidgetType())
            return false;
        auto* fenster = static_cast<QWidget*>(o);
        if (!fenster->isWindow())
            return false;
        if (typ == QEvent::Show) {
            fensterEinpassen(fenster);
            // The window system frames the window after it is shown.
            QTimer::singleShot(0, fenster, [fenster] { nachpruefen(fenster); });
        } else if (typ == QEvent::Resize) {
            nachpruefen(fenster);
        } else if (fenster->windowHandle() && fenster->property(Rand).value<QMargins>() !=
                                                  fenster->windowHandle()->frameMargins()) {
            // Only the frame's arrival; a window the user moves stays where it is put.
            nachpruefen(fenster);
        }
        return false;
    }
};

bool einzupassen(const QWidget* fenster)
{
    if (!fenster || !fenster->isWindow())
        return false;
    // Maximised and full-screen windows are left to the window system; popups, tool tips, the
    // desktop and splash screens are never fitted.
    if (fenster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    switch (fenster->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SplashScreen:
        return false;
    default:
        return true;
    }
}

} // namespace

QRect verfuegbareFlaeche(const QWidget* fenster)
{
    // The screen is the one under the frame's centre, so a window across two screens counts for
    // the one holding that point.
    const QRect g = fenster->geometry().marginsAdded(rand(fenster));
    return verfuegbareFlaeche(g.center());
}

void fensterEinpassen(QWidget* fenster)
{
    if (!einzupassen(fenster))
        return;
    const QMargins r = rand(fenster);
    // Stored before fitting, so nachpruefen can tell later whether the frame has changed since.
    fenster->setProperty(Rand, QVariant::fromValue(r));
    const QRect frei = verfuegbareFlaeche(fenster);
    // The window's client area may use the area less the frame: e.g. 1920×1040 available with
    // margins 1, 30, 1, 1 leaves 1918×1009.
    const QSize platz = frei.size().shrunkBy(r);
    // Per dimension, the larger of the layout's minimum hint and any minimum size set on the
    // window.
    const QSize noetig = fenster->minimumSizeHint().expandedTo(fenster->minimumSize());
    if (noetig.width() > platz.width() || noetig.height() > platz.height())
        rollbarMachen(fenster);
    // A window of fixed size gives up what does not fit.
    if (fenster->minimumWidth() > platz.width() || fenster->minimumHeight() > platz.height())
        fenster->setMinimumSize(fenster->minimumSize().boundedTo(platz));
    // The geometry is set only when einpassen returns a different one.
    const QRect neu = einpassen(fenster->geometry(), r, frei);
    if (neu != fenster->geometry())
        fenster->setGeometry(neu);
}

void rahmenSetzen(QWidget* fenster, const QRect& rahmen)
{
    // The frame is turned into client geometry by taking off the current margins: frame 0, 0,
    // 800×600 with margins 1, 30, 1, 1 gives 1, 30, 798×569.
    fenster->setGeometry(rahmen.marginsRemoved(rand(fenster)));
    fensterEinpassen(fenster);
}

void nachVorne(QWidget* fenster)
{
    // show() leaves a minimised window minimised: the user would not see what was opened.
    if (fenster->isMinimized())
        fenster->setWindowState(fenster->windowState() & ~Qt::WindowMinimized);
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

void fensterplatzUeberwachen()
{
    // The filter is a child of qApp; QPointer becomes null when it is deleted, so a later call
    // installs a new one. Otherwise calls after the first do nothing, and without an application
    // nothing is installed.
    static QPointer<Platzwart> wart;
    if (!wart && qApp) {
        wart = new Platzwart(qApp);
        qApp->installEventFilter(wart);
    }
}

} // namespace kelvo
