// A command made of a function object (a lambda), for a thread to run while its caller waits.
#pragma once

#include "Orvik/Core/Command.h"

#include <utility>

namespace Orvik::Core {

// Holds what the function object holds; owns nothing else.
template <class Work> class TWorkCommand : public virtual ICommand {
public:
    explicit TWorkCommand(Work work) : m_work(std::move(work)) {}
    void Execute() override { m_work(); }

private:
    Work m_work;
};

} // namespace Orvik::Core
