// Tests of the formula language's syntax: token codes and names, the trees the parser builds, the
// texts it refuses, the lexer's error rule and the nesting limits.
#include "Orvik/Math/Formula/FormulaSyntax.h"

#include <gtest/gtest.h>

#include <string>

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
