/*
 * Runs the search over the whole book and shows each hit as the memo's selection, so the selection
 * is also where the next search starts. Find selects a hit at once, then StartCount and CountOn
 * work out its ordinal and the total in slices on a timer. The searched text is built on demand by
 * Text() and kept until the document or the tab changes; a changed pattern only ends the count.
 */
#include "ui/find/book_finder.h"

#include <QElapsedTimer>
#include <QTextCursor>

#include "find/find_messages.h"
#include "find/line_offsets.h"
#include "ui/boxes/caption_validator.h"
#include "ui/memo/long_lines.h"
#include "ui/memo/memo_text.h"
#include "ui/shell/handler_guard.h"
#include "ui/window/screen_areas.h"

namespace vintora {

namespace {

// A slice of the count: short enough that keys and paints go on between.
constexpr qint64 kSliceMilliseconds = 10;
// The clock is read only between steps, so a slice can overrun its time by up to one step.
constexpr size_t kStepBytes = 64 * 1024;

}  // namespace

BookFinder::BookFinder(QWidget* window, const PageBook& book, MemoEdit* memo, QTabBar* tabs,
                       std::function<void()> showPage)
    : QObject(window),
      FWindow(window),
      FBook(book),
      FMemo(memo),
      FTabs(tabs),
      FShowPage(std::move(showPage)) {
    Box = new FindBox(window);
    // The validator has to be set while the field is still empty, as it is here.
    Box->Edit1->setValidator(new CaptionValidator(Box->Edit1));
    FCountTimer = new QTimer(this);
    // A zero interval fires each time the event loop has dealt with its waiting events.
    FCountTimer->setInterval(0);
    connect(FCountTimer, &QTimer::timeout, this, Guarded(this, &BookFinder::CountOn));
    connect(Box, &FindBox::findNext, this, Guarded(this, &BookFinder::FindNext));
    connect(Box, &FindBox::findPrevious, this, Guarded(this, &BookFinder::FindPrevious));
    connect(Box, &FindBox::patternChanged, this, Guarded(this, &BookFinder::Forget));
    connect(Box, &QDialog::rejected, this, Guarded(this, &BookFinder::GiveKeyboardBack));
    connect(memo->document(), &QTextDocument::contentsChanged, this,
            Guarded(this, &BookFinder::BookChanged));
    connect(tabs, &QTabBar::currentChanged, this, Guarded(this, &BookFinder::BookChanged));
}

void BookFinder::Open() {
    FShowPage();
    QString text = Box->Edit1->text();
    // Ctrl+F in the box itself only selects its text again.
    if (!Box->isActiveWindow()) {
        // Only the first line of the selection is taken: "ab\ncd" gives "ab". A selection that
        // starts with a line break gives nothing, and the field's text stays.
        const QTextCursor selection = FMemo->textCursor();
        const QString selected =
            FMemo->Lines()
                .TextBetween(selection.selectionStart(), selection.selectionEnd())
                .section(QChar('\n'), 0, 0);
        if (!selected.isEmpty()) text = selected;
    }
    Show(text);
}

void BookFinder::Show(const QString& text) {
    // A box already on screen stays where the user moved it.
    if (!Box->isVisible()) PlaceBesideWindow(*Box, *FWindow);
    Box->Open(text);
}

void BookFinder::Find(bool forward) {
    FShowPage();
    const QString text = Box->Edit1->text();
    if (text.isEmpty()) {
        Open();
        return;
    }
    const FindPattern pattern(Utf16Of(text), Box->Options());
    const QTextCursor selection = FMemo->textCursor();
    const MemoBookText& book = Text();
    // Starting past the selection's end, or before its start, keeps the present hit from being
    // found again.
    const std::optional<BookHit> hit =
        forward ? FindNextHit(book, pattern, book.PlaceOf(selection.selectionEnd()))
                : FindPreviousHit(book, pattern, book.PlaceOf(selection.selectionStart()));
    if (!hit) {
        // Forget comes first because it clears Status, which then takes the message. Show passes
        // the field's own text, so no patternChanged follows to wipe it.
        Forget();
        Box->Status->setText(QString::fromUtf8(kNotFoundText));
        if (!Box->isVisible()) Show(text);
        return;
    }
    // The characters of the line that matched; the page switch drops `book`.
    const std::string_view line = book.Line(hit->page, hit->line);
    const auto start = int(Utf16Offset(line, hit->span.start));
    const auto end = int(Utf16Offset(line, hit->span.end));
    if (hit->page != FBook.CurrentPage()) {
        // This runs BookChanged at once through currentChanged, which is why the offsets are
        // worked out before it and the count is started after it.
        FTabs->setCurrentIndex(hit->page);
        if (FBook.CurrentPage() != hit->page) return;  // the switch failed, and said so
    }
    const LongLines& lines = FMemo->Lines();
    QTextCursor cursor(FMemo->document());
    cursor.setPosition(lines.PositionOf(int(hit->line), start));
    cursor.setPosition(lines.PositionOf(int(hit->line), end), QTextCursor::KeepAnchor);
    FMemo->setTextCursor(cursor);
    FMemo->ensureCursorVisible();
    StartCount(pattern, *hit);
}

void BookFinder::StartCount(const FindPattern& pattern, const BookHit& hit) {
    FCounter.emplace(pattern, hit);
    FHitPage = hit.page;
    Box->Status->setText(QString::fromUtf8(CountingStatusText(hit.page)));
    FCountTimer->start();
}

void BookFinder::CountOn() {
    if (!FCounter) return;
    QElapsedTimer clock;
    clock.start();
    // At least one step runs on each timeout, so the count moves on however slow a step is.
    while (!FCounter->Step(Text(), kStepBytes))
        if (clock.elapsed() >= kSliceMilliseconds) return;
    // Left running, the zero timer would keep waking the event loop for nothing.
    FCountTimer->stop();
    Box->Status->setText(
        QString::fromUtf8(HitStatusText(FHitPage, FCounter->Ordinal(), FCounter->Total())));
    FCounter.reset();
}

const MemoBookText& BookFinder::Text() {
    // The reference returned holds only until the next BookChanged, so callers must not keep it
    // across a page switch or an edit.
    if (!FText) FText.emplace(FBook, *FMemo);
    return *FText;
}

void BookFinder::Forget() {
    FCountTimer->stop();
    FCounter.reset();
    Box->Status->clear();
}

void BookFinder::BookChanged() {
    Forget();
    // The count goes before the text it was made over, and the next search builds the text afresh.
    FText.reset();
}

void BookFinder::GiveKeyboardBack() {
    FWindow->activateWindow();
    FMemo->setFocus();
}

}  // namespace vintora
