#pragma once
// The symbol every language library exports: its resource files, concatenated, as one
// NUL-terminated UTF-8 text. The generator writes it; the loader reads it.
#define TAVLO_LANGUAGE_SYMBOL "TavloLanguageResources"

using TavloLanguageResourcesFn = const char* (*)();
