// The skin parser: safe SAX2 reading (the one file that sees the XML library's reader), the element
// dispatch with its records, definitions and templates in the read, and content recording.
#include "Orvik/SkinEngine/SkinParser.h"

#include "Orvik/Containers/NamedAttributesWalk.h"
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/SkinEngine/ParserLimits.h"
#include "Orvik/SkinEngine/SkinParserText.h"
#include "Orvik/SkinEngine/VariableSubstitution.h"
#include "Orvik/SkinEngine/XMLBlockCache.h"
#include "Orvik/SkinEngine/XMLLibrary.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace Orvik::SkinEngine {

using namespace ParserText;

namespace {

constexpr const char* kTemplatePlaceholderName = "TEMPLATE_INNER_CONTENT";
constexpr const char* kRecordedContentId = "RecordedContent";

long long AttributesTextBytes(const char* name, const Containers::IConstNamedAttributes& attributes) {
    long long bytes = static_cast<long long>(std::strlen(name));
    Containers::ForEachAttribute(attributes, [&bytes](const char* attributeName, const char* value) {
        bytes += static_cast<long long>(std::strlen(attributeName) + std::strlen(value));
    });
    return bytes;
}

// The memory of every reader and file source the skin reader makes: the kept blocks, so the
// document reader of about 160 KiB made for every file read is not mapped anew each time. Given to
// each reader rather than to the library as a whole, so that nothing outside this module's readers
// calls into it: every block is back before the reader is deleted here.
class CXMLReaderMemory final : public xercesc::MemoryManager {
public:
    xercesc::MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override {
        void* block = AllocateXMLBlock(size);
        if (block == nullptr)
            throw xercesc::OutOfMemoryException();
        return block;
    }
    void deallocate(void* block) override { FreeXMLBlock(block); }
};

CXMLReaderMemory g_readerMemory;

} // namespace

// Thrown when the read's budget is spent: it ends every XML reader and template replay at once
// and is caught where the read (or a dispatch outside any read) began.
class CSkinParser::CReadStopped {};

// Thrown when one file nests too deeply: it ends that file's reader only.
class CSkinParser::CFileStopped {};

// What the begin of one element did, so that its end undoes exactly that.
struct CSkinParser::CRecord {
    enum EKind {
        kRepeatRecorded,   // recorded into the repeat recorder
        kDefineChild,      // a child of DEFINE: a definition (depth raised)
        kTemplateRecorded, // recorded into the template recorder
        kUndefineChild,    // a child of UNDEFINE (depth raised)
        kRejected,         // refused by the root check
        kLink,             // a defined name dispatched under its base type: the record above it
        kInstance,         // a template instance (possibly refused: no instance)
        kContentRecorded,  // recorded into the content recorder of `contentRecording`
        kHandler,          // dispatched to the handlers under `name` (depth raised)
        kIgnored,          // beyond a limit: nothing to undo
    };

    CRecord(EKind recordKind, const char* recordName) : kind(recordKind), name(recordName) {}

    EKind kind;
    Core::CCharString name;
    bool closesLink = false; // its end also ends the kLink record below it
    std::unique_ptr<IParsedTemplateInstance> instance;
    // The records a paused replay left open, bottom first: they close when the instance finishes.
    std::vector<std::unique_ptr<CRecord>> paused;
    int contentRecording = 0;
    // A handler's begin: the modes before it and what it opened, undone when its file ends first.
    bool inDefine = false;
    bool inUndefine = false;
    bool inTemplate = false;
    bool repeatRecording = false;
    bool startedContentRecording = false;
    bool startedTemplate = false;
    Core::CCharString templateId;
};

// The SAX2 handler of one file's read: it hands the XML reader's elements to the parser as elements
// and attribute sets of this framework, its messages to the parser's log, and knows the file's
// current line. Every entity request is answered with an empty input. DefaultHandler brings the six
// SAX2 handler interfaces; only these callbacks do work.
class CSkinParser::CXMLFileReader : public xercesc::DefaultHandler {
public:
    explicit CXMLFileReader(CSkinParser& parser) : m_parser(parser) {}

