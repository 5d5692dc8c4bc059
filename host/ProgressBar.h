// The progress bar the host draws on a terminal while it streams a long input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace SondrelHost {

class CProgressBar {
public:
    // Draws on `stream` only when `enabled`; redraws only when the shown percentage changes.
    CProgressBar(std::FILE* stream, std::int64_t total, bool enabled);
    ~CProgressBar(); // ends the bar's line when one was drawn

    void Update(std::int64_t done);

    // The bar for a fraction done, e.g. "[##########          ]  50%".
    static std::string Format(std::int64_t done, std::int64_t total);

private:
    std::FILE* m_stream;
    std::int64_t m_total;
    bool m_enabled;
    int m_shownPercent = -1;
};

// Whether the host shows a bar: asked for, stderr is a terminal and the input lasts long enough.
bool ShouldShowProgress(bool asked, bool stderrIsTerminal, double inputSeconds);

} // namespace SondrelHost
