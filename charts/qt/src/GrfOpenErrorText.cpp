/*
 * Turns an error from opening a file into text for the user. System errors go by their errno
 * value; other kinds are looked up in a table of text ids, and the position, size and name are
 * filled into the text found.
 */
#include "charts/GrfOpenErrorText.h"

#include <cerrno>
#include <cstring>

#include "charts/ValueText.h"
#include "lang/LangText.h"
#include "lang/Resources.h"
#include "platform/qt/StoredText.h"

namespace {

using Kind = GrfOpenError::Kind;

constexpr uint32_t kSystemErrorText = 61470;  // "%s" is the system's text of the error
constexpr uint32_t kFileMissingText = 61471;

struct KindText {
    Kind kind;
    uint32_t id;  // "%d" in order: position, then size; "%s": the name
};

constexpr KindText kKindTexts[] = {
    {Kind::ChainEnds, 61472},
    {Kind::HeaderCheckSum, 61473},
    {Kind::SegmentTooShort, 61474},
    {Kind::SizeNotStored, 61475},
    {Kind::NoConfiguration, 61476},
    {Kind::UnknownConfigType, 61477},
    {Kind::ConfigIncomplete, 61478},
    {Kind::NoDeviceForTable, 61479},
    {Kind::HistoryHeaderDamaged, 61480},
    {Kind::SegmentsNotAdded, 61481},
};

QString SystemErrorText(int error) {
    if (error == ENOENT)
        return ResString(kFileMissingText);
    // strerror answers in the local 8-bit encoding, hence the conversion.
    return ResString(kSystemErrorText)
        .replace(QStringLiteral("%s"), QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

QString GrfOpenErrorText(const GrfOpenError& error) {
    if (error.kind == Kind::SystemError)
        return SystemErrorText(error.systemError);
    for (const KindText& text : kKindTexts) {
        if (text.kind != error.kind)
            continue;
        // Numbers go in before the name, so a "%d" within a file's name is not taken for a
        // placeholder.
        const std::string numbers = FillNumbers(
            LoadResString(text.id),
            {static_cast<long long>(error.position), static_cast<long long>(error.size)});
        return QString::fromStdString(numbers).replace(QStringLiteral("%s"),
                                                       StoredToQString(error.name));
    }
    // A kind without a table row gives empty text, so a new kind needs a row.
    return {};
}
