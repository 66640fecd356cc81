// Reading one named section of an ELF64 little-endian file (the program
// files of this platform), with every offset checked against the file.
#pragma once

#include <string>
#include <string_view>

namespace vintora {

// Reads the bytes of the section called `name` of the file at `path` into
// `bytes`. Returns 0, or an errno value: the error of opening or reading the
// file (ENOENT, EACCES, EISDIR, ...), ENOEXEC when the file is no ELF64
// little-endian file or its section headers do not fit in it, ENODATA when it
// has no such section or the section holds no file bytes. `bytes` is left
// unchanged on failure.
int ReadElfSection(const std::string& path, std::string_view name, std::string& bytes);

}  // namespace vintora
