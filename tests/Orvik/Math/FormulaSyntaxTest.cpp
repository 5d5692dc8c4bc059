// Tests of the formula language's syntax: token codes and names, the trees the parser builds, the
// texts it refuses, the lexer's error rule and the nesting limits.
#include "Orvik/Math/Formula/FormulaSyntax.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik::Math::Formula;

namespace {

// A tree as its root followed by its children in parentheses: operators and imaginary nodes by
// their token name, identifiers and literals by their text ("MINUS(MINUS(1, 2), 3)", "f(PARAM(x))").
std::string TreeText(const CSyntaxNode& node) {
    const int type = node.GetType();
    const char* text = node.GetText();
    const bool byText = type == static_cast<int>(EToken::Ident) || node.GetChildCount() == 0;
    std::string result = byText ? (text != nullptr ? text : "<null>") : GetTokenName(type);
    if (node.GetChildCount() == 0)
        return result;
    result += "(";
    for (int index = 0; index < node.GetChildCount(); ++index) {
        if (index > 0)
            result += ", ";
        result += TreeText(node.GetChild(index));
    }
    return result + ")";
}

// The tree of a text that must parse.
std::string ParsedTree(const char* text) {
    const CFormulaParse parse(text);
    EXPECT_TRUE(parse.Succeeded()) << text;
    return parse.Succeeded() ? TreeText(parse.GetRoot()) : std::string("<failed>");
}

// What a parse gave: its verdict, its error counts and its tree (of an error tree too).
struct SParseOutcome {
    bool succeeded = false;
    int syntaxErrors = 0;
    int tokenErrors = 0;
    std::string tree;
    bool operator==(const SParseOutcome&) const = default;
};

SParseOutcome ParseOutcome(const char* text) {
    const CFormulaParse parse(text);
    const CSyntaxNode root = parse.GetRoot();
    return {parse.Succeeded(), parse.GetSyntaxErrorCount(), parse.GetTokenErrorCount(),
            root.IsNull() ? std::string("<none>") : TreeText(root)};
}

// The outcome of the first parse of a new thread, which has no recognizers from earlier parses.
SParseOutcome FirstParseOutcomeOfAThread(const char* text) {
    SParseOutcome outcome;
    std::thread([&] { outcome = ParseOutcome(text); }).join();
    return outcome;
}

// "max(1,2,...,count)": a call of `count` arguments, far more tokens and nodes than a typical
// formula's, in a shallow tree.
std::string WideCall(int count) {
    std::string text = "max(1";
    for (int index = 2; index <= count; ++index)
        text += "," + std::to_string(index);
    return text + ")";
}

} // namespace

TEST(FormulaSyntax, TokenCodesAndNamesAreTheLanguagesOwn) {
    const char* const names[] = {"<invalid>",     "<EOR>",    "<DOWN>",    "<UP>",
                                 "PARAM",         "NEGATE",   "STRING",    "OR",
                                 "AND",           "EQUALS",   "NOTEQUALS", "LTH",
                                 "LTEQ",          "GT",       "GTEQ",      "PLUS",
                                 "MINUS",         "MULT",     "DIV",       "MOD",
                                 "POW",           "NOT",      "INTEGER",   "FLOAT",
                                 "DATETIME",      "BOOLEAN",  "IDENT",     "EscapeSequence",
                                 "UnicodeEscape", "HexDigit", "WS",        "'('",
                                 "')'",           "','"};
    ASSERT_EQ(GetTokenNameCount(), 34);
    for (int code = 0; code < 34; ++code) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(GetTokenName(code), names[code]);
    }
    EXPECT_EQ(GetTokenName(34), nullptr);
    EXPECT_EQ(GetTokenName(-1), nullptr);
    EXPECT_EQ(static_cast<int>(EToken::Param), 4);
    EXPECT_EQ(static_cast<int>(EToken::Ident), 26);
    EXPECT_EQ(static_cast<int>(EToken::WhiteSpace), 30);
    EXPECT_EQ(static_cast<int>(EToken::Comma), 33);
}

