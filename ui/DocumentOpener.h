#ifndef DOCUMENTOPENER_H
#define DOCUMENTOPENER_H

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>

// One hand-over of a document to the desktop's opener, xdg-open, which starts the viewer for
// the document's type and waits for it. It tells when no viewer showed the document: the
// opener cannot start, finds no viewer, or ends with an error while the viewer starts (as
// qpdfview does without a session bus: "Not connected to D-Bus server", exit code 4). It
// deletes itself when the opener ends.
class DocumentOpener : public QObject
{
    Q_OBJECT

public:
    // Starts the opener at once.
    DocumentOpener(const QString &path, QObject *parent);
    // The viewer is left open: only the opener ends.
    ~DocumentOpener() override;

signals:
    // viewerFound: a viewer was found and failed, rather than none found at all.
    void failed(const QString &path, bool viewerFound);

private:
    void openerFinished(int exitCode, QProcess::ExitStatus status);
    void openerError(QProcess::ProcessError error);

    const QString m_path;
    QProcess m_opener;
    QElapsedTimer m_sinceStart;
};

#endif // DOCUMENTOPENER_H
