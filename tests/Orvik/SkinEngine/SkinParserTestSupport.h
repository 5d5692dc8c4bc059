// Test helpers of the skin parser: fixture files in a temporary folder, element handlers that
// trace what reaches them, and the log's messages as texts.
#pragma once

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/SkinParser.h"
#include "Orvik/SkinEngine/SkinReaderTestSupport.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace OrvikTest {

// A begin handler that appends "begin NAME attributes" to a trace and returns a fixed result.
class CTraceBeginCommand : public Orvik::SkinEngine::BeginElementCommand {
public:
    CTraceBeginCommand(std::string name, std::vector<std::string>* trace, bool result)
        : m_name(std::move(name)), m_trace(trace), m_result(result) {}
    bool Execute(const Orvik::Containers::IConstNamedAttributes& attributes) override {
        const std::string text = SortedAttributesText(attributes);
        m_trace->push_back("begin " + m_name + (text.empty() ? "" : " " + text));
        return m_result;
    }

private:
    std::string m_name;
    std::vector<std::string>* m_trace;
    bool m_result;
};

class CTraceEndCommand : public Orvik::SkinEngine::EndElementCommand {
public:
    CTraceEndCommand(std::string name, std::vector<std::string>* trace) : m_name(std::move(name)), m_trace(trace) {}
    bool Execute() override {
        m_trace->push_back("end " + m_name);
        return true;
    }

private:
    std::string m_name;
    std::vector<std::string>* m_trace;
};

// A parser over a fresh folder with traced handlers; files are written with Write.
class CParserFixture {
public:
    CParserFixture() : parser(&log) {}

    std::string Write(const std::string& name, const std::string& content) const {
        const std::string path = folder.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Traces begins and ends of these names; begins return `result`.
    void Trace(std::initializer_list<const char*> names, bool result = true) {
        for (const char* name : names) {
            parser.RegisterBeginElementHandler(name, new CTraceBeginCommand(name, &trace, result));
            parser.RegisterEndElementHandler(name, new CTraceEndCommand(name, &trace));
        }
    }

    bool Parse(const std::string& name) { return parser.Parse(folder.File(name).c_str()); }

    // Messages as "TYPE text", TYPE being E, W or I.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& message : log.GetMessages())
            texts.push_back(std::string(message.type == 0   ? "E "
                                        : message.type == 1 ? "W "
                                                            : "I ") +
                            message.text.GetText());
        return texts;
    }

    // The messages that contain `part`.
    std::vector<std::string> MessagesWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& text : Messages())
            if (text.find(part) != std::string::npos)
                found.push_back(text);
        return found;
    }

    CTemporaryFolder folder;
    Orvik::CoreUtilities::CMemMessageLog log;
    Orvik::SkinEngine::CSkinParser parser;
    std::vector<std::string> trace;
};

} // namespace OrvikTest