    int GetLineNumber() const { return m_locator != nullptr ? static_cast<int>(m_locator->getLineNumber()) : 0; }

    void startElement(const XMLCh* /*uri*/, const XMLCh* /*localName*/, const XMLCh* qualifiedName,
                      const xercesc::Attributes& attributes) override {
        TranscodeToUtf8(qualifiedName, m_name);
        m_parser.EnterFileElement(m_name.GetText());
        // A name given twice keeps its last value.
        Containers::CNamedAttributes set;
        const XMLSize_t count = attributes.getLength();
        for (XMLSize_t index = 0; index < count; ++index) {
            TranscodeToUtf8(attributes.getQName(index), m_name);
            TranscodeToUtf8(attributes.getValue(index), m_value);
            set.SetAttribute(m_name.GetText(), m_value.GetText());
        }
        m_parser.BeginElement(m_parser.m_currentElementName.GetText(), set);
    }

    void endElement(const XMLCh* /*uri*/, const XMLCh* /*localName*/, const XMLCh* qualifiedName) override {
        TranscodeToUtf8(qualifiedName, m_name);
        m_parser.LeaveFileElement(m_name.GetText());
    }

    void setDocumentLocator(const xercesc::Locator* locator) override { m_locator = locator; }

    void warning(const xercesc::SAXParseException& exception) override {
        Log("%d: ", Core::IMessageLog::kWarning, exception);
    }

    void error(const xercesc::SAXParseException& exception) override {
        Log("line %d: ", Core::IMessageLog::kError, exception);
    }

    void fatalError(const xercesc::SAXParseException& exception) override {
        Log("Fatal error line %d: ", Core::IMessageLog::kError, exception);
        // The file could not be read to its end: the read has failed, whatever the handlers said.
        m_parser.m_success = false;
    }

    xercesc::InputSource* resolveEntity(const XMLCh* /*publicId*/, const XMLCh* /*systemId*/) override {
        static const XMLByte kNothing[] = {0};
        return new xercesc::MemBufInputSource(kNothing, 0, "", false);
    }

private:
    void Log(const char* prefix, int type, const xercesc::SAXParseException& exception) {
        m_parser.LogXMLMessage(prefix, type, static_cast<int>(exception.getLineNumber()),
                               TranscodeToUtf8(exception.getMessage()));
    }

    CSkinParser& m_parser;
    const xercesc::Locator* m_locator = nullptr;
    // The names and values of the file's elements as UTF-8, their buffers kept from one to the next.
    Core::CCharString m_name;
    Core::CCharString m_value;
};

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const {
    const bool rootWritten = stream.WriteString("rootFilePath", m_parser->m_rootFilePath.GetText());
    const bool fileWritten = stream.WriteString("currentFile", m_parser->m_currentFile.GetText());
    return rootWritten && fileWritten;
}

bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream) {
    const bool rootRead = Serialization::ReadValue(stream, "rootFilePath", m_parser->m_rootFilePath);
    const bool fileRead = Serialization::ReadValue(stream, "currentFile", m_parser->m_currentFile);
    return rootRead && fileRead;
}

CSkinParser::CSkinParser(Core::IMessageLog* log)
    : m_log(log), m_repeatRecorder(kRepeatElementName, nullptr, log), m_definitions(log),
      m_templateRecorder(kTemplateElementName, kTemplatePlaceholderName, log), m_publicState(this) {
    RegisterPreprocessorHandlers();
}

CSkinParser::~CSkinParser() {
    // Paused instances refer to recorded templates: they go first.
    DropRecordsAbove(0);
    ClearElementHandlers();
}

