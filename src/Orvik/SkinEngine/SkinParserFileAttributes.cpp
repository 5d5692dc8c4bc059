// The attribute values of the skin parser that are file paths: resolved below the root file's folder,
// and the variant files (state, size) that are looked up by name parts when they exist.
#include "Orvik/SkinEngine/SkinParser.h"

#include <memory>

namespace Orvik::SkinEngine {

char* CSkinParser::GetNamedFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) const {
    return GetFileAttribute(attributes, name, m_rootFilePath.GetText());
}

char* CSkinParser::GetFileAttributeByParts(const Containers::IConstNamedAttributes& attributes,
                                           const NameParts& parts) const {
    return GetNamedFileAttribute(attributes, JoinParts(parts, 0, parts.size()).GetText());
}

// Moves the split between attribute name and file suffix from right to left. For parts A, B, C it
// reads the attribute named by A, B, C, then the one named by A, B with C inserted before the
// path's extension, then the one named by A with B and C inserted. The first candidate whose file
// exists is returned as new text that the caller owns; empty parts give null.
char* CSkinParser::FindVariantFile(const Containers::IConstNamedAttributes& attributes, const NameParts& parts) {
    for (std::size_t named = parts.size(); named >= 1; --named) {
        const std::unique_ptr<char[]> path(GetNamedFileAttribute(attributes, JoinParts(parts, 0, named).GetText()));
        if (path == nullptr)
            continue;
        Core::CCharString candidate(path.get());
        candidate.InsertBeforeExtension(JoinParts(parts, named, parts.size()).GetText());
        if (FileExists(candidate.GetText()))
            return CopyToNewText(candidate);
    }
    return nullptr;
}

// The full name wins without a check that its file exists, while the fallbacks need an existing
// file. They drop parts from the end: A, B, C, then A, B, then A.
char* CSkinParser::FindFileAttribute(const Containers::IConstNamedAttributes& attributes, const NameParts& parts) {
    if (char* exact = GetFileAttributeByParts(attributes, parts); exact != nullptr)
        return exact;
    for (std::size_t used = parts.size(); used >= 1; --used)
        if (char* found = FindVariantFile(attributes, NameParts(parts.begin(), parts.begin() + used)); found != nullptr)
            return found;
    return nullptr;
}

char* CSkinParser::FindStateFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                          const NameParts& nameParts, const NameParts& stateParts) {
    NameParts all(nameParts);
    all.insert(all.end(), stateParts.begin(), stateParts.end());
    if (char* exact = GetFileAttributeByParts(attributes, all); exact != nullptr)
        return exact;
    for (std::size_t used = nameParts.size(); used >= 1; --used) {
        // State parts are dropped from the front, so the last one stays in each candidate: names
        // N, M with states S, T are tried as N M S T, N M T, N S T, N T. Without state parts only
        // the exact lookup is made.
        for (std::size_t from = 0; from < stateParts.size(); ++from) {
            NameParts candidate(nameParts.begin(), nameParts.begin() + used);
            candidate.insert(candidate.end(), stateParts.begin() + from, stateParts.end());
            if (char* found = FindVariantFile(attributes, candidate); found != nullptr)
                return found;
        }
    }
    return nullptr;
}

} // namespace Orvik::SkinEngine
