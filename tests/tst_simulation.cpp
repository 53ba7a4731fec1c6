/*
 * Checks the model down to single bits: the random draws, the set-up of centres and electrons, the
 * motion, the counters and the signals. A Simulation sets itself up in its constructor and again
 * in setParams(), and advance() then moves it on, so the tests drive one or two instances through
 * these calls and compare state hashes, printed coordinates or counts. The generator runs on from
 * one set-up to the next unless reseed() restarts it, so the pinned values depend on the number
 * and order of draws as well as on the arithmetic.
 */
#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "ModelFixtures.h"
#include "Pi.h"
#include "RandomGenerator.h"
#include "Simulation.h"
#include "SineCosine.h"

// Data columns of these types need the declarations, which have to stand before the first
// addColumn() or QFETCH that names them.
Q_DECLARE_METATYPE(SimulationParams)
Q_DECLARE_METATYPE(KickRule)

namespace {

// The box is 12 * 64.5 = 774 wide and 10 * 64.5 = 645 high. The numbers in pinnedElectrons()
// belong to exactly these arguments, so a change here invalidates them.
SimulationParams startUpParams()
{
    return pageParams(12, 10, 64.5, 1000);
}

} // namespace

// Qt Test runs the slots in the order declared here and calls a slot ending in _data first to fill
// the rows of its namesake. The tests build their own models, so none depends on what another left
// behind.
class TestSimulation : public QObject
{
    Q_OBJECT

private slots:
    void generatorGivesTheClassicSequence();
    void metaObjectHasTwoSignals();

    void setUpLaysOutTheGrid();
    void phasesAreShuffledOrZero_data();
    void phasesAreShuffledOrZero();
    void singleCentreConsumesNoDraw();
    void drawsComeInTheOrderYThenXThenDirection();
    void electronsStartOutsideTheDiscsWithTheSetUpSpeed();
    void emptyElectronArrayStillSetsUp();
    void setUpsRepeatAcrossRunsAndDifferWithinOne();
    void radiusFollowsThePulsation();

    void advanceMovesTimeAndSignalsOnce();
    void pinnedState_data();
    void pinnedState();
    void pinnedElectrons();

    void threadsGiveTheSameResult_data();
    void threadsGiveTheSameResult();
    void manyStepsAtOnceGiveTheSameResult_data();
    void manyStepsAtOnceGiveTheSameResult();
    void everyWallReflectionTurnsTheVelocity();
    void kickRuleChangesOnlyTheKick_data();
    void kickRuleChangesOnlyTheKick();
    void seedGivesItsOwnSetUp();
    void countsStartAfreshAtEverySetUp();
};

// Other expected values in these tests are worked out from this sequence, so when it fails, look
// here before the set-up tests.
void TestSimulation::generatorGivesTheClassicSequence()
{
    RandomGenerator generator;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int draw : expected)
        QCOMPARE(generator.next(), draw);

    // A second generator is needed because the first has already made ten draws. The divisor is
    // 32767, so the first fraction is 41 / 32767, about 0.00125.
    RandomGenerator fractions;
    QCOMPARE(fractions.nextFraction(), 41 / 32767.0);
}

// Subtracting the offsets leaves out what QObject itself contributes. The count of 2 covers slots
// and invokable methods as well as signals, so adding one of those to Simulation fails here too,
// as does swapping the two signals.
void TestSimulation::metaObjectHasTwoSignals()
{
    Simulation simulation(pageParams(6, 5, 34.5, 10), nullptr);
    const QMetaObject *meta = simulation.metaObject();
    QCOMPARE(meta->className(), "Simulation");
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 2);
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 0);
    QCOMPARE(meta->indexOfSignal("paramsChanged()") - meta->methodOffset(), 0);
    QCOMPARE(meta->indexOfSignal("advanced()") - meta->methodOffset(), 1);
}

