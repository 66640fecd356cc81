// How the core asks for an application message box without showing it itself.
#pragma once

#include <string>

namespace vintora {

enum class BoxIcon { None, Error, Question, Information };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows text under caption (both UTF-8) with an OK button; returns when it is closed.
    virtual void ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
};

// The most bytes of text a box shows: a box lays its text out as a whole,
// and a text may quote a line of the page, which can be megabytes long.
constexpr size_t kBoxTextBytes = 8192;
// text (UTF-8) as a box shows it: cut after kBoxTextBytes at most, at the end
// of a character, with "…" to say so.
std::string ShownInBox(const std::string& text);

// The standard exception box's text: the message with a "." appended when it
// is not empty and its last character's code (first byte of a double-byte
// character in code page 932) is above that of ".".
std::string ExceptionBoxText(const std::string& message);

}  // namespace vintora
