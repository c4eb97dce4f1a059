#pragma once
// What a recorder's identity answer says about its upload design.
#include <string>
#include <string_view>

// The identity text: the answer up to its first zero byte, at most 31 bytes.
std::string IdentityText(const unsigned char* answer, int count);

// Model list of an ASCII identity: 0 or 1, -1 for a model the upload does not know. Codes
// of seven characters or more are compared with the answer's first seven characters,
// shorter codes with the whole answer.
int AsciiFamilyIndex(std::string_view answer);

// An RTU identity of the K6 family: third character 'K' and fourth '6'.
bool IsK6Identity(std::string_view answer);

// The model text of a short identity: "RZ" goes before an answer that begins with "K77U3".
std::string ShortIdentityModel(std::string_view answer);
