#ifndef QTTRANSLATIONS_H
#define QTTRANSLATIONS_H

class QCoreApplication;

// Qt's own texts (the file dialogs, the message boxes' buttons) in Russian, from the
// translations that Debian's qttranslations5-l10n installs beside Qt. False, with everything
// left as it was, where they are missing.
bool installRussianQtTranslations(QCoreApplication &application);

#endif // QTTRANSLATIONS_H