namespace {

// Every read clears the handlers and registers its passes' anew, mostly under names the parser
// held before: a cleared or unregistered name keeps its entry without a command, which stands for
// no handler, so registering it again makes neither a key nor an entry. The names are the readers'
// own tags, so the entries stay few.
template <class Command>
bool StoreHandler(Containers::CCharStringHashMap<std::unique_ptr<Command>>& handlers, const char* name,
                  std::unique_ptr<Command> command) {
    if (name == nullptr)
        return false;
    if (const auto found = handlers.find(name); found != handlers.end()) {
        found->second = std::move(command);
        return true;
    }
    return handlers.try_emplace(Core::CCharString(name), std::move(command)).second;
}

template <class Command>
void DropHandler(Containers::CCharStringHashMap<std::unique_ptr<Command>>& handlers, const char* name) {
    if (name == nullptr)
        return;
    if (const auto found = handlers.find(name); found != handlers.end())
        found->second.reset();
}

template <class Command> void DropHandlers(Containers::CCharStringHashMap<std::unique_ptr<Command>>& handlers) {
    for (auto& entry : handlers)
        entry.second.reset();
}

template <class Command>
Command* FindHandler(const Containers::CCharStringHashMap<std::unique_ptr<Command>>& handlers, const char* name) {
    const auto found = handlers.find(Containers::KeyText(name));
    return found != handlers.end() ? found->second.get() : nullptr;
}

} // namespace

bool CSkinParser::RegisterBeginElementHandler(const char* name, BeginElementCommand* command) {
    return StoreHandler(m_beginHandlers, name, std::unique_ptr<BeginElementCommand>(command));
}

bool CSkinParser::RegisterEndElementHandler(const char* name, EndElementCommand* command) {
    return StoreHandler(m_endHandlers, name, std::unique_ptr<EndElementCommand>(command));
}

void CSkinParser::UnregisterBeginElementHandler(const char* name) { DropHandler(m_beginHandlers, name); }

void CSkinParser::UnregisterEndElementHandler(const char* name) { DropHandler(m_endHandlers, name); }

void CSkinParser::ClearElementHandlers() {
    DropHandlers(m_beginHandlers);
    DropHandlers(m_endHandlers);
}

void CSkinParser::ResetElementHandlers() {
    ClearElementHandlers();
    RegisterPreprocessorHandlers();
}

void CSkinParser::SetRootElementName(const char* name) { m_rootElementName.AssignText(name); }

void CSkinParser::SetVariable(const char* name, const char* value) {
    if (name != nullptr)
        StoreVariable(name, value != nullptr ? value : "");
}

bool CSkinParser::Parse(const char* file) {
    bool result = false;
    if (BeginReading()) {
        Core::CCharString path(file);
        path.NormalizePath();
        m_rootFilePath.Attach(path.GetFolder());
        result = ReadFile(file);
    }
    EndReading();
    return result;
}

bool CSkinParser::ReadFile(const char* file) {
    // The current file is the including file's again afterwards, also when the read was stopped and
    // the stop travels on to the including file's reader.
    struct CRestore {
        CSkinParser& parser;
        Core::CCharString file;
        ~CRestore() { parser.m_currentFile = std::move(file); }
    } restore{*this, m_currentFile};

    // Beyond the read's file budget every include is refused alike; the refusal was logged once.
    if (m_fileReads >= m_budgets.fileReads && (m_limitsLogged & kFileReadsLimit) != 0) {
        m_success = false;
        return false;
    }
    const char* written = file != nullptr ? file : "";
    m_currentFile.AssignText(written);
    m_currentFile.NormalizePath();
    if (!FileExists(m_currentFile.GetText())) {
        Log(Core::IMessageLog::kError, Concatenate({written, ": file does not exist"}));
        return false;
    }
    if (!CheckFileMayBeRead(written, m_currentFile))
        return false;
    return ReadOpenedFile();
}

