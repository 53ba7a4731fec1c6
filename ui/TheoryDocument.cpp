#include "TheoryDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that begins as every PDF document does; anything else is never handed to a viewer.
bool isPdf(const QFileInfo &document)
{
    QFile file(document.absoluteFilePath());
    return document.isFile() && file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

}

QString findTheoryDocument(const QString &workingDir, const QString &programDir)
{
    const QString name = QStringLiteral("Theory.pdf");
    const QStringList folders{programDir, QDir(programDir).filePath(QStringLiteral("../share/doc/lorentz-gas")),
                              workingDir};
    for (const QString &folder : folders) {
        const QFileInfo document(QDir(folder), name);
        if (isPdf(document))
            return QDir::cleanPath(document.absoluteFilePath());
    }
    return QString();
}
