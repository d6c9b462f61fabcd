// What the filter wizard's dialogs check and the filter lines they write, free of the dialogs.
// Each Check function returns the message for the first field it refuses (the dialog shows it
// and stays open), or an empty text and the line.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace seekwell {

struct HeaderItem
{
    const char *shown;
    const char *keyword;
};
// The header items in the order of the Header Search dialog's list.
extern const std::array<HeaderItem, 9> kHeaderItems;
// The operators in the order of its operator list.
extern const std::array<const char *, 6> kHeaderOperators;

// The largest limit of a parameter data line: the most elements a parameter can have.
constexpr unsigned kMaxParamLimit = 32767;

// item and op are list rows (-1: none chosen).
std::string CheckHeaderLine(int item, int op, std::string_view value, std::string &line);

std::string EventLine(bool present);

std::string CheckGroupLine(std::string_view group, bool exists, std::string &line);

enum ParamLimitType { kLimitNone = 0, kLimitAnalog = 1, kLimitMarkers = 2, kLimitValue = 3 };

struct ParamFields
{
    std::string group;
    std::string param;
    bool exists = true;
    bool dataMode = false; // the Parameter Data form
    std::string data;
    int limitType = kLimitNone;
    unsigned limit = 10;
};
// Names are trimmed; the data is not.
std::string CheckParamLine(const ParamFields &fields, std::string &line);

} // namespace seekwell
