#include <QtTest>

#include <cmath>
#include <map>

#include "BatchRun.h"
#include "CostEstimate.h"
#include "ElectronStep.h"
#include "HeatingEstimate.h"
#include "PageSettings.h"
#include "Pi.h"
#include "SpeedSample.h"

namespace {

// What the theory document compares with its estimates, from the samples of one run as the
// batch command writes them.
struct Measured
{
    double freePath;     // N times the integral of the mean speed over time, per collision
    double meanRate;     // (mean at the end - v0) / the run's time
    double rmsRate;      // (rms^2 at the end - v0^2) / (2 times the integral of the mean)
    double worstSpeed;   // the lowest and highest speeds of every sample, farthest from v0, over v0
    double firstTime;
    double lastTime;
    double spread;       // the standard deviation of the speeds at the last sample
    double lateFreePath; // the path per collision from the first sample at windowStart on
    QByteArray csv;      // every sample's row as the batch command writes it
};

struct Record
{
    double spacing = 64.5;
    double radius = 10.0;
    double amplitude = 5.0;
    double frequency = 3.0;
    double speed = 100.0;
    quint32 electrons = 1000;
    double time = 100.0;
    double every = 1.0;
    int stepsPerUnit = BatchRun::pageStepsPerUnit();
    quint32 seed = 1;
    double margin = ElectronStep::ContactMargin;
    double windowStart = 0.0;
};

BatchOptions optionsOf(const Record &record)
{
    BatchOptions options{};
    options.params = PageSettings::startUpRecord();
    options.params.ionDistance = record.spacing;
    options.params.ionRadius = record.radius;
    options.params.ionAmplitude = record.amplitude;
    options.params.ionFrequency = record.frequency;
    options.params.electronSpeed = record.speed;
    options.params.electronCount = record.electrons;
    options.kick = KickRule::Amplitude;
    options.seed = record.seed;
    options.time = record.time;
    options.every = record.every;
    options.stepsPerUnit = record.stepsPerUnit;
    options.contactMargin = record.margin;
    options.threads = 2;
    return options;
}

QByteArray rowText(const SampleRow &row)
{
    return QByteArray::number(row.time, 'g', 17) + ',' + QByteArray::number(row.mean, 'g', 17) + ','
        + QByteArray::number(row.lowest, 'g', 17) + ',' + QByteArray::number(row.highest, 'g', 17) + ','
        + QByteArray::number(row.rms, 'g', 17) + ',' + QByteArray::number(qulonglong(row.centreCollisions)) + '\n';
}

Measured measure(const Record &record)
{
    BatchRun run(optionsOf(record));
    const double v0 = record.speed;
    Measured measured{0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, QByteArray()};
    double integral = 0.0;
    double integralAtWindow = -1.0;
    quint64 collisionsAtWindow = 0;
    double lastTime = 0.0;
    double lastMean = v0;
    SampleRow last{};
    run.run([&](const SpeedSample &sample) {
        const SampleRow &row = sample.row();
        integral += (row.time - lastTime) * (row.mean + lastMean) / 2.0;
        lastTime = row.time;
        lastMean = row.mean;
        if (integralAtWindow < 0.0 && row.time >= record.windowStart - 0.5 / record.stepsPerUnit) {
            integralAtWindow = integral;
            collisionsAtWindow = row.centreCollisions;
        }
        if (measured.firstTime < 0.0)
            measured.firstTime = row.time;
        const double farthest = std::max(std::fabs(row.lowest - v0), std::fabs(row.highest - v0));
        measured.worstSpeed = std::max(measured.worstSpeed, farthest / v0);
        measured.csv += rowText(row);
        last = row;
    });
    measured.lastTime = last.time;
    measured.freePath = double(record.electrons) * integral / double(last.centreCollisions);
    measured.meanRate = (last.mean - v0) / last.time;
    measured.rmsRate = (last.rms * last.rms - v0 * v0) / (2.0 * integral);
    measured.spread = std::sqrt(std::max(last.rms * last.rms - last.mean * last.mean, 0.0));
    measured.lateFreePath = double(record.electrons) * (integral - integralAtWindow)
        / double(last.centreCollisions - collisionsAtWindow);
    return measured;
}

// Runs shared by the rows that read them.
const Measured &measured(const Record &record)
{
    static std::map<QByteArray, Measured> runs;
    const QByteArray key = QByteArray::number(record.spacing) + ' ' + QByteArray::number(record.radius) + ' '
        + QByteArray::number(record.amplitude) + ' ' + QByteArray::number(record.frequency) + ' '
        + QByteArray::number(record.speed) + ' ' + QByteArray::number(record.electrons) + ' '
        + QByteArray::number(record.time) + ' ' + QByteArray::number(record.every) + ' '
        + QByteArray::number(record.stepsPerUnit) + ' ' + QByteArray::number(record.seed) + ' '
        + QByteArray::number(record.margin) + ' ' + QByteArray::number(record.windowStart);
    auto found = runs.find(key);
    if (found == runs.end())
        found = runs.emplace(key, measure(record)).first;
    return found->second;
}

// pi |Q| / |dQ| of fixed discs of radius R, per cell.
double santaloFreePath(double spacing, double radius)
{
    return (spacing * spacing - Pi * radius * radius) / (2.0 * radius);
}

enum Quantity { FreePath, LateFreePath, MeanRate, RmsRate, RateRatio, Spread };

double valueOf(const Measured &measured, Quantity quantity)
{
    switch (quantity) {
    case FreePath:
        return measured.freePath;
    case LateFreePath:
        return measured.lateFreePath;
    case Spread:
        return measured.spread;
    case MeanRate:
        return measured.meanRate;
    case RmsRate:
        return measured.rmsRate;
    case RateRatio:
        return measured.meanRate / measured.rmsRate;
    }
    return NAN;
}

} // namespace

