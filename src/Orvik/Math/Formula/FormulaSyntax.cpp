// The one source that sees the generated lexer and parser: runs them over a formula text and
// exposes the syntax tree through the framework's own node type.
#include "Orvik/Math/Formula/FormulaSyntax.h"

#include <FormulaLexer.h>
#include <FormulaParser.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// The parser's token-name table, which the generated header does not declare.
extern "C" pANTLR3_UINT8 FormulaParserTokenNames[];

namespace Orvik::Math::Formula {

// The generated codes must be the ones the builders dispatch on.
static_assert(static_cast<int>(EToken::Param) == PARAM && static_cast<int>(EToken::Negate) == NEGATE);
static_assert(static_cast<int>(EToken::String) == STRING && static_cast<int>(EToken::Or) == OR);
static_assert(static_cast<int>(EToken::And) == AND && static_cast<int>(EToken::Equals) == EQUALS);
static_assert(static_cast<int>(EToken::NotEquals) == NOTEQUALS && static_cast<int>(EToken::LowerThan) == LTH);
static_assert(static_cast<int>(EToken::LowerThanEqual) == LTEQ && static_cast<int>(EToken::GreaterThan) == GT);
static_assert(static_cast<int>(EToken::GreaterThanEqual) == GTEQ && static_cast<int>(EToken::Plus) == PLUS);
static_assert(static_cast<int>(EToken::Minus) == MINUS && static_cast<int>(EToken::Mult) == MULT);
static_assert(static_cast<int>(EToken::Div) == DIV && static_cast<int>(EToken::Mod) == MOD);
static_assert(static_cast<int>(EToken::Pow) == POW && static_cast<int>(EToken::Not) == NOT);
static_assert(static_cast<int>(EToken::Integer) == INTEGER && static_cast<int>(EToken::Float) == FLOAT);
static_assert(static_cast<int>(EToken::DateTime) == DATETIME && static_cast<int>(EToken::Boolean) == BOOLEAN);
static_assert(static_cast<int>(EToken::Ident) == IDENT &&
              static_cast<int>(EToken::EscapeSequenceFragment) == EscapeSequence);
static_assert(static_cast<int>(EToken::UnicodeEscapeFragment) == UnicodeEscape &&
              static_cast<int>(EToken::HexDigitFragment) == HexDigit);
static_assert(static_cast<int>(EToken::WhiteSpace) == WS && static_cast<int>(EToken::OpenParenthesis) == T__31);
static_assert(static_cast<int>(EToken::CloseParenthesis) == T__32 && static_cast<int>(EToken::Comma) == T__33);

namespace {

constexpr int kTokenNameCount = T__33 + 1;
// Room for the tokens of a typical formula before the stream grows.
constexpr ANTLR3_UINT32 kTokenStreamSizeHint = 1025;

// What the lexer's error hook needs: the runtime's own report, and where to count the errors
// that stopped a token half-way.
struct SLexerErrorHook {
    void (*report)(pANTLR3_BASE_RECOGNIZER recognizer);
    int tokenErrors;
};

// A lexer that fails after it has begun a token (the index is past the token's start) has lost
// that token, and its recovery drops the next character as well: '5.+1' would read as '1'. Such
// an error must fail the formula. An error at the token's start only skips a character that
// starts no token, which the language allows.
void ReportLexerError(pANTLR3_BASE_RECOGNIZER recognizer) {
    auto* hook = static_cast<SLexerErrorHook*>(recognizer->state->userp);
    const auto lexer = static_cast<pANTLR3_LEXER>(recognizer->super);
    const pANTLR3_INT_STREAM characters = lexer->input->istream;
    if (characters->index(characters) > recognizer->state->tokenStartCharIndex)
        ++hook->tokenErrors;
    hook->report(recognizer);
}

// Once the parser has reported a syntax error the formula has failed: nothing it recovers is ever
// built. The runtime's recovery computes the tokens that may follow from the whole stack of open
// rules, at each open rule in turn, which made deeply nested invalid text ('((((1)+)+)+...',
// '((((f(,))))') take seconds. So the parser resynchronises by skipping the rest of the input at
// once, and assumes a missing token only from what may follow in the rule at hand; the open rules
// then close on the end of the input.
void SkipToEndOfInput(pANTLR3_BASE_RECOGNIZER recognizer) {
    const auto parser = static_cast<pANTLR3_PARSER>(recognizer->super);
    const pANTLR3_INT_STREAM tokens = parser->tstream->istream;
    while (tokens->_LA(tokens, 1) != ANTLR3_TOKEN_EOF)
        tokens->consume(tokens);
}

// What the open rules let follow: nothing, rather than a walk over all of them (the caller frees
// the set).
pANTLR3_BITSET NothingFollowsFromTheOpenRules(pANTLR3_BASE_RECOGNIZER) { return antlr3BitsetNew(0); }

pANTLR3_BASE_TREE Tree(void* tree) { return static_cast<pANTLR3_BASE_TREE>(tree); }

} // namespace

const char* GetTokenName(int code) {
    if (code < 0 || code >= kTokenNameCount)
        return nullptr;
    return reinterpret_cast<const char*>(FormulaParserTokenNames[code]);
}

int GetTokenNameCount() { return kTokenNameCount; }

int CSyntaxNode::GetType() const {
    return m_tree != nullptr ? static_cast<int>(Tree(m_tree)->getType(Tree(m_tree))) : 0;
}

const char* CSyntaxNode::GetText() const {
    if (m_tree == nullptr)
        return nullptr;
    const pANTLR3_STRING text = Tree(m_tree)->getText(Tree(m_tree));
    return text != nullptr ? reinterpret_cast<const char*>(text->chars) : nullptr;
}

int CSyntaxNode::GetChildCount() const {
    return m_tree != nullptr ? static_cast<int>(Tree(m_tree)->getChildCount(Tree(m_tree))) : 0;
}

CSyntaxNode CSyntaxNode::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount())
        return CSyntaxNode();
    return CSyntaxNode(Tree(m_tree)->getChild(Tree(m_tree), static_cast<ANTLR3_UINT32>(index)));
}

