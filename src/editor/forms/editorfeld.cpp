/*
 * Wraps the text control so the editor works on the document's UTF-8 bytes through SendScintilla:
 * it reads ranges, lines or the whole buffer, loads or replaces whole texts with notifications
 * held back, and replaces only the changed lines of a page. Text holding a NUL takes a byte path
 * with an explicit length; other text goes to the base class. Markers 0–9 are the numbered
 * bookmarks, two further markers track changed and saved lines, and an indicator shows find
 * matches. The matches are redrawn on every UI update, but only for the visible lines, and are
 * skipped when neither the view nor m_textstand has changed since the last drawing.
 */
#include "editor/forms/editorfeld.h"

#include "editor/kodierung.h"
#include "editor/zeilenwerkzeuge.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>
#include <new>

namespace kelvo
{

namespace
{

// Draws the 14×14 bookmark image with digit n; the constructor gives bookmark n the marker number
// n.
QPixmap lesezeichenBild(int n)
{
    QPixmap bild(14, 14);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 70, 140));
    p.setBrush(QColor(120, 180, 240));
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(n));
    return bild;
}

// The digit of a key, also with Shift held: the key itself, or on keyboards whose shifted
// digit row gives other characters, the key's place in the digit row (X key codes 10–19).
int ziffer(const QKeyEvent* e)
{
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
        return e->key() - Qt::Key_0;
    const quint32 code = e->nativeScanCode();
    // Scan codes 10–19 map to 1…9, then 0: code 19 gives (19 − 9) % 10 = 0.
    if (code >= 10 && code <= 19)
        return int(code - 9) % 10;
    return -1;
}

} // namespace

namespace
{

bool mitNul(const QString& text)
{
    return text.contains(QChar(0));
}

} // namespace

// The positions are byte offsets into the UTF-8 text; an empty or inverted range gives an empty
// array without asking the control.
QByteArray Editorfeld::bereich(long anfang, long ende) const
{
    if (ende <= anfang)
        return QByteArray();
    // SCI_GETTEXTRANGE writes a NUL behind the range, where QByteArray keeps its own.
    QByteArray bytes(qsizetype(ende - anfang), Qt::Uninitialized);
    SendScintilla(SCI_GETTEXTRANGE, anfang, ende, bytes.data());
    return bytes;
}

// Copies the whole text out of the control's buffer, which the character pointer presents as one
// contiguous block.
QByteArray Editorfeld::utf8() const
{
    const long laenge = SendScintilla(SCI_GETLENGTH);
    const auto* zeiger = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArray(zeiger, laenge);
}

namespace
{

// While a whole text is replaced the control tells nobody about the single insertions: its
// accessibility support turns all text before each insertion into UTF-16 to find where it
// went, which makes loading a large text in pieces quadratic. The undo list is not kept
// either. At the end everyone hears of the change once.
class StillesErsetzen
{
public:
    // The mask is saved before it is zeroed. It is zeroed before the clear, so that even the
    // deletion of the old text goes unreported.
    explicit StillesErsetzen(Editorfeld& feld)
        : m_feld(feld), m_maske(feld.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK))
    {
        m_feld.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
        m_feld.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
        m_feld.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    }
    // Runs on every way out of the scope, including a failed load, so notifications and undo
    // always come back. Undo collection is switched on whatever it was before.
    ~StillesErsetzen()
    {
        m_feld.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        m_feld.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
        m_feld.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, m_maske);
        emit m_feld.textChanged();
        emit m_feld.linesChanged();
    }
    StillesErsetzen(const StillesErsetzen&) = delete;
    StillesErsetzen& operator=(const StillesErsetzen&) = delete;

private:
    Editorfeld& m_feld;
    long m_maske;
};

} // namespace

