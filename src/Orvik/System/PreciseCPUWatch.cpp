// The performance-counter stopwatch.
#include "Orvik/System/PreciseCPUWatch.h"

#include "Platform/Win32.h"

namespace Orvik::System {

namespace {

// Two reads back to back: their difference is what one read costs in ticks, which GetElapsedTicks
// takes off each measurement.
std::int64_t MeasureReadCost() {
    std::int64_t first = CPreciseCPUWatch::ReadCounter();
    std::int64_t second = CPreciseCPUWatch::ReadCounter();
    return second - first;
}

} // namespace

CPreciseCPUWatch::CPreciseCPUWatch() {
    LARGE_INTEGER frequency{};
    m_hasFrequency = QueryPerformanceFrequency(&frequency) != FALSE;
    m_frequency = m_hasFrequency ? frequency.QuadPart : 0;
    m_overhead = MeasureReadCost();
    m_stop = m_overhead; // a fresh watch reads 0
}

std::int64_t CPreciseCPUWatch::ReadCounter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

void CPreciseCPUWatch::Start() {
    m_running = true;
    m_start = ReadCounter();
}

void CPreciseCPUWatch::Stop() {
    m_stop = ReadCounter();
    m_running = false;
}

void CPreciseCPUWatch::Reset() {
    // Equal ends make the elapsed time 0 until the next Start, since the clamp in GetElapsedTicks
    // absorbs the negative overhead.
    m_start = m_stop = ReadCounter();
    m_running = false;
}

std::int64_t CPreciseCPUWatch::GetElapsedTicks() const {
    std::int64_t end = m_running ? ReadCounter() : m_stop;
    std::int64_t elapsed = end - m_start - m_overhead;
    // An interval shorter than the overhead reads 0: 3 ticks with an overhead of 5 would otherwise
    // give -2.
    return elapsed < 0 ? 0 : elapsed;
}

std::int64_t CPreciseCPUWatch::TicksToMilliseconds(std::int64_t ticks) const {
    if (m_frequency <= 0)
        return 0;
    // In two steps, so that a large count cannot overflow the multiplication by 1000.
    std::int64_t whole = ticks / m_frequency * 1000;
    std::int64_t rest = ticks % m_frequency;
    // Adding half a divisor rounds to the nearest millisecond: at 10000 ticks per second, 25006
    // ticks give 2000 + 501 = 2501.
    return whole + (rest * 2000 + m_frequency) / (2 * m_frequency);
}

std::int64_t CPreciseCPUWatch::MillisecondsToTicks(std::int64_t milliseconds) const {
    if (m_frequency <= 0)
        return 0;
    // Whole seconds are converted apart to keep the products small, and the fraction is cut: at
    // 1024 ticks per second, 1501 ms give 1024 + 513 = 1537.
    return milliseconds / 1000 * m_frequency + milliseconds % 1000 * m_frequency / 1000;
}

} // namespace Orvik::System
