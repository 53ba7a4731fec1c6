/*
 * Turns the command line into a checked BatchOptions record, or into one line of error text,
 * before any work starts. The options are declared once in the constructor, and that list feeds
 * both the Qt parser and the help. Parsing first splits the arguments, then reads the values group
 * by group, stopping at the first bad one. The order of the groups matters: the steps per unit and
 * the grid bound the lengths and speeds, and the electron count bounds the traced electron.
 * Defaults pass through the same text and the same checks as given values. The memory of the
 * machine and its limits caps the electron count.
 */
#include "BatchCommandLine.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AvailableCpus.h"
#include "BatchRun.h"
#include "Electron.h"
#include "FileName.h"
#include "ElectronStep.h"
#include "OutputFile.h"
#include "PageSettings.h"
#include "PlotPicture.h"
#include "SampleCsv.h"
#include "Simulation.h"
#include "SpeedSample.h"

namespace {

// A side of at most 1000 keeps columns × rows at a million, well inside an int. The --grid help
// text spells 1000x1000 out by hand and must follow a change here.
constexpr int MaxGridSide = 1000;
constexpr int MaxThreads = 1024;
// Small enough for an int, so the cast in readSteps() loses nothing.
constexpr int MaxStepsPerUnit = 100000;
constexpr double MaxTime = 86400.0;  // a day of model time
constexpr double MaxMagnitude = 1e9;  // of any real number: its squares stay far from overflow
// How many contact margins the surface of a disc may sweep in one step. readLengths() turns it
// into the limit of |amplitude × frequency|. The frequency help repeats it as a literal 1000.
constexpr double MostMarginsPerTick = 1000.0;
// Far above the screen's tolerance of 1e-6, and no wider than a tenth of the smallest radius
// the page offers.
constexpr double LeastMargin = 0.001;
// Together with LeastMargin this is a closed range: both ends are accepted.
constexpr double MostMargin = 1.0;

QString quoted(const QString &text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}

// memoryBytes is kept for readElectrons(), which derives the largest electron count from it.
BatchCommandLine::BatchCommandLine(quint64 memoryBytes)
    : m_memoryBytes(memoryBytes)
{
    // With this mode "-grid" means "--grid" and not a row of one-letter options. takeTrace() works
    // ahead of the parser and so has to accept "-trace" by itself.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The defaults come from the page's start-up record and are not written out a second time, so
    // a change on the page reaches the command line as well.
    const SimulationParams page = PageSettings::startUpRecord();
    addOption({"grid"}, "СТОЛБЦЫxСТРОКИ",
              QString::fromStdString(PageSettings::Grid{page.ionColumns, page.ionRows}.text()),
              "решётка силовых центров, от 1x1 до 1000x1000");
    addOption({"spacing"}, "D", number(page.ionDistance), "шаг решётки, больше 2 × (R + A + M)");
    addOption({"radius"}, "R", number(page.ionRadius), "средний радиус центра, не меньше 0");
    addOption({"amplitude"}, "A", number(page.ionAmplitude), "амплитуда пульсации радиуса, от 0 до R");
    // The 6000 is 1000 × M × S worked out for the default margin and steps, and is plain text: it
    // has to be corrected by hand when either default changes.
    addOption({"frequency"}, "W", number(page.ionFrequency),
              "угловая частота пульсации, рад на единицу времени; |A × W| не больше 1000 × M × S, "
              "при M и S по умолчанию 6000");
    addOption({"speed"}, "V", number(page.electronSpeed), "начальная скорость электронов, больше 0; за шаг не больше коробки");
    addOption({"electrons"}, "N", QString::number(page.electronCount), "число электронов, не меньше 1");
    addOption({"phases"}, "shuffled|equal", page.phaseMode == 1 ? "shuffled" : "equal",
              "фазы центров: вразброс по кругу или все 0");
    addOption({"kick"}, "amplitude|wall", "amplitude", "толчок центра: A cos θ (страница) или 2Aω cos θ (упругая стенка)");
    addOption({"margin"}, "M", number(ElectronStep::ContactMargin),
              QStringLiteral("на сколько удар отодвигает электрон от поверхности центра, от %1 до %2")
                  .arg(number(LeastMargin), number(MostMargin)));
    // No default value is given to the parser, only words for the help: the lack of a seed is a
    // case of its own, which readSeed() tells from every number, 0 included.
    addOption({"seed"}, "N", QString(), "независимый повтор, генератор от N (0…4294967295)", "как на странице");
    addOption({"time"}, "T", "100", QStringLiteral("единиц модельного времени счёта, не больше %1").arg(MaxTime));
    addOption({"steps-per-unit"}, "S", QString::number(BatchRun::pageStepsPerUnit()),
              QStringLiteral("шагов на единицу модельного времени, от 1 до %1").arg(MaxStepsPerUnit));
    addOption({"every"}, "K", "1", "единиц модельного времени между замерами");
    addOption({"output"}, "FILE", "-", "CSV замеров; «-» — стандартный вывод", "стандартный вывод");
    addOption({"histogram"}, "FILE", QString(), "CSV гистограмм скоростей, строка на замер", "не пишется");
    addOption({"plot"}, "FILE", QString(), "оба графика в конце счёта: .png, .svg или .pdf", "не рисуется");
    addOption({"theory"}, QString(), QString(),
              "на рисунке --plot и среднеквадратичная скорость с оценками теории для средней и среднеквадратичной, "
              "с легендой; вне области применимости оценок легенда говорит об этом");
    // Declared here so that the help lists it. Its two values are picked up by takeTrace(), not by
    // the parser.
    addOption({"trace"}, "N FILE", QString(),
              "CSV пути электрона N (счёт с 0): time,x,y,vx,vy,speed на каждом шаге", "не пишется");
    // The parser gets the actual number of processors, while the help describes it in words.
    addOption({"threads"}, "N", QString::number(availableCpus()), "число потоков",
              "все процессоры, доступные программе");
    addOption({"quiet"}, QString(), QString(), "без строки хода счёта в стандартном потоке ошибок");
    addOption({"force"}, QString(), QString(), "считать, даже если счёт по оценке займёт больше суток");
    addOption({"help", "h"}, QString(), QString(), "эта справка (и -h)");
    addOption({"version"}, QString(), QString(), "версия программы");
}

// Declares an option to the parser and stores its help line. An empty valueName makes a flag
// without a value. An empty defaultValue leaves the option with no default, so value() gives an
// empty string for it. shownDefault replaces the default in the help only and has no effect on
// parsing.
void BatchCommandLine::addOption(const QStringList &names, const QString &valueName, const QString &defaultValue,
                                 const QString &help, const QString &shownDefault)
{
    QCommandLineOption option(names, help, valueName);
    if (!defaultValue.isEmpty())
        option.setDefaultValue(defaultValue);
    m_parser.addOption(option);
    QString text = help;
    const QString shown = shownDefault.isEmpty() ? defaultValue : shownDefault;
    if (!shown.isEmpty())
        text += QStringLiteral(" (по умолчанию %1)").arg(shown);
    m_optionList.append(Option{option, text});
}

// Builds the help in two passes: the first finds the widest "--name VALUE", the second pads each
// name to that width so that the descriptions line up. The names list runs parallel to
// m_optionList, so both loops must visit the same entries in the same order.
QString BatchCommandLine::helpText() const
{
    QStringList names;
    int width = 0;
    for (const Option &entry : m_optionList) {
        QString name = "--" + entry.option.names().constFirst();
        if (!entry.option.valueName().isEmpty())
            name += ' ' + entry.option.valueName();
        names.append(name);
        width = qMax(width, name.size());
    }
    QString text = QStringLiteral(
        "Использование: lorentz-gas-batch [параметры]\n\n"
        "Считает двумерный газ Лоренца без окна и записывает замеры скоростей электронов.\n"
        "Газ строится так же, как на странице демонстрации при запуске программы, затем,\n"
        "если параметры отличаются от начальных, ещё раз с заданными; поэтому с параметрами\n"
        "по умолчанию замеры совпадают с первым запуском демонстрации бит в бит. С --seed газ\n"
        "строится один раз, из генератора, начатого с N. Первый замер делается после первого\n"
        "шага, следующие — каждые K единиц модельного времени, последний — в конце счёта.\n\n"
        "Параметры:\n");
    for (int i = 0; i < m_optionList.size(); ++i) {
        const Option &entry = m_optionList[i];
        text += "  " + names[i].leftJustified(width) + "  " + entry.help + '\n';
    }
    // The two arg() calls bind to this literal alone, not to the text gathered so far, so a
    // percent sign in an option's help is left as it is. %1 and %2 are taken from SampleCsv and
    // SpeedSample, which keeps the described columns in step with the written ones.
    text += QStringLiteral(
        "\nЧисла в параметрах пишутся с точкой; по модулю они не больше 1e9.\n"
        "CSV замеров: %1 — строка на замер.\n"
        "CSV гистограмм: time,lower,upper и %2 чисел электронов в равных интервалах от lower до upper.\n"
        "CSV пути (--trace): time,x,y,vx,vy,speed — в момент 0 и после каждого шага.\n"
        "Числа — с точкой и 17 значащими цифрами. Файлы записываются целиком или не записываются.\n"
        "Счёт, который по оценке займёт больше суток, не начинается без --force.\n"
        "Коды выхода: 0 — готово, 1 — файл не удалось записать или не хватило памяти или потоков,\n"
        "2 — неверные параметры, 129, 130, 131 и 143 — счёт прерван сигналом SIGHUP, SIGINT,\n"
        "SIGQUIT или SIGTERM (прежние файлы не изменены).\n")
                .arg(QString::fromLatin1(SampleCsv::samplesColumnNames()))
                .arg(SpeedSample::BinCount);
    return text;
}

// The machine's memory, or less where the process may have less: its limits of address space
// and data, and the memory limit of its control group.
quint64 BatchCommandLine::physicalMemory()
{
    // Widened to 64 bits before the product, so that pages × page size is not computed in a
    // narrower type.
    quint64 memory = quint64(sysconf(_SC_PHYS_PAGES)) * quint64(sysconf(_SC_PAGE_SIZE));
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit;
        // The soft limit counts, as it is the one the kernel enforces. An unlimited resource is
        // skipped, and a failed query leaves the figure as it was.
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = qMin(memory, quint64(limit.rlim_cur));
    }
    return qMin(memory, controlGroupLimit());
}