void TestSimulation::setUpLaysOutTheGrid()
{
    // The parent on the stack deletes the simulation when the test returns, also when a comparison
    // fails halfway.
    QObject parent;
    Simulation *simulation = new Simulation(startUpParams(), &parent);
    QCOMPARE(simulation->parent(), &parent);
    QCOMPARE(simulation->width(), 774.0);
    QCOMPARE(simulation->height(), 645.0);
    QCOMPARE(simulation->time(), 0.0);
    QCOMPARE(simulation->electrons().size(), size_t(1000));

    const std::vector<Ion> &ions = simulation->ions();
    QCOMPARE(ions.size(), size_t(120));
    // Centres are stored row by row: in a grid 12 wide, index 13 is column 1 of row 1, and both
    // its coordinates are 1.5 * 64.5 = 96.75.
    QCOMPARE(ions[13].x, 96.75);
    QCOMPARE(ions[13].y, 96.75);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 12; ++column) {
            const Ion &ion = ions[size_t(column + row * 12)];
            QCOMPARE(ion.x, (column + 0.5) * 64.5);
            QCOMPARE(ion.y, (row + 0.5) * 64.5);
        }
    }
}

// Only mode 1 spreads the phases; the rows with modes 0 and 2 expect every centre to pulsate in
// step, with phase zero.
void TestSimulation::phasesAreShuffledOrZero_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("phaseMode");
    QTest::newRow("6x5 shuffled") << 6 << 5 << 1;
    QTest::newRow("24x20 shuffled") << 24 << 20 << 1;
    QTest::newRow("mode 0 in step") << 12 << 10 << 0;
    QTest::newRow("mode 2 in step") << 12 << 10 << 2;
}

void TestSimulation::phasesAreShuffledOrZero()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, phaseMode);
    SimulationParams params = pageParams(columns, rows, 34.5, 10);
    params.phaseMode = phaseMode;
    const Simulation simulation(params, nullptr);

    std::vector<double> phases;
    for (const Ion &ion : simulation.ions())
        phases.push_back(ion.phase);
    const size_t n = phases.size();
    if (phaseMode != 1) {
        QVERIFY(std::all_of(phases.begin(), phases.end(), [](double phase) { return phase == 0.0; }));
        return;
    }
    // The phases must be a permutation of n equal steps round the circle. The order is checked
    // before sorting, which would hide a missing shuffle; afterwards the k-th phase has to be k /
    // n of a full turn, for 30 centres 0, 0.209, 0.419 and so on, so a repeated or lost step shows
    // up.
    QVERIFY(!std::is_sorted(phases.begin(), phases.end()));
    std::sort(phases.begin(), phases.end());
    for (size_t k = 0; k < n; ++k)
        QCOMPARE(phases[k], (double(k) / double(n)) * 2.0 * Pi);
}

// A shuffle of one centre has nothing to swap and must leave the generator alone. Otherwise the
// shuffled model's electrons would begin one draw later than those of the model in step, and the
// two would differ.
void TestSimulation::singleCentreConsumesNoDraw()
{
    SimulationParams shuffled{100.0, 1, 1, 10.0, 5.0, 3.0, 1, 100.0, 20};
    SimulationParams inStep = shuffled;
    inStep.phaseMode = 0;
    const Simulation a(shuffled, nullptr);
    const Simulation b(inStep, nullptr);
    QCOMPARE(a.ions()[0].phase, 0.0);
    for (size_t k = 0; k < a.electrons().size(); ++k)
        QCOMPARE(fullPrecision(a.electrons()[k]), fullPrecision(b.electrons()[k]));

    // Two centres take one draw for the shuffle, so the electrons move on by one draw.
    SimulationParams twoShuffled = shuffled;
    twoShuffled.ionColumns = 2;
    SimulationParams twoInStep = twoShuffled;
    twoInStep.phaseMode = 0;
    QVERIFY(fullPrecision(Simulation(twoShuffled, nullptr).electrons()[0])
            != fullPrecision(Simulation(twoInStep, nullptr).electrons()[0]));
}

