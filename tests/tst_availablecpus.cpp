/*
 * Checks the count of usable CPUs from pure arithmetic up to the running process. The first tests
 * feed numbers to availableCpus() and cpusOfQuota(), cgroupLimit() builds a small cgroup tree in a
 * temporary folder, and the last two narrow the test process itself and ask availableCpus() what
 * it sees. Those two change state that the whole process shares, its affinity mask and its cgroup,
 * so they must put it back however the checks end. Qt Test runs a slot once for each row of the
 * slot with the same name and "_data".
 */
#include <QtTest>

#include <sched.h>
#include <unistd.h>

#include "AvailableCpus.h"

namespace {

// A failed QVERIFY here marks the test as failed but returns only from this helper, so the calling
// test goes on to its own checks.
void write(const QString &path, const QByteArray &text)
{
    // Paths such as "cpu/slurm/job/cpu.cfs_quota_us" are several folders deep, and opening a file
    // for writing makes none of them.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A cgroup of the cpu controller under parent, with a quota of 1.5 CPUs, that the calling
// process joins while it lives; not made where the cgroup file system does not let it.
class QuotaGroup
{
public:
    explicit QuotaGroup(const QString &parent)
        : m_parent(parent)
        , m_folder(parent + QStringLiteral("/lorentz-gas-test-%1").arg(getpid()))
    {
        // Version 2 keeps quota and period in one file, version 1 in two. Both pairs here are
        // 150000 of 100000 microseconds, so 1.5 CPUs.
        const bool v2 = QFile::exists(parent + "/cgroup.subtree_control");
        // The chain stops at the first step that fails, and joining comes last: m_joined is true
        // only with the limit set and the process inside.
        m_joined = QDir().mkdir(m_folder)
            && (v2 ? writeTo("cpu.max", "150000 100000")
                   : writeTo("cpu.cfs_period_us", "100000") && writeTo("cpu.cfs_quota_us", "150000"))
            && writeTo("cgroup.procs", QByteArray::number(getpid()));
    }
    ~QuotaGroup()
    {
        // The process must leave first, because the kernel does not remove a cgroup that still has
        // members. The folder is removed even if joining failed, as it may have been made before a
        // later step was refused.
        QFile back(m_parent + "/cgroup.procs");
        if (m_joined && back.open(QIODevice::WriteOnly))
            back.write(QByteArray::number(getpid()));
        // Closing flushes the buffered process id; without it the move would not have happened
        // when the folder is removed.
        back.close();
        QDir().rmdir(m_folder);
    }
    bool joined() const { return m_joined; }

private:
    bool writeTo(const QString &name, const QByteArray &text)
    {
        // The kernel refuses a value when it is written, which a buffered QFile reports only on
        // flush(), so the flush belongs to the result.
        QFile file(m_folder + '/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
    }

    QString m_parent;
    QString m_folder;
    bool m_joined = false;
};

int onlineCpus()
{
    return int(sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace

class TestAvailableCpus : public QObject
{
    Q_OBJECT

private slots:
    void fromParts_data();
    void fromParts();
    void quota_data();
    void quota();
    void cgroupLimit_data();
    void cgroupLimit();
    void underAffinityMask();
    void underCgroupQuota();
};

// The expected number is the smallest of the known parts and at least 1. A mask of 0, a quota of 0
// and an online count of -1 stand for "not known" or "no limit": 8, 15 and 2 give 2, while 0, -1
// and 0 give 1.
void TestAvailableCpus::fromParts_data()
{
    QTest::addColumn<int>("affinity");
    QTest::addColumn<int>("online");
    QTest::addColumn<int>("quota");
    QTest::addColumn<int>("expected");
    QTest::newRow("the whole machine") << 15 << 15 << 0 << 15;
    QTest::newRow("taskset -c 0") << 1 << 15 << 0 << 1;
    QTest::newRow("mask unknown") << 0 << 15 << 0 << 15;
    QTest::newRow("quota below the mask") << 8 << 15 << 2 << 2;
    QTest::newRow("quota above the machine") << 15 << 15 << 64 << 15;
    QTest::newRow("mask above the machine") << 64 << 15 << 0 << 15;
    QTest::newRow("online unknown") << 0 << -1 << 0 << 1;
}

void TestAvailableCpus::fromParts()
{
    QFETCH(int, affinity);
    QFETCH(int, online);
    QFETCH(int, quota);
    QFETCH(int, expected);
    QCOMPARE(availableCpus(affinity, online, quota), expected);
}

// A share of a CPU rounds up, 150000 / 100000 = 1.5 to 2 and 0.5 to 1; 0 means that there is no
// quota.
void TestAvailableCpus::quota_data()
{
    QTest::addColumn<qlonglong>("quota");
    QTest::addColumn<qlonglong>("period");
    QTest::addColumn<int>("cpus");
    QTest::newRow("none (v1's -1)") << -1LL << 100000LL << 0;
    QTest::newRow("no period") << 100000LL << 0LL << 0;
    QTest::newRow("one CPU") << 100000LL << 100000LL << 1;
    QTest::newRow("half a CPU") << 50000LL << 100000LL << 1;
    QTest::newRow("1.5 CPUs") << 150000LL << 100000LL << 2;
    QTest::newRow("four CPUs, long period") << 4000000LL << 1000000LL << 4;
}

void TestAvailableCpus::quota()
{
    QFETCH(qlonglong, quota);
    QFETCH(qlonglong, period);
    QFETCH(int, cpus);
    QCOMPARE(cpusOfQuota(quota, period), cpus);
}

// A cgroup file system in a folder: the files, "path=contents" each, and the process's
// membership as /proc/self/cgroup gives it.
void TestAvailableCpus::cgroupLimit_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("membership");
    QTest::addColumn<int>("cpus");
    QTest::newRow("v2, no limit") << QStringList{"cpu.max=max 100000", "job/cpu.max=max 100000"}
                                  << "0::/job\n" << 0;
    // The group's own file sets no limit, so the 2 can come only from walking up to its parent,
    // 200000 / 100000.
    QTest::newRow("v2, the parent's limit") << QStringList{"a/cpu.max=200000 100000", "a/b/cpu.max=max 100000"}
                                            << "0::/a/b\n" << 2;
    QTest::newRow("v2, the tighter of two") << QStringList{"a/cpu.max=100000 100000", "a/b/cpu.max=300000 100000"}
                                            << "0::/a/b\n" << 1;
    // The membership path does not exist under this root, so the root's own file has to count:
    // 250000 / 100000 = 2.5, rounded up to 3.
    QTest::newRow("v2, a container's own root") << QStringList{"cpu.max=250000 100000"}
                                                << "0::/system.slice/docker-1.scope\n" << 3;
    QTest::newRow("v1, a job's group")
        << QStringList{"cpu/cpu.cfs_quota_us=-1", "cpu/cpu.cfs_period_us=100000",
                       "cpu/slurm/job/cpu.cfs_quota_us=300000", "cpu/slurm/job/cpu.cfs_period_us=100000"}
        << "4:memory:/slurm/job\n3:cpu,cpuacct:/slurm/job\n0::/\n" << 3;
    QTest::newRow("v1, no quota") << QStringList{"cpu/cpu.cfs_quota_us=-1", "cpu/cpu.cfs_period_us=100000"}
                                  << "1:cpu:/\n0::/\n" << 0;
    QTest::newRow("v1 and v2, the lower") << QStringList{"cpu/cpu.cfs_quota_us=400000", "cpu/cpu.cfs_period_us=100000",
                                                         "cpu.max=200000 100000"}
                                          << "1:cpu:/\n0::/\n" << 2;
    QTest::newRow("nothing readable") << QStringList{} << "0::/\n1:cpu:/\n" << 0;
    QTest::newRow("garbage") << QStringList{"cpu.max=lots 100000", "cpu/cpu.cfs_quota_us=x"}
                             << "0::/\n1:cpu:/\nnonsense\n" << 0;
}

void TestAvailableCpus::cgroupLimit()
{
    QFETCH(QStringList, files);
    QFETCH(QString, membership);
    QFETCH(int, cpus);
    QTemporaryDir root;
    for (const QString &file : files) {
        const int equals = file.indexOf('=');
        write(root.filePath(file.left(equals)), file.mid(equals + 1).toUtf8() + '\n');
    }
    QCOMPARE(cgroupCpuLimit(root.path().toStdString(), membership.toStdString()), cpus);
}

// As under taskset -c 0: one CPU, whatever the machine has.
void TestAvailableCpus::underAffinityMask()
{
    cpu_set_t before;
    QCOMPARE(sched_getaffinity(0, sizeof before, &before), 0);
    QFile membership("/proc/self/cgroup");
    QVERIFY(membership.open(QIODevice::ReadOnly));
    const int quota = cgroupCpuLimit("/sys/fs/cgroup", membership.readAll().toStdString());
    QCOMPARE(availableCpus(), availableCpus(CPU_COUNT(&before), onlineCpus(), quota));
    cpu_set_t one;
    CPU_ZERO(&one);
    // The first CPU of the old mask is taken rather than CPU 0, which this process may not be
    // allowed to use.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    const int cpus = availableCpus();
    // The old mask comes back before the comparison, since a failing QCOMPARE returns at once and
    // would leave the next test with one CPU.
    sched_setaffinity(0, sizeof before, &before);
    QCOMPARE(cpus, 1);
}

// A quota of 1.5 CPUs runs 2 threads; only as root, where the machine lets a test make a cgroup.
void TestAvailableCpus::underCgroupQuota()
{
    if (availableCpus() < 3)
        QSKIP("fewer than 3 CPUs: a quota of 1.5 changes nothing");
    for (const QString &parent : {QStringLiteral("/sys/fs/cgroup/cpu"), QStringLiteral("/sys/fs/cgroup")}) {
        if (!QFile::exists(parent + "/cgroup.procs"))
            continue;
        // The group lives for one turn of the loop, so its destructor takes the process out again
        // on a skip, a failure or a success.
        QuotaGroup group(parent);
        if (!group.joined())
            continue;
        QCOMPARE(availableCpus(), 2);
        return;
    }
    QSKIP("this machine lets no test make a cgroup with a CPU quota");
}

QTEST_APPLESS_MAIN(TestAvailableCpus)
#include "tst_availablecpus.moc"