// cgroup v2: the group named in /proc/self/cgroup and each group above it; v1: the memory
// controller's limit.
quint64 BatchCommandLine::controlGroupLimit()
{
    // Starts at the largest value, so where no limit can be read the qMin() in physicalMemory()
    // keeps the figure it already has.
    quint64 limit = std::numeric_limits<quint64>::max();
    // Lowers the limit to the number in the file and never raises it. A missing file is passed
    // over, and so is the word "max", which cgroup v2 writes for no limit: it does not convert to
    // a number.
    const auto readLimit = [&limit](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        bool ok = false;
        const quint64 value = file.readAll().trimmed().toULongLong(&ok);
        if (ok)
            limit = qMin(limit, value);
    };
    QFile groups(QStringLiteral("/proc/self/cgroup"));
    if (groups.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : groups.readAll().split('\n')) {
            // The v2 entry has the form "0::/path"; lines of v1 controllers begin with other
            // numbers and are skipped.
            if (!line.startsWith("0::"))
                continue;
            QString group = QString::fromUtf8(line.mid(3));
            // A group is bound by its ancestors too, so the smallest limit on the way up counts.
            // For "0::/a/b" the files read are /sys/fs/cgroup/a/b/memory.max and
            // /sys/fs/cgroup/a/memory.max; then the path is empty and the loop ends. The root "/"
            // has size 1 and is not looked up.
            for (; group.size() > 1; group = group.left(group.lastIndexOf('/')))
                readLimit(QStringLiteral("/sys/fs/cgroup") + group + QStringLiteral("/memory.max"));
        }
    }
    readLimit(QStringLiteral("/sys/fs/cgroup/memory/memory.limit_in_bytes"));
    return limit;
}