bool CSkinParser::CheckFileMayBeRead(const char* file, const Core::CCharString& normalized) {
    struct stat status {};
    const char* refusal = nullptr;
    if (stat(normalized.GetText(), &status) != 0 || !S_ISREG(status.st_mode))
        refusal = ": not a regular file";
    else if (std::find(m_openFiles.begin(), m_openFiles.end(), normalized) != m_openFiles.end())
        refusal = ": recursive include, file not read";
    else if (static_cast<int>(m_openFiles.size()) > kMaximumIncludeNesting)
        refusal = ": too many nested includes (more than 32), file not read";
    else if (m_fileReads >= m_budgets.fileReads) {
        // Once per read: an include replayed a million times would otherwise log a million times.
        const std::string budget = std::to_string(m_budgets.fileReads);
        LogOnce(kFileReadsLimit, Core::IMessageLog::kError,
                Concatenate({file, ": too many files read (more than ", budget.c_str(), "), file not read"}));
        return false;
    }
    if (refusal == nullptr)
        return true;
    Log(Core::IMessageLog::kError, Concatenate({file, refusal}));
    return false;
}

bool CSkinParser::ReadOpenedFile() {
    static_assert(kMaximumIncludeNesting == 32, "the message names the limit");
    ++m_fileReads;
    m_openFiles.push_back(m_currentFile);
    const std::size_t base = m_records.size();
    // The line is the including file's again afterwards.
    const CXMLFileReader* savedFileReader = m_fileReader;
    CXMLFileReader fileReader(*this);
    const int savedFileNesting = m_fileNesting;
    m_fileNesting = 0;
    bool result = false;
    bool stopped = false;
    try {
        const std::unique_ptr<xercesc::SAX2XMLReader> reader(
            xercesc::XMLReaderFactory::createXMLReader(&g_readerMemory));
        reader->setContentHandler(&fileReader);
        reader->setErrorHandler(&fileReader);
        // The file names nothing else that is read: no DTD, no schema, no external entity (each is
        // answered with an empty input by resolveEntity), and a bound on entity expansion.
        reader->setEntityResolver(&fileReader);
        reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setFeature(xercesc::XMLUni::fgXercesSchema, false);
        reader->setFeature(xercesc::XMLUni::fgXercesLoadSchema, false);
        xercesc::SecurityManager security;
        security.setEntityExpansionLimit(m_budgets.entityExpansions);
        reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);
        m_fileReader = &fileReader;
        // A local file, whatever the name looks like: never a URL the library would fetch.
        const CXMLText path(m_currentFile.GetText());
        xercesc::LocalFileInputSource source(path.Get(), &g_readerMemory);
        reader->parse(source);
        result = m_success;
    } catch (const CReadStopped&) {
        stopped = true;
    } catch (const CFileStopped&) {
    } catch (const xercesc::OutOfMemoryException&) {
        Log(Core::IMessageLog::kError, "Out of memory");
    } catch (...) {
        Log(Core::IMessageLog::kError, "Internal error");
    }
    m_fileReader = savedFileReader;
    m_fileNesting = savedFileNesting;
    // Elements the file left open (it ended in a fatal error, or the read was stopped) close
    // without their end handlers: nothing opened in this file reaches the including one.
    DropRecordsAbove(base);
    m_openFiles.pop_back();
    if (stopped && !m_openFiles.empty())
        throw CReadStopped();
    return result;
}

bool CSkinParser::FileExists(const char* path) {
    if (path == nullptr || path[0] == '\0')
        return false;
    const auto found = m_fileExists.find(path);
    if (found != m_fileExists.end())
        return found->second;
    const bool exists = access(path, F_OK) == 0;
    m_fileExists.try_emplace(Core::CCharString(path), exists);
    return exists;
}

void CSkinParser::ClearFileExistsCache() { m_fileExists.clear(); }

int CSkinParser::GetLineNumber() const { return m_fileReader != nullptr ? m_fileReader->GetLineNumber() : 0; }

void CSkinParser::BeginContentRecording(void* target) {
    if (m_contentRecorder != nullptr)
        return;
    m_contentRecorder = std::make_unique<CTemplateParser>("", "", nullptr);
    Containers::CNamedAttributes definition;
    definition.SetAttribute("id", kRecordedContentId);
    m_contentRecorder->StartDefinition(definition);
    m_contentTarget = target;
    m_contentDepth = 0;
    ++m_contentRecording;
}

