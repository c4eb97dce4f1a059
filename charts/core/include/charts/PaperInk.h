#pragma once
// The colour a channel's marks are printed in. Channel colours are chosen for the screen, whose
// background is usually black; on white paper a colour next to white leaves no visible mark.
#include <cstdint>

// Red, green and blue each at least this much: within 15 steps of white, under 6 % of the
// paper's brightness apart from it in every primary, which a printed line does not show.
// A saturated bright colour (yellow, cyan) has a primary far below and stays as it is.
inline constexpr uint32_t kPalestPrimary = 0xF0;
// What such a channel prints in (0x00BBGGRR): a dark grey, as plain as black on paper and yet
// apart from the black frame, axes and reference lines.
inline constexpr uint32_t kPaperStandIn = 0x00404040;

// The colour of a channel's curve and legend square on paper: kPaperStandIn for a colour too
// light to see on white, every other colour as it is.
uint32_t PaperInk(uint32_t colorref);