// Lets the electrons fill at most half of the memory, leaving the rest for everything else. The
// cap of 2^32 − 1 is there because the record holds the count as a quint32. If an Electron took 32
// bytes, for instance, 8 GiB would give 4 GiB / 32 = 134217728 electrons.
quint64 BatchCommandLine::electronLimit(quint64 memoryBytes)
{
    return qMin(quint64(std::numeric_limits<quint32>::max()), memoryBytes / 2 / sizeof(Electron));
}

// Splits the arguments, answers help and version, then reads the values. The first entry of
// arguments is the program's name. Error is returned with m_error filled by the step that failed.
BatchCommandLine::Outcome BatchCommandLine::parse(const QStringList &arguments)
{
    m_error.clear();
    if (!readArguments(arguments))
        return Error;
    // Looked at before any value is read, so "--help" works beside a bad value such as "--time 0".
    // An unknown option still fails first, in readArguments(). Help wins where both help and
    // version are given.
    if (m_parser.isSet("help"))
        return Help;
    if (m_parser.isSet("version"))
        return Version;
    // The order is a dependency, and && stops at the first failure, so one error is reported.
    // readModel() needs stepsPerUnit from readSteps() for its speed limits, and readFiles() needs
    // the electron count from readModel() to check the number given to --trace.
    if (readSteps() && readModel() && readRun() && readFiles())
        return Run;
    return Error;
}

