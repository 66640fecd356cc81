// The program's own version numbers and strings, placed in the program
// file's version-store section (kVersionStoreSection) where VerInfo reads
// them. Strings are CP932 bytes; their text is given beside each.
#include "verinfo/version_store.h"

// The program file this store goes into; vintora-calc sets its own name.
#ifndef VINTORA_PROGRAM_FILE
#define VINTORA_PROGRAM_FILE "vintora"
#endif

namespace vintora {
namespace {

constexpr FixedFileInfo kFixedInfo{
    .signature = 0xFEEF04BD,
    .structureVersion = 0x00010000,
    .fileVersionHigh = 0x00010003,  // 1.3.1.0
    .fileVersionLow = 0x00010000,
    .productVersionHigh = 0x00010003,  // 1.3.1.0
    .productVersionLow = 0x00010000,
    .fileFlagsMask = 0x3F,
    .fileOs = 4,
    .fileType = 1,
};
constexpr auto kFixedBytes = EncodeFixedFileInfo(kFixedInfo);

// Japanese, code page 932.
constexpr auto kTranslation = EncodeTranslation({.language = 0x0411, .codePage = 0x03A4});

constexpr VersionStoreEntry kEntries[] = {
    {"\\", {kFixedBytes.data(), kFixedBytes.size()}},
    {"\\VarFileInfo\\Translation", {kTranslation.data(), kTranslation.size()}},
    {"\\StringFileInfo\\041103A4\\ProductName", "VinTora"},
    // ヴィントラ
    {"\\StringFileInfo\\041103A4\\FileDescription", "\x83\x94\x83\x42\x83\x93\x83\x67\x83\x89"},
    {"\\StringFileInfo\\041103A4\\InternalName", "\x83\x94\x83\x42\x83\x93\x83\x67\x83\x89"},
    {"\\StringFileInfo\\041103A4\\FileVersion", "1.3.1.0"},
    {"\\StringFileInfo\\041103A4\\ProductVersion", "1.3.0.0"},
    {"\\StringFileInfo\\041103A4\\OriginalFilename", VINTORA_PROGRAM_FILE},
    {"\\StringFileInfo\\041103A4\\LegalCopyright", "Copyright (C) 2026 The VinTora developers"},
    // 問い合わせ vintora@example.org
    {"\\StringFileInfo\\041103A4\\Comments",
     "\x96\xE2\x82\xA2\x8D\x87\x82\xED\x82\xB9"
     " vintora@example.org"},
    {"\\StringFileInfo\\041103A4\\CompanyName", "The VinTora developers"},
    {"\\StringFileInfo\\041103A4\\LegalTrademarks", "Free to use, copy and change."},
};

// The section name must be a literal here; it is kVersionStoreSection.
[[gnu::section(".vintora_version"), gnu::used]] constexpr auto kVersionStore =
    BuildVersionStore<VersionStoreSize(kEntries)>(kEntries);

}  // namespace
}  // namespace vintora