IParsedTemplate* CSkinParser::EndContentRecording(void** target) {
    IParsedTemplate* recorded = nullptr;
    void* handedBack = nullptr;
    if (m_contentRecorder != nullptr) {
        m_contentRecorder->EndDefinition();
        recorded = m_contentRecorder->GetTemplates().DetachTemplate(kRecordedContentId);
        m_contentRecorder.reset();
        handedBack = m_contentTarget;
    }
    m_contentTarget = nullptr;
    m_contentDepth = 0;
    if (target != nullptr)
        *target = handedBack;
    return recorded;
}

bool CSkinParser::BeginElement(const char* name, const Containers::IConstNamedAttributes& attributes) {
    if (m_stopped)
        return false;
    if (name == nullptr)
        name = "";
    // Outside any file read (a replay into a parser that is not reading) the stop ends here.
    const bool catchesStop = m_dispatchNesting == 0 && m_openFiles.empty();
    const std::size_t base = m_records.size();
    ++m_dispatchNesting;
    try {
        const bool counted = CountDispatch(name, attributes);
        const bool result = counted && DispatchBegin(name, attributes, 0, name);
        --m_dispatchNesting;
        return result;
    } catch (const CReadStopped&) {
        --m_dispatchNesting;
        if (!catchesStop)
            throw;
        DropRecordsAbove(base);
        return false;
    }
}

bool CSkinParser::EndElement(const char* /*name*/) {
    if (m_stopped)
        return false;
    if (m_records.empty())
        return true;
    const bool catchesStop = m_dispatchNesting == 0 && m_openFiles.empty();
    const std::size_t base = m_records.size() - 1;
    ++m_dispatchNesting;
    try {
        const bool result = UndoTopRecord(true);
        m_success = m_success && result;
        --m_dispatchNesting;
        return result;
    } catch (const CReadStopped&) {
        --m_dispatchNesting;
        if (!catchesStop)
            throw;
        DropRecordsAbove(base);
        return false;
    }
}

bool CSkinParser::CountDispatch(const char* name, const Containers::IConstNamedAttributes& attributes) {
    static_assert(kMaximumDispatchedTextBytes == 64LL * 1024 * 1024, "the message names the limit");
    ++m_dispatchedElements;
    m_dispatchedTextBytes += AttributesTextBytes(name, attributes);
    if (m_dispatchedElements <= m_elementBudget && m_dispatchedTextBytes <= kMaximumDispatchedTextBytes)
        return true;
    const std::string budget = std::to_string(m_budgets.dispatchedElements);
    LogOnce(kBudgetLimit, Core::IMessageLog::kError,
            Concatenate({"Too many elements in one read (more than ", budget.c_str(),
                         " elements or 64 MiB of text): the rest is ignored."}));
    m_stopped = true;
    throw CReadStopped();
}

std::unique_ptr<CSkinParser::CRecord>& CSkinParser::PushRecord(int kind, const char* name) {
    m_records.push_back(std::make_unique<CRecord>(static_cast<CRecord::EKind>(kind), name));
    ++m_openElements;
    return m_records.back();
}

