// The skin parser: reads a skin or model file and the files it includes with the XML library's SAX2
// reader, runs the preprocessor (includes, definitions, templates) and dispatches every resulting
// element, attributes substituted, to the element handlers readers register by tag name. The XML
// library stays inside SkinParser.cpp: readers see elements and attribute sets of this framework only.
//
// Every file enters the system here and is written by anyone: readers never touch the network or
// read what the file names through entities, and every read works within the budget of
// ParserLimits.h. Each element's begin records what it did; its end undoes exactly that, so a
// name that becomes a template or a definition between begin and end cannot misroute the end.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/DefineParser.h"
#include "Orvik/SkinEngine/ParsedTemplate.h"
#include "Orvik/SkinEngine/ParserElementHandler.h"
#include "Orvik/SkinEngine/ParserLimits.h"
#include "Orvik/SkinEngine/TemplateParser.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <vector>

namespace Orvik::SkinEngine {

using BeginElementCommand = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>;
using EndElementCommand = Core::TIReturnCommand<bool>;

// The state of a REPEAT: count, first index, index list and name, and the recording flag, on while
// a REPEAT body is recorded.
struct CRepeatState {
    int count = 0;
    int start = 0;
    Core::CCharString indexList;
    Core::CCharString indexName;
    bool recording = false;
};

// One parser is used by one thread at a time; parsers on different threads may read at once.
class CSkinParser : public IParserElementHandler {
public:
    // "rootFilePath" then "currentFile": what a replay of recorded content in another parser needs
    // to resolve file attributes as the read that recorded it did.
    class CPublicState : public virtual Serialization::ISerializable {
    public:
        explicit CPublicState(CSkinParser* parser) : m_parser(parser) {}
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        CSkinParser* m_parser;
    };

    // The log is not owned and must outlive the parser.
    explicit CSkinParser(Core::IMessageLog* log);
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;
    ~CSkinParser() override;

    // Handler maps. The parser owns every command given to it, also when registration fails.
    bool RegisterBeginElementHandler(const char* name, BeginElementCommand* command);
    bool RegisterEndElementHandler(const char* name, EndElementCommand* command);
    template <class Target>
    bool RegisterBeginElementHandler(const char* name, Target* object,
                                     bool (Target::*method)(const Containers::IConstNamedAttributes&)) {
        return RegisterBeginElementHandler(
            name, new Core::TArgReturnCommand<Target, bool, const Containers::IConstNamedAttributes&>(object, method));
    }
    template <class Target> bool RegisterEndElementHandler(const char* name, Target* object, bool (Target::*method)()) {
        return RegisterEndElementHandler(name, new Core::TReturnCommand<Target, bool>(object, method));
    }
    // Registers every row of a reader's table: its begin handler and, where the row has one, its end
    // handler, both called on `target`.
    template <class Target, std::size_t N>
    void RegisterElementRows(Target* target, const TElementHandlerRow<Target> (&rows)[N]) {
        for (const TElementHandlerRow<Target>& row : rows) {
            RegisterBeginElementHandler(row.element, target, row.begin);
            if (row.end != nullptr)
                RegisterEndElementHandler(row.element, target, row.end);
        }
    }
    void UnregisterBeginElementHandler(const char* name);
    void UnregisterEndElementHandler(const char* name);
    void ClearElementHandlers();
    void RegisterPreprocessorHandlers();
    void ResetElementHandlers();

    // Reading. Parse is false when anything of the read failed: set-up, a missing root file, a
    // fatal XML error, a limit, or any dispatch.
    void SetRootElementName(const char* name);
    void SetVariable(const char* name, const char* value);
    bool Parse(const char* file);
    bool ReadFile(const char* file);

    bool FileExists(const char* path);
    void ClearFileExistsCache();
    const char* GetCurrentElementName() const { return m_currentElementName.GetText(); }
    const char* GetRootFilePath() const { return m_rootFilePath.GetText(); }
    const char* GetCurrentFile() const { return m_currentFile.GetText(); }
    int GetLineNumber() const;

