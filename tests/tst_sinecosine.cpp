/*
 * Measures sine() and cosine() against 200-bit MPFR values and requires errors of at most one ulp,
 * then checks NaN results, signs and bit equality with sineAndCosine(). Arguments come from
 * tables, sweeps or seeded random draws and go through a fresh UlpErrors for each measured row,
 * which keeps the largest error and where it occurred. report() prints that and folds it into two
 * file-wide totals, which cleanupTestCase() prints once the tests have run.
 */
#include <QtTest>

#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "DoubleBits.h"
#include "Pi.h"
#include "SineCosine.h"

namespace {

// The errors of sine() and cosine() in ulps of the exact value, which MPFR computes to 200 bits
// with its own exact reduction of the argument.
class UlpErrors
{
public:
    UlpErrors()
    {
        // The list is variadic and ends at a null mpfr_ptr; the cast gives the terminator the
        // pointer type that the callee reads.
        mpfr_inits2(200, m_x, m_sin, m_cos, m_difference, static_cast<mpfr_ptr>(nullptr));
    }
    ~UlpErrors() { mpfr_clears(m_x, m_sin, m_cos, m_difference, static_cast<mpfr_ptr>(nullptr)); }
    // Each mpfr_t owns memory for its digits, so a member-wise copy would free the same memory
    // twice.
    UlpErrors(const UlpErrors &) = delete;
    UlpErrors &operator=(const UlpErrors &) = delete;

    // The larger of the two errors at x.
    double at(double x)
    {
        // A double's 53 bits fit in 200, so this conversion is exact and MPFR gets the very
        // argument that sine() and cosine() get.
        mpfr_set_d(m_x, x, MPFR_RNDN);
        mpfr_sin_cos(m_sin, m_cos, m_x, MPFR_RNDN);
        const double sinError = errorOf(sine(x), m_sin);
        const double cosError = errorOf(cosine(x), m_cos);
        ++m_arguments;
        const double larger = std::max(sinError, cosError);
        // Strictly greater, so among equal errors the first argument is kept; if every error is
        // zero, the worst argument stays 0.0.
        if (larger > m_largest) {
            m_largest = larger;
            m_worstArgument = x;
        }
        return larger;
    }

    double largest() const { return m_largest; }
    double worstArgument() const { return m_worstArgument; }
    long long arguments() const { return m_arguments; }

private:
    // |computed - exact| / ulp(exact), ulp(exact) = 2^(e - 53) for exact = f 2^e, 1/2 <= |f| < 1.
    double errorOf(double computed, mpfr_t exact)
    {
        // Subtracts at 200 bits: rounding the exact value to a double first would lose the
        // fractions of an ulp being measured.
        mpfr_sub_d(m_difference, exact, computed, MPFR_RNDN);
        // Leaves before mpfr_get_exp(), which has no meaning for a zero such as sin 0.
        if (mpfr_zero_p(m_difference))
            return 0.0;
        // DBL_MIN_EXP is -1021, which keeps the ulp from falling below 2^-1074, the spacing of
        // subnormal doubles. Without this floor, tiny values would be measured against steps finer
        // than a double can take.
        const long exponent = std::max(long(mpfr_get_exp(exact)), long(DBL_MIN_EXP));
        // For exact = 0.75, e = 0 and the difference is multiplied by 2^53, so a computed value
        // 2^-54 away has an error of 0.5.
        mpfr_mul_2si(m_difference, m_difference, 53 - exponent, MPFR_RNDN);
        return std::fabs(mpfr_get_d(m_difference, MPFR_RNDN));
    }

    mpfr_t m_x;
    mpfr_t m_sin;
    mpfr_t m_cos;
    mpfr_t m_difference;
    double m_largest = 0.0;
    double m_worstArgument = 0.0;
    long long m_arguments = 0;
};

// The largest error of all the test's arguments.
double largestOfAll = 0.0;
long long argumentsOfAll = 0;

// The sweeps call this before their final check, so their figures are printed and counted even
// when that check fails.
void report(const char *range, const UlpErrors &errors)
{
    largestOfAll = std::max(largestOfAll, errors.largest());
    argumentsOfAll += errors.arguments();
    qInfo("%s: largest error %.3f ulp over %lld arguments, at %.17g", range, errors.largest(), errors.arguments(),
          errors.worstArgument());
}

// The doubles next to x, x itself and a few steps beyond on either side.
std::vector<double> around(double x)
{
    // Gives nine values: x and four successive doubles on either side, since nextafter() moves by
    // one representable value toward the given infinity.
    std::vector<double> near{x};
    double below = x;
    double above = x;
    for (int k = 0; k < 4; ++k) {
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        near.push_back(below);
        near.push_back(above);
    }
    return near;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<double>)

class TestSineCosine : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void hardCasesWithinAnUlp_data();
    void hardCasesWithinAnUlp();
    void setUpAnglesWithinAnUlp();
    void pulsationAnglesWithinAnUlp();
    void rangesWithinAnUlp_data();
    void rangesWithinAnUlp();
    void notFiniteGivesNotANumber();
    void signsAndSymmetry();
    void bothAtOnceAsEachAlone_data();
    void bothAtOnceAsEachAlone();
};

