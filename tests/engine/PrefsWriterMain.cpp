// A child program for the crash-safety test: opens the preference store in the folder given and
// writes "N<i>" = i for i = FIRST, FIRST+1, ... forever, printing each i on standard output only
// after its write returned. The test kills it at a moment of its choosing.
//
//     prefs_writer DIR FIRST
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/PlayerPrefs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_writer DIR FIRST\n");
        return 2;
    }
    int first = 0;
    const std::string_view firstText(argv[2]);
    if (std::from_chars(firstText.data(), firstText.data() + firstText.size(), first).ec !=
        std::errc()) {
        return 2;
    }
    auto store = engine::PrefsStore::Open(std::filesystem::path(argv[1]) / "prefs.sqlite");
    if (!store->persistent()) return 1;
    for (int i = first;; ++i) {
        if (!store->SetInt("N" + std::to_string(i), i).ok()) return 1;
        // Unbuffered, so every acknowledgement is in the pipe the moment it is made.
        const std::string line = std::to_string(i) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
    }
}
