// The sample text records.
#include "shell/startup/SampleTextPresets.h"

namespace {

const SampleTextPreset kPresets[] = {
        {L"TW Cen MT", nullptr, 72, 1.0f, 0},
        {L"TW Cen MT", L"Add Subheading", 54, 1.0f, 0},
        {L"TW Cen MT", L"Add body text", 30, 1.0f, 0},
        {L"TW Cen MT", L"Haute Garonne", 45, 1.0f, 0},
        {L"Bell MT", L"J E W E L R Y   B O U T I Q U E", 18, 1.0f, 0},
        {L"Tahoma", L"DECADENT\nCAKES ", 46, 0.9f, 0},
        {L"Arial", L"D E S S E R T S   T H A T   D E L I G H T", 17, 1.0f, 0},
        {L"Clarendon BT", L"EXPLORE\nMANILA", 45, 0.9f, 0},
        {L"Arial", L"GET A LOCAL PERSPECTIVE \nON THIS THRIVING CITY", 14, 0.9f, 0},
        {L"Cambria", L"Security \nManagement", 48, 0.9f, 0},
        {L"Arial", L"Complete Asset Protection", 18, 1.0f, 0},
        {L"Meiryo UI", L"ORGANIC \nFARM FOOD", 35, 0.9f, 0},
        {L"Verdana", L"1 0 0 %   N A T U R A L", 13, 1.0f, 0},
        {L"Verdana", L"Explore our fresh, \nhome-grown produce", 16, 0.9f, 0},
};

static_assert(sizeof(kPresets) / sizeof(kPresets[0]) == kSampleTextPresetCount);

} // namespace

const SampleTextPreset* GetSampleTextPresets()
{
    return kPresets;
}