TEST(FormulaSyntax, ParsesIntoTheTreesOfTheLanguage) {
    struct SCase {
        const char* text;
        const char* tree;
    };
    const SCase cases[] = {
        {"1 - 2 - 3", "MINUS(MINUS(1, 2), 3)"},
        {"2^3^2", "POW(POW(2, 3), 2)"},
        {"8 / 4 / 2", "DIV(DIV(8, 4), 2)"},
        {"2+3*4", "PLUS(2, MULT(3, 4))"},
        {"a or b and c", "OR(PARAM(a), AND(PARAM(b), PARAM(c)))"},
        {"a || b && c", "OR(PARAM(a), AND(PARAM(b), PARAM(c)))"},
        {"a = b < c", "EQUALS(PARAM(a), LTH(PARAM(b), PARAM(c)))"},
        {"!a && b", "AND(NOT(PARAM(a)), PARAM(b))"},
        {"not a", "NOT(PARAM(a))"},
        {"-2^2", "POW(NEGATE(2), 2)"},
        {"2^-1", "POW(2, NEGATE(1))"},
        {"3*-x", "MULT(3, NEGATE(PARAM(x)))"},
        {"-(-2)", "NEGATE(NEGATE(2))"},
        {"x", "PARAM(x)"},
        {"f(x)", "f(PARAM(x))"},
        {"f()", "f"},
        {"min(a, b, c)", "min(PARAM(a), PARAM(b), PARAM(c))"},
        {"order + nothing", "PLUS(PARAM(order), PARAM(nothing))"},
        {"true", "true"},
        {"true1", "PARAM(true1)"},
        {"false.x", "PARAM(false.x)"},
        {"or.x", "PARAM(or.x)"},
        {"a.b.c", "PARAM(a.b.c)"},
        {"$x", "PARAM($x)"},
        {"TRUE", "PARAM(TRUE)"},
        {"And + NOT", "PLUS(PARAM(And), PARAM(NOT))"},
        {".5", ".5"},
        {"12", "12"},
        {"2*x", "MULT(2, PARAM(x))"},
        {"'it\\'s'", "'it\\'s'"},
        {"'\\u00e9\\n'", "'\\u00e9\\n'"},
        {"#2011-07-09#", "#2011-07-09#"},
        {"##", "##"},
        {"x <> 1", "NOTEQUALS(PARAM(x), 1)"},
        {"x != 1", "NOTEQUALS(PARAM(x), 1)"},
        {"x == 1", "EQUALS(PARAM(x), 1)"},
        {"x = 1", "EQUALS(PARAM(x), 1)"},
        {"a <= b >= c > d", "GT(GTEQ(LTEQ(PARAM(a), PARAM(b)), PARAM(c)), PARAM(d))"},
        {"7 % 2", "MOD(7, 2)"},
        {"x ;+ 1", "PLUS(PARAM(x), 1)"},
        {"?x [+ ~1\"", "PLUS(PARAM(x), 1)"},
        {" \t\r\n\fx\n+\t1 ", "PLUS(PARAM(x), 1)"},
        {"a or(b)", "OR(PARAM(a), PARAM(b))"},
        {"a and b", "AND(PARAM(a), PARAM(b))"},
        {"\v1", "1"}, // a vertical tab is no white space, but starts no token either
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(ParsedTree(entry.text), entry.tree);
    }
}

TEST(FormulaSyntax, ImaginaryNodesCarryTheirNames) {
    const CFormulaParse parse("-x");
    ASSERT_TRUE(parse.Succeeded());
    const CSyntaxNode negate = parse.GetRoot();
    EXPECT_EQ(negate.GetType(), static_cast<int>(EToken::Negate));
    EXPECT_STREQ(negate.GetText(), "NEGATE");
    EXPECT_STREQ(negate.GetChild(0).GetText(), "PARAM");
    EXPECT_STREQ(negate.GetChild(0).GetChild(0).GetText(), "x");
    EXPECT_TRUE(negate.GetChild(1).IsNull());
    EXPECT_TRUE(negate.GetChild(-1).IsNull());
}