// The first draws of a fresh model are 41, 18467, 6334, 26500, 19169, 15724: with one centre
// of radius 0 (no phase draw, no candidate rejected) they give y, x, direction per electron.
void TestSimulation::drawsComeInTheOrderYThenXThenDirection()
{
    // Traced for the first electron in the box of side 100: y = 41 / 32767 * 100, about 0.125, x =
    // 18467 / 32767 * 100, about 56.36, and the direction is 6334 / 32767 of a full turn, about
    // 1.215 radians.
    const Simulation simulation(SimulationParams{100.0, 1, 1, 0.0, 0.0, 3.0, 1, 50.0, 2}, nullptr);
    const Electron &first = simulation.electrons()[0];
    const double theta = 2.0 * (6334 / 32767.0) * Pi;
    QCOMPARE(fullPrecision(first), fullPrecision(Electron{18467 / 32767.0 * 100.0, 41 / 32767.0 * 100.0,
                                                          50.0 * cosine(theta), 50.0 * sine(theta)}));
    // Draws four and five give y of about 80.87 and x of about 58.50. The velocity, which rests on
    // the sixth draw, is zeroed on both sides so that only the position is compared.
    const Electron &second = simulation.electrons()[1];
    QCOMPARE(fullPrecision(Electron{second.x, second.y, 0.0, 0.0}),
             fullPrecision(Electron{19169 / 32767.0 * 100.0, 26500 / 32767.0 * 100.0, 0.0, 0.0}));
}

void TestSimulation::electronsStartOutsideTheDiscsWithTheSetUpSpeed()
{
    // Discs that overlap their neighbours' cells, so that candidates are rejected from afar.
    for (const SimulationParams &params : {pageParams(24, 20, 34.5, 10000),
                                           SimulationParams{20.0, 6, 5, 14.0, 5.0, 3.0, 1, 80.0, 3000}}) {
        // In the second set-up the centres are 20 apart while the radius swings between 9 and 19,
        // so a disc can reach well past its own cell's half width of 10. Testing a candidate
        // against the centre of its own cell alone would let some electrons start inside a
        // neighbour's disc.
        const Simulation simulation(params, nullptr);
        QCOMPARE(simulation.electrons().size(), size_t(params.electronCount));
        for (const Electron &e : simulation.electrons()) {
            QVERIFY(e.x >= 0.0 && e.x <= simulation.width());
            QVERIFY(e.y >= 0.0 && e.y <= simulation.height());
            // The components are the speed times a cosine and a sine, so their length may miss the
            // speed by rounding; the tolerance is relative to it.
            QVERIFY(qAbs(speedOf(e) - params.electronSpeed) <= 1e-12 * params.electronSpeed);
            for (const Ion &ion : simulation.ions()) {
                const double dx = e.x - ion.x;
                const double dy = e.y - ion.y;
                // The radius is taken at time 0, the moment of the set-up; a disc that grows later
                // may well reach these places.
                const double r0 = simulation.radiusAt(ion, 0.0);
                QVERIFY(r0 * r0 + DBL_EPSILON < dx * dx + dy * dy);
            }
        }
    }
}

void TestSimulation::emptyElectronArrayStillSetsUp()
{
    Simulation simulation(pageParams(12, 10, 64.5, 100), nullptr);
    // One step first, so that the time has left zero and the check below shows that setParams()
    // puts it back.
    simulation.advance(Tick);
    QSignalSpy changed(&simulation, SIGNAL(paramsChanged()));
    simulation.setParams(pageParams(6, 5, 94.5, 0));
    QCOMPARE(changed.count(), 1);
    QVERIFY(simulation.electrons().empty());
    QCOMPARE(simulation.ions().size(), size_t(30));
    QCOMPARE(simulation.width(), 567.0);
    QCOMPARE(simulation.time(), 0.0);
    QCOMPARE(simulation.params().electronCount, 0u);
}

