// The one source that sees the generated lexer and parser: runs them over a formula text and
// exposes the syntax tree through the framework's own node type.
#include "Orvik/Math/Formula/FormulaSyntax.h"

#include <FormulaLexer.h>
#include <FormulaParser.h>

#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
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
// The room a kept set's token list and list of texts may have grown to (16 bytes an entry).
constexpr ANTLR3_UINT32 kKeptListRoom = 16384;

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

// A parse's recognizers: the input stream, lexer, token stream and parser (with its tree adaptor).
// Making them is most of a short formula's cost: the runtime gives each set two token pools, a
// tree pool and vector pools, about a megabyte that is allocated and faulted in anew every time.
// So the sets of ended parses are kept and handed, reset, to the next parses. The reset
// frees what the parse made and the pools a long formula added (past its first thousand tokens or
// nodes), so a kept set stays at its first size.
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

    // Makes the recognizers over the text; false when the runtime could not make one of them.
    bool Make(pANTLR3_UINT8 text, ANTLR3_UINT32 length);
    // Points the recognizers, reset by Recycle, at a new text.
    void Reuse(pANTLR3_UINT8 text, ANTLR3_UINT32 length);
    // Frees everything the last parse made (its tree, tokens, texts and errors) so that nothing of
    // it shows in the next; false when the set is better freed (not whole, or lists grown large).
    bool Recycle();

    pANTLR3_INPUT_STREAM input = nullptr;
    pFormulaLexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pFormulaParser parser = nullptr;
    SLexerErrorHook lexerErrors{nullptr, 0};
    // The input's string factory holds this many strings (the stream's name) before a parse: the
    // ones after it are the parse's own texts.
    ANTLR3_UINT32 stringsBeforeParse = 0;
};

