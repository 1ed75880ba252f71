#pragma once

class QCoreApplication;

// Qt's own windows (print and page setup, file, font and colour dialogs, the
// standard buttons) in the user's language: Qt's catalogue for the locale,
// and for Bokmål, which Qt does not ship, the program's own catalogue over
// Qt's Nynorsk, so a text ours lacks is still Norwegian. A locale without a
// catalogue stays in English.
void InstallQtOversettelse(QCoreApplication& app);