bool CSkinParser::DispatchBegin(const char* name, const Containers::IConstNamedAttributes& attributes, int links,
                                const char* written) {
    static_assert(kMaximumElementNesting == 1024, "the message names the limit");
    bool result = true;
    if (m_openElements >= kMaximumElementNesting) {
        LogOnce(kNestingLimit, Core::IMessageLog::kError,
                Concatenate({"'", name, "': elements nested too deeply (more than 1024 levels), element ignored."}));
        PushRecord(CRecord::kIgnored, name);
        result = false;
    } else if (m_repeatState.recording) {
        m_repeatRecorder.RecordBeginElement(name, attributes);
        PushRecord(CRecord::kRepeatRecorded, name);
    } else if (m_inDefine) {
        ++m_elementDepth;
        PushRecord(CRecord::kDefineChild, name);
        if (FindHandler(m_beginHandlers, name) != nullptr) {
            Log(Core::IMessageLog::kError,
                Concatenate({name, ": you cannot redefine reserved elements. Please choose another name for your "
                                   "definition"}));
            result = false;
        } else {
            Containers::CNamedAttributes substituted(attributes);
            ReplaceAttributeVariablesChecked(substituted);
            m_definitions.Define(name, substituted);
        }
    } else if (m_inTemplate) {
        m_templateRecorder.RecordBeginElement(name, attributes);
        PushRecord(CRecord::kTemplateRecorded, name);
    } else if (m_inUndefine) {
        ++m_elementDepth;
        PushRecord(CRecord::kUndefineChild, name);
        m_definitions.Undefine(name);
    } else {
        result = DispatchElement(name, attributes, links, written);
    }
    m_success = m_success && result;
    return result;
}

bool CSkinParser::DispatchElement(const char* name, const Containers::IConstNamedAttributes& attributes, int links,
                                  const char* written) {
    if (m_rootElementName.GetLength() > 0) {
        const bool isRoot = m_rootElementName.EqualsText(name);
        const char* refusal = nullptr;
        if (!m_rootSeen) {
            m_rootSeen = true;
            if (!isRoot)
                refusal = "Invalid file: root element must be '";
        } else if (isRoot) {
            refusal = "Invalid file: '";
        }
        if (refusal != nullptr) {
            Log(Core::IMessageLog::kError,
                Concatenate({refusal, m_rootElementName.GetText(), isRoot ? "' is reserved for root element" : "'"}));
            PushRecord(CRecord::kRejected, name);
            return false;
        }
    }

    Containers::CNamedAttributes completed(attributes);
    if (const char* baseType = m_definitions.ApplyDefinition(name, completed); baseType != nullptr) {
        static_assert(kMaximumDefinitionLinks == 64, "the message names the limit");
        if (links >= kMaximumDefinitionLinks) {
            LogOnce(kChainLimit, Core::IMessageLog::kError,
                    Concatenate({written, ": definitions chained too deeply (more than 64 links), element ignored."}));
            PushRecord(CRecord::kIgnored, name);
            return false;
        }
        // The base type is copied: a handler of the chain may remove the definition.
        const Core::CCharString base(baseType);
        const std::size_t link = m_records.size();
        PushRecord(CRecord::kLink, name);
        DispatchBegin(base.GetText(), completed, links + 1, written);
        if (m_records.size() > link + 1)
            m_records[link + 1]->closesLink = true;
        return true;
    }

    ReplaceAttributeVariablesChecked(completed);
    if (IParsedTemplate* found = m_templateRecorder.GetTemplates().FindTemplate(name); found != nullptr)
        return DispatchInstance(name, *found, completed);
    if (m_contentRecorder != nullptr && m_contentDepth >= 0) {
        ++m_contentDepth;
        m_contentRecorder->RecordBeginElement(name, completed);
        PushRecord(CRecord::kContentRecorded, name)->contentRecording = m_contentRecording;
        return true;
    }
    return DispatchHandler(name, completed);
}

bool CSkinParser::DispatchInstance(const char* name, IParsedTemplate& found,
                                   const Containers::IConstNamedAttributes& attributes) {
    static_assert(kMaximumTemplateRecursion == 256, "the message names the limit");
    if (found.GetInstantiationDepth() >= kMaximumTemplateRecursion) {
        // Once per template and read: a body with two instances of itself would repeat it endlessly.
        if (m_recursionLogged.insert(Core::CCharString(name)).second)
            Log(Core::IMessageLog::kWarning, Concatenate({"Recursion detected: '", name,
                                                          " has been recursively instantiated more than 256 times."}));
        PushRecord(CRecord::kInstance, name);
        return false;
    }
    const std::size_t index = m_records.size();
    CRecord* record = PushRecord(CRecord::kInstance, name).get();
    {
        const CDepthRaise depth(m_elementDepth);
        record->instance.reset(found.Instantiate(attributes, this));
    }
    ReleaseLocalVariables();
    // What the replay left open up to its placeholder stays open inside the instance element.
    for (std::size_t above = index + 1; above < m_records.size(); ++above)
        record->paused.push_back(std::move(m_records[above]));
    m_records.resize(index + 1);
    return true;
}

