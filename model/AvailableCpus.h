#ifndef AVAILABLECPUS_H
#define AVAILABLECPUS_H

#include <string>

// The CPUs this process may use, the default number of threads of both programs: those of its
// affinity mask (taskset, a container's or a job's CPU set), fewer where a cgroup's CPU quota
// grants less time (a container's --cpus, systemd's CPUQuota), never more than the machine has
// online; at least 1.
int availableCpus();

// The same from the given parts, for the tests: the affinity mask's count (0 where unknown), the
// CPUs online and the cgroup's limit (0 where none).
int availableCpus(int affinityCpus, int onlineCpus, int quotaCpus);

// The whole CPUs a quota of quota microseconds in every period grants, rounded up: a quota of
// 1.5 CPUs runs 2 threads. 0 where there is no quota (quota < 0 or period <= 0).
int cpusOfQuota(long long quota, long long period);

// The tightest CPU quota of this process's cgroup and its parents, read from the cgroup file
// system mounted at root (v2's cpu.max; v1's cpu.cfs_quota_us and cpu.cfs_period_us under
// root/cpu) along the paths that membership, the text of /proc/self/cgroup, names. 0 where none.
int cgroupCpuLimit(const std::string &root, const std::string &membership);

#endif // AVAILABLECPUS_H
