// Tests of the holder base: the held object is built before the bases that follow it (and from the
// holder's arguments), destroyed after them, and deleting through the holder runs it all.
#include "Orvik/Core/RefHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Orvik::Core::TRefHolder;

namespace {

typedef std::vector<std::string> RefHolderLog;

class CLoggedPart {
public:
    CLoggedPart(RefHolderLog& log, std::string name) : m_log(&log), m_name(std::move(name)) {
        m_log->push_back("built " + m_name);
    }
    ~CLoggedPart() { m_log->push_back("destroyed " + m_name); }
    CLoggedPart(const CLoggedPart&) = delete;
    CLoggedPart& operator=(const CLoggedPart&) = delete;

    const std::string& GetName() const { return m_name; }

private:
    RefHolderLog* m_log;
    std::string m_name;
};

// A base that needs the held object while it is built, as an action button base needs the held
// action of a menu button.
class CUsingBase {
public:
    CUsingBase(RefHolderLog& log, const CLoggedPart& held) : m_base(log, "base on " + held.GetName()) {}
    virtual ~CUsingBase() = default;

private:
    CLoggedPart m_base;
};

class CHoldingWidget : public TRefHolder<CLoggedPart, 0>, public CUsingBase {
public:
    explicit CHoldingWidget(RefHolderLog& log)
        : TRefHolder(log, "held"), CUsingBase(log, GetHeld()), m_member(log, "member") {}

private:
    CLoggedPart m_member;
};

} // namespace

TEST(RefHolder, TheHeldObjectComesBeforeTheFollowingBasesAndGoesAfterThem) {
    RefHolderLog log;
    TRefHolder<CLoggedPart, 0>* holder = new CHoldingWidget(log);
    EXPECT_EQ(log, (RefHolderLog{"built held", "built base on held", "built member"}));
    log.clear();
    delete holder; // through the holder's virtual destructor
    EXPECT_EQ(log, (RefHolderLog{"destroyed member", "destroyed base on held", "destroyed held"}));
}
