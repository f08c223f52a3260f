#pragma once

#include <QString>

namespace bench::cli {

// What scripts/bench-cli gives both tools, made in one folder:
// - kfd.db: one account with a key file "Vault" of N credentials and an
//   empty key file "Import" for the import;
// - import.kfd: the same N credentials as our exchange file;
// - import.xml: the same N credentials as a KeePass XML file in a group
//   "Vault", for the other tool's import.
struct CliFixture {
    static constexpr const char* user = "bench";
    static constexpr const char* password = "correct horse battery";
    static constexpr const char* listedKeyFile = "Vault";
    static constexpr const char* importKeyFile = "Import";

    // Throws std::runtime_error when a file cannot be made.
    static void make(const QString& folder, int n);
};

}  // namespace bench::cli