void TestSineCosine::cleanupTestCase()
{
    qInfo("all: largest error %.3f ulp over %lld arguments", largestOfAll, argumentsOfAll);
}

// Each row: a few arguments, each with its neighbours.
void TestSineCosine::hardCasesWithinAnUlp_data()
{
    QTest::addColumn<std::vector<double>>("arguments");
    QTest::newRow("zero and the smallest") << std::vector<double>{0.0, -0.0, 0x1p-1074, -0x1p-1074, DBL_MIN};
    QTest::newRow("where the small rule ends, 2^-27") << around(0x1p-27);
    QTest::newRow("tiny") << std::vector<double>{1e-300, 1e-100, 1e-20, 1e-10, 3e-9, 7.450580596923828e-9};
    QTest::newRow("pi/4, where the reduction starts") << around(Pi / 4.0);
    QTest::newRow("pi/2") << around(Pi / 2.0);
    QTest::newRow("pi") << around(Pi);
    QTest::newRow("3 pi/2") << around(3.0 * Pi / 2.0);
    QTest::newRow("2 pi, the last set-up angle") << around(2.0 * Pi);
    QTest::newRow("-pi/2, -pi") << std::vector<double>{-Pi / 2.0, -Pi, -3.0 * Pi / 4.0, -1.0, -0.5};
    std::vector<double> multiples;
    for (int n : {3, 4, 5, 6, 7, 8, 10, 16, 100, 1000, 10000, 100000, 355, 710, 103993, 104348})
        for (double x : around(n * (Pi / 2.0)))
            multiples.push_back(x);
    QTest::newRow("multiples of pi/2") << multiples;
    QTest::newRow("where the pieces end, 2^19 pi/2") << around(0x1p19 * (Pi / 2.0));
    QTest::newRow("a day at the page's pulsation, 3 x 86400") << around(3.0 * 86400.0);
    QTest::newRow("a day at the batch's fastest pulsation, 1e9 x 86400") << around(1e9 * 86400.0);
    QTest::newRow("powers of ten") << std::vector<double>{1e6, 1e7, 1e8, 1e9, 1e10, 1e15, 1e16, 1e22, 1e50, 1e100,
                                                          1e200, 1e300, 1.7e308};
    QTest::newRow("powers of two") << std::vector<double>{0x1p20, 0x1p30, 0x1p52, 0x1p53, 0x1p64, 0x1p100, 0x1p500,
                                                          0x1p1000, 0x1p1023};
    // The double nearest to a multiple of pi/2, relative to its size.
    QTest::newRow("nearest to a multiple of pi/2") << around(6381956970095103.0 * 0x1p797);
    QTest::newRow("the largest doubles") << std::vector<double>{DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0)};
}

void TestSineCosine::hardCasesWithinAnUlp()
{
    QFETCH(std::vector<double>, arguments);
    UlpErrors errors;
    for (double x : arguments)
        QVERIFY2(errors.at(x) <= 1.0, qPrintable(QString::number(x, 'g', 17)));
    report(QTest::currentDataTag(), errors);
}

// Every direction the set-up draws: theta = 2 f pi for the 32 768 fractions f = k / 32767.
void TestSineCosine::setUpAnglesWithinAnUlp()
{
    UlpErrors errors;
    // double(k) avoids an integer division, which would give 0 for every k below 32767. The last k
    // gives exactly 2.0 * Pi.
    for (int k = 0; k <= 32767; ++k)
        errors.at(2.0 * (double(k) / 32767.0) * Pi);
    report("set-up angles", errors);
    QVERIFY(errors.largest() <= 1.0);
}

// The angles of the centres at the ends of the page's ticks, omega t + phase with the phases
// 2 pi k / N of the page's grids: the start-up's 12 x 10 over an hour and a half of model time,
// and the 24 x 20 over a quarter of an hour.
void TestSineCosine::pulsationAnglesWithinAnUlp()
{
    UlpErrors errors;
    const struct
    {
        int centres;
        int ticks;
    } runs[] = {{120, 6000 * 54}, {480, 6000 * 9}};
    for (const auto &run : runs) {
        std::vector<double> phases;
        for (int k = 0; k < run.centres; ++k)
            phases.push_back((double(k) / double(run.centres)) * 2.0 * Pi);
        double t = 0.0;
        // Every 37th tick is sampled with every phase: 8757 times 120 angles in the first run and
        // 1460 times 480 in the second, about 1.75 million in all.
        for (int tick = 0; tick < run.ticks; tick += 37) {
            for (double phase : phases)
                errors.at(3.0 * t + phase);
            // Time is summed tick by tick, not computed as tick / 60.0: 1/60 is not exact in
            // binary, and the sum carries the rounding of each addition into the angles tested.
            for (int k = 0; k < 37; ++k)
                t = t + 1.0 / 60.0;
        }
    }
    report("pulsation angles", errors);
    QVERIFY(errors.largest() <= 1.0);
}