TEST(FormulaSyntax, RefusesTextThatIsNoFormula) {
    const char* const texts[] = {"",    " \t\n",    "(1",    "1 2",   "1 + 2)", "+1",     "- -2",
                                 "!-x", "not !a",   "1e3",   "x 1",   "f(,)",   "f(1,)",  "()",
                                 "1 +", "min(a b)", "a and", "or(1)", "2x",     "'a' 'b'"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const CFormulaParse parse(text);
        EXPECT_FALSE(parse.Succeeded());
    }
    EXPECT_FALSE(CFormulaParse(nullptr).Succeeded());
}

// A token the lexer began but could not finish fails the formula: its recovery would drop the
// characters after the error too, and the rest could parse into another formula.
TEST(FormulaSyntax, AnUnfinishedTokenFailsTheFormula) {
    const char* const texts[] = {"5.+1", "5.",    "a | b",           "a & b",         "|", "&", "'a\\qb' + 1", "'abc",
                                 "'",    "#2011", "1 + '\\u12' + 2", "x + '\x01' + 1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const CFormulaParse parse(text);
        EXPECT_FALSE(parse.Succeeded());
        EXPECT_GT(parse.GetTokenErrorCount(), 0);
    }
}

TEST(FormulaSyntax, ACharacterThatStartsNoTokenIsSkippedAlone) {
    const char* const texts[] = {"x ;+ 1", "x + 1;", "?x + 1", "x +[ 1", "x + ~1", "\"x + 1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const CFormulaParse parse(text);
        EXPECT_EQ(parse.GetTokenErrorCount(), 0);
        ASSERT_TRUE(parse.Succeeded());
        EXPECT_EQ(TreeText(parse.GetRoot()), "PLUS(PARAM(x), 1)");
    }
}

TEST(FormulaSyntax, ParenthesesNestDownToTheLimit) {
    const std::string deepest =
        std::string(kMaximumParenthesisDepth, '(') + "1" + std::string(kMaximumParenthesisDepth, ')');
    EXPECT_EQ(GetParenthesisDepth(deepest.c_str()), kMaximumParenthesisDepth);
    EXPECT_TRUE(CFormulaParse(deepest.c_str()).Succeeded());
    const std::string deeper = "(" + deepest + ")";
    EXPECT_FALSE(CFormulaParse(deeper.c_str()).Succeeded());
    EXPECT_EQ(GetParenthesisDepth("(()(()))"), 3);
    EXPECT_EQ(GetParenthesisDepth("))(("), 2);
}

TEST(FormulaSyntax, DeepTextIsRefusedWithoutExhaustingTheStack) {
    // Far past any stack: refused by the parenthesis count before the parser recurses.
    const std::string parentheses = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_FALSE(CFormulaParse(parentheses.c_str()).Succeeded());
    const std::string calls = [] {
        std::string text;
        for (int index = 0; index < 50000; ++index)
            text += "sin(";
        return text + "1" + std::string(50000, ')');
    }();
    EXPECT_FALSE(CFormulaParse(calls.c_str()).Succeeded());
}

TEST(FormulaSyntax, AnOperatorChainIsAsDeepAsItIsLong) {
    auto chain = [](int terms) {
        std::string text = "1";
        for (int index = 1; index < terms; ++index)
            text += "+1";
        return text;
    };
    // n terms make a tree n levels deep: n - 1 operators and a leaf.
    EXPECT_TRUE(CFormulaParse(chain(kMaximumSyntaxTreeDepth).c_str()).Succeeded());
    EXPECT_FALSE(CFormulaParse(chain(kMaximumSyntaxTreeDepth + 1).c_str()).Succeeded());
    EXPECT_FALSE(CFormulaParse(chain(300000).c_str()).Succeeded());
}

