#pragma once
// A fixture for tests that drive the editor window through its menu: a new HTML document for
// each test, and the own browser replaced by a stand-in that waits until it is ended.

#include "app/forms/formulare.h"
#include "core/hilfsprogramme.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QProcess>

namespace kelvo::test
{

class Editorfenster : public KelvoTest
{
protected:
    static void SetUpTestSuite() { programmfensterErzeugen(false); }

    void SetUp() override
    {
        ed = Form2HTML;
        ed->SynEdit1->setModified(false);
        ed->MI_neuhtmlClick(nullptr);
        Editordatei.clear();
        kelvo::setzeHilfsprogrammquelle(
            [](const QString&) { return QByteArray("#!/bin/sh\nexec sleep 120\n"); });
    }

    void TearDown() override
    {
        ed->SynEdit1->setModified(false);
        if (ed->Browserprozess->state() != QProcess::NotRunning) {
            ed->Browserprozess->kill();
            ed->Browserprozess->waitForFinished(5000);
        }
        ed->Vorschaudateien_entfernen();
    }

    void ausloesen(const char* name) { ed->menuEintrag(QLatin1String(name))->trigger(); }

    // The document loaded from disk, the caret at line and column (0-based).
    QString laden(const QString& rel, const QByteArray& inhalt, int zeile = 0, int spalte = 0)
    {
        const QString pfad = t.datei(rel, inhalt);
        ed->Datei_laden(pfad);
        ed->SynEdit1->setCursorPosition(zeile, spalte);
        return pfad;
    }

    QString text() const { return ed->SynEdit1->text(); }

    TForm2HTML* ed = nullptr;
};

} // namespace kelvo::test