void TestSineCosine::rangesWithinAnUlp_data()
{
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    // A logarithmic row needs a lowest above zero, since rangesWithinAnUlp() takes its logarithm.
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<int>("count");
    QTest::newRow("a turn either way") << -2.0 * Pi << 2.0 * Pi << false << 1000000;
    QTest::newRow("the page's angles over a day, 0 to 3e5") << 0.0 << 3e5 << false << 1000000;
    QTest::newRow("the batch's angles, 1 to 1e14") << 1.0 << 1e14 << true << 500000;
    QTest::newRow("every size, 2^-30 to 2^1023") << 0x1p-30 << 0x1p1023 << true << 200000;
}

void TestSineCosine::rangesWithinAnUlp()
{
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(bool, logarithmic);
    QFETCH(int, count);
    // The fixed seed repeats the generator's sequence, so a failing argument comes up again on the
    // next run with the same library.
    std::mt19937_64 random(20270102);
    // Drawing the logarithm evenly gives each doubling an equal share: from 2^-30 to 2^1023,
    // 200000 draws leave about 190 for each. An even draw of the values themselves would put about
    // half of them in the top doubling.
    std::uniform_real_distribution<double> uniform(logarithmic ? std::log(lowest) : lowest,
                                                   logarithmic ? std::log(highest) : highest);
    UlpErrors errors;
    for (int k = 0; k < count; ++k) {
        const double u = uniform(random);
        errors.at(logarithmic ? std::exp(u) : u);
    }
    report(QTest::currentDataTag(), errors);
    QVERIFY2(errors.largest() <= 1.0, qPrintable(QString::number(errors.worstArgument(), 'g', 17)));
}

void TestSineCosine::notFiniteGivesNotANumber()
{
    for (double x : {HUGE_VAL, -HUGE_VAL, double(NAN)}) {
        QVERIFY(std::isnan(sine(x)));
        QVERIFY(std::isnan(cosine(x)));
    }
}

// sin is odd and cos even, bit for bit; sin keeps the sign of zero.
void TestSineCosine::signsAndSymmetry()
{
    QVERIFY(std::signbit(sine(-0.0)));
    QVERIFY(!std::signbit(sine(0.0)));
    QCOMPARE(cosine(0.0), 1.0);
    for (double x : {0.3, 1.0, 2.5, 1e3, 1e6, 1e12, 1e300}) {
        QVERIFY(sine(-x) == -sine(x));
        QVERIFY(cosine(-x) == cosine(x));
    }
}

void TestSineCosine::bothAtOnceAsEachAlone_data()
{
    // This call also creates the arguments column, so it has to come before the rows added here.
    hardCasesWithinAnUlp_data();
    // These values fit here but not in the shared table, whose rows are also measured in ulps, a
    // measure that infinities and NaN do not have.
    QTest::newRow("not finite") << std::vector<double>{HUGE_VAL, -HUGE_VAL, double(NAN)};
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> logarithm(std::log(0x1p-30), std::log(0x1p1023));
    std::uniform_real_distribution<double> turns(-4.0 * Pi, 4.0 * Pi);
    std::vector<double> anySize;
    // Odd k draws an angle within two turns of zero; even k draws any size, negative when k is a
    // multiple of 4. That makes 50000 angles, 25000 positive sizes and 25000 negative ones.
    for (int k = 0; k < 100000; ++k)
        anySize.push_back(k % 2 ? turns(random) : std::exp(logarithm(random)) * (k % 4 ? 1.0 : -1.0));
    QTest::newRow("at random, every size and a few turns") << anySize;
}

// The pair of one angle is the pair of the two functions, bit for bit.
void TestSineCosine::bothAtOnceAsEachAlone()
{
    QFETCH(std::vector<double>, arguments);
    for (double x : arguments) {
        const SineAndCosine both = sineAndCosine(x);
        // Bits are compared because NaN == NaN is false and -0.0 == 0.0 is true.
        QVERIFY2(bitsOf(both.sine) == bitsOf(sine(x)), qPrintable(QString::number(x, 'g', 17)));
        QVERIFY2(bitsOf(both.cosine) == bitsOf(cosine(x)), qPrintable(QString::number(x, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(TestSineCosine)
#include "tst_sinecosine.moc"
