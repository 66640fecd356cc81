// Small ELF64 files made by hand, to test reading sections from files other
// than the test program itself.
#pragma once

#include <elf.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vintora::testing {

struct ElfSection {
    std::string name;
    std::string bytes;
};

// An ELF64 little-endian file: header, section names, section contents, then
// the section headers (a null one, ".shstrtab", then `sections` in order).
inline std::string MinimalElf(const std::vector<ElfSection>& sections) {
    std::string names(1, '\0');
    std::vector<Elf64_Shdr> headers(2 + sections.size());
    auto addName = [&names](const std::string& name) {
        auto at = static_cast<Elf64_Word>(names.size());
        names += name + '\0';
        return at;
    };
    headers[1].sh_name = addName(".shstrtab");
    headers[1].sh_type = SHT_STRTAB;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        headers[2 + i].sh_name = addName(sections[i].name);
        headers[2 + i].sh_type = SHT_PROGBITS;
    }

    std::string file(sizeof(Elf64_Ehdr), '\0');
    headers[1].sh_offset = file.size();
    headers[1].sh_size = names.size();
    file += names;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        headers[2 + i].sh_offset = file.size();
        headers[2 + i].sh_size = sections[i].bytes.size();
        file += sections[i].bytes;
    }
    file.resize((file.size() + 7) / 8 * 8, '\0');

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = static_cast<Elf64_Half>(headers.size());
    header.e_shstrndx = 1;
    header.e_shoff = file.size();
    std::memcpy(file.data(), &header, sizeof header);
    for (const Elf64_Shdr& section : headers) {
        file.append(reinterpret_cast<const char*>(&section), sizeof section);
    }
    return file;
}

// Reads the `T` at `at` of `file`, changes it and writes it back.
template <typename T, typename Change>
std::string WithStruct(std::string file, std::size_t at, Change change) {
    T value{};
    file.copy(reinterpret_cast<char*>(&value), sizeof value, at);
    change(value);
    file.replace(at, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
    return file;
}

// Changes the file header of an ELF file made above.
template <typename Change>
std::string WithElfHeader(std::string file, Change change) {
    return WithStruct<Elf64_Ehdr>(std::move(file), 0, change);
}

// Changes section header `index` of an ELF file made above.
template <typename Change>
std::string WithSectionHeader(std::string file, std::size_t index, Change change) {
    Elf64_Ehdr header{};
    file.copy(reinterpret_cast<char*>(&header), sizeof header);
    return WithStruct<Elf64_Shdr>(std::move(file), header.e_shoff + index * sizeof(Elf64_Shdr),
                                  change);
}

}  // namespace vintora::testing
