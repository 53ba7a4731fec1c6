#include "BatchCommand.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <system_error>
#include <unistd.h>

#include "ApplicationSetUp.h"
#include "BatchCommandLine.h"
#include "BatchPlots.h"
#include "BatchRun.h"
#include "BuildVersion.h"
#include "CostEstimate.h"
#include "FileName.h"
#include "HeatingEstimate.h"
#include "OutputFile.h"
#include "ProgressLine.h"
#include "RunWatch.h"
#include "SampleCsv.h"
#include "SpeedSample.h"

namespace {

constexpr double Day = 86400.0;

// The interface is Russian; its texts go out in UTF-8 whatever the locale, file names with
// their bytes.
void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(FileName::toBytes(QStringLiteral("lorentz-gas-batch: ") + text + '\n').constData(), stream);
}

// A closed descriptor 0, 1 or 2 would be the number of the next file opened, which would then
// get what belongs on the standard stream: each closed one is opened on /dev/null. Whether
// standard output was open.
bool fillStandardDescriptors()
{
    bool outputOpen = true;
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1)
            continue;
        outputOpen = outputOpen && descriptor != STDOUT_FILENO;
        const int null = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != descriptor) {
            ::dup2(null, descriptor);
            ::close(null);
        }
    }
    return outputOpen;
}

// The help and the version on standard output, which must take them.
int printText(const QByteArray &text, bool outputOpen)
{
    if (outputOpen && std::fputs(text.constData(), stdout) >= 0 && std::fflush(stdout) == 0)
        return BatchCommand::Done;
    printLine(stderr, QStringLiteral("не удалось записать стандартный вывод: %1")
                          .arg(outputOpen ? OutputFile::russianError(errno) : QStringLiteral("он закрыт")));
    return BatchCommand::NotWritten;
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

void BatchCommand::Output::reportFailure() const
{
    const QString path = file->path();
    const QString name = path == QLatin1String("-") ? QStringLiteral("стандартный вывод") : "«" + path + "»";
    printLine(stderr, QStringLiteral("--%1: не удалось записать %2: %3").arg(option, name, file->errorString()));
}

bool BatchCommand::Outputs::commit()
{
    std::vector<OutputFile *> files;
    bool written = true;
    for (Output *output : {&samples, &histogram, &plot, &trace}) {
        if (!output->file)
            continue;
        files.push_back(output->file.get());
        if (output->file->finish())
            continue;
        output->reportFailure();
        written = false;
    }
    if (!written)
        return false;
    OutputFile *failed = nullptr;
    if (OutputFile::installAll(files, &failed))
        return true;
    for (Output *output : {&samples, &histogram, &plot, &trace}) {
        if (output->file && output->file.get() == failed)
            output->reportFailure();
    }
    return false;
}

int BatchCommand::main(int argc, char **argv)
{
    const bool outputOpen = fillStandardDescriptors();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(FileName::fromBytes(argv[i]));
    BatchCommandLine commandLine;
    switch (commandLine.parse(arguments)) {
    case BatchCommandLine::Help:
        return printText(commandLine.helpText().toUtf8(), outputOpen);
    case BatchCommandLine::Version:
        return printText("lorentz-gas-batch " LORENTZ_VERSION "\n", outputOpen);
    case BatchCommandLine::Error:
        printLine(stderr, commandLine.error());
        return BadInput;
    case BatchCommandLine::Run:
        break;
    }
    if (commandLine.options().output.isEmpty() && !outputOpen) {
        printLine(stderr, QStringLiteral("--output: стандартный вывод закрыт; замеры пишутся в файл: --output FILE"));
        return NotWritten;
    }
    // A file that grows beyond the limit of its size fails its write, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(dropDiagnostics);
    try {
        return run(argc, argv, commandLine.options());
    } catch (const std::bad_alloc &) {
        printLine(stderr, QStringLiteral("не хватило памяти; файлы не записаны, прежние не изменены"));
    } catch (const std::system_error &) {
        printLine(stderr, QStringLiteral("не удалось запустить поток; файлы не записаны, прежние не изменены"));
    }
    return NotWritten;
}

// A run that would outlast a day is refused, unless forced, before any file is touched.
// Where no bound could reach a day and no progress line shows the estimate, the step is
// not timed.
bool BatchCommand::withinADay(const BatchOptions &options, double *estimate)
{
    CostEstimate cost(options);
    *estimate = -1.0;
    if (!ProgressLine::wanted(stderr, options.quiet) && !cost.mayExceed(Day))
        return true;
    cost.measure();
    *estimate = cost.seconds();
    if (options.force || cost.seconds() <= Day)
        return true;
    const QLocale russian(QLocale::Russian);
    printLine(stderr, QStringLiteral("--time: счёт займёт около %1 сут на этой машине (теория: %2 событий, "
                                     "средняя скорость к концу %3); сократите --time или --electrons "
                                     "или добавьте --force")
                          .arg(russian.toString(std::ceil(cost.seconds() / Day), 'f', 0),
                               russian.toString(cost.events(), 'g', 2), russian.toString(cost.endSpeed(), 'g', 2)));
    return false;
}

int BatchCommand::run(int argc, char **argv, const BatchOptions &options)
{
    RunWatch::blockSignals();
    RunWatch watch;
    double estimate = -1.0;
    if (!withinADay(options, &estimate))
        return BadInput;
    Outputs outputs;
    if (!outputs.open(options))
        return BadInput;
    if (options.plot.isEmpty()) {
        QCoreApplication application(argc, argv);
        return execute(options, outputs, watch, estimate);
    }
    // The plots are drawn off screen: no display is needed. Qt then wants the user's runtime
    // folder, which a run outside a login session (a Slurm job) lacks and would be warned of
    // on every run: such a run gets a private one, which a signal removes too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir = std::make_unique<QTemporaryDir>();
        if (runtimeDir->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
            watch.setRuntimeFolder(QFile::encodeName(runtimeDir->path()));
        }
    }
    QApplication application(argc, argv);
    setUpApplication();
    return execute(options, outputs, watch, estimate);
}

int BatchCommand::execute(const BatchOptions &options, Outputs &outputs, RunWatch &watch, double estimate)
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
    ProgressLine progress(stderr, progressShown, run.stepCount(), run.step(), estimate);
    if (progressShown)
        watch.follow(&progress);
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
            watch.setStepsDone(stepsDone);
        });
    watch.stopFollowing();
    progress.finish();

    // A picture that fails for its file is reported by commit(), one that fails otherwise here.
    const bool drawn = !plot || plots->write(*plot, plot->path());
    if (!drawn && plot->flush()) {
        printLine(stderr, QStringLiteral("--plot: изображение не удалось построить"));
        outputs.plot.file.reset();
    }
    const bool written = outputs.commit();
    return written && drawn ? Done : NotWritten;
}
