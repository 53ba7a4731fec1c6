#include "BatchCommand.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ApplicationFont.h"
#include "BatchCommandLine.h"
#include "BatchRun.h"
#include "PlotPicture.h"
#include "ProgressLine.h"
#include "SampleCsv.h"
#include "SimulationStats.h"
#include "SpeedDistributionHistogram.h"
#include "SpeedDistributionPlot.h"
#include "SpeedSample.h"

namespace {

// The picture: the panel's two plots side by side, the histogram at its width on the page.
constexpr int PictureHeight = 400;
constexpr int SpreadPlotWidth = 930;
constexpr int HistogramWidth = 350;

// The interface is Russian; its texts go out in UTF-8 whatever the locale.
void printLine(std::FILE *stream, const QString &text)
{
    std::fputs((QStringLiteral("lorentz-gas-batch: ") + text + '\n').toUtf8().constData(), stream);
}

// The spread plot's axes widened where the run goes beyond the page's 0..100 and 0..300.
void showWholeRun(SpeedDistributionPlot *plot, const SampleHistory &history, double time)
{
    double highest = 0.0;
    history.forEach([&highest](const SampleRow &row) { highest = std::max(highest, row.highest); });
    plot->setAxisScale(QwtPlot::xBottom, 0.0, std::max(100.0, time));
    plot->setAxisScale(QwtPlot::yLeft, 0.0, std::max(300.0, std::ceil(highest / 100.0) * 100.0));
    plot->replot();
}

bool writePicture(SimulationStats &panel, const BatchOptions &options, QSaveFile &file)
{
    SpeedDistributionPlot *spread = panel.findChild<SpeedDistributionPlot *>();
    spread->theoryAction()->setChecked(options.theory);
    showWholeRun(spread, panel.sampleHistory(), options.time);
    PlotPicture picture;
    picture.setHeight(PictureHeight);
    picture.addPlot(spread, SpreadPlotWidth);
    picture.addPlot(panel.findChild<SpeedDistributionHistogram *>(), HistogramWidth);
    PlotPicture::Format format;
    PlotPicture::formatOf(file.fileName(), &format);
    return picture.write(file, format);
}

}

// Opens the named outputs before any work; false after reporting the first that cannot be.
bool BatchCommand::Outputs::open(const BatchOptions &options)
{
    const QList<std::pair<Output *, QString>> wanted{
        {&samples, options.output}, {&histogram, options.histogram}, {&plot, options.plot}};
    for (const auto &[output, path] : wanted) {
        if (path.isEmpty())
            continue;
        output->file = std::make_unique<QSaveFile>(path);
        if (!output->file->open(QIODevice::WriteOnly)) {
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
    for (Output *output : {&samples, &histogram, &plot}) {
        if (!output->file || output->file->commit())
            continue;
        printLine(stderr, QStringLiteral("--%1: не удалось записать «%2»: %3")
                              .arg(output->option, output->file->fileName(), output->file->errorString()));
        written = false;
    }
    return written;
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
    case BatchCommandLine::Error:
        printLine(stderr, commandLine.error());
        return BadInput;
    case BatchCommandLine::Run:
        break;
    }
    Outputs outputs;
    if (!outputs.open(commandLine.options()))
        return BadInput;
    if (commandLine.options().plot.isEmpty()) {
        QCoreApplication application(argc, argv);
        return execute(commandLine.options(), outputs);
    }
    // The plots are drawn off screen: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // the page's numbers: "2 500", "0,5"
    enlargeApplicationFont();
    return execute(commandLine.options(), outputs);
}

int BatchCommand::execute(const BatchOptions &options, Outputs &outputs)
{
    Output &samples = outputs.samples;
    Output &histogram = outputs.histogram;
    Output &plot = outputs.plot;
    QFile standardOutput;
    QIODevice *samplesDevice = samples.file.get();
    if (!samplesDevice) {
        standardOutput.open(stdout, QIODevice::WriteOnly);
        samplesDevice = &standardOutput;
    }

    BatchRun run(options);
    std::unique_ptr<SimulationStats> panel;
    if (plot.file) {
        panel = std::make_unique<SimulationStats>();
        panel->setSimulation(&run.simulation());
    }
    samplesDevice->write(SampleCsv::samplesHeader());
    if (histogram.file)
        histogram.file->write(SampleCsv::histogramHeader());
    ProgressLine progress(stderr, ProgressLine::wanted(stderr, options.quiet), run.stepCount(), run.step());
    run.run(
        [&](const SpeedSample &sample) {
            samplesDevice->write(SampleCsv::sampleLine(sample.row()));
            if (histogram.file)
                histogram.file->write(SampleCsv::histogramLine(sample));
        },
        [&progress](qint64 stepsDone) { progress.show(stepsDone); });
    progress.finish();
    standardOutput.close();

    if (plot.file && !writePicture(*panel, options, *plot.file))
        plot.file->cancelWriting();
    return outputs.commit() ? Done : NotWritten;
}
