#include "text/cp932_tables.h"

#include <iconv.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vintora {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts until the input ends or a sequence cannot be converted (then
    // false, with `in` pointing at that sequence).
    bool Convert(char*& in, size_t& in_left, char*& out, size_t& out_left) {
        return iconv(cd_, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1);
    }

private:
    iconv_t cd_;
};

bool IsSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// One call per code unit: a batch stops at each of the ~54,000 units CP932
// lacks, and restarting the converter costs far more than a short call.
void ProbeEncoder(Cp932Tables& t) {
    t.bytes.fill(Cp932Tables::kNoBytes);
    Converter encoder("CP932", "WCHAR_T");
    if (!encoder.ok()) return;
    for (uint32_t u = 0; u < 0x10000; ++u) {
        if (IsSurrogate(u)) continue;
        wchar_t unit = static_cast<wchar_t>(u);
        unsigned char bytes[4];
        char* in = reinterpret_cast<char*>(&unit);
        size_t in_left = sizeof unit;
        char* out = reinterpret_cast<char*>(bytes);
        size_t out_left = sizeof bytes;
        if (!encoder.Convert(in, in_left, out, out_left)) continue;
        size_t written = out - reinterpret_cast<char*>(bytes);
        if (written == 1) t.bytes[u] = bytes[0];
        if (written == 2) t.bytes[u] = bytes[0] << 8 | bytes[1];
    }
}

// Only what the encoder writes can decode to a character that encodes back to
// the same bytes, so those codes alone are decoded, all in one call.
void ProbeDecoder(Cp932Tables& t) {
    t.single.fill(Cp932Tables::kCarrier);
    t.pair.fill(Cp932Tables::kCarrier);
    std::vector<uint16_t> codes;
    std::vector<bool> seen(0x10000);
    std::string input;
    for (uint16_t code : t.bytes) {
        if (code == Cp932Tables::kNoBytes || seen[code]) continue;
        seen[code] = true;
        codes.push_back(code);
        if (code >= 0x100) input += static_cast<char>(code >> 8);
        input += static_cast<char>(code & 0xFF);
    }
    Converter decoder("WCHAR_T", "CP932");
    if (!decoder.ok()) return;

    // Every code is one character, so output slot k belongs to codes[k].
    constexpr wchar_t kFailed = -1;
    std::vector<wchar_t> decoded(codes.size(), kFailed);
    char* in = input.data();
    size_t in_left = input.size();
    for (size_t k = 0; k < codes.size();) {
        char* out = reinterpret_cast<char*>(decoded.data() + k);
        size_t out_left = (codes.size() - k) * sizeof(wchar_t);
        bool finished = decoder.Convert(in, in_left, out, out_left);
        k = reinterpret_cast<wchar_t*>(out) - decoded.data();
        if (finished || k == codes.size()) break;
        size_t length = codes[k] >= 0x100 ? 2 : 1;
        if (in_left < length) break;
        in += length;
        in_left -= length;
        decoded[k++] = kFailed;
    }

    for (size_t k = 0; k < codes.size(); ++k) {
        auto c = static_cast<uint32_t>(decoded[k]);
        if (c >= 0x10000 || t.bytes[c] != codes[k]) continue;
        if (codes[k] < 0x100) {
            t.single[codes[k]] = static_cast<char16_t>(c);
        } else {
            t.pair[codes[k]] = static_cast<char16_t>(c);
        }
    }
}

}  // namespace

std::unique_ptr<const Cp932Tables> BuildCp932Tables() {
    auto tables = std::make_unique<Cp932Tables>();
    ProbeEncoder(*tables);
    ProbeDecoder(*tables);
    return tables;
}

const Cp932Tables& Cp932() {
    static const std::unique_ptr<const Cp932Tables> tables = BuildCp932Tables();
    return *tables;
}

}  // namespace vintora
