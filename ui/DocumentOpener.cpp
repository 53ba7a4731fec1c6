#include "DocumentOpener.h"

#include <QUrl>

namespace {

// A viewer that ends with an error later than this after its start did show the document.
const qint64 startUpMilliseconds = 10000;
// xdg-open's exit code where no program for the document's type is known.
const int noViewerKnown = 3;
const int stopWaitMilliseconds = 1000;

} // namespace

DocumentOpener::DocumentOpener(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    connect(&m_opener, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &DocumentOpener::openerFinished);
    connect(&m_opener, &QProcess::errorOccurred, this, &DocumentOpener::openerError);
    // No pipes to this program: the viewer outlives it and may still write.
    m_opener.setProcessChannelMode(QProcess::ForwardedChannels);
    m_opener.setStandardInputFile(QProcess::nullDevice());
    m_sinceStart.start();
    m_opener.start(QStringLiteral("xdg-open"),
                   {QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded())});
}

DocumentOpener::~DocumentOpener()
{
    m_opener.disconnect(this);
    if (m_opener.state() != QProcess::NotRunning) {
        m_opener.kill();
        m_opener.waitForFinished(stopWaitMilliseconds);
    }
}

void DocumentOpener::openerFinished(int exitCode, QProcess::ExitStatus status)
{
    const bool failedAtStart = (status == QProcess::CrashExit || exitCode != 0)
                               && m_sinceStart.elapsed() < startUpMilliseconds;
    if (failedAtStart)
        emit failed(m_path, status == QProcess::CrashExit || exitCode != noViewerKnown);
    deleteLater();
}

void DocumentOpener::openerError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    emit failed(m_path, false);
    deleteLater();
}
