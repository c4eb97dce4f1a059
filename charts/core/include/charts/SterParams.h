#pragma once
// The parameters of a sterilisation evaluation: the temperature channel, the design temperature
// Td, the constant Z, the threshold Ttrip, and the display range of the F axis.
struct SterParams {
    int channel = 0;
    float td = 0.0f;
    float z = 1.0f;
    float trip = 0.0f;
    float low = 0.0f;
    float high = 30.0f;
};
