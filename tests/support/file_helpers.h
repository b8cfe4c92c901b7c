// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole files read and written byte for byte, for every test that looks at
// or lays out files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// Writes bytes as the whole of the file at path, making its directory when
// it is missing and can be made. A write that cannot happen (the directory
// is read-only or a file stands in its way) leaves things as they are.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary) << bytes;
}

// The whole file at path; empty when there is none or it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when something is at path; false as well when it cannot be told.
inline bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A directory path that can never be created or written: it lies under a
// regular file. (Tests run as root, so permission bits would not stop a write.)
inline std::string UnwritableDir(const std::string& root, const std::string& name) {
    WriteFile(root + "/blocker-" + name, "not a directory");
    return root + "/blocker-" + name + "/" + name;
}
