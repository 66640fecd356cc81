/*
 * Finds a section of a 64-bit little-endian ELF file by name and copies its contents out,
 * reporting failure as an errno value. ReadElfSection opens the file, checks the ELF header,
 * settles the section count and the name table, then walks the section headers until a name
 * matches. Offsets and sizes taken from the file are checked against its size with Fits before
 * they are read. ElfFile owns the descriptor, and its Open has to succeed before Fits means
 * anything, since the size is 0 until then.
 */
#include "verinfo/elf_section.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vintora {

namespace {

class ElfFile {
public:
    explicit ElfFile(const std::string& path) : FFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ElfFile() {
        if (FFd >= 0) close(FFd);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // 0, or the errno of opening the file or learning its size.
    int Open() {
        struct stat st {};
        // When the constructor's open() failed, fstat is skipped and errno is still the one open()
        // set, so no other call may come between construction and Open().
        if (FFd < 0 || fstat(FFd, &st) != 0) return errno;
        // A directory can be opened read-only, so it has to be turned away here.
        if (S_ISDIR(st.st_mode)) return EISDIR;
        FSize = static_cast<std::uint64_t>(st.st_size);
        return 0;
    }

    bool Fits(std::uint64_t offset, std::uint64_t length) const {
        // Subtracting instead of adding offset and length avoids wraparound: with a size of 100,
        // offset 90 takes a length of 10 but not 11.
        return offset <= FSize && length <= FSize - offset;
    }

    // Reads exactly `length` bytes at `offset`, which Fits(): 0 or an errno
    // value (EIO for a file that shrank under us).
    int Read(std::uint64_t offset, void* out, std::uint64_t length) const {
        auto* at = static_cast<char*>(out);
        while (length > 0) {
            // pread may return fewer bytes than asked for, so the loop goes on from where it
            // stopped.
            ssize_t n = pread(FFd, at, length, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) return EIO;
            at += n;
            offset += static_cast<std::uint64_t>(n);
            length -= static_cast<std::uint64_t>(n);
        }
        return 0;
    }

private:
    int FFd;
    std::uint64_t FSize = 0;
};

bool IsElf64LittleEndian(const Elf64_Ehdr& header) {
    // Header fields are later used without byte swapping. The entry size may exceed Elf64_Shdr, as
    // it serves only as the stride, but a smaller one would make entries overlap; the check also
    // rules out a zero divisor.
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
           header.e_shentsize >= sizeof(Elf64_Shdr);
}

// The name at `offset` of the section-name table, if it ends inside it.
std::string_view NameAt(const std::string& names, std::uint32_t offset) {
    // The result points into `names` and is valid only as long as that string is unchanged.
    if (offset >= names.size()) return {};
    std::size_t end = names.find('\0', offset);
    if (end == std::string::npos) return {};
    return std::string_view(names).substr(offset, end - offset);
}

}  // namespace

int ReadElfSection(const std::string& path, std::string_view name, std::string& bytes) {
    ElfFile file(path);
    if (int error = file.Open()) return error;

    Elf64_Ehdr header{};
    if (!file.Fits(0, sizeof header)) return ENOEXEC;
    if (int error = file.Read(0, &header, sizeof header)) return error;
    if (!IsElf64LittleEndian(header) || header.e_shoff == 0) return ENOEXEC;

    auto readHeader = [&](std::uint64_t index, Elf64_Shdr& section) {
        std::uint64_t offset = header.e_shoff + index * header.e_shentsize;
        return file.Read(offset, &section, sizeof section);
    };

    // Files with many sections keep the count and the name table's index in
    // the first section header.
    std::uint64_t count = header.e_shnum;
    std::uint64_t namesIndex = header.e_shstrndx;
    if (!file.Fits(header.e_shoff, header.e_shentsize)) return ENOEXEC;
    Elf64_Shdr first{};
    if (int error = readHeader(0, first)) return error;
    if (count == 0) count = first.sh_size;
    if (namesIndex == SHN_XINDEX) namesIndex = first.sh_link;
    // The division comes first because count * e_shentsize could wrap and then pass Fits. Once
    // this holds, readHeader stays inside the file for every index below count.
    if (count > (UINT64_MAX - header.e_shoff) / header.e_shentsize ||
        !file.Fits(header.e_shoff, count * header.e_shentsize) || namesIndex >= count) {
        return ENOEXEC;
    }

    auto readContents = [&](const Elf64_Shdr& section, std::string& out) {
        if (section.sh_type == SHT_NOBITS || section.sh_size == 0) return ENODATA;
        // Checked before the allocation, so a corrupt size cannot ask for more memory than the
        // file is long.
        if (!file.Fits(section.sh_offset, section.sh_size)) return ENOEXEC;
        std::string contents(section.sh_size, '\0');
        if (int error = file.Read(section.sh_offset, contents.data(), contents.size())) {
            return error;
        }
        // The output is replaced only after a full read; on an error the caller's string keeps its
        // old value.
        out = std::move(contents);
        return 0;
    };

    Elf64_Shdr namesHeader{};
    std::string names;
    if (int error = readHeader(namesIndex, namesHeader)) return error;
    // An empty name table means a malformed file here, whereas ENODATA tells the caller that the
    // wanted section is missing or has no contents.
    if (int error = readContents(namesHeader, names)) return error == ENODATA ? ENOEXEC : error;

    // Entry 0 is reserved in ELF and names no section. The first match ends the search, even if it
    // has no contents.
    for (std::uint64_t i = 1; i < count; ++i) {
        Elf64_Shdr section{};
        if (int error = readHeader(i, section)) return error;
        if (NameAt(names, section.sh_name) == name) return readContents(section, bytes);
    }
    return ENODATA;
}

}  // namespace vintora