struct CFormulaParse::SRecognizers {
    SRecognizers() = default;
    SRecognizers(const SRecognizers&) = delete;
    SRecognizers& operator=(const SRecognizers&) = delete;
    // The parser frees the syntax tree with it; each part is freed before what it reads from.
    ~SRecognizers() {
        if (parser != nullptr)
            parser->free(parser);
        if (tokens != nullptr)
            tokens->free(tokens);
        if (lexer != nullptr)
            lexer->free(lexer);
        if (input != nullptr)
            input->close(input);
    }

    pANTLR3_INPUT_STREAM input = nullptr;
    pFormulaLexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pFormulaParser parser = nullptr;
    SLexerErrorHook lexerErrors{nullptr, 0};
};

CFormulaParse::CFormulaParse(const char* text) {
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    if (length >= std::numeric_limits<ANTLR3_UINT32>::max())
        return;
    if (GetParenthesisDepth(text) > kMaximumParenthesisDepth)
        return;

    m_recognizers = std::make_unique<SRecognizers>();
    SRecognizers& parts = *m_recognizers;
    // The stream reads the text in place and is named by it, which only error reports show.
    auto* bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
    parts.input = antlr3StringStreamNew(bytes, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length), bytes);
    if (parts.input == nullptr)
        return;
    parts.lexer = FormulaLexerNewSSD(parts.input, nullptr);
    if (parts.lexer == nullptr)
        return;
    const pANTLR3_BASE_RECOGNIZER lexerRecognizer = parts.lexer->pLexer->rec;
    parts.lexerErrors.report = lexerRecognizer->reportError;
    lexerRecognizer->state->userp = &parts.lexerErrors;
    lexerRecognizer->reportError = &ReportLexerError;
    parts.tokens = antlr3CommonTokenStreamSourceNew(kTokenStreamSizeHint, TOKENSOURCE(parts.lexer));
    if (parts.tokens == nullptr)
        return;
    parts.parser = FormulaParserNewSSD(parts.tokens, nullptr);
    if (parts.parser == nullptr)
        return;
    const pANTLR3_BASE_RECOGNIZER parserRecognizer = parts.parser->pParser->rec;
    parserRecognizer->recover = &SkipToEndOfInput;
    parserRecognizer->computeCSRuleFollow = &NothingFollowsFromTheOpenRules;

    const FormulaParser_formula_return result = parts.parser->formula(parts.parser);
    m_syntaxErrors = static_cast<int>(parts.parser->pParser->rec->state->errorCount);
    m_tokenErrors = parts.lexerErrors.tokenErrors;
    m_root = CSyntaxNode(result.tree);
    m_succeeded = m_syntaxErrors == 0 && m_tokenErrors == 0 && !m_root.IsNull() &&
                  IsTreeDepthWithin(m_root, kMaximumSyntaxTreeDepth);
}

CFormulaParse::~CFormulaParse() = default;

int GetParenthesisDepth(const char* text) {
    int depth = 0;
    int deepest = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '(') {
            if (++depth > deepest)
                deepest = depth;
        } else if (*c == ')' && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool IsTreeDepthWithin(const CSyntaxNode& node, int maximumDepth) {
    if (node.IsNull())
        return true;
    struct SPending {
        CSyntaxNode node;
        int depth;
    };
    std::vector<SPending> pending{{node, 1}};
    while (!pending.empty()) {
        const SPending current = pending.back();
        pending.pop_back();
        if (current.depth > maximumDepth)
            return false;
        const int children = current.node.GetChildCount();
        for (int index = 0; index < children; ++index)
            pending.push_back({current.node.GetChild(index), current.depth + 1});
    }
    return true;
}

} // namespace Orvik::Math::Formula
