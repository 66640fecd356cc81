// A test's files, byte for byte.
#pragma once

#include <QString>
#include <fstream>
#include <iterator>
#include <string>

namespace vintora::test {

// Binary mode keeps line ends as stored. A file that cannot be opened reads as empty.
inline std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier content; the temporary stream closes with the statement.
inline void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

}  // namespace vintora::test
