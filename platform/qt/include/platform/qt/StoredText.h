#pragma once
// The one place where stored 8-bit texts (GBK in fixed-width fields) become QStrings for
// display and back, following the interface language.
#include <QString>
#include <string>
#include <string_view>

// A text from a file or a recorder (up to its first NUL): GBK, shown in traditional
// characters in the Traditional Chinese interface.
QString StoredToQString(std::string_view bytes);
// A unit text after FixUnitText: GBK, in the English interface with the Western glyph bytes
// of the rewrite.
QString UnitToQString(std::string_view bytes);
// An edited text back into stored bytes (Big5ToGbk semantics in the Traditional Chinese
// interface), cut to at most maxBytes bytes without splitting a double-byte character.
std::string QStringToStored(const QString& text, size_t maxBytes = std::string::npos);
