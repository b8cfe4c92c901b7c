// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Byte-level file access for the tests of files and the store.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// A directory path that can never be created or written: it lies under a
// regular file. (Tests run as root, so permission bits would not stop a write.)
inline std::string UnwritableDir(const std::string& root, const std::string& name) {
    WriteBytes(root + "/blocker-" + name, "not a directory");
    return root + "/blocker-" + name + "/" + name;
}
