// Finding through the book from the main window: the find box, and what the
// Edit menu's 検索, 次を検索 and 前を検索 do. A search starts at the shown
// page's selection; a hit on another page is shown as a click on its tab
// would show it (the page left is stored), then selected and scrolled into
// view. The hits are then counted on the UI thread in slices of a few
// milliseconds between events. The count, and the shown page as the search
// read it, are dropped when the shown text, the shown page or the search
// changes.
#pragma once

#include <QObject>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <optional>

#include "book/page_book.h"
#include "find/hit_counter.h"
#include "ui/boxes/find_box.h"
#include "ui/find/memo_book_text.h"

namespace vintora {

class BookFinder : public QObject {
    Q_OBJECT
public:
    // The box is owned by window; tabs' currentChanged must show the page
    // it selects. showPage runs before every command and search: it brings
    // the page into view (out of bar mode).
    BookFinder(QWidget* window, const PageBook& book, MemoEdit* memo, QTabBar* tabs,
               std::function<void()> showPage);

    FindBox* Box;

    // 検索: opens the box beside the window with the page's selected text
    // (up to its first line break), else the last search, in its field.
    void Open();
    // 次を検索 and 前を検索, with the field's text; an empty field opens the box
    // instead. With the box closed, the keyboard stays where it is unless
    // nothing is found: then the box opens and says so.
    void FindNext() { Find(true); }
    void FindPrevious() { Find(false); }

private:
    // Shows the box beside the window, where it hides none of the page,
    // with text in its field.
    void Show(const QString& text);
    void Find(bool forward);
    void StartCount(const FindPattern& pattern, const BookHit& hit);
    void CountOn();
    // The book as it stands, read again only after a change.
    const MemoBookText& Text();
    // Stops the count and clears what the box says.
    void Forget();
    // The shown text or the shown page changed: forgets the book read too.
    void BookChanged();
    // Escape: back to the page, the hit still selected.
    void GiveKeyboardBack();

    QWidget* FWindow;
    const PageBook& FBook;
    MemoEdit* FMemo;
    QTabBar* FTabs;
    std::function<void()> FShowPage;
    QTimer* FCountTimer;
    std::optional<MemoBookText> FText;
    std::optional<HitCounter> FCounter;
    int FHitPage = 0;
};

}  // namespace vintora
