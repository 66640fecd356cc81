/*
 * Builds the find box's status texts; pages are numbered from 0 in the code and from 1 on screen.
 */
#include "find/find_messages.h"

namespace vintora {

namespace {

std::string PageName(int page) { return "P" + std::to_string(page + 1) + ": "; }

}  // namespace

std::string HitStatusText(int page, size_t ordinal, size_t total) {
    return PageName(page) + std::to_string(ordinal) + " / " + std::to_string(total) + " 件";
}

std::string CountingStatusText(int page) { return PageName(page) + "… 件"; }

}  // namespace vintora