Q_DECLARE_METATYPE(Record)
Q_DECLARE_METATYPE(SimulationParams)
Q_DECLARE_METATYPE(Quantity)

// What Theory.pdf states, measured as a student measures it from the batch command's samples.
// Each run has a seed of its own, so that it is one draw from the scatter of repeats; the
// bounds are the estimate's stated accuracy plus three to four standard deviations of that
// scatter, measured over ten seeds at the same record (lorentz-gas-batch --seed 0 … 9).
class TestPhysics : public QObject
{
    Q_OBJECT

private slots:
    void documentedFreePaths_data();
    void documentedFreePaths();
    void costEstimateAgainstRuns_data();
    void costEstimateAgainstRuns();
    void estimateAgainstMeasurement_data();
    void estimateAgainstMeasurement();
    void fixedDiscsKeepEverySpeed_data();
    void fixedDiscsKeepEverySpeed();
    void estimateRange_data();
    void estimateRange();
    void gammaShapeOfBothKicks();
    void seedsRepeatAndDiffer();
    void lastSampleAtTheEnd_data();
    void lastSampleAtTheEnd();
};

// The free paths that Theory.pdf and the README print for the slider's spacings: the
// phase-averaged area of a disc is pi (R0^2 + A^2 / 2), its perimeter 2 pi R0. Measurement
// alone cannot tell A^2 / 2 from A^2 here (4 % at 34.5, less than the step's own bias).
void TestPhysics::documentedFreePaths_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("documented");
    QTest::newRow("34.5") << 34.5 << 41.8;
    QTest::newRow("49.5") << 49.5 << 104.8;
    QTest::newRow("64.5") << 64.5 << 190.3;
    QTest::newRow("79.5") << 79.5 << 298.3;
    QTest::newRow("94.5") << 94.5 << 428.8;
}

void TestPhysics::documentedFreePaths()
{
    QFETCH(double, spacing);
    QFETCH(double, documented);
    SimulationParams params = PageSettings::startUpRecord();
    params.ionDistance = spacing;
    const double freePath = HeatingEstimate(params, KickRule::Amplitude).freePath();
    QVERIFY2(std::fabs(freePath - documented) < 0.05, qPrintable(QString::number(freePath)));
}

