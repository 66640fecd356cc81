#include "text/cp932_codec.h"

#include <cstdint>

#include "text/cp932_bytes.h"
#include "text/cp932_tables.h"
#include "text/utf16.h"

namespace vintora {

namespace {

// Carriers live in supplementary private use plane 15, far from the user-defined
// area (F040..F9FC decodes to U+E000..U+E757): U+F0000 + the byte for a single
// byte, U+F0000 + (lead << 8 | trail) for a pair. A pair is at least 0x8140,
// so the two kinds never meet.
constexpr char32_t kCarrierBase = 0xF0000;
// Stands for input that is no character (broken UTF-8); encodes to "?".
constexpr char32_t kNoCharacter = 0x110000;

// Whether decoding writes the carrier of `code` (a byte, or lead << 8 | trail):
// only those carriers encode back to bytes.
bool IsCarried(const Cp932Tables& t, uint32_t code) {
    if (code < 0x100) return t.single[code] == Cp932Tables::kCarrier;
    return IsCp932LeadByte(code >> 8) && IsCp932TrailByte(code & 0xFF) &&
           t.pair[code] == Cp932Tables::kCarrier;
}

char32_t CodePointOf(const Cp932Tables& t, uint32_t code) {
    const char16_t c = code < 0x100 ? t.single[code] : t.pair[code];
    return c == Cp932Tables::kCarrier ? kCarrierBase + code : char32_t{c};
}

template <class Emit>
void DecodeEach(std::string_view bytes, Emit emit) {
    const Cp932Tables& t = Cp932();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const size_t length = Cp932CharLength(p, end);
        emit(CodePointOf(t, Cp932CharCode(p, length)));
        p += length;
    }
}

// Writes the bytes of cp at out (at most two); returns the end of them.
char* PutCp932(const Cp932Tables& t, char32_t cp, char* out) {
    uint32_t code = Cp932Tables::kNoBytes;
    if (cp < 0x10000) {
        code = t.bytes[cp];
    } else if (cp >= kCarrierBase && cp < kCarrierBase + 0x10000 &&
               IsCarried(t, cp - kCarrierBase)) {
        code = cp - kCarrierBase;
    }
    if (code == Cp932Tables::kNoBytes) {
        *out++ = '?';
    } else if (code < 0x100) {
        *out++ = static_cast<char>(code);
    } else {
        *out++ = static_cast<char>(code >> 8);
        *out++ = static_cast<char>(code & 0xFF);
    }
    return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// An unpaired surrogate goes on as itself, which CP932 cannot hold.
template <class Emit>
void EachUtf16CodePoint(std::u16string_view text, Emit emit) {
    for (size_t i = 0; i < text.size();) emit(NextCodePoint(text, i));
}

// Overlong forms, encoded surrogates and truncated sequences give one
// kNoCharacter for their first byte; scanning goes on at the next byte.
template <class Emit>
void EachUtf8CodePoint(std::string_view utf8, Emit emit) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        unsigned char lead = *p++;
        int length;
        char32_t cp;
        char32_t least;
        if (lead < 0x80) {
            emit(lead);
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 1, cp = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 2, cp = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            emit(kNoCharacter);
            continue;
        }
        const unsigned char* q = p;
        while (q < end && q - p < length && (*q & 0xC0) == 0x80) cp = cp << 6 | (*q++ & 0x3F);
        if (q - p < length || cp < least || cp > 0x10FFFF || IsSurrogate(cp)) {
            emit(kNoCharacter);
            continue;
        }
        p = q;
        emit(cp);
    }
}

}  // namespace

// Counting first lets the text be written in place at its final size: for a
// large file, appending unit by unit or filling a buffer of the largest size
// costs more than decoding twice.
std::u16string DecodeCp932(std::string_view bytes) {
    std::u16string text(Cp932Utf16Length(bytes), u'\0');
    char16_t* out = text.data();
    DecodeEach(bytes, [&out](char32_t cp) {
        if (cp < 0x10000) {
            *out++ = static_cast<char16_t>(cp);
        } else {
            *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    });
    return text;
}

char32_t Cp932CodePoint(uint32_t code) { return CodePointOf(Cp932(), code); }

size_t Cp932Utf16Length(std::string_view bytes) {
    size_t units = 0;
    DecodeEach(bytes, [&units](char32_t cp) { units += cp < 0x10000 ? 1 : 2; });
    return units;
}

namespace {

// A UTF-16 unit gives at most two bytes, a line feed made CR LF too.
std::string Encode(std::u16string_view text, bool crLf) {
    const Cp932Tables& t = Cp932();
    std::string bytes(text.size() * 2, '\0');
    char* out = bytes.data();
    EachUtf16CodePoint(text, [&](char32_t cp) {
        if (crLf && cp == U'\n') *out++ = '\r';
        out = PutCp932(t, cp, out);
    });
    bytes.resize(out - bytes.data());
    return bytes;
}

}  // namespace

std::string EncodeCp932(std::u16string_view text) { return Encode(text, false); }

std::string EncodeCp932CrLf(std::u16string_view text) { return Encode(text, true); }

std::string Cp932ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    DecodeEach(bytes, [&utf8](char32_t cp) { AppendUtf8(cp, utf8); });
    return utf8;
}

std::string Utf8ToCp932(std::string_view utf8) {
    const Cp932Tables& t = Cp932();
    std::string bytes(utf8.size(), '\0');  // UTF-8 is never shorter than CP932
    char* out = bytes.data();
    EachUtf8CodePoint(utf8, [&](char32_t cp) { out = PutCp932(t, cp, out); });
    bytes.resize(out - bytes.data());
    return bytes;
}

}  // namespace vintora
