#include "TheoryDocument.h"

#include <QDir>
#include <QFileInfo>

QString findTheoryDocument(const QString &workingDir, const QString &programDir)
{
    const QString name = QStringLiteral("Theory.pdf");
    const QStringList folders{workingDir,
                              QDir(programDir).filePath(QStringLiteral("../share/lorentz-gas")),
                              programDir};
    for (const QString &folder : folders) {
        const QFileInfo document(QDir(folder), name);
        if (document.isFile())
            return QDir::cleanPath(document.absoluteFilePath());
    }
    return QString();
}
