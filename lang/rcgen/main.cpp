// Builds the source of one language library from that language's resource files:
//   tavlo_rcgen <output.cpp> <file.rc>...
// Every file is checked first (syntax, ids defined twice); a faulty file fails the build.
#include <cstdio>
#include <sstream>
#include <string>

#include "LanguageLibrary.h"
#include "ResourceTable.h"
#include "platform/AtomicFile.h"

namespace {

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text as a C array initialiser: any byte is safe, no escapes to get wrong.
std::string ByteArray(const std::string& text) {
    std::ostringstream out;
    int column = 0;
    for (unsigned char c : text) {
        out << static_cast<int>(c) << ',';
        if (++column % 24 == 0)
            out << '\n';
    }
    out << "0";
    return out.str();
}

std::string LibrarySource(const std::string& text) {
    return "// Generated from the language's resource files; do not edit.\n"
           "namespace {\nconst unsigned char kResources[] = {\n" +
           ByteArray(text) +
           "};\n}  // namespace\n\n"
           "extern \"C\" __attribute__((visibility(\"default\"))) const char* " +
           TAVLO_LANGUAGE_SYMBOL +
           "() {\n    return reinterpret_cast<const char*>(kResources);\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavlo_rcgen <output.cpp> <file.rc>...\n");
        return 2;
    }
    ResourceTable table;
    std::string all;
    for (int i = 2; i < argc; ++i) {
        std::string text;
        std::string error;
        if (!ReadWholeFile(argv[i], text)) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 1;
        }
        if (text.find('\0') != std::string::npos) {
            std::fprintf(stderr, "%s: NUL byte in a resource file\n", argv[i]);
            return 1;
        }
        if (!table.Parse(text, BaseName(argv[i]), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        all += text + "\n";
    }
    if (!WriteFileAtomically(argv[1], LibrarySource(all))) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
