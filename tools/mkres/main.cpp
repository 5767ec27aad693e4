// mkres: command line of the resource builder.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "mkres/BundleCommand.hpp"
#include "mkres/Corrupt.hpp"
#include "mkres/Dump.hpp"
#include "mkres/ResourceTree.hpp"
#include "mkres/TreeOutputs.hpp"
#include "platform/engine/bundles/AssetKind.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tarvix::mkres;

// The usage text, with the asset kinds that bundle takes.
std::string Usage() {
    // Counts up from 0 to the first value that is no kind, so a new kind shows up here by itself
    // as long as the values have no gap.
    std::string kinds;
    for (uint8_t kind = 0; tarvix::engine::IsAssetKind(kind); ++kind)
        kinds += std::string(kinds.empty() ? "" : ", ") +
                 std::string(tarvix::engine::AssetKindName(static_cast<tarvix::engine::AssetKind>(kind)));
    return "usage: mkres build SOURCE OUT [--side FILE] [--platform NAME]\n"
           "       mkres dump FILE\n"
           "       mkres corrupt MANIFEST INDEX OUTDIR\n"
           "       mkres bundle OUT KIND:NAME[@PARENT]=FILE...\n"
           "       mkres --help\n"
           "build reads SOURCE/resources.txt unless --side names another file inside SOURCE (the side\n"
           "file is no resource); the platform folder defaults to Android, the platform the client\n"
           "reports here. It writes OUT/app (the tables), OUT/streaming/Pkg (the package index) and\n"
           "OUT/server (the resource server's tree).\n"
           "bundle KIND: " +
           kinds + "\n@PARENT names an earlier asset of the same bundle.\n";
}

// The side file's path relative to SOURCE, however it was given, so that the scan leaves it out.
std::string SideFileName(const fs::path& source, const fs::path& side) {
    // Both sides are normalized, so "./a.txt" becomes "a.txt", the form that the scan compares
    // with. An absolute `side` replaces `source` in the join and still comes out relative.
    std::error_code failure;
    const fs::path relative = fs::relative(source / side, source, failure);
    // Without a relative form the text is used as given.
    return failure || relative.empty() ? side.generic_string() : relative.generic_string();
}

// Borrows the string's bytes, so the string must outlive the span.
std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Bad arguments are thrown as std::invalid_argument, which main answers with the usage text and
// exit code 2.
int Build(int argc, char** argv) {
    if (argc < 4) throw std::invalid_argument("build needs SOURCE and OUT");
    fs::path source = argv[2], out = argv[3];
    std::string side = "resources.txt", platform = "Android";
    // Options come in pairs of name and value, hence the step of two; when one is repeated, the
    // last value counts.
    for (int i = 4; i < argc; i += 2) {
        std::string option = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
        if (option == "--side")
            side = argv[i + 1];
        else if (option == "--platform")
            platform = argv[i + 1];
        else
            throw std::invalid_argument("unknown option '" + option + "'");
    }
    // A missing side file is no error: the defaults give version "0" and empty lists, so the files
    // go into the manifest in path order.
    const SideFile sideFile =
        fs::exists(source / side) ? ParseSideFile(ReadWholeFile(source / side)) : SideFile{};
    // The tree is complete in memory before the first writer runs, so a mistake in the side file
    // stops the build with nothing written.
    const ResourceTree tree = LoadResourceTree(source, sideFile, SideFileName(source, side));
    WritePackageFolder(tree, out);
    WriteTables(tree, out);
    WriteServerTree(tree, out, platform);
    std::printf("%zu resources, version %s, written to %s\n", tree.files.size(), tree.version.c_str(),
                out.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes are 0 for success, 2 for a wrong command line and 1 for other failures.
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if ((command == "--help" || command == "-h") && argc == 2) {
            std::cout << Usage();
            return 0;
        }
        if (command == "build") return Build(argc, argv);
        if (command == "dump" && argc == 3) {
            // The temporary string lives to the end of the whole statement, long enough for the
            // span, and the dump is a string of its own.
            std::cout << DumpAny(Span(ReadWholeFile(argv[2])));
            return 0;
        }
        if (command == "bundle" && argc >= 4) {
            WriteBundle(argv[2], std::vector<std::string>(argv + 3, argv + argc));
            return 0;
        }
        if (command == "corrupt" && argc == 5) {
            // All forms are made before the first is written, so an unusable input leaves OUTDIR
            // as it was.
            WriteDamagedForms(DamagedForms(ReadWholeFile(argv[2]), ReadWholeFile(argv[3])), argv[4]);
            return 0;
        }
        // Reached by an unknown command and by a known one with the wrong number of arguments,
        // except "build", which checks its own.
        std::cerr << Usage();
        return 2;
    } catch (const std::invalid_argument& e) {
        // std::invalid_argument derives from std::exception, so its handler must stand before the
        // general one. Malformed bundle assets end here as well.
        std::cerr << "mkres: " << e.what() << "\n" << Usage();
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "mkres: " << e.what() << "\n";
        return 1;
    }
}
