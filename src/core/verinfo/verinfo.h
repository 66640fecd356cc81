// VerInfo: the version numbers and the twelve version strings of a program
// file, read from the version store kept inside it (platform/version_store.h).
//
// It never reports errors itself: a file without a store, or a store without
// a translation entry, leaves the strings empty and an errno value in
// LastError; a store whose translation names a string table it does not hold
// fills FixedInfo, LanguageId and CodePageId and leaves the strings empty.
#pragma once

#include <cstdint>
#include <string>

#include "process/own_program.h"
#include "verinfo/version_store.h"

namespace vintora {

class VerInfo {
public:
    // Clear, then SetFileName(fileName).
    explicit VerInfo(std::string fileName = OwnProgramFile());

    // Zeroes FixedInfo, LanguageId, CodePageId and LastError and empties the
    // twelve strings; FileName stays.
    void Clear();
    // FileName := name, then Load.
    void SetFileName(std::string name);
    // Clear, then reads FileName's store. LastError is then 0 when the
    // translation's string table was found, else the errno value of the step
    // that failed (ENODATA for a missing fixed block, translation or table).
    void Load();

    const std::string& GetProductName() const { return ProductName; }
    const std::string& GetFileVersion() const { return FileVersion; }
    const std::string& GetLegalCopyright() const { return LegalCopyright; }
    const std::string& GetComments() const { return Comments; }

    std::string FileName;
    FixedFileInfo FixedInfo;
    std::uint16_t LanguageId = 0;  // of the first translation entry
    std::uint16_t CodePageId = 0;
    // In the store's code page (CP932 for the program's own store).
    std::string ProductName;
    std::string ProductVersion;
    std::string OriginalFilename;
    std::string FileDescription;
    std::string FileVersion;
    std::string CompanyName;
    std::string LegalCopyright;
    std::string LegalTrademarks;
    std::string InternalName;
    std::string PrivateBuild;
    std::string SpecialBuild;
    std::string Comments;
    std::uint32_t LastError = 0;
};

}  // namespace vintora
