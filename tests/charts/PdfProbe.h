#pragma once
// Reading back a printed PDF with poppler's tools: page count and size, a page as an image,
// and the text.
#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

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

struct PdfWord {
    QString text;
    QRectF box;  // in points from the page's top-left corner
};

// The words of one page with their boxes, as pdftotext -bbox reads them.
inline std::vector<PdfWord> PdfWords(const std::string& pdf, int page) {
    const QString html = QString::fromStdString(
        RunTool("pdftotext -enc UTF-8 -bbox -f " + std::to_string(page) + " -l " +
                std::to_string(page) + " '" + pdf + "' - 2>/dev/null"));
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(from, to)});
    }
    return words;
}
