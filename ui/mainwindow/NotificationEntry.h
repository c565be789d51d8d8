// The records of the in-app notifications: one entry per line of the downloaded notification file,
// with up to two buttons. Every text field holds at most 259 characters; the file is outside data, so
// an entry is used only after IsValid.
#pragma once

#include "foundation/text/LString.h"

#include <cstdint>

class LStringMap;

struct NotificationButton {
    int32_t action = 0; // 0 none, 1 "webpage", 2 "install", 3 "later", -1 an unknown action text
    wchar_t label[260] = {};
    LString data;
    wchar_t comp[260] = {};
    wchar_t key[260] = {};
    uint8_t flag = 0;

    // Everything empty and the data string without a block.
    void Clear();
    // Everything empty; the data string keeps its block with an empty text.
    void Reset();
    // True when the value of "ferro" in the button's data map begins with "1".
    bool ReadFlag(const LStringMap& map) const;
};

struct NotificationEntry {
    NotificationEntry* next = nullptr;
    wchar_t id[260] = {};
    int32_t os = 0;
    int32_t osmin = 0, osmax = 0;
    int32_t appmin = 0, appmax = 0;
    int32_t svnmin = 0, svnmax = 0;
    wchar_t datemin[260] = {};
    wchar_t datemax[260] = {};
    int32_t regdaysmin = 0, regdaysmax = 0;
    wchar_t body[260] = {};
    NotificationButton buttons[2];

    NotificationEntry() { Init(); }

    void Init();
    // Every maximum the largest 32-bit integer, every minimum and os 0, the texts empty.
    void Reset();
    bool IsValid() const;
    // Stores one key of the notification file ("id", "os", "osmin", ..., "btn1act", "btn2label",
    // "btn1data"); texts are cut at 259 characters, numbers read as decimal (no number reads as 0).
    // False for a key the record does not hold.
    bool SetKey(const wchar_t* key, const wchar_t* value);
};
