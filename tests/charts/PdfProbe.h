#pragma once
// Reading back a printed PDF with poppler's tools: page count and size, a page as an image,
// and the text.
#include <QImage>
#include <QString>
#include <cstdio>
#include <string>

inline std::string RunTool(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
            out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

// The value of one line of pdfinfo ("Pages", "Page size").
inline std::string PdfInfo(const std::string& pdf, const std::string& key) {
    const std::string info = RunTool("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find(key + ":");
    if (at == std::string::npos)
        return {};
    size_t begin = info.find_first_not_of(' ', at + key.size() + 1);
    return info.substr(begin, info.find('\n', begin) - begin);
}

inline QImage PdfPage(const std::string& pdf, int page, int dpi) {
    const std::string stem = pdf + ".page";
    RunTool("pdftoppm -png -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
            std::to_string(page) + " -singlefile '" + pdf + "' '" + stem + "'");
    return QImage(QString::fromStdString(stem + ".png"));
}

inline std::string PdfText(const std::string& pdf) {
    return RunTool("pdftotext -enc UTF-8 '" + pdf + "' - 2>/dev/null");
}
