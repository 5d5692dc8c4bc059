// Tests of the command templates: each calls its target's member function, with the argument it
// is given or, for the wrapper, the one it captured.
#include "Orvik/Core/Command.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::Core;

namespace {

// Records calls in plain fields so the tests can see which member function a command reached and
// with what argument. Const and non-const members, with and without arguments and results, match
// the different command templates. The first test runs the commands mostly through their
// interfaces; the second covers a wrapper that stores its argument and so fits the interface
// without one.
class CTarget {
public:
    void Touch() { log += "touch;"; }
    void Look() const { ++looks; }
    void Take(int value) { log += "take " + std::to_string(value) + ";"; }
    void Show(const char* text) const { shown = text; }
    int Count() { return ++counter; }
    std::string Twice(const std::string& text) { return text + text; }

    std::string log;
    // Mutable, because a const member function has to record its call here.
    mutable int looks = 0;
    mutable std::string shown;
    int counter = 0;
};

} // namespace

TEST(Command, CallsTheBoundMemberFunctions) {
    CTarget target;
    const CTarget& constTarget = target;

    TCommand<CTarget> touch(&target, &CTarget::Touch);
    TConstCommand<CTarget> look(&constTarget, &CTarget::Look);
    TArgCommand<CTarget, int> take(&target, &CTarget::Take);
    TConstArgCommand<CTarget, const char*> show(&constTarget, &CTarget::Show);
    TReturnCommand<CTarget, int> count(&target, &CTarget::Count);
    TArgReturnCommand<CTarget, std::string, const std::string&> twice(&target, &CTarget::Twice);

    ICommand& plain = touch;
    plain.Execute();
    static_cast<ICommand&>(look).Execute();
    static_cast<TIArgCommand<int>&>(take).Execute(5);
    static_cast<TIArgCommand<const char*>&>(show).Execute("shown");
    EXPECT_EQ(static_cast<TIReturnCommand<int>&>(count).Execute(), 1);
    // Called on the concrete type this time; it reaches the same target, so the counter goes from
    // 1 to 2.
    EXPECT_EQ(count.Execute(), 2);
    EXPECT_EQ((static_cast<TIArgReturnCommand<std::string, const std::string&>&>(twice).Execute("ab")), "abab");

    EXPECT_EQ(target.log, "touch;take 5;");
    EXPECT_EQ(target.looks, 1);
    EXPECT_EQ(target.shown, "shown");
}

TEST(ArgCommandWrapper, RunsTheInnerCommandWithTheArgumentCapturedAtCreation) {
    CTarget target;
    int argument = 3;
    ICommand* later = new TArgCommandWrapper<TArgCommand<CTarget, int>>(&target, &CTarget::Take, argument);
    // Changed after creation to show that the wrapper holds its own copy: both runs below still
    // take 3.
    argument = 4;
    later->Execute();
    later->Execute();
    // Needs a virtual destructor in ICommand, as the static type here is the interface.
    delete later; // through the plain interface
    EXPECT_EQ(target.log, "take 3;take 3;");
}