// Fresh models agree because their generators start alike. Within one model the second set-up
// draws on from where the first stopped, so the same parameters give other phases and electrons,
// although the time returns to zero.
void TestSimulation::setUpsRepeatAcrossRunsAndDifferWithinOne()
{
    Simulation first(startUpParams(), nullptr);
    const Simulation again(startUpParams(), nullptr);
    QCOMPARE(stateHash(first), stateHash(again));

    const quint64 firstSetUp = stateHash(first);
    first.advance(Tick);
    first.setParams(startUpParams());
    QCOMPARE(first.time(), 0.0);
    QVERIFY(stateHash(first) != firstSetUp);
}

void TestSimulation::radiusFollowsThePulsation()
{
    const Simulation simulation(startUpParams(), nullptr);
    // This centre is not one of the model's own: radiusAt() needs just its phase, with the radius,
    // amplitude and frequency from the parameters. At time 2.5 the sine's argument is 3 * 2.5 +
    // 0.75 = 8.25.
    const Ion ion{0.0, 0.0, 0.75};
    QCOMPARE(simulation.radiusAt(ion, 0.0), 10.0 + 5.0 * sine(0.75));
    QCOMPARE(simulation.radiusAt(ion, 2.5), 10.0 + 5.0 * sine(3.0 * 2.5 + 0.75));
}

void TestSimulation::advanceMovesTimeAndSignalsOnce()
{
    // With no electrons there is nothing to move, yet the time must go on and the signal must
    // still come once per call.
    for (unsigned electrons : {0u, 500u}) {
        Simulation simulation(pageParams(6, 5, 34.5, electrons), nullptr);
        QSignalSpy advanced(&simulation, SIGNAL(advanced()));
        simulation.advance(Tick);
        simulation.advance(0.5);
        QCOMPARE(advanced.count(), 2);
        QCOMPARE(simulation.time(), Tick + 0.5);
    }
}

// The state of a fresh program after a fixed set-up and a fixed number of ticks, as the
// straightforward form of the step produced it (with every event of a tick; the few
// electrons that have two in one tick make the hashes differ from those of one event), pinned
// again when the model got its own sine and cosine. tests/kernel/state-hashes.txt holds them,
// for the model built alone and for WebAssembly too; here every run but the soak goes through
// the Qt adapter, with the build's screen (and, in the scalar run, one electron at a time).
void TestSimulation::pinnedState_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("steps");
    QTest::addColumn<quint64>("hash");
    QFile pinned(PINNED_HASHES);
    QVERIFY(pinned.open(QIODevice::ReadOnly | QIODevice::Text));
    // Lines with exactly three fields count: the run's name, the number of steps and the hash in
    // hexadecimal. The split is at single spaces, so a run's name cannot contain one. Name and
    // steps together form the key.
    QHash<QString, quint64> hashes;
    for (const QByteArray &line : pinned.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3)
            hashes.insert(fields[0] + ' ' + fields[1], fields[2].toULongLong(nullptr, 16));
    }
    const std::vector<PinnedRun> runs = pinnedRuns();
    for (size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].isSoak())
            continue;
        // A row carries the run's index, not the run itself; pinnedState() calls pinnedRuns()
        // again and relies on getting the same order.
        for (int steps : runs[k].pinnedSteps) {
            const QString name = QString::fromStdString(runs[k].name) + ' ' + QString::number(steps);
            // Without this check a run absent from the file would get the hash's default value of
            // 0, and the failure would look like a wrong result.
            QVERIFY2(hashes.contains(name), qPrintable(name));
            QTest::newRow(qPrintable(name)) << int(k) << steps << hashes.value(name);
        }
    }
}