namespace {

// The runtime's pool hand-out of its token factories, which the pristine hand-out below wraps.
// It is the same function for every factory, stored by each thread that makes recognizers.
std::atomic<pANTLR3_COMMON_TOKEN (*)(pANTLR3_TOKEN_FACTORY)> g_poolToken{nullptr};

// A reset token factory hands out its pooled tokens again as the last parse left them: still
// pointing at that parse's texts, indices and positions. Each token is made as it was fresh out of
// a new pool before the lexer or the tree adaptor fill it in.
pANTLR3_COMMON_TOKEN NewPristineToken(pANTLR3_TOKEN_FACTORY factory) {
    const pANTLR3_COMMON_TOKEN token = g_poolToken.load(std::memory_order_relaxed)(factory);
    if (token == nullptr)
        return nullptr;
    std::memset(static_cast<void*>(token), 0, sizeof(*token));
    antlr3SetTokenAPI(token);
    token->factoryMade = ANTLR3_TRUE;
    token->input = factory->input;
    token->strFactory = factory->input != nullptr ? factory->input->strFactory : nullptr;
    return token;
}

void HandOutPristineTokens(pANTLR3_TOKEN_FACTORY factory) {
    g_poolToken.store(factory->newToken, std::memory_order_relaxed);
    factory->newToken = &NewPristineToken;
}

// Frees a recognizer's reported exceptions and clears its error state.
void ClearErrors(pANTLR3_BASE_RECOGNIZER recognizer) {
    const pANTLR3_RECOGNIZER_SHARED_STATE state = recognizer->state;
    if (state->exception != nullptr)
        state->exception->freeEx(state->exception);
    state->exception = nullptr;
    state->error = ANTLR3_FALSE;
    state->errorRecovery = ANTLR3_FALSE;
    state->failed = ANTLR3_FALSE;
    state->errorCount = 0;
    state->lastErrorIndex = -1;
    state->backtracking = 0;
}

void ClearStack(pANTLR3_STACK stack) {
    stack->vector->clear(stack->vector);
    stack->top = nullptr;
}

// The factories below keep their first pool for the next parse and free the ones a long formula
// added, so a kept set stays at its first size and a parse pays for what its text needs.
template <class TItem> void FreePoolsAfterTheFirst(TItem** pools, ANTLR3_INT32 lastPool) {
    for (ANTLR3_INT32 pool = 1; pool <= lastPool; ++pool) {
        ANTLR3_FREE(pools[pool]);
        pools[pool] = nullptr;
    }
}

// A token factory's reset hands out the same pools again but forgets all but the first when it is
// closed; they are freed here.
void ResetTokenFactory(pANTLR3_TOKEN_FACTORY factory) {
    FreePoolsAfterTheFirst(factory->pools, factory->maxPool);
    factory->maxPool = 0;
    factory->reset(factory);
}

// A vector factory has no reset: the vectors that grew past their own room give their entries
// back, as closing the factory does, and the first pool is handed out again from its start.
void ResetVectorFactory(pANTLR3_VECTOR_FACTORY factory) {
    for (ANTLR3_INT32 pool = 0; pool <= factory->thisPool; ++pool) {
        const ANTLR3_UINT32 used = pool == factory->thisPool ? factory->nextVector : ANTLR3_FACTORY_VPOOL_SIZE;
        for (ANTLR3_UINT32 index = 0; index < used; ++index) {
            const pANTLR3_VECTOR vector = factory->pools[pool] + index;
            if (vector->factoryMade == ANTLR3_TRUE && vector->elementsSize > ANTLR3_VECTOR_INTERNAL_SIZE)
                ANTLR3_FREE(vector->elements);
            vector->elements = vector->internal;
            vector->elementsSize = ANTLR3_VECTOR_INTERNAL_SIZE;
            vector->count = 0;
        }
    }
    FreePoolsAfterTheFirst(factory->pools, factory->thisPool);
    factory->thisPool = 0;
    factory->nextVector = 0;
    ClearStack(factory->freeStack);
}

// Nor has the tree factory: its first pool is handed out again, with its child lists and no
// orphaned nil node waiting for reuse.
void ResetTreeFactory(pANTLR3_ARBORETUM factory) {
    ResetVectorFactory(factory->vFactory);
    FreePoolsAfterTheFirst(factory->pools, factory->thisPool);
    factory->thisPool = 0;
    factory->nextTree = 0;
    ClearStack(factory->nilStack);
}

// The sets kept for the next parses: one store for the process, behind a lock held for a pointer
// move. A store per thread would need a destructor at every thread's end, and such a destructor
// keeps the module that holds it loaded for as long as any thread that once parsed lives. Two sets
// serve a skin read on one thread while another thread parses too; more parses at once make their
// own. Trivially destructible, so a parse that ends while the statics end still finds it.
constexpr std::size_t kKeptRecognizerSets = 2;

struct SKeptRecognizers {
    std::mutex mutex;
    std::array<CFormulaParse::SRecognizers*, kKeptRecognizerSets> sets{};
    std::size_t count = 0;
    bool ended = false; // the module or the process is ending: nothing is kept any more
};
static_assert(std::is_trivially_destructible_v<SKeptRecognizers>);
SKeptRecognizers g_kept;

// Frees the kept sets when the module is unloaded or the process ends.
struct SKeptRecognizersEnd {
    SKeptRecognizersEnd() = default;
    SKeptRecognizersEnd(const SKeptRecognizersEnd&) = delete;
    SKeptRecognizersEnd& operator=(const SKeptRecognizersEnd&) = delete;
    ~SKeptRecognizersEnd() {
        const std::lock_guard<std::mutex> lock(g_kept.mutex);
        g_kept.ended = true;
        for (std::size_t index = 0; index < g_kept.count; ++index)
            delete g_kept.sets[index];
        g_kept.count = 0;
    }
} g_keptEnd;

std::unique_ptr<CFormulaParse::SRecognizers> TakeKeptRecognizers() {
    const std::lock_guard<std::mutex> lock(g_kept.mutex);
    if (g_kept.count == 0)
        return nullptr;
    return std::unique_ptr<CFormulaParse::SRecognizers>(g_kept.sets[--g_kept.count]);
}

// Keeps a recycled set, or frees it when the store is full or ending.
void KeepRecognizers(std::unique_ptr<CFormulaParse::SRecognizers> recognizers) {
    const std::lock_guard<std::mutex> lock(g_kept.mutex);
    if (!g_kept.ended && g_kept.count < kKeptRecognizerSets)
        g_kept.sets[g_kept.count++] = recognizers.release();
}

} // namespace

bool CFormulaParse::SRecognizers::Make(pANTLR3_UINT8 text, ANTLR3_UINT32 length) {
    // The stream reads the text in place and is named by it, which only error reports show.
    input = antlr3StringStreamNew(text, ANTLR3_ENC_8BIT, length, text);
    if (input == nullptr)
        return false;
    stringsBeforeParse = input->strFactory->index;
    lexer = FormulaLexerNewSSD(input, nullptr);
    if (lexer == nullptr)
        return false;
    const pANTLR3_BASE_RECOGNIZER lexerRecognizer = lexer->pLexer->rec;
    HandOutPristineTokens(lexerRecognizer->state->tokFactory);
    lexerErrors.report = lexerRecognizer->reportError;
    lexerRecognizer->state->userp = &lexerErrors;
    lexerRecognizer->reportError = &ReportLexerError;
    tokens = antlr3CommonTokenStreamSourceNew(kTokenStreamSizeHint, TOKENSOURCE(lexer));
    if (tokens == nullptr)
        return false;
    parser = FormulaParserNewSSD(tokens, nullptr);
    if (parser == nullptr)
        return false;
    HandOutPristineTokens(parser->adaptor->tokenFactory);
    const pANTLR3_BASE_RECOGNIZER parserRecognizer = parser->pParser->rec;
    parserRecognizer->recover = &SkipToEndOfInput;
    parserRecognizer->computeCSRuleFollow = &NothingFollowsFromTheOpenRules;
    return true;
}

