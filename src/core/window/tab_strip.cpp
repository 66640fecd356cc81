/*
 * Turns key steps and x positions into indexes of existing tabs.
 */
#include "window/tab_strip.h"

#include <algorithm>

#include "book/page_book.h"

namespace vintora {

int CycledPage(int selected, bool backward) {
    int n = backward ? selected - 1 : selected + 1;
    if (n > kPageCount - 1) return 0;
    if (n < 0) return kPageCount - 1;
    return n;
}

// With ten tabs, x 100 gives 2 and x 500 gives 9.
int TabAtX(int x) { return std::clamp(x / kTabWidth, 0, kPageCount - 1); }

}  // namespace vintora
