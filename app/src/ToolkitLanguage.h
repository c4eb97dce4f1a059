#pragma once
// What the toolkit itself takes from the interface language: Qt's own translations, so the
// standard file and message dialogs and their buttons speak the interface language (English
// needs none), and the program icon of the loaded language library for every window.

// Once, after the language library is loaded and before any window exists.
void ApplyLanguageToToolkit(int language);