bool CSkinParser::DispatchHandler(const char* name, const Containers::IConstNamedAttributes& attributes) {
    ++m_elementDepth;
    CRecord* record = PushRecord(CRecord::kHandler, name).get();
    record->inDefine = m_inDefine;
    record->inUndefine = m_inUndefine;
    record->inTemplate = m_inTemplate;
    record->repeatRecording = m_repeatState.recording;
    const int recording = m_contentRecording;
    const bool templateOpen = m_templateRecorder.GetNodeStackDepth() > 0;

    bool result = true;
    if (BeginElementCommand* handler = FindHandler(m_beginHandlers, name); handler != nullptr)
        result = handler->Execute(attributes);
    else
        Log(Core::IMessageLog::kInformation, Concatenate({"Skipping '", name, "': unknown tag"}));

    record->startedContentRecording = recording != m_contentRecording && m_contentRecorder != nullptr;
    if (!templateOpen && m_templateRecorder.GetNodeStackDepth() > 0) {
        record->startedTemplate = true;
        record->templateId.AssignText(attributes.GetAttribute("id"));
    }
    return result;
}

bool CSkinParser::UndoTopRecord(bool runEndHandlers) {
    std::unique_ptr<CRecord> record = std::move(m_records.back());
    m_records.pop_back();
    --m_openElements;
    bool result = true;
    switch (record->kind) {
    case CRecord::kRepeatRecorded:
        m_repeatRecorder.RecordEndElement(record->name.GetText());
        break;
    case CRecord::kTemplateRecorded:
        m_templateRecorder.RecordEndElement(record->name.GetText());
        break;
    case CRecord::kDefineChild:
    case CRecord::kUndefineChild:
        --m_elementDepth;
        ReleaseLocalVariables();
        break;
    case CRecord::kContentRecorded:
        if (m_contentRecorder != nullptr && record->contentRecording == m_contentRecording && m_contentDepth > 0) {
            --m_contentDepth;
            m_contentRecorder->RecordEndElement(record->name.GetText());
        }
        break;
    case CRecord::kInstance: {
        const std::size_t base = m_records.size();
        for (auto& paused : record->paused)
            m_records.push_back(std::move(paused));
        if (runEndHandlers && record->instance != nullptr)
            record->instance->Finish();
        // Whatever the replay did not close (nothing, for a whole template) ends unfinished.
        DropRecordsAbove(base);
        break;
    }
    case CRecord::kHandler:
        if (runEndHandlers) {
            if (EndElementCommand* handler = FindHandler(m_endHandlers, record->name.GetText()); handler != nullptr)
                result = handler->Execute();
        } else {
            // The file ended inside this element: what its begin opened is discarded.
            if (record->startedContentRecording) {
                m_contentRecorder.reset();
                m_contentTarget = nullptr;
                m_contentDepth = 0;
            }
            if (record->startedTemplate) {
                m_templateRecorder.EndDefinition();
                delete m_templateRecorder.GetTemplates().DetachTemplate(record->templateId.GetText());
            }
            if (!record->repeatRecording && m_repeatState.recording) {
                m_repeatRecorder.ClearTemplates();
                ResetRepeatState();
            }
            m_inDefine = record->inDefine;
            m_inUndefine = record->inUndefine;
            m_inTemplate = record->inTemplate;
        }
        --m_elementDepth;
        ReleaseLocalVariables();
        break;
    case CRecord::kRejected:
    case CRecord::kLink:
    case CRecord::kIgnored:
        break;
    }
    if (record->closesLink && !m_records.empty() && m_records.back()->kind == CRecord::kLink)
        UndoTopRecord(runEndHandlers);
    return result;
}

