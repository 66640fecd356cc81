// A profile (INI) file read and written the way the platform's profile-file
// services do it: "[Section]" lines, then "Key=Value" lines; section and key
// names match without regard to ASCII case; other sections, keys, comments
// (";" lines) and the order of lines are kept byte for byte. Lines end at
// CR LF, LF or a lone CR.
//
// What is written reads back: a value with blanks or quotes around it is
// written in double quotes, and a name that the reader could not find again is
// refused.
//
// The file is read once, when the object is made; writes change the copy in
// memory and Flush writes it back, replacing the file atomically.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_ops.h"

namespace vintora {

class ProfileFile {
public:
    // Reads the file at `path` (a full path; it appears in messages). A missing
    // file reads as one without sections. So does a file that exists but cannot
    // be read; writing to it then fails, so that it is never replaced unseen.
    explicit ProfileFile(std::string path, FileOps& ops = RealFileOps());

    const std::string& FileName() const { return FPath; }

    // The value of `key` in `section` with the blanks around it dropped, and
    // a pair of matching quotes (" or ') around it; `defaultValue` when the
    // section or the key is missing. The first of repeated sections or keys
    // counts.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = "") const;
    // Whether `section` exists and holds at least one key.
    bool SectionHasKeys(std::string_view section) const;
    // The names of the sections, and of the keys in `section`, as the file
    // spells them; of repeated ones the first, which is the one that counts.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Sets `key` in `section` to `value`: a key that exists is rewritten in
    // place (its spelling kept), a new key goes after the last line of its
    // section, a new section at the end of the file. Throws AppError
    // "%s に書き込めません" (the file's path) when the file could not be read
    // (with the reading's message on a second line), or when the line written would not read back
    // as `value` under these names: a line break anywhere, an empty name, blanks around a name, an
    // "=" in the key, a key line that would read as a comment (";") or a
    // header ("[" ... "]").
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Writes the contents back if a write changed them. Throws AppError
    // "%s に書き込めません" when the file cannot be replaced; it is then as it
    // was before.
    void Flush();

private:
    struct Line {
        std::string text;  // without its line break
        std::string end;   // "\r\n", "\n", or "" for a last line without a break
    };
    // The index of the first header of `section`, or FLines.size().
    std::size_t FindSection(std::string_view section) const;
    // The end of the section whose header is at `header`: the next header.
    std::size_t SectionEnd(std::size_t header) const;
    // The first line of the section at `header` holding `key`.
    std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
    void Insert(std::size_t at, std::string text);
    std::string Contents() const;

    std::string FPath;
    FileOps& FOps;
    std::vector<Line> FLines;
    std::string FLineBreak = "\r\n";  // for new lines: the file's own kind
    std::string FReadError;           // why the file could not be read, when it could not
    bool FChanged = false;
};

}  // namespace vintora
