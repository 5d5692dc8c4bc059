// The formula language's syntax: token codes, syntax-tree nodes and one parse of a formula text.
// The generated lexer and parser stay behind this header: their macros (FLOAT, BOOLEAN, EOF ...)
// would clash with platform names, so only FormulaSyntax.cpp includes them.
#pragma once

#include <memory>

namespace Orvik::Math::Formula {

// The token codes, which are the node types of the syntax tree. 0 to 3 are the runtime's own.
enum class EToken : int {
    Param = 4, // imaginary: root of a variable or parameter reference
    Negate,    // imaginary: root of a unary minus
    String,
    Or,
    And,
    Equals,
    NotEquals,
    LowerThan,
    LowerThanEqual,
    GreaterThan,
    GreaterThanEqual,
    Plus,
    Minus,
    Mult,
    Div,
    Mod,
    Pow,
    Not,
    Integer,
    Float,
    DateTime,
    Boolean,
    Ident,
    EscapeSequenceFragment, // lexer fragments: never a node
    UnicodeEscapeFragment,
    HexDigitFragment,
    WhiteSpace, // hidden channel: never reaches the parser
    OpenParenthesis,
    CloseParenthesis,
    Comma,
};

// Parentheses open no deeper than this: the parser recurses once per level, so deeper text is
// refused before it is parsed.
constexpr int kMaximumParenthesisDepth = 256;
// No path from the root of a syntax tree is longer than this many nodes. The builders, and the
// function objects they make, recurse once per level; a long operator chain ('1+1+...') is as deep
// as it is long.
constexpr int kMaximumSyntaxTreeDepth = 1024;

// The name of a token code in the parser's token-name table ("PARAM", "'('" ...), null outside it.
const char* GetTokenName(int code);
// The number of entries of the token-name table, the runtime's four included.
int GetTokenNameCount();

// A node of a syntax tree, valid while its parse lives. A null node has type 0, no text and no
// children.
class CSyntaxNode {
public:
    CSyntaxNode() = default;
    explicit CSyntaxNode(void* tree) : m_tree(tree) {}

    bool IsNull() const { return m_tree == nullptr; }
    int GetType() const;
    // The token's text, or "PARAM" and "NEGATE" for the imaginary nodes; null when it has none.
    const char* GetText() const;
    int GetChildCount() const;
    // A null node for an index outside the children.
    CSyntaxNode GetChild(int index) const;

private:
    void* m_tree = nullptr;
};

// One parse of a formula text by an input stream, lexer, token stream and parser. The text must
// outlive the parse (the input stream reads it in place). The recognizers are reset when the parse
// ends and kept for a next parse, on any thread; a parse may be ended on any thread.
class CFormulaParse {
public:
    // The recognizers of a parse, known only to the parser's source.
    struct SRecognizers;

    explicit CFormulaParse(const char* text);
    ~CFormulaParse();
    CFormulaParse(const CFormulaParse&) = delete;
    CFormulaParse& operator=(const CFormulaParse&) = delete;

    // True when the text parsed into a tree the builders may walk: no syntax error, no lexical
    // error inside a token, and neither the parentheses nor the tree nested past their limits.
    bool Succeeded() const { return m_succeeded; }
    // The root of the syntax tree; null unless the text was parsed.
    CSyntaxNode GetRoot() const { return m_root; }
    // The syntax errors the parser reported.
    int GetSyntaxErrorCount() const { return m_syntaxErrors; }
    // The lexical errors reported after the lexer had begun a token ("5.", a lone "|", an
    // unterminated string): its recovery would drop the characters after them silently.
    int GetTokenErrorCount() const { return m_tokenErrors; }

private:
    std::unique_ptr<SRecognizers> m_recognizers;
    CSyntaxNode m_root;
    int m_syntaxErrors = 0;
    int m_tokenErrors = 0;
    bool m_succeeded = false;
};

// The depth of the deepest parenthesis in the text (0 without any), counted up to a NUL. Every
// "(" counts, also inside a quoted string or a date: such literals never build anyway.
int GetParenthesisDepth(const char* text);

// True when no path from the node down is longer than `maximumDepth` nodes. Walks without
// recursion, so any tree can be measured.
bool IsTreeDepthWithin(const CSyntaxNode& node, int maximumDepth);

} // namespace Orvik::Math::Formula