void CFormulaParse::SRecognizers::Reuse(pANTLR3_UINT8 text, ANTLR3_UINT32 length) {
    input->reuse(input, text, length, text);
    stringsBeforeParse = input->strFactory->index;
}

bool CFormulaParse::SRecognizers::Recycle() {
    if (input == nullptr || lexer == nullptr || tokens == nullptr || parser == nullptr)
        return false;
    // The token list and the list of texts never shrink: lists a very long formula grew go with
    // the set.
    if (tokens->tokens->elementsSize > kKeptListRoom || input->strFactory->strings->elementsSize > kKeptListRoom)
        return false;

    // The texts the parse asked for (token and node texts), newest first.
    const pANTLR3_STRING_FACTORY strings = input->strFactory;
    while (strings->index > stringsBeforeParse) {
        const auto last = static_cast<pANTLR3_STRING>(strings->strings->get(strings->strings, strings->index - 1));
        strings->destroy(strings, last);
    }

    const pANTLR3_BASE_RECOGNIZER lexerRecognizer = lexer->pLexer->rec;
    // The lexer's own end-of-input and skip tokens outlive a parse; a report may have given them a
    // text, which went with the parse's texts.
    const pANTLR3_TOKEN_SOURCE source = lexerRecognizer->state->tokSource;
    for (const pANTLR3_COMMON_TOKEN kept : {&source->eofToken, &source->skipToken}) {
        kept->textState = ANTLR3_TEXT_NONE;
        kept->tokText.text = nullptr;
    }
    ClearErrors(lexerRecognizer);
    ResetTokenFactory(lexerRecognizer->state->tokFactory);
    lexerRecognizer->reset(lexerRecognizer);
    lexerErrors.tokenErrors = 0;
    tokens->reset(tokens);

    const pANTLR3_BASE_RECOGNIZER parserRecognizer = parser->pParser->rec;
    ClearErrors(parserRecognizer);
    // The factory of the tokens the parser's recovery assumed missing, made on its first error.
    if (parserRecognizer->state->tokFactory != nullptr) {
        parserRecognizer->state->tokFactory->close(parserRecognizer->state->tokFactory);
        parserRecognizer->state->tokFactory = nullptr;
    }
    parser->reset(parser);
    ResetTokenFactory(parser->adaptor->tokenFactory);
    ResetTreeFactory(static_cast<pANTLR3_COMMON_TREE_ADAPTOR>(parser->adaptor->super)->arboretum);
    return true;
}

CFormulaParse::CFormulaParse(const char* text) {
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    if (length >= std::numeric_limits<ANTLR3_UINT32>::max())
        return;
    if (GetParenthesisDepth(text) > kMaximumParenthesisDepth)
        return;

    auto* bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
    m_recognizers = TakeKeptRecognizers();
    if (m_recognizers != nullptr) {
        m_recognizers->Reuse(bytes, static_cast<ANTLR3_UINT32>(length));
    } else {
        m_recognizers = std::make_unique<SRecognizers>();
        if (!m_recognizers->Make(bytes, static_cast<ANTLR3_UINT32>(length)))
            return;
    }
    SRecognizers& parts = *m_recognizers;

    const FormulaParser_formula_return result = parts.parser->formula(parts.parser);
    m_syntaxErrors = static_cast<int>(parts.parser->pParser->rec->state->errorCount);
    m_tokenErrors = parts.lexerErrors.tokenErrors;
    m_root = CSyntaxNode(result.tree);
    m_succeeded = m_syntaxErrors == 0 && m_tokenErrors == 0 && !m_root.IsNull() &&
                  IsTreeDepthWithin(m_root, kMaximumSyntaxTreeDepth);
}

CFormulaParse::~CFormulaParse() {
    if (m_recognizers != nullptr && m_recognizers->Recycle())
        KeepRecognizers(std::move(m_recognizers));
}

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
