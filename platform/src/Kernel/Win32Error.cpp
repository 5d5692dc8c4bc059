// The per-thread last-error value, and the table of the platform's result codes.
#include "Platform/Win32.h"

namespace {
// Each thread has its own copy, starting at 0, so no lock is needed and a failure on one thread
// cannot overwrite the code another is about to read. Success does not reset it: ReadWholeFile,
// for one, stores a code only on its failing paths and returns true with the old value still in
// place. The value therefore means something only right after a failed call, on the same thread.
thread_local DWORD lastError = 0;
} // namespace

// Reading leaves the value in place, so repeated calls give the same code until this thread stores
// another.
DWORD GetLastError() { return lastError; }

// Stores the code unchecked, 0 included, so a caller can clear the value first to tell a new
// failure from an old one.
void SetLastError(DWORD errorCode) { lastError = errorCode; }

namespace {

// Built from constants and string literals, so entries and their texts live as long as the process
// and can be read from any thread without a lock. Success codes such as S_FALSE are listed too:
// finding an entry does not mean that the call failed.
constexpr SResultCodeText kResultCodes[] = {
    {S_OK, "S_OK", "success"},
    {S_FALSE, "S_FALSE", "success, with nothing done or a negative answer"},
    {E_NOTIMPL, "E_NOTIMPL", "not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "no such interface"},
    {E_POINTER, "E_POINTER", "a null pointer was passed"},
    {E_ABORT, "E_ABORT", "the operation was aborted"},
    {E_FAIL, "E_FAIL", "unspecified failure"},
    {E_UNEXPECTED, "E_UNEXPECTED", "an unexpected failure"},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "access denied"},
    {E_HANDLE, "E_HANDLE", "an invalid handle"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "out of memory"},
    {E_INVALIDARG, "E_INVALIDARG", "an invalid argument"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "the class cannot be aggregated"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "the module does not serve this class"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "the class is not registered"},
    {CO_E_CLASSSTRING, "CO_E_CLASSSTRING", "an invalid class identifier text"},
    {SELFREG_E_CLASS, "SELFREG_E_CLASS", "the classes could not be registered"},
    {STG_E_INVALIDFUNCTION, "STG_E_INVALIDFUNCTION", "an invalid stream operation"},
    {STG_E_ACCESSDENIED, "STG_E_ACCESSDENIED", "stream access denied"},
    {STG_E_INSUFFICIENTMEMORY, "STG_E_INSUFFICIENTMEMORY", "not enough memory for the stream"},
    {STG_E_INVALIDPOINTER, "STG_E_INVALIDPOINTER", "an invalid pointer for the stream"},
    {STG_E_INVALIDPARAMETER, "STG_E_INVALIDPARAMETER", "an invalid stream parameter"},
    {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL", "the stream's medium is full"},
    {VFW_S_NO_MORE_ITEMS, "VFW_S_NO_MORE_ITEMS", "the end of the list was reached"},
    {VFW_S_NO_STOP_TIME, "VFW_S_NO_STOP_TIME", "the sample has a start time but no stop time"},
    {VFW_E_INVALIDMEDIATYPE, "VFW_E_INVALIDMEDIATYPE", "an invalid media type"},
    {VFW_E_ENUM_OUT_OF_SYNC, "VFW_E_ENUM_OUT_OF_SYNC", "the list changed while it was enumerated"},
    {VFW_E_ALREADY_CONNECTED, "VFW_E_ALREADY_CONNECTED", "the pin is already connected"},
    {VFW_E_NO_ACCEPTABLE_TYPES, "VFW_E_NO_ACCEPTABLE_TYPES", "the pins have no media type in common"},
    {VFW_E_INVALID_DIRECTION, "VFW_E_INVALID_DIRECTION", "both pins have the same direction"},
    {VFW_E_NOT_CONNECTED, "VFW_E_NOT_CONNECTED", "the pin is not connected"},
    {VFW_E_NO_ALLOCATOR, "VFW_E_NO_ALLOCATOR", "no sample buffer allocator is set"},
    {VFW_E_RUNTIME_ERROR, "VFW_E_RUNTIME_ERROR", "a run-time error occurred"},
    {VFW_E_BUFFER_NOTSET, "VFW_E_BUFFER_NOTSET", "no buffer space is set"},
    {VFW_E_BUFFER_OVERFLOW, "VFW_E_BUFFER_OVERFLOW", "the data does not fit in the buffer"},
    {VFW_E_BADALIGN, "VFW_E_BADALIGN", "an invalid buffer alignment"},
    {VFW_E_ALREADY_COMMITTED, "VFW_E_ALREADY_COMMITTED", "the allocator is already committed"},
    {VFW_E_BUFFERS_OUTSTANDING, "VFW_E_BUFFERS_OUTSTANDING", "buffers are still in use"},
    {VFW_E_NOT_COMMITTED, "VFW_E_NOT_COMMITTED", "the allocator is not committed"},
    {VFW_E_SIZENOTSET, "VFW_E_SIZENOTSET", "the buffer size is not set"},
    {VFW_E_NOT_FOUND, "VFW_E_NOT_FOUND", "not found"},
    {VFW_E_NOT_STOPPED, "VFW_E_NOT_STOPPED", "the filter must be stopped first"},
    {VFW_E_WRONG_STATE, "VFW_E_WRONG_STATE", "not possible in the filter's current state"},
    {VFW_E_TYPE_NOT_ACCEPTED, "VFW_E_TYPE_NOT_ACCEPTED", "the media type is not accepted"},
    {VFW_E_INVALID_FILE_FORMAT, "VFW_E_INVALID_FILE_FORMAT", "the data is not in a valid format"},
    {VFW_E_SAMPLE_TIME_NOT_SET, "VFW_E_SAMPLE_TIME_NOT_SET", "the sample has no time stamp"},
    {VFW_E_MEDIA_TIME_NOT_SET, "VFW_E_MEDIA_TIME_NOT_SET", "the sample has no media time"},
    {VFW_E_NOT_IN_GRAPH, "VFW_E_NOT_IN_GRAPH", "the filter is not in a graph"},
    {VFW_E_TIMEOUT, "VFW_E_TIMEOUT", "the wait timed out"},
};

} // namespace

// Searches the table from the top and returns a pointer into it, which the caller must not free.
// It expects an HRESULT, not a GetLastError value: a plain 0 would be found as S_OK.
const SResultCodeText* FindResultCodeText(HRESULT result) {
    // The loop variable must stay a reference, since its address is returned; a copy would be gone
    // after the return.
    for (const SResultCodeText& entry : kResultCodes) {
        // The whole value must match; an unlisted code is not mapped to a general one such as
        // E_FAIL.
        if (entry.code == result)
            return &entry;
    }
    // An unlisted code is an ordinary outcome, so callers must check for null before using the
    // entry.
    return nullptr;
}