void TestSimulation::pinnedState()
{
    QFETCH(int, run);
    QFETCH(int, steps);
    QFETCH(quint64, hash);
    const PinnedRun pinned = pinnedRuns()[size_t(run)];
    // Later set-ups go through setParams() on the same model, not through new ones, because the
    // generator's position carries over and is part of what the hash pins.
    Simulation simulation(pinned.setUps.front(), nullptr);
    for (size_t k = 1; k < pinned.setUps.size(); ++k)
        simulation.setParams(pinned.setUps[k]);
    for (int k = 0; k < steps; ++k)
        simulation.advance(Tick);
    // Compared as hexadecimal text, so that a failure prints the value in the form the file of
    // hashes uses.
    QCOMPARE(QByteArray::number(stateHash(simulation), 16), QByteArray::number(hash, 16));
}

void TestSimulation::pinnedElectrons()
{
    Simulation simulation(startUpParams(), nullptr);
    // A reference, not a copy: the comparisons after the loop read the moved electrons through it.
    // Where a hash tells only that something changed, these coordinates show which electron did
    // and by how much.
    const std::vector<Electron> &electrons = simulation.electrons();
    QCOMPARE(fullPrecision(electrons[0]),
             QByteArray("566.58113345744187 325.02945036164436 -82.916205466253217 55.900830683256217"));
    for (int k = 0; k < 600; ++k)
        simulation.advance(Tick);
    QCOMPARE(fullPrecision(electrons[0]),
             QByteArray("505.75480877494613 274.22158016676184 -87.388326733608551 51.614703963287106"));
    QCOMPARE(fullPrecision(electrons[1]),
             QByteArray("241.13091120565841 163.43049246812032 75.786584865511827 63.026703047861069"));
    QCOMPARE(fullPrecision(electrons[999]),
             QByteArray("323.87071262967186 494.15225518098089 17.941988623552909 104.15409555736862"));
}

// Fewer electrons than threads leaves some ranges empty.
void TestSimulation::threadsGiveTheSameResult_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("steps");
    // One thread is there as the plain case. 3000 electrons do not divide evenly by 7, nor 2001 by
    // 2 or 7, so ranges of unequal length are covered too.
    for (int threads : {1, 2, 3, 7}) {
        QTest::addRow("12x10 at 34.5, %d threads", threads) << pageParams(12, 10, 34.5, 3000) << threads << 120;
        QTest::addRow("24x20 at 64.5, %d threads", threads) << pageParams(24, 20, 64.5, 2001) << threads << 60;
    }
    QTest::newRow("5 electrons, 7 threads") << pageParams(6, 5, 34.5, 5) << 7 << 600;
}

void TestSimulation::threadsGiveTheSameResult()
{
    QFETCH(SimulationParams, params);
    QFETCH(int, threads);
    QFETCH(int, steps);
    // Both models are new and have the same parameters, so they start from the same draws and any
    // later difference comes from the threads.
    Simulation single(params, nullptr);
    Simulation split(params, nullptr);
    split.setThreadCount(threads);
    QCOMPARE(split.threadCount(), threads);
    for (int k = 0; k < steps; ++k) {
        single.advance(Tick);
        split.advance(Tick);
    }
    QCOMPARE(QByteArray::number(stateHash(split), 16), QByteArray::number(stateHash(single), 16));
    QCOMPARE(split.centreCollisions(), single.centreCollisions());
    QCOMPARE(split.wallReflections(), single.wallReflections());
    // Equal counts would prove little if nothing had been hit, so the run must contain both kinds
    // of event.
    QVERIFY(single.centreCollisions() > 0);
    QVERIFY(single.wallReflections() > 0);

    // Back to one thread the run goes on as before.
    split.setThreadCount(1);
    single.advance(Tick);
    split.advance(Tick);
    QCOMPARE(QByteArray::number(stateHash(split), 16), QByteArray::number(stateHash(single), 16));
}

