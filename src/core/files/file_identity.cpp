#include "files/file_identity.h"

#include <functional>

#include "process/app_error.h"

namespace vintora {

namespace {

constexpr long kNanosPerSecond = 1'000'000'000;

// The step a file system stamps times in, as far as time shows it: no finer
// than its trailing zeros (10 ms on exFAT), and two seconds (FAT) for a time
// on a whole second.
long StampStepNanos(const timespec& time) {
    if (time.tv_nsec == 0) return 2 * kNanosPerSecond;
    long step = 1;
    while (step < kNanosPerSecond / 10 && time.tv_nsec % (step * 10) == 0) step *= 10;
    return step;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec Plus(const timespec& a, long nanos) {
    timespec sum{a.tv_sec + nanos / kNanosPerSecond, a.tv_nsec + nanos % kNanosPerSecond};
    if (sum.tv_nsec >= kNanosPerSecond) {
        sum.tv_sec += 1;
        sum.tv_nsec -= kNanosPerSecond;
    }
    return sum;
}

}  // namespace

Fingerprint FingerprintOf(std::string_view bytes) {
    return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

timespec ClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

FileIdentity::Stamp::Stamp(const struct stat& info)
    : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim) {}

bool FileIdentity::Stamp::operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

void FileIdentity::Remember(const struct stat& info, const Fingerprint& print, timespec seenAt) {
    FStamp.emplace(info);
    FPrint = print;
    // A write after seenAt is stamped seenAt or later, rounded down to the
    // file system's step: the same time only while that is not yet past it.
    FFresh = Before(seenAt, Plus(info.st_mtim, StampStepNanos(info.st_mtim)));
}

void FileIdentity::RememberKept(const struct stat& info) {
    FStamp.emplace(info);
    FPrint.reset();
    FFresh = false;
}

bool FileIdentity::ChangedOnDisk(const std::string& path, FileOps& ops) {
    struct stat now;
    if (ops.Stat(path, &now) != 0) return false;
    if (!FStamp) return true;
    if (*FStamp == Stamp(now) && !FFresh) return false;
    if (!FPrint || FPrint->size != size_t(now.st_size)) return true;

    const timespec seen = ClockNow();
    bool unreadable = false;
    std::optional<FileRead> file = [&]() -> std::optional<FileRead> {
        try {
            return ReadFileAndStat(path, ops);
        } catch (const AppError&) {
            unreadable = true;
            return std::nullopt;
        }
    }();
    if (unreadable) return true;
    if (!file) return false;  // gone meanwhile
    if (FingerprintOf(file->bytes) != *FPrint) return true;
    Remember(file->info, *FPrint, seen);
    return false;
}

}  // namespace vintora