void Editorfeld::utf8Setzen(const QByteArray& bytes)
{
    // The old text is cleared by the guard, and the new bytes go in without undo and with one
    // change signal at the end.
    const StillesErsetzen still(*this);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

// naechstes is called until it yields an empty view, so an empty piece ends the load. laenge is
// only the expected total and sizes the allocation.
bool Editorfeld::utf8Laden(const std::function<QByteArrayView()>& naechstes, qsizetype laenge)
{
    const StillesErsetzen still(*this);
    // The status is reset so that the checks below see only errors from this load.
    SendScintilla(SCI_SETSTATUS, 0L);
    // Room for the whole text at once: grown piece by piece, the control would copy it over
    // and over.
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(laenge + 4096));
    bool ok = SendScintilla(SCI_GETSTATUS) == 0;
    try {
        for (QByteArrayView stueck = naechstes(); ok && !stueck.isEmpty(); stueck = naechstes()) {
            SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(stueck.size()), stueck.data());
            ok = SendScintilla(SCI_GETSTATUS) == 0;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // On failure the error status is reset and the part already loaded is dropped, so the field is
    // left empty and false is returned.
    if (!ok) {
        SendScintilla(SCI_SETSTATUS, 0L);
        SendScintilla(SCI_CLEARALL);
    }
    return ok;
}

// Unlike utf8 this copies nothing; the view is valid only until the text changes.
QByteArrayView Editorfeld::utf8Sicht() const
{
    const long laenge = SendScintilla(SCI_GETLENGTH);
    const auto* zeiger = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(zeiger, laenge);
}

void Editorfeld::setText(const QString& text)
{
    // Converted before the old text goes, so a failure leaves it in place. An edit as the
    // control's own setText is: the text counts as changed.
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    // Emptying the undo buffer afterwards means undo cannot bring the old text back.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

void Editorfeld::replaceSelectedText(const QString& text)
{
    // The byte path handles a single selection only; with several selections, or with no NUL, the
    // base class does the work.
    if (!mitNul(text) || SendScintilla(SCI_GETSELECTIONS) != 1) {
        QsciScintilla::replaceSelectedText(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    // The caret is put behind the inserted bytes.
    SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_GETTARGETEND));
}

void Editorfeld::insert(const QString& text)
{
    if (!mitNul(text)) {
        QsciScintilla::insert(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    // An empty target at the caret turns the replacement into an insertion there.
    SendScintilla(SCI_SETTARGETRANGE, SendScintilla(SCI_GETCURRENTPOS),
                  SendScintilla(SCI_GETCURRENTPOS));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

void Editorfeld::append(const QString& text)
{
    if (!mitNul(text)) {
        QsciScintilla::append(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

QString Editorfeld::text() const
{
    return QString::fromUtf8(utf8());
}

QString Editorfeld::text(int zeile) const
{
    if (zeile < 0 || zeile >= lines())
        return QString();
    // SCI_LINELENGTH counts the line ending too, so the text includes it; zeilentext removes it.
    const long anfang = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(zeile));
    return QString::fromUtf8(
        bereich(anfang, anfang + SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(zeile))));
}

QString Editorfeld::text(int anfang, int ende) const
{
    return QString::fromUtf8(bereich(anfang, ende));
}

QString Editorfeld::selectedText() const
{
    // With several selections the base class decides what the selected text is.
    if (SendScintilla(SCI_GETSELECTIONS) != 1)
        return QsciScintilla::selectedText();
    return QString::fromUtf8(
        bereich(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)));
}

Editorfeld::Editorfeld(QWidget* parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("SynEdit1"));
    // Bookmark n uses marker n, so lesezeichenZeile can search for the bit 1 << n.
    for (int n = 0; n < 10; ++n)
        markerDefine(lesezeichenBild(n), n);
    markerDefine(QsciScintilla::LeftRectangle, markeGeaendert);
    setMarkerBackgroundColor(QColor(255, 220, 0), markeGeaendert);
    setMarkerForegroundColor(QColor(255, 220, 0), markeGeaendert);
    markerDefine(QsciScintilla::LeftRectangle, markeGespeichert);
    setMarkerBackgroundColor(QColor(0, 170, 0), markeGespeichert);
    setMarkerForegroundColor(QColor(0, 170, 0), markeGespeichert);

    indicatorDefine(QsciScintilla::StraightBoxIndicator, indikatorFund);
    setIndicatorForegroundColor(QColor(255, 200, 0, 140), indikatorFund);
    SendScintilla(SCI_INDICSETUNDER, indikatorFund, 1L);
    // Every insertion or deletion that is reported bumps m_textstand, which tells
    // fundstellenMarkieren that its marks are stale.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int art, const char*, int, int, int, int, int, int, int) {
                if (art & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
                    ++m_textstand;
            });
    // Any scroll or update redraws the find marks; fundstellenMarkieren returns early when nothing
    // has changed.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { fundstellenMarkieren(); });
}

QByteArrayView Editorfeld::inhalt() const
{
    auto* self = const_cast<Editorfeld*>(this);
    const auto laenge = qsizetype(self->SendScintilla(SCI_GETLENGTH));
    const char* daten = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(daten, laenge);
}

void Editorfeld::inhaltErsetzen(QByteArrayView utf8)
{
    // The caret line is taken before the edit, so the caret can go back to the same line number
    // afterwards.
    const int zeile = caretzeile();
    // Only the lines between the common beginning and the common end are replaced.
    const QByteArrayView alt = inhalt();
    const qsizetype kuerzer = std::min(alt.size(), utf8.size());
    qsizetype vorn =
        std::mismatch(alt.begin(), alt.begin() + kuerzer, utf8.begin()).first - alt.begin();
    if (vorn == alt.size() && vorn == utf8.size())
        return;
    // vorn moves back to the start of its line, so whole lines are replaced. Example: old
    // "a\nb\nc\n", new "a\nX\nc\n": the first difference is at 2, which already follows a '\n'.
    while (vorn > 0 && alt[vorn - 1] != '\n')
        --vorn;
    qsizetype hinten = 0;
    // hinten stays below kuerzer − vorn so the common end cannot overlap the common beginning. In
    // the example the ends match over "\nc\n", which gives 3.
    while (hinten < kuerzer - vorn &&
           alt[alt.size() - 1 - hinten] == utf8[utf8.size() - 1 - hinten])
        ++hinten;
    // hinten is cut back until the kept tail starts right after a '\n': 3 becomes 2. So mitte is
    // "X\n", and it replaces "b\n" in [2, 4).
    while (hinten > 0 && hinten < alt.size() && alt[alt.size() - hinten - 1] != '\n')
        --hinten;
    const QByteArrayView mitte = utf8.sliced(vorn, utf8.size() - vorn - hinten);

    // The control turns every inserted or deleted text it reports into a QString, which for
    // a whole page costs more than the edit itself. The edit goes unreported and is reported
    // afterwards as the insertion of the new lines. The mask must be empty: a change is
    // reported whenever any of its flags is in the mask (SC_PERFORMED_USER, for one), and
    // then with its whole text.
    const long maske = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    // Grouped as one undo action, so a single undo restores the whole old page.
    beginUndoAction();
    SendScintilla(SCI_SETTARGETRANGE, long(vorn), long(alt.size() - hinten));
    SendScintilla(SCI_REPLACETARGET, long(mitte.size()), mitte.data());
    endUndoAction();
    SendScintilla(SCI_SETMODEVENTMASK, maske);
    // The new lines as the control counts them, from its line index instead of a pass over
    // the text.
    const auto neueZeilen = int(SendScintilla(SCI_LINEFROMPOSITION, long(vorn + mitte.size())) -
                                SendScintilla(SCI_LINEFROMPOSITION, long(vorn)));
    // The one report of the edit, made by hand. The change is reported as an insertion with no
    // text, the length of mitte and the number of new lines. Because the mask was empty during the
    // edit, this report is also what bumps m_textstand.
    emit SCN_MODIFIED(int(vorn), SC_MOD_INSERTTEXT, nullptr, int(mitte.size()), neueZeilen, 0, 0, 0,
                      0, 0);
    caretAnZeilenanfang(std::min(zeile, lines() - 1));
}

QString Editorfeld::zeilentext(int zeile) const
{
    QString t = text(zeile);
    // Strips every trailing CR and LF, whatever the file's line ending mode.
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

void Editorfeld::zeileLoeschen(int zeile)
{
    if (zeile < 0 || zeile >= lines())
        return;
    long von = SendScintilla(SCI_POSITIONFROMLINE, zeile);
    long bis = SendScintilla(SCI_POSITIONFROMLINE, zeile + 1);
    if (zeile == lines() - 1) {
        // The last line has no break of its own: the one in front of it goes.
        bis = SendScintilla(SCI_GETLENGTH);
        if (zeile > 0)
            von = SendScintilla(SCI_GETLINEENDPOSITION, zeile - 1);
    }
    SendScintilla(SCI_DELETERANGE, von, bis - von);
    caretAnZeilenanfang(std::min(zeile, lines() - 1));
}

void Editorfeld::zeileEinfuegen(int zeile, const QString& text)
{
    // An index past the end appends a new last line; a negative one inserts at the top.
    zeile = std::clamp(zeile, 0, lines());
    const QString umbruch = eolMode() == EolWindows ? QStringLiteral("\r\n")
                            : eolMode() == EolMac   ? QStringLiteral("\r")
                                                    : QStringLiteral("\n");
    // A new last line needs the break in front of it, because the line it follows may have none;
    // inside the text the break goes behind the new line instead.
    if (zeile == lines()) {
        const QByteArray neu = (umbruch + text).toUtf8();
        SendScintilla(SCI_INSERTTEXT, SendScintilla(SCI_GETLENGTH), neu.constData());
    } else {
        insertAt(text + umbruch, zeile, 0);
    }
    caretAnZeilenanfang(zeile);
}

void Editorfeld::zeileLeeren(int zeile)
{
    const long von = SendScintilla(SCI_POSITIONFROMLINE, zeile);
    const long bis = SendScintilla(SCI_GETLINEENDPOSITION, zeile);
    // Only the line's content goes; its break stays, so the line count does not change.
    SendScintilla(SCI_DELETERANGE, von, bis - von);
}

int Editorfeld::caretzeile() const
{
    int zeile = 0;
    int spalte = 0;
    getCursorPosition(&zeile, &spalte);
    return zeile;
}

void Editorfeld::caretAnZeilenanfang(int zeile)
{
    setCursorPosition(std::max(zeile, 0), 0);
    ensureLineVisible(std::max(zeile, 0));
}

void Editorfeld::fundstellenZeigen(const QByteArray& such)
{
    m_fundtext = such;
    // -1 can never match a line range, so the next call redraws even when the view is unchanged.
    m_markiertVon = -1;
    fundstellenMarkieren();
}

void Editorfeld::fundstellenMarkieren()
{
    const long laenge = SendScintilla(SCI_GETLENGTH);
    // The first visible line is a display line. It is turned into a document line, and one line
    // more than fits on screen is included.
    const int von =
        int(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    const int bis = std::min(lines() - 1, von + int(SendScintilla(SCI_LINESONSCREEN)) + 1);
    if (von == m_markiertVon && bis == m_markiertBis && m_textstand == m_markiertStand)
        return;
    m_markiertVon = von;
    m_markiertBis = bis;
    m_markiertStand = m_textstand;
    SendScintilla(SCI_SETINDICATORCURRENT, indikatorFund);
    // The old marks are cleared over the whole text, because they may lie in lines that have
    // scrolled out of view.
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, laenge);
    if (m_fundtext.isEmpty())
        return;
    const kelvo::Zeilensuche suche(m_fundtext);
    const QByteArrayView text = inhalt();
    const qsizetype anfang = SendScintilla(SCI_POSITIONFROMLINE, von);
    const qsizetype ende = SendScintilla(SCI_GETLINEENDPOSITION, bis);
    // Cutting the view at the end of the last visible line keeps a match from reaching past it.
    const QByteArrayView bereich = text.first(ende);
    // Each search starts behind the previous match, so matches do not overlap; a negative result
    // ends the loop.
    for (qsizetype p = suche.finden(bereich, anfang); p >= 0;
         p = suche.finden(bereich, p + suche.laenge()))
        SendScintilla(SCI_INDICATORFILLRANGE, long(p), long(suche.laenge()));
}

QList<std::pair<qsizetype, qsizetype>> Editorfeld::markierteFundstellen() const
{
    auto* self = const_cast<Editorfeld*>(this);
    QList<std::pair<qsizetype, qsizetype>> r;
    const long laenge = self->SendScintilla(SCI_GETLENGTH);
    long p = 0;
    // Walks the indicator in runs: INDICATOREND gives the end of the run at p, and only runs with
    // a value are returned, as (start, length). The break stops the loop if a run makes no
    // progress.
    while (p < laenge) {
        const long ende = self->SendScintilla(SCI_INDICATOREND, indikatorFund, p);
        if (self->SendScintilla(SCI_INDICATORVALUEAT, indikatorFund, p))
            r.append({p, ende - p});
        if (ende <= p)
            break;
        p = ende;
    }
    return r;
}

void Editorfeld::lesezeichenUmschalten(int n)
{
    int zeile = 0;
    int spalte = 0;
    getCursorPosition(&zeile, &spalte);
    const int bisher = lesezeichenZeile(n);
    // Bookmark n is removed from every line first, so it stands on one line at most. If it was
    // already on the caret line it stays off, which toggles it; otherwise it moves to the caret
    // line.
    markerDeleteAll(n);
    if (bisher != zeile)
        markerAdd(zeile, n);
}

bool Editorfeld::zuLesezeichen(int n)
{
    const int zeile = lesezeichenZeile(n);
    // -1 means bookmark n is not set, and the caret stays where it is.
    if (zeile < 0)
        return false;
    setCursorPosition(zeile, 0);
    ensureLineVisible(zeile);
    return true;
}

int Editorfeld::lesezeichenZeile(int n) const
{
    return const_cast<Editorfeld*>(this)->markerFindNext(0, 1u << n);
}

void Editorfeld::zeilenMarkieren(int ersteZeile, int anzahl)
{
    // A paste of a whole book marks its first lines; marking each of a million lines would
    // cost more than the paste.
    const int ende = std::min(ersteZeile + std::min(anzahl, 20000), lines());
    for (int z = ersteZeile; z < ende; ++z) {
        // Lines that already carry the mark are skipped, so markers are not stacked.
        if (!zeileGeaendert(z))
            markerAdd(z, markeGeaendert);
    }
}

void Editorfeld::markenGespeichert()
{
    const unsigned maske = 1u << markeGeaendert;
    // Every line marked as changed gets the saved mark, and then all change marks go. After a save
    // the saved mark shows what changed before it, and the change mark shows what changed since.
    for (int z = markerFindNext(0, maske); z >= 0; z = markerFindNext(z + 1, maske)) {
        if (!zeileGespeichert(z))
            markerAdd(z, markeGespeichert);
    }
    markerDeleteAll(markeGeaendert);
}

bool Editorfeld::zeileGeaendert(int zeile) const
{
    return const_cast<Editorfeld*>(this)->markersAtLine(zeile) & (1u << markeGeaendert);
}

bool Editorfeld::zeileGespeichert(int zeile) const
{
    return const_cast<Editorfeld*>(this)->markersAtLine(zeile) & (1u << markeGespeichert);
}

void Editorfeld::keyPressEvent(QKeyEvent* e)
{
    // Only Control, Shift and Alt count, so the exact comparisons below ignore any other modifier.
    const Qt::KeyboardModifiers mod =
        e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_Escape && mod == Qt::NoModifier) {
        emit escape();
        return;
    }
    if (e->text() == QString(QChar(6)) || (e->key() == Qt::Key_F && mod == Qt::ControlModifier)) {
        emit suchen();
        return;
    }
    // Holding Shift changes the key code on many layouts, so ziffer falls back to the scan code
    // for the Control+Shift combination.
    const int n = ziffer(e);
    if (n >= 0 && mod == (Qt::ControlModifier | Qt::ShiftModifier)) {
        lesezeichenUmschalten(n);
        return;
    }
    if (n >= 0 && mod == Qt::ControlModifier) {
        zuLesezeichen(n);
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

void Editorfeld::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu belongs to the unique_ptr and is deleted after exec returns.
    std::unique_ptr<QMenu> menue(createStandardContextMenu());
    if (!menue)
        return;
    if (kontextmenueErgaenzen) {
        long position = SendScintilla(SCI_GETCURRENTPOS);
        // A menu opened by the mouse refers to the text under the pointer. If the pointer is not
        // close to any text, the result is negative and the caret position is used.
        if (e->reason() == QContextMenuEvent::Mouse) {
            const QPoint p = viewport()->mapFromGlobal(e->globalPos());
            const long unter = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, long(p.x()), long(p.y()));
            if (unter >= 0)
                position = unter;
        }
        kontextmenueErgaenzen(menue.get(), position);
    }
    menue->exec(e->globalPos());
}

} // namespace kelvo