// Stores the message and returns false, so that a reader can refuse a value with a single "return
// fail(...)".
bool BatchCommandLine::fail(const QString &name, const QString &accepts)
{
    m_error = QStringLiteral("--%1: %2").arg(name, accepts);
    return false;
}

bool BatchCommandLine::fail(const QString &name, const QString &accepts, const QString &given)
{
    return fail(name, QStringLiteral("ожидается %1; получено %2").arg(accepts, quoted(given)));
}

// "--trace N FILE" has two values, which the parser's options cannot have: it is taken out
// of the arguments before they are parsed.
bool BatchCommandLine::takeTrace(QStringList &arguments)
{
    // Cleared because the object may parse again: a null m_traceElectron is how readTrace() knows
    // that no trace was asked for.
    m_traceElectron.clear();
    m_options.trace.clear();
    // Starts at 1 to pass over the program's name. Where --trace is repeated, the last pair
    // replaces the earlier ones, as each pass overwrites both fields.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("--trace") && arguments[i] != QLatin1String("-trace"))
            continue;
        // Both following words must exist. They are taken as they stand, so a file name that
        // begins with a dash is not mistaken for an option.
        if (i + 2 >= arguments.size()) {
            m_error = QStringLiteral("--trace: ожидаются номер электрона и имя файла: --trace N FILE");
            return false;
        }
        m_traceElectron = arguments[i + 1];
        m_options.trace = arguments[i + 2];
        arguments.erase(arguments.begin() + i, arguments.begin() + i + 3);
        // After the three words are erased, the next unread argument sits at i; stepping back
        // offsets the loop's ++i, which would otherwise skip it.
        --i;
    }
    return true;
}

// The list is taken by value because takeTrace() removes words from it. The parser then sees only
// what remains, and the last word named in the missing-value message comes from that shortened
// list.
bool BatchCommandLine::readArguments(QStringList arguments)
{
    if (!takeTrace(arguments))
        return false;
    if (!m_parser.parse(arguments)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString dashes = unknown.constFirst().size() == 1 ? "-" : "--";
            m_error = QStringLiteral("%1%2: неизвестный параметр; список параметров: lorentz-gas-batch --help")
                          .arg(dashes, unknown.constFirst());
        } else {
            // The only other failure: a value option at the end without its value.
            m_error = QStringLiteral("%1: нет значения; см. lorentz-gas-batch --help").arg(arguments.constLast());
        }
        return false;
    }
    // Each option takes one word at most, so a stray word is usually a value split by a space or
    // an option written without its dashes. It is refused, since ignoring it would start a run
    // with other settings than intended.
    if (!m_parser.positionalArguments().isEmpty()) {
        m_error = QStringLiteral("%1: лишний аргумент; параметры пишутся как --имя значение")
                      .arg(quoted(m_parser.positionalArguments().constFirst()));
        return false;
    }
    return true;
}

// Reads a real number of at most 1e9 in magnitude. The range text is what the error shows for a
// number that is out of bounds; narrower limits are checked by the caller afterwards. The value is
// overwritten even on failure, so it is meaningful only after true.
bool BatchCommandLine::readNumber(const QString &name, double *value, const QString &range)
{
    const QString text = m_parser.value(name);
    const QString accepts = range.isEmpty() ? QStringLiteral("число от -1e9 до 1e9") : range;
    bool ok = false;
    *value = text.toDouble(&ok);
    // "1e309" is a well-formed number that does not fit a double, so the answer names the range;
    // "64,5" or "abc" gets the advice on how to write a number.
    if (!ok && looksLikeNumber(text))
        return fail(name, accepts, text);
    if (!ok)
        return fail(name, "число с точкой, например 64.5", text);
    if (!std::isfinite(*value))
        return fail(name, "конечное число", text);
    if (std::abs(*value) > MaxMagnitude)
        return fail(name, accepts, text);
    return true;
}