void CSkinParser::DropRecordsAbove(std::size_t base) {
    while (m_records.size() > base)
        UndoTopRecord(false);
}

void CSkinParser::ReplaceAttributeVariablesChecked(Containers::INamedAttributes& attributes) {
    std::vector<Core::CCharString> oversized;
    ReplaceAttributeVariables(m_variables, attributes, &oversized);
    for (const Core::CCharString& name : oversized) {
        LogOnce(kSubstitutionLimit, Core::IMessageLog::kError,
                Concatenate(
                    {"'", name.GetText(), "': attribute value too long after variable substitution, left unchanged."}));
        m_success = false;
    }
}

void CSkinParser::ReleaseLocalVariables() {
    while (!m_localVariables.empty() && m_elementDepth < m_localVariables.back().depth) {
        RemoveVariable(m_localVariables.back().name.GetText());
        m_localVariables.pop_back();
    }
}

void CSkinParser::ResetRepeatState() { m_repeatState = CRepeatState(); }

bool CSkinParser::BeginReading() {
    const bool initialized = InitializeXMLLibrary();
    if (!initialized)
        Log(Core::IMessageLog::kError, "Unknown internal error");
    DropRecordsAbove(0);
    m_repeatRecorder.ClearTemplates();
    ResetRepeatState();
    m_includedOnce.clear();
    m_rootSeen = false;
    m_inDefine = false;
    m_inUndefine = false;
    m_inTemplate = false;
    m_elementDepth = 0;
    m_success = true;
    m_openFiles.clear();
    m_fileReads = 0;
    m_dispatchedElements = 0;
    m_dispatchedTextBytes = 0;
    m_stopped = false;
    m_limitsLogged = 0;
    m_recursionLogged.clear();
    return initialized;
}

void CSkinParser::EndReading() {
    DropRecordsAbove(0);
    m_definitions.ClearDefinitions();
    m_templateRecorder.ClearTemplates();
    m_repeatRecorder.ClearTemplates();
    ResetRepeatState();
    m_variables.RemoveAllAttributes();
    m_variableTextBytes = 0;
    m_localVariables.clear();
    m_includedOnce.clear();
    m_rootSeen = false;
    m_inDefine = false;
    m_inUndefine = false;
    m_inTemplate = false;
    m_rootFilePath.AssignText("");
    m_elementDepth = 0;
}

void CSkinParser::LogOnce(unsigned int limit, int type, const Core::CCharString& text) {
    m_success = false;
    if ((m_limitsLogged & limit) != 0)
        return;
    m_limitsLogged |= limit;
    Log(type, text);
}

void CSkinParser::Log(int type, const Core::CCharString& text) {
    if (m_log != nullptr)
        m_log->LogMessage(type, text.GetText(), 0);
}

void CSkinParser::LogXMLMessage(const char* prefix, int type, int line, const Core::CCharString& message) {
    Core::CCharString text;
    text.Reserve(64, false);
    text.Format(prefix, line);
    text.AppendString(message);
    Core::CCharString file(m_currentFile);
    file.MakeRelativePath(m_rootFilePath.GetText());
    text.Append(" (", false);
    text.AppendString(file);
    text.Append(")", false);
    Log(type, text);
}

void CSkinParser::EnterFileElement(const char* name) {
    if (m_stopped)
        throw CReadStopped();
    m_currentElementName.SetText(name, false);
    if (++m_fileNesting > kMaximumFileNesting) {
        static_assert(kMaximumFileNesting == 2048, "the message names the limit");
        LogOnce(kFileNestingLimit, Core::IMessageLog::kError,
                Concatenate({"'", m_currentElementName.GetText(),
                             "': elements nested too deeply in one file (more than 2048 levels), the rest of the "
                             "file is ignored."}));
        throw CFileStopped();
    }
}

void CSkinParser::LeaveFileElement(const char* name) {
    if (m_stopped)
        throw CReadStopped();
    --m_fileNesting;
    EndElement(name);
}

} // namespace Orvik::SkinEngine