// Steps made many at a time, on one thread or several, and in more than one preparation
// where the grid is large (40 x 30 centres take 54 steps at most in one).
void TestSimulation::manyStepsAtOnceGiveTheSameResult_data()
{
    QTest::addColumn<SimulationParams>("params");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("stepsAtOnce");
    QTest::addColumn<int>("calls");
    QTest::newRow("12x10 at 34.5, 60 at once") << pageParams(12, 10, 34.5, 3000) << 1 << 60 << 3;
    QTest::newRow("12x10 at 34.5, 60 at once, 4 threads") << pageParams(12, 10, 34.5, 3000) << 4 << 60 << 3;
    QTest::newRow("12x10 at 64.5, 7 at once, 3 threads") << pageParams(12, 10, 64.5, 1000) << 3 << 7 << 20;
    // 60 steps exceed the 54 that one preparation takes on this grid, so a single call has to
    // prepare at least twice and carry the state across the seam.
    QTest::newRow("40x30 at 34.5, 60 at once") << pageParams(40, 30, 34.5, 2000) << 1 << 60 << 2;
    QTest::newRow("40x30 at 34.5, 60 at once, 3 threads") << pageParams(40, 30, 34.5, 2000) << 3 << 60 << 2;
    QTest::newRow("5 electrons, 7 threads") << pageParams(6, 5, 34.5, 5) << 7 << 100 << 6;
}

void TestSimulation::manyStepsAtOnceGiveTheSameResult()
{
    QFETCH(SimulationParams, params);
    QFETCH(int, threads);
    QFETCH(int, stepsAtOnce);
    QFETCH(int, calls);
    Simulation single(params, nullptr);
    Simulation atOnce(params, nullptr);
    atOnce.setThreadCount(threads);
    QSignalSpy advanced(&atOnce, SIGNAL(advanced()));
    // The comparison follows every call, not just the last, so a failure shows up at the first
    // batch that goes wrong.
    for (int call = 0; call < calls; ++call) {
        for (int k = 0; k < stepsAtOnce; ++k)
            single.advance(Tick);
        atOnce.advance(Tick, stepsAtOnce);
        QCOMPARE(QByteArray::number(stateHash(atOnce), 16), QByteArray::number(stateHash(single), 16));
        // QCOMPARE accepts doubles that are nearly equal; the plain comparison demands the same
        // bits, so the time of a batch must round just as it does over single steps.
        QVERIFY(atOnce.time() == single.time());
    }
    // The signal comes once per call, however many steps the call makes: three calls of 60 steps
    // give 3, not 180.
    QCOMPARE(advanced.count(), calls);
    QCOMPARE(atOnce.centreCollisions(), single.centreCollisions());
    QCOMPARE(atOnce.wallReflections(), single.wallReflections());

    // Single steps go on from there as before.
    single.advance(Tick);
    atOnce.advance(Tick);
    QCOMPARE(QByteArray::number(stateHash(atOnce), 16), QByteArray::number(stateHash(single), 16));
    // Zero steps change nothing and send no signal: the count stays at the calls of the loop plus
    // the one single step before this.
    atOnce.advance(Tick, 0);
    QCOMPARE(advanced.count(), calls + 1);
    QVERIFY(atOnce.time() == single.time());
}

// Centres of radius 0 scatter nothing; in a box that an electron crosses in no less than one
// unit of time each reflection, at a wall or by the fold, turns one velocity component.
// Where the elastic wall's 2 A omega equals A (omega = 1/2) every electron moves as under the
// page's rule, bit for bit: the rule changes the size of the kick and nothing else. The page's
// rule set after the other moves the electrons as if it had never been changed.
void TestSimulation::kickRuleChangesOnlyTheKick_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<QList<KickRule>>("rules");  // set in turn before the set-up
    QTest::addColumn<bool>("same");  // as never set
    const KickRule wall = KickRule::ElasticWall;
    const KickRule page = KickRule::Amplitude;
    // With the page's amplitude of 5 the elastic wall's 2 A omega is 5 at omega 1/2, the same as
    // the page's kick, but 30 at omega 3, six times as much.
    QTest::newRow("wall at omega 1/2") << 0.5 << QList<KickRule>{wall} << true;
    QTest::newRow("wall at omega 3") << 3.0 << QList<KickRule>{wall} << false;
    QTest::newRow("wall, then the page's") << 3.0 << QList<KickRule>{wall, page} << true;
}

