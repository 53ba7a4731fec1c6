#include "BatchCommand.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ApplicationSetUp.h"
#include "BatchCommandLine.h"
#include "BatchPlots.h"
#include "BatchRun.h"
#include "BuildVersion.h"
#include "HeatingEstimate.h"
#include "OutputFile.h"
#include "ProgressLine.h"
#include "SampleCsv.h"
#include "SpeedSample.h"

namespace {

volatile std::sig_atomic_t interruption = 0;  // the signal that asked the run to stop

extern "C" void noteInterruption(int signal)
{
    interruption = signal;
}

// The interface is Russian; its texts go out in UTF-8 whatever the locale.
void printLine(std::FILE *stream, const QString &text)
{
    std::fputs((QStringLiteral("lorentz-gas-batch: ") + text + '\n').toUtf8().constData(), stream);
}

// Qt's own diagnostics (a PNG encoder's "Write Error", a missing runtime folder) are in
// English and tell nothing that the command's own line does not.
void dropDiagnostics(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qt_message_output(type, context, message);
}

}

// Opens the named outputs before any work; false after reporting the first that cannot be.
bool BatchCommand::Outputs::open(const BatchOptions &options)
{
    const QList<std::pair<Output *, QString>> wanted{
        {&samples, options.output.isEmpty() ? QStringLiteral("-") : options.output},
        {&histogram, options.histogram},
        {&plot, options.plot},
        {&trace, options.trace}};
    for (const auto &[output, path] : wanted) {
        if (path.isEmpty())
            continue;
        output->file = std::make_unique<OutputFile>(path);
        if (!output->file->openForWriting()) {
            printLine(stderr, QStringLiteral("--%1: ожидается файл в папке, доступной для записи; «%2»: %3")
                                  .arg(output->option, path, output->file->errorString()));
            return false;
        }
    }
    return true;
}

// Commits every open output; false, after reporting each, where one could not be written.
bool BatchCommand::Outputs::commit()
{
    bool written = true;
    for (Output *output : {&samples, &histogram, &plot, &trace}) {
        if (!output->file || output->file->commit())
            continue;
        const QString path = output->file->path();
        const QString name = path == QLatin1String("-") ? QStringLiteral("стандартный вывод") : "«" + path + "»";
        printLine(stderr, QStringLiteral("--%1: не удалось записать %2: %3")
                              .arg(output->option, name, output->file->errorString()));
        written = false;
    }
    return written;
}

void BatchCommand::Outputs::exitIfInterrupted(bool lineOpen)
{
    const int signal = interruption;
    if (signal == 0)
        return;
    for (Output *output : {&samples, &histogram, &plot, &trace})
        output->file.reset();
    if (lineOpen)
        std::fputs("\n", stderr);
    printLine(stderr, QStringLiteral("счёт прерван сигналом %1; файлы не записаны, прежние не изменены")
                          .arg(signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
    std::_Exit(128 + signal);
}

int BatchCommand::main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    BatchCommandLine commandLine;
    switch (commandLine.parse(arguments)) {
    case BatchCommandLine::Help:
        std::fputs(commandLine.helpText().toUtf8().constData(), stdout);
        return Done;
    case BatchCommandLine::Version:
        std::fputs("lorentz-gas-batch " LORENTZ_VERSION "\n", stdout);
        return Done;
    case BatchCommandLine::Error:
        printLine(stderr, commandLine.error());
        return BadInput;
    case BatchCommandLine::Run:
        break;
    }
    qInstallMessageHandler(dropDiagnostics);
    std::signal(SIGINT, noteInterruption);
    std::signal(SIGTERM, noteInterruption);
    Outputs outputs;
    if (!outputs.open(commandLine.options()))
        return BadInput;
    if (commandLine.options().plot.isEmpty()) {
        QCoreApplication application(argc, argv);
        return execute(commandLine.options(), outputs);
    }
    // The plots are drawn off screen: no display is needed. Qt then wants the user's runtime
    // folder, which a run outside a login session (a Slurm job) lacks and would be warned of
    // on every run: such a run gets a private one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir = std::make_unique<QTemporaryDir>();
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    }
    QApplication application(argc, argv);
    setUpApplication();
    return execute(commandLine.options(), outputs);
}

int BatchCommand::execute(const BatchOptions &options, Outputs &outputs)
{
    OutputFile &samples = *outputs.samples.file;
    OutputFile *const histogram = outputs.histogram.file.get();
    OutputFile *const plot = outputs.plot.file.get();

    BatchRun run(options);
    std::unique_ptr<BatchPlots> plots;
    if (plot) {
        const Simulation &simulation = run.simulation();
        plots = std::make_unique<BatchPlots>(HeatingEstimate(simulation.params(), simulation.kickRule()),
                                             options.theory);
    }
    samples.write(SampleCsv::samplesHeader());
    if (histogram)
        histogram->write(SampleCsv::histogramHeader());
    OutputFile *const trace = outputs.trace.file.get();
    const Simulation &simulation = run.simulation();
    const auto writeTrace = [trace, &simulation, &options] {
        trace->write(SampleCsv::traceLine(simulation.time(), simulation.electrons()[size_t(options.traceElectron)]));
    };
    if (trace) {
        run.setStepByStep(true);
        trace->write(SampleCsv::traceHeader());
        writeTrace();
    }
    const bool progressShown = ProgressLine::wanted(stderr, options.quiet);
    ProgressLine progress(stderr, progressShown, run.stepCount(), run.step());
    run.run(
        [&](const SpeedSample &sample) {
            samples.write(SampleCsv::sampleLine(sample.row()));
            if (histogram)
                histogram->write(SampleCsv::histogramLine(sample));
            if (plots)
                plots->add(sample);
        },
        [&](qint64 stepsDone) {
            if (trace)
                writeTrace();
            outputs.exitIfInterrupted(progressShown);
            progress.show(stepsDone);
        });
    progress.finish();

    // A picture that fails for its file is reported by commit(), one that fails otherwise here.
    const bool drawn = !plot || plots->write(*plot, plot->path());
    if (!drawn && plot->flush()) {
        printLine(stderr, QStringLiteral("--plot: изображение не удалось построить"));
        outputs.plot.file.reset();
    }
    outputs.exitIfInterrupted(false);
    const bool written = outputs.commit();
    return written && drawn ? Done : NotWritten;
}
