// Tests of the platform's table of result codes: every code the stand-in defines reads by its
// name and a meaning, each code once; a code outside the table has no entry.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Looks up each code of a hand-written list with FindResultCodeText and checks the entry that
// comes back: the same code, a name spelled like the constant, and a meaning that no other listed
// code shares. The list is kept apart from the platform's table, so an entry missing there shows
// up as a null result. A code that is new in the table is covered only once it is added to this
// list as well.
TEST(ResultCodeTextTest, EveryDefinedCodeHasItsNameAndAMeaning) {
    const struct {
        HRESULT code;
        const char* name;
    } codes[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_POINTER, "E_POINTER"},
        {E_ABORT, "E_ABORT"},
        {E_FAIL, "E_FAIL"},
        {E_UNEXPECTED, "E_UNEXPECTED"},
        {E_ACCESSDENIED, "E_ACCESSDENIED"},
        {E_HANDLE, "E_HANDLE"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
        {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
        {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
        {CO_E_CLASSSTRING, "CO_E_CLASSSTRING"},
        {SELFREG_E_CLASS, "SELFREG_E_CLASS"},
        {STG_E_INVALIDFUNCTION, "STG_E_INVALIDFUNCTION"},
        {STG_E_ACCESSDENIED, "STG_E_ACCESSDENIED"},
        {STG_E_INSUFFICIENTMEMORY, "STG_E_INSUFFICIENTMEMORY"},
        {STG_E_INVALIDPOINTER, "STG_E_INVALIDPOINTER"},
        {STG_E_INVALIDPARAMETER, "STG_E_INVALIDPARAMETER"},
        {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL"},
        {VFW_S_NO_MORE_ITEMS, "VFW_S_NO_MORE_ITEMS"},
        {VFW_S_NO_STOP_TIME, "VFW_S_NO_STOP_TIME"},
        {VFW_E_INVALIDMEDIATYPE, "VFW_E_INVALIDMEDIATYPE"},
        {VFW_E_ENUM_OUT_OF_SYNC, "VFW_E_ENUM_OUT_OF_SYNC"},
        {VFW_E_ALREADY_CONNECTED, "VFW_E_ALREADY_CONNECTED"},
        {VFW_E_NO_ACCEPTABLE_TYPES, "VFW_E_NO_ACCEPTABLE_TYPES"},
        {VFW_E_INVALID_DIRECTION, "VFW_E_INVALID_DIRECTION"},
        {VFW_E_NOT_CONNECTED, "VFW_E_NOT_CONNECTED"},
        {VFW_E_NO_ALLOCATOR, "VFW_E_NO_ALLOCATOR"},
        {VFW_E_RUNTIME_ERROR, "VFW_E_RUNTIME_ERROR"},
        {VFW_E_BUFFER_NOTSET, "VFW_E_BUFFER_NOTSET"},
        {VFW_E_BUFFER_OVERFLOW, "VFW_E_BUFFER_OVERFLOW"},
        {VFW_E_BADALIGN, "VFW_E_BADALIGN"},
        {VFW_E_ALREADY_COMMITTED, "VFW_E_ALREADY_COMMITTED"},
        {VFW_E_BUFFERS_OUTSTANDING, "VFW_E_BUFFERS_OUTSTANDING"},
        {VFW_E_NOT_COMMITTED, "VFW_E_NOT_COMMITTED"},
        {VFW_E_SIZENOTSET, "VFW_E_SIZENOTSET"},
        {VFW_E_NOT_FOUND, "VFW_E_NOT_FOUND"},
        {VFW_E_NOT_STOPPED, "VFW_E_NOT_STOPPED"},
        {VFW_E_WRONG_STATE, "VFW_E_WRONG_STATE"},
        {VFW_E_TYPE_NOT_ACCEPTED, "VFW_E_TYPE_NOT_ACCEPTED"},
        {VFW_E_INVALID_FILE_FORMAT, "VFW_E_INVALID_FILE_FORMAT"},
        {VFW_E_SAMPLE_TIME_NOT_SET, "VFW_E_SAMPLE_TIME_NOT_SET"},
        {VFW_E_MEDIA_TIME_NOT_SET, "VFW_E_MEDIA_TIME_NOT_SET"},
        {VFW_E_NOT_IN_GRAPH, "VFW_E_NOT_IN_GRAPH"},
        {VFW_E_TIMEOUT, "VFW_E_TIMEOUT"},
    };
    // Holds the meanings met so far. Inserting one a second time reports false, which catches an
    // entry copied without changing its text.
    std::set<std::string> meanings;
    for (const auto& expected : codes) {
        SCOPED_TRACE(expected.name);
        // The list includes S_OK, which is zero, so the lookup must not take zero for "no entry".
        const SResultCodeText* text = FindResultCodeText(expected.code);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->code, expected.code);
        EXPECT_STREQ(text->name, expected.name);
        ASSERT_NE(text->meaning, nullptr);
        // More than three characters, so an empty or token text does not pass as a meaning.
        EXPECT_GT(std::string(text->meaning).size(), 3u);
        EXPECT_TRUE(meanings.insert(text->meaning).second) << text->meaning;
    }
    EXPECT_EQ(FindResultCodeText(static_cast<HRESULT>(0x80001234)), nullptr);
    // A Win32 error wrapped as an HRESULT has no entry, even though the platform defines
    // ERROR_BADDB itself.
    EXPECT_EQ(FindResultCodeText(HRESULT_FROM_WIN32(ERROR_BADDB)), nullptr);
}

} // namespace