void TestSimulation::kickRuleChangesOnlyTheKick()
{
    QFETCH(double, frequency);
    QFETCH(QList<KickRule>, rules);
    QFETCH(bool, same);
    SimulationParams params = pageParams(12, 10, 34.5, 2000);
    params.ionFrequency = frequency;
    Simulation plain(pageParams(6, 5, 64.5, 10), nullptr);
    plain.reseed(3);
    plain.setParams(params);
    Simulation ruled(pageParams(6, 5, 64.5, 10), nullptr);
    for (KickRule rule : rules)
        ruled.setKickRule(rule);
    // Reseeding comes after the rules and directly before the set-up, as for the plain model, so
    // both draw the same centres and electrons and only the rule can part them.
    ruled.reseed(3);
    ruled.setParams(params);
    QCOMPARE(ruled.kickRule(), rules.constLast());
    plain.advance(Tick, 600);
    ruled.advance(Tick, 600);
    // The rules act at collisions with centres, so a run with few of them could match by chance of
    // never using the kick.
    QVERIFY(plain.centreCollisions() > 10000);
    // The hashes are compared to a truth value because one row expects them to differ.
    QCOMPARE(stateHash(ruled) == stateHash(plain), same);
}

// A seed's set-up is the same in every run and differs from another seed's and from the
// program's sequence.
void TestSimulation::seedGivesItsOwnSetUp()
{
    const SimulationParams params = startUpParams();
    Simulation first(params, nullptr);
    const quint64 unseeded = stateHash(first);
    first.reseed(7);
    first.setParams(params);
    // This model begins with another grid and another number of electrons, so its generator has a
    // different past; equal hashes then show that reseed() wipes that past out.
    Simulation second(pageParams(6, 5, 64.5, 10), nullptr);
    second.reseed(7);
    second.setParams(params);
    QCOMPARE(stateHash(second), stateHash(first));
    second.reseed(8);
    second.setParams(params);
    QVERIFY(stateHash(second) != stateHash(first));
    QVERIFY(stateHash(first) != unseeded);
}

void TestSimulation::everyWallReflectionTurnsTheVelocity()
{
    Simulation simulation(SimulationParams{100.0, 1, 1, 0.0, 0.0, 3.0, 1, 100.0, 200}, nullptr);
    quint64 turns = 0;
    for (int k = 0; k < 600; ++k) {
        // A copy is needed here, since advance() changes the model's own electrons.
        const std::vector<Electron> before = simulation.electrons();
        simulation.advance(Tick);
        for (size_t n = 0; n < before.size(); ++n) {
            const Electron &e = simulation.electrons()[n];
            // A change of sign in vx and one in vy count separately, so an electron that turns at
            // two walls in a corner within one tick adds 2, and wallReflections() must agree.
            turns += quint64((e.vx > 0.0) != (before[n].vx > 0.0)) + quint64((e.vy > 0.0) != (before[n].vy > 0.0));
        }
    }
    QCOMPARE(simulation.centreCollisions(), quint64(0));
    QCOMPARE(simulation.wallReflections(), turns);
    QVERIFY(turns > 1000);
}

void TestSimulation::countsStartAfreshAtEverySetUp()
{
    Simulation simulation(pageParams(6, 5, 34.5, 500), nullptr);
    QCOMPARE(simulation.centreCollisions(), quint64(0));
    QCOMPARE(simulation.wallReflections(), quint64(0));
    for (int k = 0; k < 60; ++k)
        simulation.advance(Tick);
    QVERIFY(simulation.centreCollisions() > 0 && simulation.wallReflections() > 0);

    // The parameters are the same as before, so it is the set-up itself, not a change in them,
    // that has to clear the counters.
    simulation.setParams(pageParams(6, 5, 34.5, 500));
    QCOMPARE(simulation.centreCollisions(), quint64(0));
    QCOMPARE(simulation.wallReflections(), quint64(0));
}

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
