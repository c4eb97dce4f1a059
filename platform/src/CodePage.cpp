#include "platform/CodePage.h"

#include <iconv.h>
#include <opencc/opencc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/ProgramSettings.h"

namespace {

constexpr size_t kMaxConvertedBytes = 63;  // the conversions work on texts of up to 63 bytes
constexpr const char* kReplacementUtf8 = "\xEF\xBF\xBD";

// Converts with iconv; a byte sequence the source code page does not know, or a character
// the target cannot hold, becomes `replacement` and the conversion goes on.
std::string Convert(std::string_view text, const char* from, const char* to,
                    const char* replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a sequence cut at the end: skip one byte of the source
        // (for UTF-8 sources the whole character) and go on.
        size_t skip = 1;
        if (std::strcmp(from, "UTF-8") == 0) {
            auto lead = static_cast<unsigned char>(*in);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            skip = std::min(skip, inLeft);
        }
        out += replacement;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

class ChineseMapper {
  public:
    std::string Map(std::string_view utf8, bool toTraditional) {
        std::lock_guard lock(m_mutex);
        opencc_t& handle = toTraditional ? m_s2t : m_t2s;
        if (handle == nullptr)
            handle = opencc_open(toTraditional ? "s2t.json" : "t2s.json");
        if (handle == reinterpret_cast<opencc_t>(-1)) {
            handle = nullptr;
            return std::string(utf8);
        }
        char* mapped = opencc_convert_utf8(handle, utf8.data(), utf8.size());
        if (mapped == nullptr)
            return std::string(utf8);
        std::string result(mapped);
        opencc_convert_utf8_free(mapped);
        return result;
    }
    ~ChineseMapper() {
        if (m_s2t)
            opencc_close(m_s2t);
        if (m_t2s)
            opencc_close(m_t2s);
    }

  private:
    std::mutex m_mutex;
    opencc_t m_s2t = nullptr;
    opencc_t m_t2s = nullptr;
};

ChineseMapper& Mapper() {
    static ChineseMapper mapper;
    return mapper;
}

size_t Big5CutLength(std::string_view big5, size_t maxBytes) {
    size_t i = 0;
    while (i < big5.size() && i < maxBytes) {
        size_t width = static_cast<unsigned char>(big5[i]) >= 0x81 ? 2 : 1;
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return std::min(i, big5.size());
}

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::string FieldText(std::string_view field) {
    return std::string(UpToNul(field));
}

size_t GbkCutLength(std::string_view gbk, size_t maxBytes) {
    size_t i = 0;
    while (i < gbk.size() && i < maxBytes) {
        size_t width = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return std::min(i, gbk.size());
}

std::string GbkToUtf8(std::string_view gbk) {
    return Convert(UpToNul(gbk), "CP936", "UTF-8", kReplacementUtf8);
}
std::string Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, "UTF-8", "CP936", "?");
}
std::string Big5ToUtf8(std::string_view big5) {
    return Convert(UpToNul(big5), "CP950", "UTF-8", kReplacementUtf8);
}
std::string Utf8ToBig5(std::string_view utf8) {
    return Convert(utf8, "UTF-8", "CP950", "?");
}

std::string SimplifiedToTraditional(std::string_view utf8) {
    return Mapper().Map(utf8, true);
}
std::string TraditionalToSimplified(std::string_view utf8) {
    return Mapper().Map(utf8, false);
}

std::string GbkToBig5(std::string_view gbk) {
    gbk = UpToNul(gbk);
    gbk = gbk.substr(0, GbkCutLength(gbk, kMaxConvertedBytes));
    return Utf8ToBig5(SimplifiedToTraditional(GbkToUtf8(gbk)));
}

std::string Big5ToGbk(std::string_view big5) {
    big5 = UpToNul(big5);
    big5 = big5.substr(0, Big5CutLength(big5, kMaxConvertedBytes));
    return Utf8ToGbk(TraditionalToSimplified(Big5ToUtf8(big5)));
}

std::string EnglishUnitToUtf8(std::string_view unit) {
    unit = UpToNul(unit);
    std::string utf8;
    size_t run = 0;  // start of the GBK bytes not yet converted
    for (size_t i = 0; i < unit.size();) {
        const auto next = i + 1 < unit.size() ? static_cast<unsigned char>(unit[i + 1]) : 0;
        const char* western = next == 0xB5 ? "\xC2\xB5" : next == 0x89 ? "\xE2\x80\xB0" : nullptr;
        if (unit[i] == ' ' && western != nullptr) {
            utf8 += GbkToUtf8(unit.substr(run, i - run));
            utf8 += ' ';
            utf8 += western;
            i += 2;
            run = i;
        } else {
            i += static_cast<unsigned char>(unit[i]) >= 0x81 ? 2 : 1;  // a GBK pair stays whole
        }
    }
    return utf8 + GbkToUtf8(unit.substr(std::min(run, unit.size())));
}

void FixUnitText(char* unit16, int language) {
    if (unit16 == nullptr || (language != 1 && language != 2))
        return;
    auto* u = reinterpret_cast<unsigned char*>(unit16);
    // Byte pairs (i, i + 1), in order, each after the changes of the pairs before it. The
    // pairs stay inside the 16 bytes: a unit text is at most 15 bytes and a NUL, so a pair
    // reaching past the field could only touch bytes that are not the unit's.
    for (int i = 0; i + 1 < 16; ++i) {
        unsigned char& a = u[i];
        unsigned char& b = u[i + 1];
        if (language == 2) {
            if (a == 0xA1 && b == 0xEB)
                a = 0x25, b = 0x2E;  // per mille -> "%."
            continue;
        }
        if ((a == 0x1D || a == 0x1C) && b >= 0x2A && b <= 0x3F)
            a = 0x20;
        struct Glyph {
            unsigned char first, second, newFirst, newSecond;
        };
        static constexpr Glyph kGlyphs[] = {
            {0xA6, 0xB2, 0x53, 0x6D},  // Sigma  -> "Sm"
            {0xA6, 0xB8, 0x4F, 0x6D},  // Omega  -> "Om"
            {0xA6, 0xCC, 0x20, 0xB5},  // micro  -> " " + Western micro sign
            {0xA3, 0xC6, 0x27, 0x46},  // full-width F -> "'F"
            {0xA1, 0xEB, 0x20, 0x89},  // per mille -> " " + Western per-mille sign
            {0xA1, 0xE6, 0x27, 0x43},  // degree Celsius -> "'C"
        };
        for (const Glyph& g : kGlyphs) {
            if (a == g.first && b == g.second) {
                a = g.newFirst;
                b = g.newSecond;
                break;
            }
        }
    }
}

void FixUnitText(char* unit16) {
    FixUnitText(unit16, GetInterfaceLanguage());
}
