// What the benchmarks that compare several sides share: medians, and the times of the sides taken
// repetition after repetition in a rotating order, so that a slower or faster phase of a shared
// machine weighs on every side alike.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace Bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time the calling thread has used, in seconds: on a machine shared with other work
// it leaves out the time the thread waited for a core, which the wall clock counts.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The times of several sides of a comparison, run repetition after repetition, each side once per
// repetition in an order that rotates so that none always follows the same one; ratios are taken
// within a repetition, so that a slower or faster phase of the machine weighs on both sides.
class CInterleavedTimes {
public:
    // Runs `run(side)` (true when it succeeded) once per side to warm up, then `repetitions`
    // times, timing each run whole; false as soon as a run fails.
    template <class Run> bool Measure(int sides, int repetitions, const Run& run) {
        return MeasureOwnTimes(sides, repetitions, [&run](int side) {
            const auto start = std::chrono::steady_clock::now();
            return run(side) ? SecondsSince(start) : -1.0;
        });
    }

    // Measure for runs that time themselves: `run(side)` returns the seconds that count (a run
    // may leave its preparations out), negative when it failed.
    template <class Run> bool MeasureOwnTimes(int sides, int repetitions, const Run& run) {
        m_times.assign(static_cast<std::size_t>(sides), {});
        for (int side = 0; side < sides; ++side) {
            if (run(side) < 0.0)
                return false;
        }
        for (int r = 0; r < repetitions; ++r) {
            for (int step = 0; step < sides; ++step) {
                const int side = (r + step) % sides;
                const double seconds = run(side);
                if (seconds < 0.0)
                    return false;
                m_times[static_cast<std::size_t>(side)].push_back(seconds);
            }
        }
        return true;
    }

    // The median of a side's times, in seconds.
    double MedianTime(int side) const { return Median(m_times[static_cast<std::size_t>(side)]); }
    // The median over the repetitions of side `over`'s time divided by side `under`'s.
    double MedianRatio(int over, int under) const {
        const std::vector<double>& overTimes = m_times[static_cast<std::size_t>(over)];
        const std::vector<double>& underTimes = m_times[static_cast<std::size_t>(under)];
        std::vector<double> ratios(overTimes.size());
        for (std::size_t r = 0; r < ratios.size(); ++r)
            ratios[r] = overTimes[r] / underTimes[r];
        return Median(ratios);
    }

private:
    std::vector<std::vector<double>> m_times; // [side][repetition]
};

} // namespace Bench
