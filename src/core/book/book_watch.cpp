#include "book/book_watch.h"

#include "book/conflict_copy.h"

namespace vintora {

BookWatch::BookWatch(std::string bookName, std::function<FileStamp(const std::string&)> stat)
    : FBookName(std::move(bookName)), FStat(std::move(stat)) {}

std::optional<WatchedKind> BookWatch::KindOf(const std::string& name) const {
    if (name == FBookName) return WatchedKind::Book;
    if (IsConflictCopyOf(name, FBookName)) return WatchedKind::ConflictCopy;
    return std::nullopt;
}

void BookWatch::Event(const std::string& name, Millis now) {
    if (!KindOf(name)) return;
    FPending[name] = {FStat(name), now, now + kQuietMs};
}

std::vector<std::pair<std::string, WatchedKind>> BookWatch::Due(Millis now) {
    std::vector<std::pair<std::string, WatchedKind>> due;
    auto look = [&](std::map<std::string, Pending>::iterator it) {
        Pending& p = it->second;
        if (p.reading || p.due > now) return std::next(it);
        const FileStamp stamp = FStat(it->first);
        if (!stamp.exists) return FPending.erase(it);
        if (stamp != p.stamp) {  // written on without an event we saw
            p = {stamp, now, now + kQuietMs};
        } else {
            p.reading = true;
            due.emplace_back(it->first, *KindOf(it->first));
        }
        return std::next(it);
    };
    // The book first: a sync service puts the winner in place as it leaves the
    // loser beside it, and the copy's union must come after the book's merge.
    if (auto book = FPending.find(FBookName); book != FPending.end()) look(book);
    if (FPending.count(FBookName)) return due;
    for (auto it = FPending.begin(); it != FPending.end();) it = look(it);
    return due;
}

bool BookWatch::Read(const std::string& name, ReadOutcome outcome, Millis now) {
    auto it = FPending.find(name);
    if (it == FPending.end()) return true;
    Pending& p = it->second;
    if (!p.reading) return true;  // an event came while it was read: it is due again
    if (outcome == ReadOutcome::Done) {
        FPending.erase(it);
        return true;
    }
    if (outcome == ReadOutcome::NotNow) {  // no read failed: no reason to give up
        p.reading = false;
        p.due = now + kQuietMs;
        return true;
    }
    if (now - p.lastEvent >= kGiveUpMs) {
        FPending.erase(it);
        return false;
    }
    p.reading = false;
    p.due = now + kRetryMs;
    return true;
}

std::optional<BookWatch::Millis> BookWatch::NextDue() const {
    std::optional<Millis> next;
    for (const auto& [name, p] : FPending)
        if (!p.reading && (!next || p.due < *next)) next = p.due;
    return next;
}

bool BookWatch::BookSettling() const { return FPending.count(FBookName) != 0; }

}  // namespace vintora