// A number written the C way, whether or not a double can hold it: 1e309 is one.
bool BatchCommandLine::looksLikeNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    return pattern.match(text).hasMatch();
}

// Takes whole decimal numbers only: "1e3" and "5.0" do not convert and are refused. Both bounds
// are inclusive. Callers keep the bounds within the type they later cast to, which is why those
// casts lose nothing.
bool BatchCommandLine::readInteger(const QString &name, qint64 lowest, qint64 highest, const QString &accepts,
                                   qint64 *value)
{
    const QString text = m_parser.value(name);
    bool ok = false;
    *value = text.toLongLong(&ok);
    if (!ok || *value < lowest || *value > highest)
        return fail(name, accepts, text);
    return true;
}

bool BatchCommandLine::readModel()
{
    SimulationParams &params = m_options.params;
    const QString phases = m_parser.value("phases");
    if (phases != QLatin1String("shuffled") && phases != QLatin1String("equal"))
        return fail("phases", "shuffled или equal", phases);
    params.phaseMode = phases == QLatin1String("shuffled") ? 1 : 0;
    const QString kick = m_parser.value("kick");
    if (kick != QLatin1String("amplitude") && kick != QLatin1String("wall"))
        return fail("kick", "amplitude или wall", kick);
    m_options.kick = kick == QLatin1String("wall") ? KickRule::ElasticWall : KickRule::Amplitude;
    // The grid comes before the lengths, because the speed limit in readLengths() is computed from
    // the columns and rows.
    return readGrid() && readLengths() && readElectrons() && readSeed();
}

bool BatchCommandLine::readGrid()
{
    const QString text = m_parser.value("grid");
    const QString accepts =
        QStringLiteral("СТОЛБЦЫxСТРОКИ, целые от 1 до %1, например 12x10").arg(MaxGridSide);
    // At most nine digits a side, so toInt() cannot overflow: 999999999 is below 2147483647.
    // "12x10" gives 12 columns and 10 rows, while "0x5" fits the pattern and is refused by the
    // range check below.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})[xX]([0-9]{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return fail("grid", accepts, text);
    const int columns = match.captured(1).toInt();
    const int rows = match.captured(2).toInt();
    if (columns < 1 || rows < 1 || columns > MaxGridSide || rows > MaxGridSide)
        return fail("grid", accepts, text);
    m_options.params.ionColumns = columns;
    m_options.params.ionRows = rows;
    return true;
}