// The estimate that refuses a run beyond a day, against runs on this machine: the events
// within a factor of 4, the time within a factor of 5. (Walls moving at 6000, a pulsation of
// 20 rad a step, heat a seeded gas of 500 electrons ten times slower over 2 units than the
// theory's law, which the unseeded gas then meets at 4 units: an estimate on the safe side.)
void TestPhysics::costEstimateAgainstRuns_data()
{
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<double>("time");
    QTest::newRow("start-up record") << QStringList{"electrons", "5000"} << 20.0;
    QTest::newRow("smallest spacing, largest grid")
        << QStringList{"grid", "24x20", "spacing", "34.5", "electrons", "5000"} << 10.0;
    QTest::newRow("walls moving at 500") << QStringList{"grid", "6x5", "spacing", "34.5", "frequency", "100", "kick",
                                                        "wall", "electrons", "500"}
                                         << 5.0;
    QTest::newRow("walls moving at 50") << QStringList{"grid", "6x5", "spacing", "34.5", "frequency", "10", "kick",
                                                       "wall", "electrons", "500"}
                                        << 20.0;
    QTest::newRow("1000 x 1000 crossed in a step")
        << QStringList{"grid", "1000x1000", "spacing", "30.2000001", "speed", "1e9", "steps", "33113", "electrons", "10"}
        << 0.0003;
}

void TestPhysics::costEstimateAgainstRuns()
{
    QFETCH(QStringList, record);
    QFETCH(double, time);
    BatchOptions options = optionsOf(Record{});
    options.params.electronCount = 200;
    options.time = time;
    options.threads = 1;
    for (int k = 0; k + 1 < record.size(); k += 2) {
        const QString &name = record[k];
        const QString &value = record[k + 1];
        if (name == "grid") {
            options.params.ionColumns = value.section('x', 0, 0).toInt();
            options.params.ionRows = value.section('x', 1, 1).toInt();
        } else if (name == "spacing") {
            options.params.ionDistance = value.toDouble();
        } else if (name == "frequency") {
            options.params.ionFrequency = value.toDouble();
        } else if (name == "speed") {
            options.params.electronSpeed = value.toDouble();
        } else if (name == "steps") {
            options.stepsPerUnit = value.toInt();
        } else if (name == "electrons") {
            options.params.electronCount = value.toUInt();
        } else if (name == "kick") {
            options.kick = KickRule::ElasticWall;
        }
    }
    CostEstimate estimate(options);
    estimate.measure();
    BatchRun run(options);
    QElapsedTimer clock;
    clock.start();
    run.run([](const SpeedSample &) {});
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    const Simulation &gas = run.simulation();
    const double events = double(gas.centreCollisions() + gas.wallReflections());
    const QString figures = QStringLiteral("events %1 estimated %2, %3 s estimated %4 s")
                                .arg(events).arg(estimate.events()).arg(seconds).arg(estimate.seconds());
    qInfo("%s", qPrintable(figures));
    QVERIFY2(estimate.events() > events / 4.0 && estimate.events() < events * 4.0, qPrintable(figures));
    QVERIFY2(estimate.seconds() > seconds / 5.0 && estimate.seconds() < seconds * 5.0, qPrintable(figures));
}

