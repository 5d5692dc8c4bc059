// The host's progress bar.
#include "ProgressBar.h"

#include <algorithm>

namespace SondrelHost {

namespace {
// Draws a one-line text progress bar and redraws it in place. Update turns a position into a whole
// percent, returns early when that percent is already on screen, and otherwise prints the text
// that Format builds. The last percent shown links the calls: it is -1 until the first drawing,
// and the destructor reads it to decide whether a line needs ending.
constexpr int kBarWidth = 40;
// Inputs shorter than this finish before a bar would be worth reading.
constexpr double kProgressMinSeconds = 10.0;

int PercentDone(std::int64_t done, std::int64_t total) {
    // An empty total counts as complete, which also keeps the division below away from zero.
    if (total <= 0)
        return 100;
    const std::int64_t clamped = std::clamp<std::int64_t>(done, 0, total);
    // The division truncates, so 100 appears only when everything is done: 199 of 200 gives 99.
    return static_cast<int>(clamped * 100 / total);
}
} // namespace

CProgressBar::CProgressBar(std::FILE* stream, std::int64_t total, bool enabled)
    : m_stream(stream), m_total(total), m_enabled(enabled && stream != nullptr) {}

CProgressBar::~CProgressBar() {
    if (m_enabled && m_shownPercent >= 0)
        std::fputc('\n', m_stream);
}

void CProgressBar::Update(std::int64_t done) {
    if (!m_enabled)
        return;
    const int percent = PercentDone(done, m_total);
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    // The carriage return overwrites the previous bar; with no newline printed, the flush below is
    // what makes it appear at once.
    std::fprintf(m_stream, "\r%s", Format(done, m_total).c_str());
    std::fflush(m_stream);
}

std::string CProgressBar::Format(std::int64_t done, std::int64_t total) {
    const int percent = PercentDone(done, total);
    const auto filled = static_cast<std::size_t>(percent * kBarWidth / 100);
    const std::string number = std::to_string(percent);
    std::string bar(1, '[');
    bar.append(filled, '#');
    bar.append(static_cast<std::size_t>(kBarWidth) - filled, ' ');
    bar.append("] ");
    // Padding the number to three places keeps every bar equally long, so a redraw covers the old
    // one fully.
    bar.append(3 - std::min<std::size_t>(3, number.size()), ' ');
    bar.append(number);
    bar.push_back('%');
    return bar;
}

bool ShouldShowProgress(bool asked, bool stderrIsTerminal, double inputSeconds) {
    return asked && stderrIsTerminal && inputSeconds > kProgressMinSeconds;
}

} // namespace SondrelHost
