/*
 * Fits message text for a box, one function by limiting its length and the other by ending it with
 * a full stop.
 */
#include "process/message_box.h"

#include "text/cp932_codec.h"

namespace vintora {

std::string ShownInBox(const std::string& text) {
    if (text.size() <= kBoxTextBytes) return text;
    // text[end] is the first byte cut off. While it is a continuation byte the cut moves back, so
    // a character that straddles the limit is dropped whole.
    size_t end = kBoxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…";
}

std::string ExceptionBoxText(const std::string& message) {
    std::string bytes = Utf8ToCp932(message);
    if (bytes.empty()) return message;
    // Walk the characters to find where the last one starts.
    size_t last = 0;
    for (size_t i = 0; i < bytes.size();) {
        last = i;
        auto b = static_cast<unsigned char>(bytes[i]);
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        // A lead byte with nothing after it counts as one, which keeps i within the string.
        i += lead && i + 1 < bytes.size() ? 2 : 1;
    }
    // "!" (0x21) is below "." (0x2E) and gets nothing; a letter gets a ".", and so does "。", whose
    // first byte is 0x81.
    return static_cast<unsigned char>(bytes[last]) > '.' ? message + "." : message;
}

}  // namespace vintora
