#ifndef BATCHCOMMANDLINE_H
#define BATCHCOMMANDLINE_H

#include <QCommandLineParser>
#include <QStringList>

#include "BatchOptions.h"

// The batch command's options: parsed and checked before any work, with one line in Russian
// naming the option and what it accepts for the first one that is wrong.
class BatchCommandLine
{
public:
    enum Outcome { Run, Help, Version, Error };

    // memoryBytes: the memory the process may have, which bounds the number of electrons.
    explicit BatchCommandLine(quint64 memoryBytes = physicalMemory());

    // arguments[0] is the program's name.
    Outcome parse(const QStringList &arguments);
    const BatchOptions &options() const { return m_options; }
    const QString &error() const { return m_error; }
    QString helpText() const;

    static quint64 physicalMemory();
    // The most electrons that the model's arrays hold in half of memoryBytes.
    static quint64 electronLimit(quint64 memoryBytes);

private:
    static quint64 controlGroupLimit();

    struct Option
    {
        QCommandLineOption option;
        QString help;  // with the default
    };

    // shownDefault: how the help names the default, where not as the value itself.
    void addOption(const QStringList &names, const QString &valueName, const QString &defaultValue,
                   const QString &help, const QString &shownDefault = QString());
    bool fail(const QString &name, const QString &accepts);
    bool fail(const QString &name, const QString &accepts, const QString &given);
    bool takeTrace(QStringList &arguments);
    bool readArguments(QStringList arguments);
    bool readModel();
    bool readGrid();
    bool readLengths();
    bool readElectrons();
    bool readSeed();
    bool readSteps();
    bool readRun();
    bool readFiles();
    QString givenAmong(const QStringList &names) const;
    bool readTrace();
    bool fitsTheSystem(const QString &name, const QString &path);
    // range: what the option accepts, for a value beyond it or beyond what a double holds.
    bool readNumber(const QString &name, double *value, const QString &range = QString());
    static bool looksLikeNumber(const QString &text);
    bool readInteger(const QString &name, qint64 lowest, qint64 highest, const QString &accepts,
                     qint64 *value);

    QCommandLineParser m_parser;
    QList<Option> m_optionList;  // in the order of the help
    quint64 m_memoryBytes;
    BatchOptions m_options{};
    QString m_error;
    QString m_traceElectron;  // the N of --trace N FILE as given; null without --trace
};

#endif // BATCHCOMMANDLINE_H
