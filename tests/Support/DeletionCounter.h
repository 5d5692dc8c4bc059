// Test helper: an object that counts its own deletions, to check who deletes what and how often.
#pragma once

#include "Orvik/Core/Ownership.h"

namespace OrvikTest {

class CDeletionCounter : public Orvik::Core::IDestroy {
public:
    explicit CDeletionCounter(int& deletions) : m_deletions(deletions) {}
    ~CDeletionCounter() override { ++m_deletions; }

private:
    int& m_deletions;
};

} // namespace OrvikTest