void TestPhysics::estimateAgainstMeasurement_data()
{
    QTest::addColumn<Record>("record");
    QTest::addColumn<Quantity>("quantity");
    QTest::addColumn<double>("estimate");
    QTest::addColumn<double>("lowest");   // bounds of measured / estimate - 1
    QTest::addColumn<double>("highest");

    // Fixed discs: the 0.1 margin lengthens the path by 0 to 0.1 / R = 1 %, more the longer
    // the run; the scatter of 4000 electrons over 10 units at speed 1000 is 0.2 %.
    Record fixed;
    fixed.amplitude = 0.0;
    fixed.speed = 1000.0;
    fixed.electrons = 4000;
    fixed.time = 10.0;
    QTest::newRow("free path, fixed discs at 64.5")
        << fixed << FreePath << santaloFreePath(64.5, 10.0) << -0.007 << 0.017;
    fixed.spacing = 34.5;
    QTest::newRow("free path, fixed discs at 34.5")
        << fixed << FreePath << santaloFreePath(34.5, 10.0) << -0.007 << 0.017;

    // Fixed discs late in a run, from the 2000th collision of an electron to the 4000th: the
    // 0.1 margin's excess has levelled at +1.77 % (seed scatter 0.26 % on 1000 electrons);
    // with a margin of 0.001 it is gone (0.00 +- 0.09 %).
    Record late = fixed;
    late.spacing = 34.5;
    late.electrons = 1000;
    late.time = 4000.0 * santaloFreePath(34.5, 10.0) / late.speed;
    late.every = late.time / 2.0;
    late.windowStart = late.every;
    late.seed = 5;
    QTest::newRow("late free path, fixed discs, margin 0.1")
        << late << LateFreePath << santaloFreePath(34.5, 10.0) << 0.009 << 0.027;
    late.margin = 0.001;
    QTest::newRow("late free path, fixed discs, margin 0.001")
        << late << LateFreePath << santaloFreePath(34.5, 10.0) << -0.004 << 0.004;

    // The spread: the sample at t = 25 itself, where the early law and the whole one agree,
    // and at t = 1000, where only the variance's late term mu t^2 / 2 keeps the whole law
    // (94.5) near the measurement, the early one reading 66.2. Over seeds of 2000 electrons
    // sigma is 10.43 +- 0.17 at 25 and 96.4 +- 2.4 at 1000.
    Record spread;
    spread.electrons = 2000;
    spread.time = 25.0;
    spread.every = 25.0;
    spread.seed = 6;
    const HeatingEstimate startUp(optionsOf(spread).params, KickRule::Amplitude);
    QTest::newRow("spread at t = 25") << spread << Spread << std::sqrt(startUp.varianceAt(25.0)) << -0.08 << 0.08;
    spread.time = 1000.0;
    spread.every = 1000.0;
    QTest::newRow("spread at t = 1000, the late term")
        << spread << Spread << std::sqrt(startUp.varianceAt(1000.0)) << -0.06 << 0.10;

    // The growth laws hold to 3 % at these spacings (on 10^5 electrons: -2.8 % at 64.5, 0 %
    // at 94.5); the scatter of 10^4 electrons over 100 units is 1.7 %.
    Record heating;
    heating.electrons = 10000;
    for (const double spacing : {64.5, 94.5}) {
        heating.spacing = spacing;
        heating.seed = spacing == 64.5 ? 2 : 3;
        SimulationParams params = optionsOf(heating).params;
        const HeatingEstimate estimate(params, KickRule::Amplitude);
        const QByteArray at = " at " + QByteArray::number(spacing);
        QTest::newRow("mean speed's growth" + at) << heating << MeanRate << estimate.meanRate() << -0.08 << 0.08;
        QTest::newRow("rms speed's growth" + at) << heating << RmsRate << estimate.rmsRate() << -0.08 << 0.08;
    }

    // (omega + 1/6) / (omega + 1/2): -0.1 % on 10^5 electrons at both frequencies; the
    // scatter is 0.21 % at omega 3 (10^4 electrons) and 0.22 % at omega 6 (2000).
    heating.spacing = 64.5;
    heating.seed = 2;
    QTest::newRow("ratio of the growths at omega 3") << heating << RateRatio << (3.0 + 1.0 / 6.0) / 3.5 << -0.01 << 0.01;
    heating.frequency = 6.0;
    heating.electrons = 2000;
    heating.seed = 4;
    QTest::newRow("ratio of the growths at omega 6") << heating << RateRatio << (6.0 + 1.0 / 6.0) / 6.5 << -0.01 << 0.01;
}

void TestPhysics::estimateAgainstMeasurement()
{
    QFETCH(Record, record);
    QFETCH(Quantity, quantity);
    QFETCH(double, estimate);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    const double deviation = valueOf(measured(record), quantity) / estimate - 1.0;
    QVERIFY2(deviation >= lowest && deviation <= highest,
             qPrintable(QStringLiteral("measured / estimate - 1 = %1, estimate %2").arg(deviation).arg(estimate)));
}