// The radius first, then the amplitude against it, then the spacing against both: neighbouring
// discs with their contact margins must never touch, or a scattered electron could be put
// inside the next disc, and the set-up could find no free place for an electron. The speed
// last: one step's flight must not be longer than the box.
bool BatchCommandLine::readLengths()
{
    SimulationParams &params = m_options.params;
    if (!readNumber("radius", &params.ionRadius))
        return false;
    if (params.ionRadius < 0.0)
        return fail("radius", "число не меньше 0", m_parser.value("radius"));
    if (!readNumber("amplitude", &params.ionAmplitude))
        return false;
    // The radius has been lowered below an amplitude the user did not give, so the message is
    // about --radius. Where --amplitude was given, the next check blames that instead.
    if (params.ionAmplitude > params.ionRadius && !m_parser.isSet("amplitude"))
        return fail("radius", QStringLiteral("число не меньше амплитуды (%1, --amplitude)").arg(number(params.ionAmplitude)),
                    m_parser.value("radius"));
    if (params.ionAmplitude < 0.0 || params.ionAmplitude > params.ionRadius)
        return fail("amplitude", QStringLiteral("число от 0 до радиуса (%1)").arg(number(params.ionRadius)),
                    m_parser.value("amplitude"));
    const QString margins = QStringLiteral("число от %1 до %2").arg(number(LeastMargin), number(MostMargin));
    double &margin = m_options.contactMargin;
    if (!readNumber("margin", &margin, margins))
        return false;
    if (!(margin >= LeastMargin && margin <= MostMargin))
        return fail("margin", margins, m_parser.value("margin"));
    if (!readNumber("spacing", &params.ionDistance))
        return false;
    // The least distance between centres: two discs at their largest radius, each with its margin.
    // Radius 10, amplitude 2 and margin 0.01 give 24.02, so a spacing of 24 is refused and 24.1
    // accepted. Exact equality counts as touching.
    const double touching = 2.0 * (params.ionRadius + params.ionAmplitude + margin);
    if (!(params.ionDistance > touching)) {
        // Any of four values may have caused the conflict. The order sets who is blamed: a given
        // spacing comes first, and without one the message turns to the given amplitude, radius or
        // margin and quotes the spacing as the fixed side.
        const QString given = givenAmong({"spacing", "amplitude", "radius", "margin"});
        if (given != QLatin1String("spacing"))
            return fail(given,
                        QStringLiteral("число, при котором 2 × (радиус + амплитуда + %2) меньше шага решётки "
                                       "(%1, --spacing), иначе соседние диски с зазором %2 касаются")
                            .arg(number(params.ionDistance), number(margin)),
                        m_parser.value(given));
        return fail("spacing",
                    QStringLiteral("число больше 2 × (радиус + амплитуда + %2) = %1, иначе соседние диски "
                                   "с зазором %2 касаются")
                        .arg(number(touching), number(margin)),
                    m_parser.value("spacing"));
    }
    if (!readNumber("frequency", &params.ionFrequency))
        return false;
    // A disc's surface that sweeps over many contact margins in one tick catches an electron
    // again after every one; the model's tick allows a thousand.
    const double step = 1.0 / m_options.stepsPerUnit;
    const QString perStep = QStringLiteral("за шаг 1/%1").arg(m_options.stepsPerUnit);
    // |A × W| is the highest speed of a surface whose radius pulses as a sine, so |A × W| × step
    // is the most it moves in one step. With margin 0.01 and 600 steps per unit the limit is 1000
    // × 0.01 × 600 = 6000; an amplitude of 2 then allows frequencies up to 3000 either way.
    const double fastestSurface = MostMarginsPerTick * margin / step;
    // The limit is positive, so past this test neither the amplitude nor the frequency is zero,
    // and the messages below can divide by them.
    if (std::abs(params.ionAmplitude * params.ionFrequency) > fastestSurface) {
        const QString given = givenAmong({"frequency", "amplitude", "steps-per-unit", "margin"});
        if (given == QLatin1String("amplitude"))
            return fail("amplitude",
                        QStringLiteral("число не больше %1 при частоте %2 (--frequency): поверхность центра, "
                                       "|амплитуда × частота|, проходит %3 не больше %4 зазоров %5")
                            .arg(number(fastestSurface / std::abs(params.ionFrequency)), number(params.ionFrequency),
                                 perStep, number(MostMarginsPerTick), number(margin)),
                        m_parser.value("amplitude"));
        if (given == QLatin1String("steps-per-unit") || given == QLatin1String("margin"))
            return fail(given,
                        QStringLiteral("значение, при котором поверхность центра, |амплитуда × частота| = %1, "
                                       "проходит за шаг не больше %2 зазоров (%3 × %4, --steps-per-unit, --margin)")
                            .arg(number(std::abs(params.ionAmplitude * params.ionFrequency)),
                                 number(MostMarginsPerTick), number(margin), number(m_options.stepsPerUnit)),
                        m_parser.value(given));
        return fail("frequency",
                    QStringLiteral("число не больше %1 по модулю: поверхность центра, |амплитуда × частота|, "
                                   "проходит %2 не больше %3 зазоров %4")
                        .arg(number(fastestSurface / params.ionAmplitude), perStep, number(MostMarginsPerTick),
                             number(margin)),
                    m_parser.value("frequency"));
    }
    if (!readNumber("speed", &params.electronSpeed))
        return false;
    // The shorter side of the box. A 12x10 grid with spacing 50 has a box of 500; at 100 steps per
    // unit the highest speed is 500 × 100 = 50000, which crosses it exactly once a step.
    const double box = std::min(params.ionColumns, params.ionRows) * params.ionDistance;
    const double fastest = box / step;
    if (!(params.electronSpeed > 0.0 && params.electronSpeed <= fastest)) {
        // A speed of zero or less is wrong whatever the other options are, so it is blamed on
        // --speed alone; only a speed that is too high can be the fault of the step, the spacing
        // or the grid.
        const QString given = params.electronSpeed > 0.0 ? givenAmong({"speed", "steps-per-unit", "spacing", "grid"})
                                                         : QStringLiteral("speed");
        if (given != QLatin1String("speed"))
            return fail(given,
                        QStringLiteral("значение, при котором электрон со скоростью %1 (--speed) %2 пролетает "
                                       "не больше коробки (%3)")
                            .arg(number(params.electronSpeed), perStep, number(box)),
                        m_parser.value(given));
        return fail("speed",
                    QStringLiteral("число больше 0 и не больше %1: %2 электрон пролетает не больше "
                                   "коробки (%3)")
                        .arg(number(fastest), perStep, number(box)),
                    m_parser.value("speed"));
    }
    return true;
}

