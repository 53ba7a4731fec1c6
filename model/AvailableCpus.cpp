#include "AvailableCpus.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <sched.h>
#include <unistd.h>

namespace {

// The lower of two limits, where 0 is none.
int tighter(int limit, int other)
{
    if (limit == 0 || other == 0)
        return std::max(limit, other);
    return std::min(limit, other);
}

// The lowest limit that the cgroup at path or one of its parents up to the mount sets, reading
// one of them by limitAt(folder); 0 where none does. A container often mounts its own cgroup as
// the root, where the path it is named by does not exist: the mount's own files hold its limit.
template<typename LimitAt>
int tightestAlong(const std::string &mount, std::string path, LimitAt limitAt)
{
    int tightest = 0;
    for (;;) {
        tightest = tighter(tightest, limitAt(mount + path));
        if (path.empty() || path == "/")
            return tightest;
        const std::string::size_type slash = path.find_last_of('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
}

// v2: "max 100000" or "150000 100000".
int cpuMaxLimit(const std::string &folder)
{
    std::ifstream file(folder + "/cpu.max");
    std::string quota;
    long long period = 0;
    if (!(file >> quota >> period) || quota == "max")
        return 0;
    std::istringstream number(quota);
    long long microseconds = -1;
    return number >> microseconds ? cpusOfQuota(microseconds, period) : 0;
}

long long numberIn(const std::string &path)
{
    std::ifstream file(path);
    long long value = -1;
    return file >> value ? value : -1;
}

// v1: a quota of -1 is none.
int cfsLimit(const std::string &folder)
{
    return cpusOfQuota(numberIn(folder + "/cpu.cfs_quota_us"), numberIn(folder + "/cpu.cfs_period_us"));
}

bool hasCpuController(const std::string &controllers)
{
    std::istringstream list(controllers);
    std::string name;
    while (std::getline(list, name, ','))
        if (name == "cpu")
            return true;
    return false;
}

} // namespace

int availableCpus(int affinityCpus, int onlineCpus, int quotaCpus)
{
    return tighter(tighter(std::max(onlineCpus, 1), std::max(affinityCpus, 0)), std::max(quotaCpus, 0));
}

int availableCpus()
{
    int affinity = 0;
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof mask, &mask) == 0)
        affinity = CPU_COUNT(&mask);
    std::ifstream membership("/proc/self/cgroup");
    std::ostringstream text;
    text << membership.rdbuf();
    return availableCpus(affinity, int(sysconf(_SC_NPROCESSORS_ONLN)),
                         cgroupCpuLimit("/sys/fs/cgroup", text.str()));
}

int cpusOfQuota(long long quota, long long period)
{
    if (quota < 0 || period <= 0)
        return 0;
    return int(std::max(1LL, (quota + period - 1) / period));
}

// Each line of the membership is "id:controllers:path"; v2's is "0::path".
int cgroupCpuLimit(const std::string &root, const std::string &membership)
{
    int tightest = 0;
    std::istringstream lines(membership);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string::size_type first = line.find(':');
        const std::string::size_type second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (controllers.empty() && line.compare(0, first, "0") == 0)
            tightest = tighter(tightest, tightestAlong(root, path, cpuMaxLimit));
        else if (hasCpuController(controllers))
            tightest = tighter(tightest, tightestAlong(root + "/cpu", path, cfsLimit));
    }
    return tightest;
}