    // Content recording: the elements that follow the current one are recorded, expanded, until
    // its end; EndContentRecording hands back the recorded template (owned by the caller) and the
    // target, or null and null when nothing is being recorded.
    void BeginContentRecording(void* target);
    IParsedTemplate* EndContentRecording(void** target);

    CPublicState& GetPublicState() { return m_publicState; }
    // Replays a recorded body to its end with the parameters, which the files it includes see as
    // variables while it runs; afterwards the variables of those names are as they were.
    void ReplayWithParameters(IParsedTemplate& body, const Containers::IConstNamedAttributes& parameters);

    // The elements one read or replay may dispatch, never above the process's element budget
    // (GetReadBudgets): a collection item's parser gets what its model's budget has left.
    void LimitDispatchedElements(long count) { m_elementBudget = std::clamp(count, 0L, m_budgets.dispatchedElements); }
    long GetDispatchedElements() const { return m_dispatchedElements; }

    // Attribute values that need the read: formulas report with the current line, and file paths
    // are resolved below the root file's folder (only normalised outside a read). Every path is a
    // new[] text the caller deletes, or null.
    // A decimal integer that is the whole text (a missing or empty attribute gives 0), else a
    // constant formula whose value lies in the int range, truncated toward zero; anything else is
    // logged as an invalid formula and leaves `value` unchanged, with the result false.
    bool GetIntOrFormulaAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value);
    char* GetNamedFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) const;
    char* GetFileAttributeByParts(const Containers::IConstNamedAttributes& attributes, const NameParts& parts) const;
    // With k parts, for p from k down to 1: the path of the attribute named by the first p parts,
    // with the remaining parts inserted before its last '.', when that file exists.
    char* FindVariantFile(const Containers::IConstNamedAttributes& attributes, const NameParts& parts);
    // The attribute named by all parts as it is, else the first variant file of the parts, then of
    // fewer and fewer leading parts.
    char* FindFileAttribute(const Containers::IConstNamedAttributes& attributes, const NameParts& parts);
    // The attribute named by the name and state parts as it is, else for h name parts (all down to
    // one) and the state parts from the j-th on (first to last): the first variant file.
    char* FindStateFileAttribute(const Containers::IConstNamedAttributes& attributes, const NameParts& nameParts,
                                 const NameParts& stateParts);

    // The dispatch.
    bool BeginElement(const char* name, const Containers::IConstNamedAttributes& attributes) override;
    bool EndElement(const char* name) override;

    // ---- Preprocessor elements, registered by RegisterPreprocessorHandlers from the row table of
    // SkinParserPreprocessor.cpp, where they live.
    bool OnInclude(const Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
    bool OnDefine(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineEnd();
    bool OnUndefine(const Containers::IConstNamedAttributes& attributes);
    bool OnUndefineEnd();
    bool OnTemplate(const Containers::IConstNamedAttributes& attributes);
    bool OnTemplateEnd();
    bool OnVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeat(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatEnd();
    bool OnScript(const Containers::IConstNamedAttributes& attributes);

protected:
    // Removes the local variables whose scope has ended at the current element depth.
    void ReleaseLocalVariables();
    void ResetRepeatState();

    struct CLocalVariable {
        int depth;
        Core::CCharString name;
    };

    Core::IMessageLog* m_log;
    CTemplateParser m_repeatRecorder;
    CRepeatState m_repeatState;
    Containers::CNamedAttributes m_variables;
    std::vector<CLocalVariable> m_localVariables;
    int m_elementDepth = 0;

private:
    struct CRecord;
    class CXMLFileReader;
    class CReadStopped;
    class CFileStopped;

    // `links` counts the definition links followed to reach `name` from the element `written`.
    bool DispatchBegin(const char* name, const Containers::IConstNamedAttributes& attributes, int links,
                       const char* written);
    bool DispatchElement(const char* name, const Containers::IConstNamedAttributes& attributes, int links,
                         const char* written);
    bool DispatchHandler(const char* name, const Containers::IConstNamedAttributes& attributes);
    bool DispatchInstance(const char* name, IParsedTemplate& found,
                          const Containers::IConstNamedAttributes& attributes);
    // Undoes the top record; with `runEndHandlers` false nothing the readers registered runs and
    // paused instances are deleted unfinished (a file that ended with elements open).
    bool UndoTopRecord(bool runEndHandlers);
    void DropRecordsAbove(std::size_t base);
    std::unique_ptr<CRecord>& PushRecord(int kind, const char* name);
    bool CountDispatch(const char* name, const Containers::IConstNamedAttributes& attributes);
    void ReplaceAttributeVariablesChecked(Containers::INamedAttributes& attributes);
    bool ReadOpenedFile();
    bool CheckFileMayBeRead(const char* file, const Core::CCharString& normalized);
    bool BeginReading();
    void EndReading();
    void LogOnce(unsigned int limit, int type, const Core::CCharString& text);
    void Log(int type, const Core::CCharString& text);
    // The XML reader's own messages: the prefix formats the line, the file follows the text.
    void LogXMLMessage(const char* prefix, int type, int line, const Core::CCharString& message);
    // The elements of the file being read, as the XML reader reports them: the begin counts the
    // file's nesting (the element's name is the current element name from now on) and may stop the
    // file or the read, by exception, before the element is dispatched.
    void EnterFileElement(const char* name);
    void LeaveFileElement(const char* name);
    Core::CCharString ResolveRootFile(const Containers::IConstNamedAttributes& attributes) const;
    // Sets a variable within the read's bound on variable text; false, and nothing set, beyond it.
    bool StoreVariable(const char* name, const char* value);
    void RemoveVariable(const char* name);
    void ReplayRepeatInstance(IParsedTemplate& body, const char* indexName, const char* indexValue);

    Containers::CCharStringHashMap<bool> m_fileExists;
    // An entry without a command is a name with no handler (kept for the next registration).
    Containers::CCharStringHashMap<std::unique_ptr<BeginElementCommand>> m_beginHandlers;
    Containers::CCharStringHashMap<std::unique_ptr<EndElementCommand>> m_endHandlers;
    bool m_success = true;
    Core::CCharString m_currentElementName;
    bool m_rootSeen = false;
    CDefineParser m_definitions;
    CTemplateParser m_templateRecorder;
    std::unique_ptr<CTemplateParser> m_contentRecorder;
    void* m_contentTarget = nullptr;
    int m_contentDepth = 0;
    int m_contentRecording = 0; // counts the recordings begun, so a record knows its own
    bool m_inDefine = false;
    bool m_inUndefine = false;
    bool m_inTemplate = false;
    const CXMLFileReader* m_fileReader = nullptr; // of the file being read, which knows the line
    Core::CCharString m_rootElementName;
    Core::CCharString m_currentFile;
    Core::CCharString m_rootFilePath;
    std::set<Core::CCharString> m_includedOnce;
    CPublicState m_publicState;

    // What each open element's begin did, innermost last.
    std::vector<std::unique_ptr<CRecord>> m_records;
    int m_openElements = 0; // records here and those held by paused instances
    // The files open in the chain of includes, normalised, root first.
    std::vector<Core::CCharString> m_openFiles;
    int m_fileReads = 0;
    int m_fileNesting = 0; // open elements of the file being read
    long m_dispatchedElements = 0;
    const SReadBudgets m_budgets = GetReadBudgets();     // the process's, when the parser was made
    long m_elementBudget = m_budgets.dispatchedElements; // of one read or replay, at most that
    long long m_dispatchedTextBytes = 0;
    bool m_stopped = false; // the budget is spent: nothing more is dispatched in this read
    int m_dispatchNesting = 0;
    unsigned int m_limitsLogged = 0; // one bit per limit message already logged in this read
    Containers::CCharStringHashSet m_recursionLogged;
    long long m_variableTextBytes = 0; // names and values of m_variables
};

} // namespace Orvik::SkinEngine