// The first of the options that the user gave, the last where none was given: a conflict
// with a default is blamed on the option given.
QString BatchCommandLine::givenAmong(const QStringList &names) const
{
    // isSet() is true only for options on the command line, not for those filled from a default.
    // Callers therefore list the names in the order in which they should be blamed.
    for (const QString &name : names) {
        if (m_parser.isSet(name))
            return name;
    }
    return names.constLast();
}

bool BatchCommandLine::readElectrons()
{
    const quint64 limit = electronLimit(m_memoryBytes);
    QString accepts = QStringLiteral("целое число от 1 до %1").arg(limit);
    // The hint about memory is added only where memory sets the limit, not the width of the count.
    if (limit < std::numeric_limits<quint32>::max())
        accepts += QStringLiteral(" (больше не поместится в память)");
    qint64 count = 0;
    if (!readInteger("electrons", 1, qint64(limit), accepts, &count))
        return false;
    m_options.params.electronCount = quint32(count);
    return true;
}

bool BatchCommandLine::readSeed()
{
    // Left empty without --seed, which differs from a seed of 0. Resetting it first keeps a seed
    // from an earlier parse out of this one.
    m_options.seed.reset();
    if (!m_parser.isSet("seed"))
        return true;
    const qint64 highest = std::numeric_limits<quint32>::max();
    qint64 seed = 0;
    if (!readInteger("seed", 0, highest, QStringLiteral("целое число от 0 до %1").arg(highest), &seed))
        return false;
    m_options.seed = quint32(seed);
    return true;
}

// First of all: the step bounds the speeds of the record.
bool BatchCommandLine::readSteps()
{
    qint64 stepsPerUnit = 0;
    if (!readInteger("steps-per-unit", 1, MaxStepsPerUnit,
                     QStringLiteral("целое число от 1 до %1").arg(MaxStepsPerUnit), &stepsPerUnit))
        return false;
    m_options.stepsPerUnit = int(stepsPerUnit);
    return true;
}

bool BatchCommandLine::readRun()
{
    // Passed to readNumber() and to the checks below alike, so "--time 1e309" and "--time 0" are
    // answered with the same range. --every has the same bounds and is not compared with --time.
    const QString accepts = QStringLiteral("число больше 0 и не больше %1 (сутки модельного времени)").arg(MaxTime);
    if (!readNumber("time", &m_options.time, accepts))
        return false;
    if (!(m_options.time > 0.0 && m_options.time <= MaxTime))
        return fail("time", accepts, m_parser.value("time"));
    if (!readNumber("every", &m_options.every, accepts))
        return false;
    if (!(m_options.every > 0.0 && m_options.every <= MaxTime))
        return fail("every", accepts, m_parser.value("every"));
    qint64 threads = 0;
    if (!readInteger("threads", 1, MaxThreads, QStringLiteral("целое число от 1 до %1").arg(MaxThreads), &threads))
        return false;
    m_options.threads = int(threads);
    m_options.quiet = m_parser.isSet("quiet");
    m_options.force = m_parser.isSet("force");
    return true;
}

