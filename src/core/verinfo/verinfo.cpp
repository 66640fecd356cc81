/*
 * Fills a VerInfo from the version store of one program file: it reads the store, decodes the
 * fixed block, decodes the translation, then looks up the strings. The translation's two numbers
 * form part of the path under which the strings are sought. A failing step records an errno value
 * and ends the load, keeping what earlier steps stored.
 */
#include "verinfo/verinfo.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace vintora {

namespace {

// The twelve strings, in the order they are read, with their store keys.
constexpr std::pair<const char*, std::string VerInfo::*> kStrings[] = {
    {"ProductName", &VerInfo::ProductName},
    {"ProductVersion", &VerInfo::ProductVersion},
    {"OriginalFilename", &VerInfo::OriginalFilename},
    {"FileDescription", &VerInfo::FileDescription},
    {"FileVersion", &VerInfo::FileVersion},
    {"CompanyName", &VerInfo::CompanyName},
    {"LegalCopyright", &VerInfo::LegalCopyright},
    {"LegalTrademarks", &VerInfo::LegalTrademarks},
    {"InternalName", &VerInfo::InternalName},
    {"PrivateBuild", &VerInfo::PrivateBuild},
    {"SpecialBuild", &VerInfo::SpecialBuild},
    {"Comments", &VerInfo::Comments},
};

}  // namespace

VerInfo::VerInfo(std::string fileName) {
    Clear();
    SetFileName(std::move(fileName));
}

void VerInfo::Clear() {
    FixedInfo = FixedFileInfo{};
    LanguageId = 0;
    CodePageId = 0;
    LastError = 0;
    for (const auto& [key, field] : kStrings) (this->*field).clear();
}

void VerInfo::SetFileName(std::string name) {
    FileName = std::move(name);
    Load();
}

void VerInfo::Load() {
    Clear();
    VersionStore store;
    if (int error = store.Load(FileName)) {
        LastError = static_cast<std::uint32_t>(error);
        return;
    }

    // A missing entry becomes an empty view, which the decoder refuses as too short, so absent and
    // truncated blocks both end in ENODATA.
    std::optional<FixedFileInfo> fixed = DecodeFixedFileInfo(store.Query("\\").value_or(""));
    if (!fixed) {
        LastError = ENODATA;
        return;
    }
    FixedInfo = *fixed;

    std::optional<Translation> translation =
        DecodeTranslation(store.Query("\\VarFileInfo\\Translation").value_or(""));
    if (!translation) {
        LastError = ENODATA;
        return;
    }
    LanguageId = translation->language;
    CodePageId = translation->codePage;

    char key[9];
    // Eight hex digits and the terminating NUL fill key exactly: language 0x0411 and code page 932
    // give 041103A4.
    std::snprintf(key, sizeof key, "%04X%04X", LanguageId, CodePageId);
    bool found = false;
    for (const auto& [name, field] : kStrings) {
        std::string path = std::string("\\StringFileInfo\\") + key + "\\" + name;
        // The view points into the local store, so the text must be copied out before Load
        // returns.
        if (std::optional<std::string_view> value = store.Query(path)) {
            // Stored strings end at their first NUL, as zero-terminated strings do.
            this->*field = std::string(value->substr(0, value->find('\0')));
            found = true;
        }
    }
    // One string present is enough for 0, even an empty one.
    LastError = found ? 0 : ENODATA;
}

}  // namespace vintora