// What a student sees in the samples with --amplitude 0: the band stays a line at v0.
void TestPhysics::fixedDiscsKeepEverySpeed_data()
{
    QTest::addColumn<Record>("record");
    Record slow;
    slow.amplitude = 0.0;
    slow.time = 20.0;
    QTest::newRow("64.5, speed 100") << slow;
    Record fast = slow;
    fast.spacing = 34.5;
    fast.speed = 1000.0;
    QTest::newRow("34.5, speed 1000") << fast;
}

void TestPhysics::fixedDiscsKeepEverySpeed()
{
    QFETCH(Record, record);
    const double worst = measured(record).worstSpeed;
    QVERIFY2(worst <= 1e-11, qPrintable(QString::number(worst)));
}

// The range that Theory.pdf states for its estimates: spread phases, a cell's free area
// swinging by less than half, a start of 3 A omega or faster.
void TestPhysics::estimateRange_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<bool>("applies");
    const SimulationParams startUp = PageSettings::startUpRecord();
    QTest::newRow("start-up record") << startUp << true;
    SimulationParams params = startUp;
    params.ionDistance = 49.5;
    QTest::newRow("spacing 49.5: the free area from 1743 to 2372") << params << true;
    params.ionDistance = 34.5;
    QTest::newRow("spacing 34.5: the free area from 483 to 1111") << params << false;
    params.ionColumns = 24;
    params.ionRows = 20;
    QTest::newRow("24x20 at 34.5") << params << false;
    params = startUp;
    params.phaseMode = 0;
    QTest::newRow("equal phases") << params << false;
    params = startUp;
    params.electronSpeed = 45.0;
    QTest::newRow("a start at 3 A omega") << params << true;
    params.electronSpeed = 44.9;
    QTest::newRow("a slower start") << params << false;
    params = startUp;
    params.ionAmplitude = 0.0;
    QTest::newRow("fixed discs") << params << true;
}

void TestPhysics::estimateRange()
{
    QFETCH(SimulationParams, params);
    QFETCH(bool, applies);
    QCOMPARE(HeatingEstimate(params, KickRule::Amplitude).applies(), applies);
}

// k = 3 A omega / kappa + 1/2: 3 omega + 1/2 for the page's kick, 2 for the elastic wall's.
void TestPhysics::gammaShapeOfBothKicks()
{
    const SimulationParams startUp = PageSettings::startUpRecord();
    QCOMPARE(HeatingEstimate(startUp, KickRule::Amplitude).gammaShape(), 9.5);
    QCOMPARE(HeatingEstimate(startUp, KickRule::ElasticWall).gammaShape(), 2.0);
}

void TestPhysics::seedsRepeatAndDiffer()
{
    Record record;
    record.electrons = 300;
    record.time = 3.0;
    const QByteArray first = measure(record).csv;
    QCOMPARE(measure(record).csv, first);
    record.seed = 2;
    QVERIFY(measure(record).csv != first);
}

// The last sample at the end of the run, t = T within half a step, also where the samples'
// interval or the steps do not fit T.
void TestPhysics::lastSampleAtTheEnd_data()
{
    QTest::addColumn<Record>("record");
    Record record;
    record.electrons = 10;
    record.every = 10.0;
    QTest::newRow("100 units, every 10") << record;
    record.time = 7.3;
    record.every = 2.0;
    QTest::newRow("7.3 units, every 2") << record;
    record.stepsPerUnit = 7;
    QTest::newRow("7.3 units, every 2, 7 steps a unit") << record;
    record.time = 1.0;
    record.every = 0.25;
    record.stepsPerUnit = 240;
    QTest::newRow("1 unit, every 0.25, 240 steps a unit") << record;
}

void TestPhysics::lastSampleAtTheEnd()
{
    QFETCH(Record, record);
    const Measured &run = measured(record);
    const double step = 1.0 / record.stepsPerUnit;
    QVERIFY2(std::fabs(run.lastTime - record.time) <= step / 2.0, qPrintable(QString::number(run.lastTime, 'g', 17)));
    QCOMPARE(run.firstTime, step);
    const int expectedRows = int(std::ceil(record.time / record.every - 1e-9)) + 1;
    QCOMPARE(run.csv.count('\n'), expectedRows);
}

QTEST_GUILESS_MAIN(TestPhysics)
#include "tst_physics.moc"
