#include "files/profile_file.h"

#include <optional>
#include <unordered_set>

#include "files/atomic_file.h"
#include "process/app_error.h"

namespace vintora {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Profile files are written by hand and by other programs in any case, and
// the platform's services ignore it, so "[options]" is the section Options.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// Names as SameName sees them, to tell in one pass which names came before.
class NamesSeen {
public:
    // False when the same name came before.
    bool Add(std::string_view name) {
        std::string folded(name);
        for (char& c : folded) c = AsciiLower(c);
        return FSeen.insert(std::move(folded)).second;
    }

private:
    std::unordered_set<std::string> FSeen;
};

// The name of the section that `line` opens, if it is a "[name]" line.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trim(line);
    std::size_t close = line.rfind(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(line.substr(1, close - 1));
}

// The key that `line` sets, if it is a "key=value" line and no comment.
std::optional<std::string_view> KeyName(std::string_view line) {
    line = Trim(line);
    std::size_t equals = line.find('=');
    if (line.empty() || line.front() == ';' || equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view name = Trim(line.substr(0, equals));
    if (name.empty()) return std::nullopt;
    return name;
}

// A value as it reads: blanks around it dropped, then a pair of matching quotes.
std::string_view Unquoted(std::string_view value) {
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::string_view Value(std::string_view line) { return Unquoted(line.substr(line.find('=') + 1)); }

// The value as it is written: in double quotes when it would not read back bare (blanks
// around it, or quotes of its own around it).
std::string Quoted(std::string_view value) {
    if (Unquoted(value) == value) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// A name the reader could not find again (blanks around it, or a line that reads as a
// header or a comment) is never written.
bool HeaderReadsBack(std::string_view section, std::string_view header) {
    return !HasLineBreak(section) && HeaderName(header) == section;
}

bool KeyLineReadsBack(std::string_view key, std::string_view value, std::string_view line) {
    return !HasLineBreak(line) && KeyName(line) == key && !HeaderName(line) && Value(line) == value;
}

AppError CannotWriteError(const std::string& path) { return AppError(path + " に書き込めません"); }

}  // namespace

ProfileFile::ProfileFile(std::string path, FileOps& ops) : FPath(std::move(path)), FOps(ops) {
    std::optional<std::string> bytes;
    try {
        bytes = ReadWholeFile(FPath, FOps);
    } catch (const AppError& e) {
        FReadError = e.what();
    }
    // Lines end at CR LF, LF or a lone CR, as in the memo file.
    std::string_view rest = bytes ? std::string_view(*bytes) : std::string_view();
    bool breakSeen = false;
    while (!rest.empty()) {
        std::size_t textEnd = rest.find_first_of("\r\n");
        if (textEnd == std::string_view::npos) {
            FLines.push_back({std::string(rest), ""});
            break;
        }
        std::size_t breakSize = rest.substr(textEnd, 2) == "\r\n" ? 2 : 1;
        Line line{std::string(rest.substr(0, textEnd)),
                  std::string(rest.substr(textEnd, breakSize))};
        if (!breakSeen) FLineBreak = line.end;
        breakSeen = true;
        FLines.push_back(std::move(line));
        rest.remove_prefix(textEnd + breakSize);
    }
}

std::size_t ProfileFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        std::optional<std::string_view> name = HeaderName(FLines[i].text);
        if (name && SameName(*name, section)) return i;
    }
    return FLines.size();
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < FLines.size() && !HeaderName(FLines[i].text)) ++i;
    return i;
}

std::optional<std::size_t> ProfileFile::FindKey(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < FLines.size() && !HeaderName(FLines[i].text); ++i) {
        std::optional<std::string_view> name = KeyName(FLines[i].text);
        if (name && SameName(*name, key)) return i;
    }
    return std::nullopt;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    std::size_t header = FindSection(section);
    if (header == FLines.size()) return std::string(defaultValue);
    std::optional<std::size_t> at = FindKey(header, key);
    if (!at) return std::string(defaultValue);
    return std::string(Value(FLines[*at].text));
}

bool ProfileFile::SectionHasKeys(std::string_view section) const {
    std::size_t header = FindSection(section);
    if (header == FLines.size()) return false;
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (KeyName(FLines[i].text)) return true;
    }
    return false;
}

std::vector<std::string> ProfileFile::SectionNames() const {
    std::vector<std::string> names;
    NamesSeen seen;
    for (const Line& line : FLines) {
        std::optional<std::string_view> name = HeaderName(line.text);
        if (name && seen.Add(*name)) names.emplace_back(*name);
    }
    return names;
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    std::size_t header = FindSection(section);
    if (header == FLines.size()) return names;
    std::size_t end = SectionEnd(header);
    NamesSeen seen;
    for (std::size_t i = header + 1; i < end; ++i) {
        std::optional<std::string_view> name = KeyName(FLines[i].text);
        if (name && seen.Add(*name)) names.emplace_back(*name);
    }
    return names;
}

void ProfileFile::Insert(std::size_t at, std::string text) {
    if (at > 0 && FLines[at - 1].end.empty()) FLines[at - 1].end = FLineBreak;
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), {std::move(text), FLineBreak});
    FChanged = true;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const std::string header = "[" + std::string(section) + "]";
    const std::string line = std::string(key) + "=" + Quoted(value);
    // Why the file was not read says why it is not written.
    if (!FReadError.empty()) throw AppError(FPath + " に書き込めません\n" + FReadError);
    if (!HeaderReadsBack(section, header) || !KeyLineReadsBack(key, value, line))
        throw CannotWriteError(FPath);
    std::size_t at = FindSection(section);
    if (at < FLines.size()) {
        if (std::optional<std::size_t> old = FindKey(at, key)) {
            std::string_view spelling = *KeyName(FLines[*old].text);
            std::string text = std::string(spelling) + "=" + Quoted(value);
            if (!KeyLineReadsBack(spelling, value, text)) throw CannotWriteError(FPath);
            if (text != FLines[*old].text) {
                FLines[*old].text = std::move(text);
                FChanged = true;
            }
            return;
        }
    }
    if (at == FLines.size()) Insert(at, header);
    std::size_t end = SectionEnd(at);
    // After the section's last line, before the blank lines that set it apart.
    while (end > at + 1 && Trim(FLines[end - 1].text).empty()) --end;
    Insert(end, line);
}

std::string ProfileFile::Contents() const {
    std::string contents;
    for (const Line& line : FLines) contents += line.text + line.end;
    return contents;
}

void ProfileFile::Flush() {
    if (!FChanged) return;
    try {
        ReplaceFileAtomically(FPath, Contents(), FOps);
    } catch (const AppError&) {
        throw CannotWriteError(FPath);
    }
    FChanged = false;
}

}  // namespace vintora
