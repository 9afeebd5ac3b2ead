#pragma once

class QCoreApplication;

namespace kelvo
{

// Qt's own texts (file and folder dialogs, standard buttons, the context menus of edit fields
// and of the editor) speak German like the rest of the program. Where the translation files are
// not installed, those texts stay English.
void qtTexteAufDeutsch(QCoreApplication& app);

} // namespace kelvo
