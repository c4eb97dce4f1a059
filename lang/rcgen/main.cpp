// Builds the source of one language library from that language's resource files:
//   tavlo_rcgen <output.cpp> <file.rc>...
// An entry `ICON <id> FILE "<image.xpm>"` takes the image from that file (named relative to
// the resource file) into the library as `ICON <id> "<image>"`. Every file is checked first
// (syntax, ids defined twice); a faulty file fails the build.
#include <cstdio>
#include <regex>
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

std::string Folder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The text as a quoted resource text.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            quoted += "\\n";
        else if (c == '\t')
            quoted += "\\t";
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted + "\"";
}

// Replaces each `ICON <id> FILE "<name>"` line by the entry with the file's image; false with
// the reason when an image cannot be read.
bool ExpandIconFiles(const std::string& rcPath, std::string& text, std::string& error) {
    static const std::regex kIconFile(
        R"re(^[ \t]*ICON[ \t]+([0-9]+)[ \t]+FILE[ \t]+"([^"]+)"[ \t]*$)re");
    std::istringstream lines(text);
    std::string expanded;
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, kIconFile)) {
            std::string image;
            const std::string imagePath = Folder(rcPath) + match[2].str();
            if (!ReadWholeFile(imagePath, image) || image.find('\0') != std::string::npos) {
                error = imagePath + ": cannot be read as an icon image";
                return false;
            }
            line = "ICON " + match[1].str() + " " + Quoted(image);
        }
        expanded += line + "\n";
    }
    text = std::move(expanded);
    return true;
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
        if (!ExpandIconFiles(argv[i], text, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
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
