// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole-file text access for the small files of the game. Bytes are handed
// over as stored; the caller decodes them.
#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class FileStatus {
    Ok,
    Missing,     // no such file, or a directory on its path is missing
    Unreadable,  // the file is there but cannot be read
};

// A line ends at CR, at CR LF, at LF or at the end of the file; the marker is
// not part of the line. A lone LF ends a line too, so that a file written with
// Unix line ends reads line by line as well. Nothing after the last marker
// means no further line.
//
// Only regular files are read. Anything else at the path (a directory, a
// FIFO, a socket, a device) is Unreadable at once: the file is opened without
// waiting, so a FIFO without a writer cannot stop the program.
struct FileLines {
    FileStatus status = FileStatus::Missing;
    std::vector<std::string> lines;
    bool cut = false;  // the file goes on past maxBytes
};
// Reads the first maxLines lines from at most the first maxBytes bytes; the
// rest of the file is never read. A line that the byte bound cuts is not a
// line: it is dropped, so a part of a record never passes for a whole one.
FileLines ReadLines(const std::string& path,
                    std::size_t maxLines = std::numeric_limits<std::size_t>::max(),
                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The first maxBytes bytes of the file at most; cut tells that there are more.
struct FileBytes {
    FileStatus status = FileStatus::Missing;
    std::string bytes;
    bool cut = false;
};
FileBytes ReadFileBytes(const std::string& path,
                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The whole file, when it holds at most maxBytes: a file over the bound gives
// no bytes and cut, told from its size before anything is read, and read no
// further than the bound should it grow meanwhile.
FileBytes ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Splits bytes into lines by the rule of ReadLines, each line with its own
// end marker ("" for a last line without one), so that joining them gives
// the bytes back.
struct LineWithEnd {
    std::string_view text;
    std::string_view end;
};
std::vector<LineWithEnd> SplitLines(std::string_view bytes);

// Replaces the whole file by bytes: writes a temporary file in the same
// directory, flushes it to the disk and renames it over the old file, so a
// crash or a full disk mid-save leaves the old file whole. An existing file
// that the user may not write, or that is not a regular file, is left alone.
// When path is a symbolic link, the file it leads to is replaced, in that
// file's own directory, and the link stays as it is. False when the file could not
// be written; the old file is then unchanged. Temporary files that earlier
// saves of the same file left behind, when their process was killed before
// the rename, are removed on the way.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// Whether this user may replace the file at path, as far as permissions and
// read-only file systems tell: an existing regular file that may be written
// (through links), or a missing one whose directory, or the nearest
// directory on its path that exists, may be written. A path under a regular
// file, or "", gives false.
bool MayReplace(const std::string& path);

}  // namespace host
