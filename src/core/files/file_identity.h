// Telling whether a file on disk still holds the bytes this run last read or
// wrote, as cheaply as that can be told surely: by its device, inode, size
// and modification time, and by its bytes only where those cannot tell.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_ops.h"

namespace vintora {

// A whole file's bytes in brief: their size and a hash. Two different books
// are told apart without either being kept in memory.
struct Fingerprint {
    size_t size = 0;
    size_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint FingerprintOf(std::string_view bytes);

// The system's coarse real-time clock, the one file times are stamped from.
timespec ClockNow();

class FileIdentity {
public:
    // The file described by info (its fstat) holds the bytes of print, and
    // seenAt is a time read just before that fstat.
    void Remember(const struct stat& info, const Fingerprint& print, timespec seenAt);
    // The file described by info was kept beside under another name (a hard
    // link shares its inode): whatever it holds is safe, though unknown.
    void RememberKept(const struct stat& info);

    // Whether the file at path now holds anything but what was remembered.
    // No file there is no change: nothing is lost by writing. A file whose
    // size differs has changed. Same size, device, inode and modification
    // time, remembered once the clock had moved past that time (so a rewrite
    // in place would have moved it), is no change. Otherwise (another inode
    // or time, as after a replace or a touch, or a time so recent when it was
    // remembered that a same-size rewrite in the same clock tick keeps it)
    // the bytes decide; when they are the ones remembered, the file's new description
    // is remembered, so it is read once. A file that cannot be read counts as
    // changed.
    bool ChangedOnDisk(const std::string& path, FileOps& ops);

private:
    struct Stamp {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        explicit Stamp(const struct stat& info);
        bool operator==(const Stamp& other) const;
    };

    std::optional<Stamp> FStamp;        // nothing known when empty
    std::optional<Fingerprint> FPrint;  // the bytes, when known
    bool FFresh = false;                // a rewrite in place may keep the stamp
};

}  // namespace vintora
