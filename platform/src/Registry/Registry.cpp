// The registry store: HKEY_CLASSES_ROOT kept in one text file, changed by locked
// read-modify-write transactions and replaced atomically.
#include "Platform/Desktop.h"
#include "PlatformInternal.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The tree.

struct SValue {
    // Empty for the key's default value, which callers address with a null or empty name.
    std::string name;
    DWORD type = REG_NONE;
    // The bytes exactly as the caller passed them; no terminator is added or checked for text
    // types.
    std::vector<BYTE> data;
};

// Children are held by pointer, so an SKey* stays valid while siblings are inserted or removed
// around it. Both lists must stay ordered, because Find stops at the first larger name. The root's
// own name is empty and never written.
struct SKey {
    std::string name;
    std::vector<SValue> values;              // in case-insensitive name order
    std::vector<std::unique_ptr<SKey>> keys; // in case-insensitive name order
};

// Only ASCII letters are folded, to upper case; other bytes compare by unsigned value. "clsid"
// equals "CLSID", and '_' (95) sorts after 'z', which counts as 'Z' (90). A name that is the
// beginning of another comes first.
int CompareNames(const std::string& a, const std::string& b) {
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const int ca = (a[i] >= 'a' && a[i] <= 'z') ? a[i] - 32 : static_cast<unsigned char>(a[i]);
        const int cb = (b[i] >= 'a' && b[i] <= 'z') ? b[i] - 32 : static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Position of `name` in a name-ordered list, and whether it is there.
template <typename T, typename NameOf>
std::size_t Find(const std::vector<T>& items, const std::string& name, NameOf nameOf, bool& found) {
    // The scan ends at the first name that is not smaller, so when the name is absent the index is
    // where it must be inserted. Looking for "beta" among "Alpha" and "Gamma" gives 1 with found
    // false.
    std::size_t index = 0;
    while (index < items.size()) {
        const int order = CompareNames(nameOf(items[index]), name);
        if (order == 0) {
            found = true;
            return index;
        }
        if (order > 0)
            break;
        ++index;
    }
    found = false;
    return index;
}

const std::string& KeyName(const std::unique_ptr<SKey>& key) { return key->name; }
const std::string& ValueName(const SValue& value) { return value.name; }

SKey* FindChild(SKey& parent, const std::string& name) {
    bool found = false;
    const std::size_t index = Find(parent.keys, name, KeyName, found);
    return found ? parent.keys[index].get() : nullptr;
}

// Returns the existing child if there is one, with the spelling it was first created with: adding
// "clsid" beside "CLSID" changes nothing.
SKey* AddChild(SKey& parent, const std::string& name) {
    bool found = false;
    const std::size_t index = Find(parent.keys, name, KeyName, found);
    if (found)
        return parent.keys[index].get();
    auto key = std::make_unique<SKey>();
    key->name = name;
    SKey* added = key.get();
    // Inserting at the position from Find keeps the list ordered without a sort.
    parent.keys.insert(parent.keys.begin() + static_cast<std::ptrdiff_t>(index), std::move(key));
    return added;
}

typedef std::vector<std::string> KeyPath;

// An empty path yields the root itself. The pointer belongs to the tree and lasts only as long as
// the key stays in it.
SKey* FindKey(SKey& root, const KeyPath& path) {
    SKey* key = &root;
    for (const std::string& name : path) {
        key = FindChild(*key, name);
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

// ---------------------------------------------------------------------------------------------
// The file: a header line, then one line per key ("key", TAB, path) followed by one line per
// value of that key ("value", TAB, name, TAB, type, TAB, data in hexadecimal), then an end line
// ("end", TAB, the CRC-32 of every byte before it in eight hexadecimal digits). Names escape '%',
// control characters and bytes >= 0x7F as %XX so that every line stays one line of text. The end
// line tells a whole file from a truncated one and the checksum a flipped byte from the written
// one; files of the first version have neither and are read as they are.

constexpr const char* FileHeader = "Orvik registry 2";
// Accepted by Parse only. Serialize writes the current header, so such a file is converted by the
// first commit that changes it.
constexpr const char* FirstVersionHeader = "Orvik registry 1";
constexpr const char* EndLinePrefix = "end\t";
constexpr std::size_t ChecksumDigits = 8;

// The table-driven, bit-reflected CRC-32: one table step per byte, with the register inverted at
// the start and end. The text "123456789" gives CBF43926. The table is built on the first call,
// and the static's initialisation is thread-safe.
std::uint32_t Crc32(const char* bytes, std::size_t count) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t entry = i;
            for (int bit = 0; bit < 8; ++bit)
                entry = (entry & 1) != 0 ? 0xEDB88320u ^ (entry >> 1) : entry >> 1;
            entries[i] = entry;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string ChecksumText(const char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::uint32_t crc = Crc32(bytes, count);
    std::string text(ChecksumDigits, '0');
    // The highest four bits come first: i = 0 shifts by 28, i = 7 by 0. Leading zeros stay, so
    // 0xABCD becomes "0000ABCD"; CheckedLength relies on the fixed width.
    for (std::size_t i = 0; i < ChecksumDigits; ++i)
        text[i] = digits[(crc >> (28 - 4 * i)) & 0xF];
    return text;
}

void AppendEscaped(std::string& out, const std::string& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // '%' itself must be escaped, or a name such as "50%41" would read back as "50A". A TAB
        // becomes %09, which keeps it from being taken for a field separator. The backslash is
        // left alone; in key paths it is the separator.
        if (byte < 0x20 || byte == '%' || byte >= 0x7F) {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
}

// Both cases are accepted, although the store writes upper case.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be inside the text: "%4" fails here, while "%41" has size 3 and passes.
        if (i + 2 >= text.size())
            return false;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own increment steps past the '%'.
        i += 2;
    }
    return true;
}

// Writes the key, its values, then its children, depth first. `path` is already escaped and
// joined, so it goes out unchanged.
void WriteKey(std::string& out, const SKey& key, const std::string& path, bool isRoot) {
    // Keys without values still get a line, since otherwise an empty key would be lost. The root
    // gets one only when it has values, and its path field is then empty.
    if (!isRoot || !key.values.empty()) {
        out += "key\t";
        out += path;
        out += "\r\n";
        for (const SValue& value : key.values) {
            static constexpr char digits[] = "0123456789ABCDEF";
            out += "value\t";
            AppendEscaped(out, value.name);
            out += '\t';
            out += std::to_string(value.type);
            out += '\t';
            for (const BYTE byte : value.data) {
                out += digits[byte >> 4];
                out += digits[byte & 0xF];
            }
            out += "\r\n";
        }
    }
    for (const auto& child : key.keys) {
        // Children of the root get no leading backslash, because Parse would see an empty first
        // name and reject the file. Below that the names are joined: "CLSID", then "CLSID\{...}".
        std::string childPath = path;
        if (!isRoot)
            childPath += '\\';
        AppendEscaped(childPath, child->name);
        WriteKey(out, *child, childPath, false);
    }
}

// Equal trees with equal spelling give equal text, because keys and values are kept in order.
// EndRegistryTransaction depends on this to recognise a tree that has not really changed.
std::string Serialize(const SKey& root) {
    std::string out = FileHeader;
    out += "\r\n";
    WriteKey(out, root, std::string(), true);
    // Taken before the end line is appended: the checksum covers the header and all key and value
    // lines, including their line ends.
    const std::string checksum = ChecksumText(out.data(), out.size());
    out += EndLinePrefix;
    out += checksum;
    out += "\r\n";
    return out;
}

// Empty fields are kept and the result has at least one field, so fields[0] can always be read. A
// default value without data splits into "value", "", its type and "", the four fields Parse
// expects.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The length of the part of a current-version file that its end line covers; 0 when the end line
// is missing, malformed, followed by anything, or does not match the checksum.
std::size_t CheckedLength(const std::string& text) {
    const std::string suffix = "\r\n";
    // 4 characters of prefix, 8 digits and 2 for the line end: 14 bytes.
    const std::size_t endLineLength = std::strlen(EndLinePrefix) + ChecksumDigits + suffix.size();
    if (text.size() < endLineLength)
        return 0;
    const std::size_t covered = text.size() - endLineLength;
    // The end line must begin a line of its own, not sit at the tail of another.
    if (covered > 0 && text[covered - 1] != '\n')
        return 0;
    // The expected line is built and compared byte by byte, so lower-case digits or a bare newline
    // do not match.
    const std::string expected = EndLinePrefix + ChecksumText(text.data(), covered) + suffix;
    return text.compare(covered, endLineLength, expected) == 0 ? covered : 0;
}

// Reads a whole store file; false when it is not one, as it was written, of either version.
bool Parse(const std::string& fileText, SKey& root) {
    const std::size_t headerEnd = fileText.find('\n');
    std::string header = fileText.substr(0, headerEnd);
    if (!header.empty() && header.back() == '\r')
        header.pop_back();
    // Without any newline the header is the whole text, and the file is refused even if the words
    // are right.
    if (headerEnd == std::string::npos || (header != FileHeader && header != FirstVersionHeader))
        return false;
    std::size_t covered = fileText.size();
    if (header == FileHeader) {
        covered = CheckedLength(fileText);
        if (covered == 0)
            return false;
    }
    // The end line is cut off here; left in, it would reach the final branch below and make the
    // file invalid.
    const std::string text = fileText.substr(0, covered);
    std::size_t start = headerEnd + 1;
    SKey* current = nullptr;
    while (start < text.size()) {
        // A last line without a newline is still read. This can only occur in a first-version
        // file, as the checked part of a current one ends in a newline.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> fields = SplitFields(line);
        if (fields[0] == "key" && fields.size() == 2) {
            // Each path starts from the root again; an empty one selects the root, so the values
            // that follow are the root's.
            current = &root;
            if (fields[1].empty())
                continue;
            std::size_t nameStart = 0;
            for (;;) {
                const std::size_t separator = fields[1].find('\\', nameStart);
                std::string name;
                // Split first, unescaped after, so an escaped character cannot act as a separator.
                // An empty name, from a doubled or trailing backslash, makes the file invalid.
                if (!Unescape(fields[1].substr(nameStart, separator == std::string::npos ? std::string::npos
                                                                                         : separator - nameStart),
                              name) ||
                    name.empty())
                    return false;
                // Missing parents are created on the way, so reading does not depend on parents
                // being listed before their children.
                current = AddChild(*current, name);
                if (separator == std::string::npos)
                    break;
                nameStart = separator + 1;
            }
        } else if (fields[0] == "value" && fields.size() == 4 && current != nullptr) {
            SValue value;
            // Ten digits are enough for 4294967295, the largest DWORD, and at most 9999999999 can
            // build up in `type`, which 64 bits hold. The range check after the loop catches the
            // rest. An odd number of hex digits would leave half a byte.
            if (!Unescape(fields[1], value.name) || fields[2].empty() || fields[2].size() > 10 ||
                fields[3].size() % 2 != 0)
                return false;
            unsigned long long type = 0;
            for (const char c : fields[2]) {
                if (c < '0' || c > '9')
                    return false;
                type = type * 10 + static_cast<unsigned>(c - '0');
            }
            if (type > 0xFFFFFFFFull)
                return false;
            value.type = static_cast<DWORD>(type);
            for (std::size_t i = 0; i < fields[3].size(); i += 2) {
                const int high = HexDigit(fields[3][i]);
                const int low = HexDigit(fields[3][i + 1]);
                if (high < 0 || low < 0)
                    return false;
                value.data.push_back(static_cast<BYTE>(high * 16 + low));
            }
            bool found = false;
            const std::size_t index = Find(current->values, value.name, ValueName, found);
            // Two names that differ only in case are duplicates too; the file is refused rather
            // than one value picked.
            if (found)
                return false;
            current->values.insert(current->values.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
        } else {
            // Anything unrecognised ends the reading, including a value line before the first key
            // line. Skipping it instead would lose its content at the next commit.
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Transactions on the file.

std::atomic<Platform::Testing::RegistryCommitHook> beforeCommitHook{nullptr};

// The temporary file lies beside the real one because rename cannot cross file systems. The lock
// has a file of its own because each commit replaces the store file: a lock on the old file would
// not hold back a process that opens the new one.
struct SStorePaths {
    std::string folder;
    std::string file;
    std::string temporary;
    std::string lock;
};

// Fails only when the variable is unset or empty and there is no application data folder. Nothing
// is created here.
bool GetStorePaths(SStorePaths& paths) {
    const char* configured = std::getenv("ORVIK_REGISTRY_DIR");
    if (configured != nullptr && configured[0] != '\0') {
        paths.folder = configured;
    } else {
        const std::string appData = Platform::Internal::ApplicationDataFolder();
        if (appData.empty())
            return false;
        paths.folder = appData + "/orvik-platform";
    }
    paths.file = paths.folder + "/classes-root.reg";
    paths.temporary = paths.file + ".tmp";
    paths.lock = paths.folder + "/classes-root.lock";
    return true;
}

// Reads the whole store; ERROR_SUCCESS with an empty tree when there is no file yet.
LONG Load(const SStorePaths& paths, SKey& root) {
    // Takes no lock itself. Since Commit replaces the file by rename, an open descriptor keeps
    // reading the old file to its end and never sees half of each.
    const int fd = ::open(paths.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ERROR_SUCCESS : ERROR_BADDB;
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(fd);
            return ERROR_BADDB;
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    // On failure `root` may hold the part read so far, so callers must discard it.
    return Parse(text, root) ? ERROR_SUCCESS : ERROR_BADDB;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped. A result
    // of 0 counts as failure; otherwise the loop could run forever.
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// The caller must hold the store's lock, as the temporary name is fixed and two writers would
// overwrite each other's text. O_TRUNC clears whatever an interrupted commit left behind.
LONG Commit(const SStorePaths& paths, const std::string& text) {
    const int fd = ::open(paths.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return ERROR_WRITE_FAULT;
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(paths.temporary.c_str());
        return ERROR_WRITE_FAULT;
    }
    // Runs when the new text is complete on disk but the old file is still the one in force.
    if (const Platform::Testing::RegistryCommitHook hook = beforeCommitHook.load())
        hook(paths.temporary.c_str());
    if (::rename(paths.temporary.c_str(), paths.file.c_str()) != 0) {
        ::unlink(paths.temporary.c_str());
        return ERROR_WRITE_FAULT;
    }
    // The commit has already taken effect, so a failure from here on is not reported.
    const int folder = ::open(paths.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder); // make the rename itself durable
        ::close(folder);
    }
    return ERROR_SUCCESS;
}

// Takes the store's exclusive lock (creating its folder) and reads the tree under it; on success
// `lock` is the open lock file, whose closing releases the lock.
LONG LockAndLoad(const SStorePaths& paths, int& lock, SKey& root) {
    // An existing folder is the normal case, so that code is not an error here.
    const LONG created = Platform::Internal::CreateFolderTree(paths.folder);
    if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS)
        return created;
    lock = ::open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return ERROR_ACCESS_DENIED;
    // Waits until the current holder lets go; an interrupting signal only restarts the wait. The
    // lock belongs to this open of the file, so another thread of the same process that opens it
    // has to wait as well.
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(lock);
            return ERROR_ACCESS_DENIED;
        }
    }
    const LONG loaded = Load(paths, root);
    // The descriptor is closed but `lock` keeps its number, so the caller must not use it after a
    // failure.
    if (loaded != ERROR_SUCCESS)
        ::close(lock);
    return loaded;
}

// The open transaction of a thread: its calls work on a tree read once under the store's lock,
// which is kept until the outermost end writes the tree back in one commit (or drops it).
struct STransaction {
    // Number of begins not yet ended; only the end that brings it to 0 writes or drops the tree.
    int depth = 0;
    int lock = -1; // >= 0 once the tree is read
    SStorePaths paths;
    SKey root;
    std::string loadedText; // the tree as read, serialised: a commit that changes nothing is skipped
    // Set once any call reports a change, and kept until the transaction ends.
    bool changed = false;
};

// One per thread: calls on other threads do not join it. Their reads see the last committed file,
// and their writes wait for the lock.
thread_local STransaction transaction;

// Runs `operation` on the current tree. A write holds the store's exclusive lock from before
// the read to after the rename, so concurrent writers of any process apply their changes one
// after the other, each to the result of the previous one; the file is rewritten only when
// `operation` reports a change. Inside a transaction of this thread every call works on the
// transaction's tree.
LONG Transact(bool write, const std::function<LONG(SKey& root, bool& changed)>& operation) {
    // Calls share the tree held by the thread. Locking again through a second open would make the
    // thread wait for itself.
    if (transaction.depth > 0) {
        // The first call reads the store, not the begin. Even a read takes the exclusive lock
        // here, because a later write in the same transaction must build on what was read. `write`
        // has no effect in this branch.
        if (transaction.lock < 0) {
            if (!GetStorePaths(transaction.paths))
                return ERROR_PATH_NOT_FOUND;
            // Clears what an earlier failed load may have left in the tree.
            transaction.root = SKey();
            const LONG loaded = LockAndLoad(transaction.paths, transaction.lock, transaction.root);
            if (loaded != ERROR_SUCCESS) {
                // Back to "not read", so that the next call tries again and the end does not close
                // a descriptor that is already closed.
                transaction.lock = -1;
                return loaded;
            }
            transaction.loadedText = Serialize(transaction.root);
        }
        bool changed = false;
        const LONG result = operation(transaction.root, changed);
        transaction.changed = transaction.changed || changed;
        return result;
    }
    SStorePaths paths;
    if (!GetStorePaths(paths))
        return ERROR_PATH_NOT_FOUND;
    SKey root;
    // A read outside a transaction takes no lock and does not create the folder; it works on its
    // own copy of the last committed file.
    if (!write) {
        const LONG loaded = Load(paths, root);
        if (loaded != ERROR_SUCCESS)
            return loaded;
        bool changed = false;
        return operation(root, changed);
    }
    int lock = -1;
    LONG result = LockAndLoad(paths, lock, root);
    if (result != ERROR_SUCCESS)
        return result;
    bool changed = false;
    result = operation(root, changed);
    // A failed operation leaves the file as it was, even if it had already altered the tree in
    // memory.
    if (result == ERROR_SUCCESS && changed)
        result = Commit(paths, Serialize(root));
    ::close(lock); // releases the lock
    return result;
}

// ---------------------------------------------------------------------------------------------
// Handles.

} // namespace

// Holds a path rather than a pointer into a tree, because the tree is read anew for each call or
// transaction. If the key is deleted, the handle stays open and its calls answer
// ERROR_KEY_DELETED; if the key is created again, they work again. It is outside the unnamed
// namespace because HKEY points to it.
struct RegistryKeyHandle {
    KeyPath path;
    REGSAM access;
};

namespace {

// The handles now open. A handle is looked up here before it is dereferenced, so a closed or
// invented one is refused without touching its memory.
struct SHandleTable {
    std::mutex lock;
    std::set<RegistryKeyHandle*> handles;
};

SHandleTable& RegistryHandles() {
    // Never deleted, so destructors of static objects can still close their keys while the process
    // exits.
    static SHandleTable* table = new SHandleTable; // lives until the process ends
    return *table;
}

// The path and rights of a handle; false for a handle that is neither predefined nor open.
bool Resolve(HKEY key, KeyPath& path, REGSAM& access) {
    // The predefined root is not in the table; it stands for the empty path with all rights.
    if (key == HKEY_CLASSES_ROOT) {
        path.clear();
        access = KEY_ALL_ACCESS;
        return true;
    }
    SHandleTable& table = RegistryHandles();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.handles.count(key) == 0)
        return false;
    // Copied while the lock is held: once it is released, another thread may close the handle and
    // free it.
    path = key->path;
    access = key->access;
    return true;
}

HKEY NewHandle(KeyPath path, REGSAM access) {
    // MAXIMUM_ALLOWED is turned into real rights here, since Access compares single bits.
    auto* handle = new RegistryKeyHandle{std::move(path), access == MAXIMUM_ALLOWED ? KEY_ALL_ACCESS : access};
    SHandleTable& table = RegistryHandles();
    std::lock_guard<std::mutex> guard(table.lock);
    table.handles.insert(handle);
    return handle;
}

// Appends the names of `subKey` to `path`; a leading or doubled backslash is a bad path name.
LONG AppendSubKey(LPCSTR subKey, KeyPath& path) {
    // No sub key means the key itself, so the path stays as it was.
    if (subKey == nullptr || subKey[0] == '\0')
        return ERROR_SUCCESS;
    const std::string text = subKey;
    std::size_t start = 0;
    // One trailing backslash is accepted: "A\B\" gives A and B, because the scan ends exactly at
    // the text's end. "\A" and "A\\B" meet a separator at the start of a name and fail. `path` may
    // already have grown by then, so callers drop it on error.
    while (start < text.size()) {
        std::size_t separator = text.find('\\', start);
        if (separator == std::string::npos)
            separator = text.size();
        if (separator == start)
            return ERROR_BAD_PATHNAME;
        if (separator - start > 255)
            return ERROR_INVALID_PARAMETER;
        path.push_back(text.substr(start, separator - start));
        start = separator + 1;
    }
    return ERROR_SUCCESS;
}

struct SKeyAccess {
    LONG error = ERROR_SUCCESS;
    KeyPath path;
    REGSAM access = 0;
};

// With `needed` 0 this only checks that the handle is open and fetches its path and rights.
SKeyAccess Access(HKEY key, REGSAM needed) {
    SKeyAccess result;
    if (!Resolve(key, result.path, result.access))
        result.error = ERROR_INVALID_HANDLE;
    else if ((result.access & needed) != needed)
        result.error = ERROR_ACCESS_DENIED;
    return result;
}

// Copies a name into a caller's buffer of `*chars` characters (NUL included).
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD chars) {
    // On entry `*chars` is the room including the NUL, on success the length without it: "CLSID"
    // needs 6 and reports 5. When the room is too small, `*chars` is left unchanged.
    if (chars == nullptr || buffer == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *chars)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Null `data` with a size pointer asks for the size alone; with both null, only the type is given.
// The type is stored before the room is checked, so it is also set on ERROR_MORE_DATA.
LONG CopyData(const SValue& value, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
    if (data != nullptr && dataBytes == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (type != nullptr)
        *type = value.type;
    if (dataBytes == nullptr)
        return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(value.data.size());
    if (data != nullptr) {
        if (*dataBytes < size) {
            *dataBytes = size;
            return ERROR_MORE_DATA;
        }
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (size > 0)
            std::memcpy(data, value.data.data(), size);
    }
    *dataBytes = size;
    return ERROR_SUCCESS;
}

std::string ValueNameOf(LPCSTR name) { return name == nullptr ? std::string() : std::string(name); }

// Runs `operation` on the key a handle stands for, once the handle has the `needed` rights:
// the common frame of the value and enumeration calls.
LONG OnKey(HKEY key, REGSAM needed, bool write, const std::function<LONG(SKey& current, bool& changed)>& operation) {
    // Handle and rights are checked before the store is touched, so a refused call neither reads
    // the file nor waits for the lock.
    const SKeyAccess target = Access(key, needed);
    if (target.error != ERROR_SUCCESS)
        return target.error;
    return Transact(write, [&](SKey& root, bool& changed) -> LONG {
        // The handle was valid, so a missing path means that the key was deleted after it was
        // opened.
        SKey* current = FindKey(root, target.path);
        return current == nullptr ? ERROR_KEY_DELETED : operation(*current, changed);
    });
}

} // namespace

void Platform::Testing::SetRegistryBeforeCommitHook(RegistryCommitHook hook) { beforeCommitHook = hook; }

// Only counts; the store is neither read nor locked until the first registry call that follows.
// Each begin needs one end on the same thread.
void Platform::BeginRegistryTransaction() { ++transaction.depth; }

LSTATUS Platform::EndRegistryTransaction(bool commit) {
    if (transaction.depth == 0)
        return ERROR_INVALID_FUNCTION;
    // `commit` matters at the outermost end alone: an inner end neither writes nor undoes
    // anything. If the tree was never read, there is nothing to write and no lock to release.
    if (--transaction.depth > 0 || transaction.lock < 0)
        return ERROR_SUCCESS;
    LONG result = ERROR_SUCCESS;
    if (commit && transaction.changed) {
        const std::string text = Serialize(transaction.root);
        // Changes may cancel out, such as a value set and then deleted; the file is then left
        // untouched.
        if (text != transaction.loadedText)
            result = Commit(transaction.paths, text);
    }
    ::close(transaction.lock); // releases the lock
    // Releases the tree and puts `lock` back to -1, so that the next transaction reads the store
    // again.
    transaction = STransaction();
    return result;
}

// Leaving the scope without Commit, for instance by an early return or an exception, counts as an
// end that drops the changes.
Platform::CRegistryTransaction::~CRegistryTransaction() {
    if (!m_ended)
        EndRegistryTransaction(false);
}

LSTATUS Platform::CRegistryTransaction::Commit() {
    if (m_ended)
        return ERROR_INVALID_FUNCTION;
    // Set before the end, so that the destructor does not end the transaction a second time when
    // the commit fails.
    m_ended = true;
    return EndRegistryTransaction(true);
}

HRESULT Platform::CRegistryTransaction::Complete(HRESULT result) {
    if (FAILED(result))
        return result; // the destructor drops the changes
    const LSTATUS committed = Commit();
    // A success code such as S_FALSE is passed on as it is; a failed commit replaces it with its
    // own error.
    return committed == ERROR_SUCCESS ? result : HRESULT_FROM_WIN32(committed);
}

// Gives the place even if no file exists there yet; empty when no folder can be determined.
std::string Platform::GetRegistryFilePath() {
    SStorePaths paths;
    return GetStorePaths(paths) ? paths.file : std::string();
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const SECURITY_ATTRIBUTES*,
                        PHKEY result, LPDWORD disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // No particular right is asked of the parent yet: if the whole path exists, this call is just
    // an open.
    SKeyAccess parent = Access(key, 0);
    if (parent.error != ERROR_SUCCESS)
        return parent.error;
    // Names from this position on come from `subKey`. With a handle on "A" and sub key "B\C" the
    // depth is 1, and the loop below handles B and C.
    const std::size_t parentDepth = parent.path.size();
    KeyPath path = parent.path;
    if (const LONG error = AppendSubKey(subKey, path); error != ERROR_SUCCESS)
        return error;
    bool created = false;
    const LONG error = Transact(true, [&](SKey& root, bool& changed) -> LONG {
        SKey* current = FindKey(root, parent.path);
        if (current == nullptr)
            return ERROR_KEY_DELETED;
        for (std::size_t i = parentDepth; i < path.size(); ++i) {
            SKey* child = FindChild(*current, path[i]);
            if (child == nullptr) {
                if (i == parentDepth && (parent.access & KEY_CREATE_SUB_KEY) == 0)
                    return ERROR_ACCESS_DENIED;
                child = AddChild(*current, path[i]);
                created = true;
            }
            current = child;
        }
        // Stays false when every key was already there, so that opening this way does not rewrite
        // the file.
        changed = created;
        return ERROR_SUCCESS;
    });
    if (error != ERROR_SUCCESS)
        return error;
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(std::move(path), access);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, result, nullptr);
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    SKeyAccess parent = Access(key, 0);
    if (parent.error != ERROR_SUCCESS)
        return parent.error;
    KeyPath path = parent.path;
    if (const LONG error = AppendSubKey(subKey, path); error != ERROR_SUCCESS)
        return error;
    const LONG error = Transact(false, [&](SKey& root, bool&) -> LONG {
        // Only existence matters here, as the handle stores the path. The second lookup separates
        // a parent that has been deleted from a sub key that was never there.
        if (FindKey(root, path) != nullptr)
            return ERROR_SUCCESS;
        return FindKey(root, parent.path) == nullptr ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
    });
    if (error != ERROR_SUCCESS)
        return error;
    *result = NewHandle(std::move(path), access);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegOpenKeyExA(key, subKey, 0, MAXIMUM_ALLOWED, result);
}

LSTATUS RegCloseKey(HKEY key) {
    // The predefined root may be closed any number of times; it was never allocated.
    if (key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    {
        SHandleTable& table = RegistryHandles();
        std::lock_guard<std::mutex> guard(table.lock);
        // Erasing under the lock decides who frees the handle: if two threads close it, one gets 1
        // and the other ERROR_INVALID_HANDLE.
        if (table.handles.erase(key) == 0)
            return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataBytes) {
    // Null data is allowed with a length of 0 and stores an empty value.
    if (data == nullptr && dataBytes > 0)
        return ERROR_NOACCESS;
    SValue value;
    value.name = ValueNameOf(valueName);
    value.type = type;
    if (dataBytes > 0)
        value.data.assign(data, data + dataBytes);
    return OnKey(key, KEY_SET_VALUE, true, [&](SKey& current, bool& changed) -> LONG {
        bool found = false;
        const std::size_t index = Find(current.values, value.name, ValueName, found);
        if (found) {
            SValue& existing = current.values[index];
            // Writing what is already there reports no change, which saves a commit. The name is
            // compared exactly, so a new spelling in other case does count as a change.
            if (existing.type == value.type && existing.data == value.data && existing.name == value.name)
                return ERROR_SUCCESS;
            // The two names compare as equal, so replacing the value in place keeps the list
            // ordered.
            existing = value;
        } else {
            current.values.insert(current.values.begin() + static_cast<std::ptrdiff_t>(index), value);
        }
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
    const std::string name = ValueNameOf(valueName);
    return OnKey(key, KEY_QUERY_VALUE, false, [&](SKey& current, bool&) -> LONG {
        bool found = false;
        const std::size_t index = Find(current.values, name, ValueName, found);
        if (!found)
            return ERROR_FILE_NOT_FOUND;
        return CopyData(current.values[index], type, data, dataBytes);
    });
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD, LPSTR keyClass,
                      LPDWORD keyClassChars, FILETIME* lastWriteTime) {
    // The index is a position in name order in the tree as it is now. Deleting key 0 moves key 1
    // to position 0, so a loop that deletes as it goes must not advance the index.
    return OnKey(key, KEY_ENUMERATE_SUB_KEYS, false, [&](SKey& current, bool&) -> LONG {
        if (index >= current.keys.size())
            return ERROR_NO_MORE_ITEMS;
        const LONG copied = CopyName(current.keys[index]->name, name, nameChars);
        if (copied != ERROR_SUCCESS)
            return copied;
        // The store keeps no class names or write times, so callers get an empty class and a zero
        // time.
        if (keyClass != nullptr && keyClassChars != nullptr && *keyClassChars > 0) {
            keyClass[0] = '\0';
            *keyClassChars = 0;
        }
        if (lastWriteTime != nullptr)
            *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataBytes) {
    return OnKey(key, KEY_QUERY_VALUE, false, [&](SKey& current, bool&) -> LONG {
        if (index >= current.values.size())
            return ERROR_NO_MORE_ITEMS;
        const SValue& value = current.values[index];
        // The name comes first: if the data then does not fit, `*nameChars` already holds the
        // name's length and must be set again before a retry.
        const LONG copied = CopyName(value.name, name, nameChars);
        if (copied != ERROR_SUCCESS)
            return copied;
        return CopyData(value, type, data, dataBytes);
    });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    SKeyAccess parent = Access(key, 0);
    if (parent.error != ERROR_SUCCESS)
        return parent.error;
    KeyPath path = parent.path;
    if (const LONG error = AppendSubKey(subKey, path); error != ERROR_SUCCESS)
        return error;
    // Also guarantees that the path has a last name for the code below to split off. An empty sub
    // key on any other handle deletes the key of the handle itself.
    if (path.empty())
        return ERROR_ACCESS_DENIED; // the root itself
    return Transact(true, [&](SKey& root, bool& changed) -> LONG {
        KeyPath parentPath(path.begin(), path.end() - 1);
        SKey* owner = FindKey(root, parentPath);
        SKey* doomed = owner == nullptr ? nullptr : FindChild(*owner, path.back());
        if (doomed == nullptr)
            return FindKey(root, parent.path) == nullptr ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
        // Keys with sub keys must be emptied from the bottom up; the key's values go with it.
        if (!doomed->keys.empty())
            return ERROR_ACCESS_DENIED;
        bool found = false;
        const std::size_t index = Find(owner->keys, path.back(), KeyName, found);
        // Frees the key, so `doomed` must not be used after this line.
        owner->keys.erase(owner->keys.begin() + static_cast<std::ptrdiff_t>(index));
        changed = true;
        return ERROR_SUCCESS;
    });
}

// A null or empty name deletes the default value.
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
    const std::string name = ValueNameOf(valueName);
    return OnKey(key, KEY_SET_VALUE, true, [&](SKey& current, bool& changed) -> LONG {
        bool found = false;
        const std::size_t index = Find(current.values, name, ValueName, found);
        if (!found)
            return ERROR_FILE_NOT_FOUND;
        current.values.erase(current.values.begin() + static_cast<std::ptrdiff_t>(index));
        changed = true;
        return ERROR_SUCCESS;
    });
}
