#ifndef THEORYDOCUMENT_H
#define THEORYDOCUMENT_H

#include <QString>

// Where "Theory.pdf" is looked for, in this order: the program's own folder (a build tree); the
// installed documents' folder beside the program's folder (<programDir>/../share/doc/lorentz-gas/); the
// working directory. Only a PDF document counts. Returns the absolute path of the first found,
// or an empty string.
QString findTheoryDocument(const QString &workingDir, const QString &programDir);

#endif // THEORYDOCUMENT_H