bool BatchCommandLine::readFiles()
{
    const QString output = m_parser.value("output");
    // An empty name stands for standard output in the options. BatchCommand tests for it when that
    // stream is closed, and turns it back into "-" when it opens the outputs.
    m_options.output = output == QLatin1String("-") ? QString() : output;
    m_options.histogram = m_parser.value("histogram");
    m_options.plot = m_parser.value("plot");
    PlotPicture::Format format;
    // Only the answer whether the ending names a known format is used here; the format itself is
    // dropped. Checking now refuses a bad ending before the run and not after it.
    if (m_parser.isSet("plot") && !PlotPicture::formatOf(m_options.plot, &format))
        return fail("plot", "файл .png, .svg или .pdf", m_options.plot);
    m_options.theory = m_parser.isSet("theory");
    if (m_options.theory && !m_parser.isSet("plot"))
        return fail("theory", "вместе с --plot: оценки рисуются на рисунке графиков");
    // An option given with an empty value would otherwise look the same as one not given, and its
    // file would silently not be written.
    for (const char *name : {"output", "histogram", "plot"}) {
        if (m_parser.isSet(name) && m_parser.value(name).isEmpty())
            return fail(name, "имя файла", QString());
    }
    if (!readTrace())
        return false;
    // names, paths here and files below share one order of outputs, and the messages rely on the
    // common index. In paths standard output is empty, so the checks of file names skip it.
    const QStringList names{"output", "histogram", "plot", "trace"};
    const QStringList paths{m_options.output, m_options.histogram, m_options.plot, m_options.trace};
    for (int i = 0; i < names.size(); ++i) {
        if (paths[i].isEmpty())
            continue;
        // Comes before stat(), which takes a C string: with a zero byte inside the name it would
        // look at a shortened path.
        if (!fitsTheSystem(names[i], paths[i]))
            return false;
        struct stat info;
        // stat() follows links, so a link to a folder is refused like the folder. A path that does
        // not exist passes, as the output may be a new file.
        if (::stat(FileName::toBytes(paths[i]).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return fail(names[i], "имя файла, а не папки", paths[i]);
    }
    // Two outputs into one file, by one name or through links, would leave only the last one.
    const QStringList files{output.isEmpty() || output == QLatin1String("-") ? QStringLiteral("-") : output,
                            m_options.histogram, m_options.plot, m_options.trace};
    // Each pair is compared once, and the later output of the two is blamed. Standard output takes
    // part as "-", so another output named "-" is compared with it.
    for (int i = 1; i < names.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            if (!files[i].isEmpty() && !files[j].isEmpty() && OutputFile::sameFile(files[i], files[j]))
                return fail(names[i], QStringLiteral("другой файл, чем у --%1").arg(names[j]), paths[i]);
        }
    }
    return true;
}

// A name the system cannot take would fail only at the end of the run.
bool BatchCommandLine::fitsTheSystem(const QString &name, const QString &path)
{
    const QByteArray bytes = FileName::toBytes(path);
    if (bytes.contains('\0'))
        return fail(name, "имя файла без нулевого байта", path);
    // PATH_MAX counts the closing zero byte and NAME_MAX does not, hence >= here and > below. Both
    // count bytes, not letters: 128 Cyrillic letters in UTF-8 take 256 bytes, one more than the
    // 255 that Linux allows for a name.
    if (bytes.size() >= PATH_MAX)
        return fail(name, QStringLiteral("путь короче %1 байт").arg(PATH_MAX), path);
    for (const QByteArray &part : bytes.split('/')) {
        if (part.size() > NAME_MAX)
            return fail(name, QStringLiteral("имя файла и папок не длиннее %1 байт").arg(NAME_MAX), path);
    }
    return true;
}

bool BatchCommandLine::readTrace()
{
    // -1 means that no electron is traced.
    m_options.traceElectron = -1;
    if (m_traceElectron.isNull())
        return true;
    // Electrons are counted from 0, so with 1000 of them the last is 999. BatchCommand uses the
    // number directly as an index into the electrons, and this range check is what keeps it within
    // them; it needs the count already read by readElectrons().
    const qint64 last = qint64(m_options.params.electronCount) - 1;
    bool ok = false;
    m_options.traceElectron = m_traceElectron.toLongLong(&ok);
    if (!ok || m_options.traceElectron < 0 || m_options.traceElectron > last)
        return fail("trace", QStringLiteral("номер электрона, целое число от 0 до %1").arg(last), m_traceElectron);
    if (m_options.trace.isEmpty())
        return fail("trace", "имя файла", m_options.trace);
    return true;
}
