/*
 * Carries text between stored bytes and QString by way of UTF-8, asking for the interface language
 * on each call. The simplified/traditional mapping is applied to the UTF-8 form.
 */
#include "platform/qt/StoredText.h"

#include "platform/CodePage.h"
#include "platform/ProgramSettings.h"

QString StoredToQString(std::string_view bytes) {
    std::string utf8 = GbkToUtf8(bytes);
    if (GetInterfaceLanguage() == 2)
        utf8 = SimplifiedToTraditional(utf8);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString UnitToQString(std::string_view bytes) {
    if (GetInterfaceLanguage() != 1)
        return StoredToQString(bytes);
    const std::string utf8 = EnglishUnitToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToStored(const QString& text, size_t maxBytes) {
    QByteArray utf8 = text.toUtf8();
    std::string source(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (GetInterfaceLanguage() == 2)
        source = TraditionalToSimplified(source);
    std::string gbk = Utf8ToGbk(source);
    // maxBytes counts GBK bytes, so the cut follows the conversion: two double-byte characters
    // under a limit of 3 keep 2 bytes.
    gbk.resize(GbkCutLength(gbk, maxBytes));
    return gbk;
}