// A thread's parses share its recognizers one after the other: a parse must come out as it would
// as the thread's first, whatever the one before it left (errors, error recovery, assumed tokens,
// end-of-input reports, pools grown by a long formula).
TEST(FormulaSyntax, AParseShowsNothingOfTheOneBefore) {
    const std::string wide = WideCall(1200);
    const std::string wideMalformed = WideCall(800) + ",)";
    const char* const before[] = {"5.+1",   "'abc", "1 +",  "f(,)",       "min(a b",
                                  "((1)+)", "-x",   "2^-1", wide.c_str(), wideMalformed.c_str(),
                                  "",       "#2011"};
    const char* const texts[] = {"1 +",    "min(a b",    "-x", "min(a, b, c)", "5.+1", "'it\\'s' + x",
                                 "x ;+ 1", wide.c_str(), "",   "true"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const SParseOutcome first = FirstParseOutcomeOfAThread(text);
        for (const char* earlier : before) {
            SCOPED_TRACE(earlier);
            ParseOutcome(earlier);
            EXPECT_EQ(ParseOutcome(text), first);
        }
    }
    EXPECT_TRUE(FirstParseOutcomeOfAThread(wide.c_str()).succeeded);
    EXPECT_EQ(FirstParseOutcomeOfAThread("1 +").syntaxErrors, 1);
    EXPECT_EQ(FirstParseOutcomeOfAThread("5.+1").tokenErrors, 1);
}

TEST(FormulaSyntax, AWideFormulaKeepsEveryArgument) {
    for (int round = 0; round < 2; ++round) {
        const std::string text = WideCall(3000);
        const CFormulaParse parse(text.c_str());
        ASSERT_TRUE(parse.Succeeded());
        const CSyntaxNode call = parse.GetRoot();
        EXPECT_STREQ(call.GetText(), "max");
        ASSERT_EQ(call.GetChildCount(), 3000);
        EXPECT_STREQ(call.GetChild(0).GetText(), "1");
        EXPECT_STREQ(call.GetChild(1499).GetText(), "1500");
        EXPECT_STREQ(call.GetChild(2999).GetText(), "3000");
    }
}

// A parse may begin while another lives on the same thread (a builder that parses while it
// walks a tree): each keeps its own tree and texts until it ends.
TEST(FormulaSyntax, ParsesMayNest) {
    const CFormulaParse outer("min(a, -b)");
    ASSERT_TRUE(outer.Succeeded());
    const char* name = outer.GetRoot().GetChild(0).GetChild(0).GetText();
    for (const char* text : {"1 +", "x * 2", "max(c, d)"}) {
        const CFormulaParse inner(text);
        const CFormulaParse innermost("f(g(h))");
        EXPECT_EQ(TreeText(innermost.GetRoot()), "f(g(PARAM(h)))");
        EXPECT_EQ(TreeText(outer.GetRoot()), "min(PARAM(a), NEGATE(PARAM(b)))");
    }
    EXPECT_STREQ(name, "a");
    EXPECT_EQ(TreeText(outer.GetRoot()), "min(PARAM(a), NEGATE(PARAM(b)))");
}

TEST(FormulaSyntax, ThreadsParseAtOnce) {
    const std::string wide = WideCall(600);
    const char* const texts[] = {"2+3*4", "a or b and c", "1 +",        "5.+1",    "f(,)",
                                 "-(-2)", "min(a, b, c)", wide.c_str(), "'it\\'s'"};
    std::vector<SParseOutcome> expected;
    for (const char* text : texts)
        expected.push_back(FirstParseOutcomeOfAThread(text));
    constexpr int kThreads = 4;
    constexpr int kRounds = 10;
    std::atomic<int> differences{0};
    // Parses that end on another thread than the one they began on.
    std::vector<std::unique_ptr<CFormulaParse>> handedOver[kThreads];
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < kRounds; ++round) {
                // Each thread goes through the texts in its own order.
                for (std::size_t step = 0; step < std::size(texts); ++step) {
                    const std::size_t index = (step * (thread + 1) + round) % std::size(texts);
                    if (!(ParseOutcome(texts[index]) == expected[index]))
                        ++differences;
                }
            }
            handedOver[thread].push_back(std::make_unique<CFormulaParse>("x * y"));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(differences.load(), 0);
    for (auto& parses : handedOver) {
        ASSERT_EQ(parses.size(), 1u);
        EXPECT_EQ(TreeText(parses.front()->GetRoot()), "MULT(PARAM(x), PARAM(y))");
        parses.clear();
    }
    EXPECT_EQ(ParseOutcome("2+3*4"), expected[0]);
}
